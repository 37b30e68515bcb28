// Archive appends and configuration commits (the driver file, then
// QUARN.CFG) killed part way: at every file call of one, and at random
// moments by SIGKILL during many. Each file is then its old contents or its
// new ones, never a part: an archive holds whole records only, in the order
// they were appended, and QUARN.CFG and the driver file each hold one of
// the images written. At most one temporary file is left for each of them,
// and the next write of that file that runs to its end takes it away. (Killed task-file saves are
// tested with the file seam itself, in tests/platform/files_test.cpp.)
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "data/archive_file.h"
#include "data/config_file.h"
#include "data/driver_file.h"
#include "data/fields.h"
#include "data/tables.h"
#include "file_fixture.h"

namespace fs = std::filesystem;

namespace {

int calls_left = 0;
void die_at_call(file_call) {
    if (--calls_left == 0) _exit(9);
}

std::vector<std::string> names_in(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class KilledWrites : public file_fixture {
  protected:
    void SetUp() override {
        file_fixture::SetUp();
        set_text_field(file_identity.file_path, (dir + "/").c_str());
        set_text_field(file_identity.file_name, "PLAN");
        set_text_field(resource_table[0].label, "ANNE");
        set_text_field(resource_table[0].name, "Anne Archer");
        resource_count = 1;
        set_text_field(task_table[0].label, "RPT");
        set_text_field(task_table[0].resource, "ANNE");
        task_count = 1;
        current_task = 0;
        current_resource = 0;
        current_project = -1;
    }

    // The archive record of the round-th append: the task under a
    // description that numbers it.
    static std::string record_of_round(int round) {
        char description[24];
        std::snprintf(description, sizeof description, "ROUND %05d", round);
        set_text_field(task_table[0].description, description);
        return task_archive_record(0);
    }

    // Runs `work` in a child process that ends at its `die_at`-th file
    // call (0: never), or is killed after `kill_after_us` (0: never).
    template <class work_fn> void in_child(work_fn work, int die_at, int kill_after_us) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            clear_file_faults();
            calls_left = die_at;
            if (die_at > 0) set_file_call_hook(die_at_call);
            _exit(work() ? 0 : 1);
        }
        if (kill_after_us > 0) {
            usleep(static_cast<useconds_t>(kill_after_us));
            kill(pid, SIGKILL);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the write itself failed";
    }

    // The archive, as QUARN reads it, holds rounds 0, 1, ... whole and in
    // order; their number. (An append in place to a file with other hard
    // links that was killed part way is undone when the file is next opened.)
    int whole_records_in_archive(const std::string& where) {
        std::string now;
        int error_number = 0;
        if (fs::exists(dir + "/PLAN.RCV")) {
            EXPECT_EQ(read_file(dir + "/PLAN.RCV", now, 1 << 24, error_number), file_ok) << where;
        }
        const size_t size = static_cast<size_t>(task_archive_record_size);
        EXPECT_EQ(now.size() % size, 0u) << where << ": " << now.size() << " bytes";
        const int records = static_cast<int>(now.size() / size);
        for (int r = 0; r < records; ++r) {
            if (now.compare(static_cast<size_t>(r) * size, size, record_of_round(r)) != 0) {
                ADD_FAILURE() << where << ": record " << r << " is not round " << r;
                break;
            }
        }
        return records;
    }

    // What else is in the directory: QUARN's own files beside a target
    // (".NAME.quarn-save", ".NAME.quarn-old") count one each, anything
    // else two.
    int temporaries(const std::vector<std::string>& targets) const {
        int count = 0;
        for (const std::string& name : names_in(dir)) {
            if (std::find(targets.begin(), targets.end(), name) != targets.end()) continue;
            bool known = false;
            for (const std::string& target : targets)
                known = known || name == "." + target + temporary_suffix ||
                        name == "." + target + old_copy_suffix;
            count += known ? 1 : 2;
        }
        return count;
    }

    // Appends round after round from where the archive stands.
    bool append_rounds(int rounds) {
        const int from = whole_records_in_archive("child");
        for (int r = from; r < from + rounds; ++r) {
            record_of_round(r);
            if (!archive_task(0).ok()) return false;
        }
        return true;
    }

    // The configuration commit of the printer form, with images that tell
    // the two versions apart: every byte of the driver and of QUARN.CFG is
    // `fill`, but for the driver's name.
    static void fill_images(char fill) {
        std::memset(&driver, fill, sizeof driver);
        std::memset(driver.driver_name, 0, sizeof driver.driver_name);
        set_text_field(driver.driver_name, "LASER");
        std::memset(&config, fill, sizeof config);
        std::memcpy(config.printer_driver, driver.driver_name, sizeof config.printer_driver);
    }
    static std::string driver_image(char fill) {
        fill_images(fill);
        return std::string(reinterpret_cast<const char*>(&driver), sizeof driver);
    }
    static std::string config_image_of(char fill) {
        fill_images(fill);
        return std::string(reinterpret_cast<const char*>(&config), sizeof config);
    }
    static bool commit_configuration(char fill) {
        fill_images(fill);
        return write_driver().ok() && save_configuration().ok();
    }

    void expect_each_file_old_or_new(const std::string& where) {
        const std::string drv = file_bytes(dir + "/LASER.DRV");
        const std::string cfg = file_bytes(dir + "/QUARN.CFG");
        EXPECT_TRUE(drv == driver_image('a') || drv == driver_image('b'))
            << where << ": driver file of " << drv.size() << " bytes";
        EXPECT_TRUE(cfg == config_image_of('a') || cfg == config_image_of('b'))
            << where << ": QUARN.CFG of " << cfg.size() << " bytes";
        EXPECT_LE(temporaries({"LASER.DRV", "QUARN.CFG"}), 2) << where << ": one per file at most";
    }
};

TEST_F(KilledWrites, ArchiveAppendAtEveryFileCall) {
    for (bool linked : {false, true}) {
        if (linked) fs::create_hard_link(dir + "/PLAN.RCV", dir + "/COPY.RCV");
        int before = whole_records_in_archive("start");
        for (int call = 1; call <= 14; ++call) {
            const std::string where = (linked ? "linked, call " : "call ") + std::to_string(call);
            in_child([this] { return append_rounds(1); }, call, 0);
            const int now = whole_records_in_archive(where);
            EXPECT_TRUE(now == before || now == before + 1) << where;
            EXPECT_LE(temporaries({"PLAN.RCV", "COPY.RCV"}), 1) << where;
            before = now;
        }
        // The next append that runs to its end cleans up after the killed one.
        ASSERT_TRUE(append_rounds(1));
        EXPECT_EQ(whole_records_in_archive("after"), before + 1);
        EXPECT_EQ(names_in(dir), linked ? (std::vector<std::string>{"COPY.RCV", "PLAN.RCV"})
                                        : std::vector<std::string>{"PLAN.RCV"});
        if (linked) {
            EXPECT_EQ(file_bytes(dir + "/COPY.RCV"), file_bytes(dir + "/PLAN.RCV"));
        }
    }
}

TEST_F(KilledWrites, ArchiveAppendsAtRandomMomentsBySigkill) {
    std::mt19937 random(4242);
    // On a loaded machine the first kills may all come before an append
    // ends; the rounds go on until some have.
    int records = 0;
    for (int round = 0; round < 40 || (records == 0 && round < 400); ++round) {
        in_child([this] { return append_rounds(1000); }, 0,
                 200 + static_cast<int>(random() % 3000));
        records = whole_records_in_archive("round " + std::to_string(round));
        EXPECT_LE(temporaries({"PLAN.RCV"}), 1) << round;
    }
    EXPECT_GT(records, 0) << "no append finished: the kills came too early to test anything";
    ASSERT_TRUE(append_rounds(1));
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"PLAN.RCV"});
}

