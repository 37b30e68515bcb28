// The advisory lock on a task file: one holder at a time, the holder named,
// given up with the descriptor, and waited for briefly.
#include "platform/file_lock.h"

#include "harness/test_dirs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

TEST(FileLock, OneHolderAtATimeNamedToTheOthers) {
    const std::string dir = make_test_dir("file_lock");
    std::ofstream(dir + "/PLAN.TSK") << "x";
    std::string holder;
    // Both locks live in one process, so the refusals below show that a second lock object is
    // turned away even without a second process.
    file_lock first, second;
    ASSERT_EQ(take_file_lock(dir + "/PLAN.TSK", first, holder), lock_result::taken);
    EXPECT_TRUE(lock_covers(first, dir + "/PLAN.TSK"));
    EXPECT_EQ(take_file_lock(dir + "/plan.tsk", second, holder), lock_result::held_elsewhere)
        << "the same file found ignoring case";
    // A search limited to position 0 is a starts-with test: the text must open with this process's
    // id, and whatever follows it is left open.
    EXPECT_EQ(holder.rfind("process " + std::to_string(::getpid()), 0), 0u) << holder;
    EXPECT_EQ(take_file_lock(dir + "/NONE.TSK", second, holder), lock_result::unavailable);

    // A save puts a new file in place: the old lock no longer covers it.
    std::ofstream(dir + "/NEW") << "y";
    // The rename puts another inode under the name, while first still holds the replaced one.
    ASSERT_EQ(std::rename((dir + "/NEW").c_str(), (dir + "/PLAN.TSK").c_str()), 0);
    EXPECT_FALSE(lock_covers(first, dir + "/PLAN.TSK"));

    release_file_lock(first);
    EXPECT_EQ(take_file_lock(dir + "/PLAN.TSK", second, holder), lock_result::taken);
}

TEST(FileLock, WaitingEndsWhenTheHolderLetsGoOrTheTimeIsUp) {
    const std::string dir = make_test_dir("file_lock_wait");
    std::ofstream(dir + "/PLAN.TSK") << "x";
    std::string holder;
    file_lock first, second;
    ASSERT_EQ(take_file_lock(dir + "/PLAN.TSK", first, holder), lock_result::taken);
    auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(take_file_lock_waiting(dir + "/PLAN.TSK", second, holder, 200),
              lock_result::held_elsewhere);
    EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(200));

    // The lambda works on first by reference, so the main thread leaves that lock alone until the
    // join, which must come before the locals go away.
    std::thread letting_go([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        release_file_lock(first);
    });
    began = std::chrono::steady_clock::now();
    EXPECT_EQ(take_file_lock_waiting(dir + "/PLAN.TSK", second, holder, 5000), lock_result::taken);
    // The bound lies between the release at 100 ms and the limit of 5000 ms, so only a wait ended
    // by the release can pass.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(2000));
    letting_go.join();
}

} // namespace