TEST_F(KilledWrites, ConfigurationCommitAtEveryFileCall) {
    ASSERT_TRUE(commit_configuration('a'));
    for (int call = 1; call <= 14; ++call) {
        const char next = call % 2 ? 'b' : 'a';
        in_child([next] { return commit_configuration(next); }, call, 0);
        expect_each_file_old_or_new("call " + std::to_string(call));
    }
    ASSERT_TRUE(commit_configuration('b'));
    EXPECT_EQ(file_bytes(dir + "/LASER.DRV"), driver_image('b'));
    EXPECT_EQ(file_bytes(dir + "/QUARN.CFG"), config_image_of('b'));
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"LASER.DRV", "QUARN.CFG"}));
}

TEST_F(KilledWrites, ConfigurationCommitsAtRandomMomentsBySigkill) {
    ASSERT_TRUE(commit_configuration('a'));
    std::mt19937 random(777);
    for (int round = 0; round < 40; ++round) {
        in_child(
            [] {
                for (int k = 0; k < 1000; ++k)
                    if (!commit_configuration(k % 2 ? 'a' : 'b')) return false;
                return true;
            },
            0, 200 + static_cast<int>(random() % 3000));
        expect_each_file_old_or_new("round " + std::to_string(round));
    }
    ASSERT_TRUE(commit_configuration('b'));
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"LASER.DRV", "QUARN.CFG"}));
}

} // namespace
