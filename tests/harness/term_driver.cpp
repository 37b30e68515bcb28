/*
 * Runs commands as child processes and drives a full-screen program in a terminal made by tmux. A
 * term_session writes a shell script, starts a tmux server of its own to run it, and then reaches
 * that server through short tmux commands, which go through run_process. The screen is read back
 * with capture-pane, as plain text or as cells whose colours are decoded from escape sequences.
 * Output lags behind input, so tests send keys and then poll with the wait functions. The
 * command's exit status comes back through a file that the script writes.
 */
#include "harness/term_driver.h"

#include "harness/test_dirs.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A temporary file that is removed again, among the test directories.
struct temp_file {
    std::string path;
    int fd = -1;
    temp_file() {
        std::string name = test_scratch_root() + "/io_XXXXXX";
        // mkstemp replaces the six X's inside name, so the path can be copied only afterwards.
        fd = mkstemp(name.data());
        path = name;
    }
    ~temp_file() {
        if (fd >= 0) close(fd);
        unlink(path.c_str());
    }
};

// Single quotes for sh.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        // A single quote cannot stand inside single quotes, so the string is closed, an escaped
        // quote added and the string reopened: it's becomes 'it'\''s'. Other characters are
        // literal to the shell there.
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

int decode_status(int raw) {
    // Follows the shell's convention: exit 3 gives 3, and death by signal 9 gives 137.
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return -1;
}

// Length in bytes of the UTF-8 character starting with `lead`.
int utf8_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // A stray continuation byte or an invalid lead counts as one byte, so loops that step by this
    // length keep moving forward.
    return 1;
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // Keeps a last line that has no newline. Text that ends in a newline gives no extra empty
    // line, while blank lines in between are kept.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Applies one SGR sequence's parameters to the current look.
void apply_sgr(const std::string& params, screen_cell& look) {
    std::vector<int> v;
    std::string number;
    // The added ';' flushes the last number. Empty parameters, as in ESC[m, thus give a single 0,
    // which is a reset, and "1;31" gives 1 and 31.
    for (char c : params + ";") {
        if (c == ';' || c == ':') {
            v.push_back(number.empty() ? 0 : std::atoi(number.c_str()));
            number.clear();
        } else {
            number += c;
        }
    }
    for (size_t i = 0; i < v.size(); ++i) {
        int p = v[i];
        if (p == 0) {
            // A reset concerns only colours and attributes, so the cell's text is carried over it.
            std::string text = look.text;
            look = screen_cell{};
            look.text = text;
        } else if (p == 1) {
            look.bold = true;
        } else if (p == 4) {
            look.underline = true;
        } else if (p == 24) {
            look.underline = false;
        } else if (p == 5 || p == 6) {
            look.blink = true;
        } else if (p == 7) {
            look.reverse = true;
        } else if (p == 22) {
            look.bold = false;
        } else if (p == 25) {
            look.blink = false;
        } else if (p == 27) {
            look.reverse = false;
        } else if (p >= 30 && p <= 37) {
            look.foreground = p - 30;
        } else if (p == 39) {
            look.foreground = -1;
        } else if (p >= 40 && p <= 47) {
            look.background = p - 40;
        } else if (p == 49) {
            look.background = -1;
        } else if (p >= 90 && p <= 97) {
            // Bright colours are numbered 8 to 15, so 91 becomes 9.
            look.foreground = p - 90 + 8;
        } else if (p >= 100 && p <= 107) {
            look.background = p - 100 + 8;
        } else if ((p == 38 || p == 48) && i + 2 < v.size() && v[i + 1] == 5) {
            (p == 38 ? look.foreground : look.background) = v[i + 2];
            // Steps over the 5 and the colour index. In 38;5;12 the foreground becomes 12; without
            // the skip, the 5 would also be read as blink.
            i += 2;
        } else if ((p == 38 || p == 48) && i + 4 < v.size() && v[i + 1] == 2) {
            i += 4; // direct colour: not used by QUARN
        }
    }
}

// Gives each session in this process a directory name of its own.
std::atomic<int> session_counter{0};

} // namespace

bool tmux_available() {
    // -1 means not tried yet, so tmux is started for this check once per process.
    static int known = -1;
    if (known < 0) known = run_process({"tmux", "-V"}).status == 0 ? 1 : 0;
    return known == 1;
}

std::string default_term_type() {
    const char* type = std::getenv("QUARN_TEST_TERM");
    // A variable that is set but empty counts as unset.
    return type && *type ? type : "xterm-256color";
}

bool terminal_type_known(const std::string& type) {
    static std::string known_type;
    static bool known = false;
    // Only the last type asked about is remembered. An empty type equals the initial known_type,
    // so it is reported as unknown without running infocmp.
    if (type != known_type) {
        known_type = type;
        known = run_process({"infocmp", type}).status == 0;
    }
    return known;
}

int pc_colour_of_terminal_colour(int colour) {
    // Terminals number red 1 and blue 4, and PC attributes the other way round, so those two bits
    // change places while green stays. The bright bit is carried over: terminal 9, bright red,
    // becomes 12. Colours outside 0-15 have no PC counterpart and give -1.
    static constexpr int curses_to_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    if (colour < 0 || colour > 15) return -1;
    return curses_to_pc[colour & 7] + (colour & 8);
}

int pc_attribute_of(const screen_cell& cell) {
    // Default colours count as light grey on black, 7 on 0.
    int fg = cell.foreground < 0 ? 7 : pc_colour_of_terminal_colour(cell.foreground);
    int bg = cell.background < 0 ? 0 : pc_colour_of_terminal_colour(cell.background);
    if (fg < 0 || bg < 0) return -1;
    // The swap comes before bold and blink, so that bold brightens the colour the character is
    // really shown in. White on blue (terminal 7 on 4) becomes 7 on 1, which is 23, and with bold
    // 31.
    if (cell.reverse) std::swap(fg, bg);
    if (cell.bold) fg |= 8;
    if (cell.blink) bg |= 8;
    return bg * 16 + fg;
}

// Standard input and output are temporary files, not pipes, so a child with much output cannot
// block while the parent waits for it. The result is filled in after the child has ended; if the
// files or the fork fail, it is returned as constructed. The given environment is added to the
// inherited one.
process_result run_process(const std::vector<std::string>& argv, const std::string& input,
                           const std::string& working_dir,
                           const std::vector<std::pair<std::string, std::string>>& environment) {
    process_result result;
    temp_file in, out, err;
    if (in.fd < 0 || out.fd < 0 || err.fd < 0) return result;
    if (!input.empty() && write(in.fd, input.data(), input.size()) < 0) return result;
    pid_t pid = fork();
    if (pid < 0) return result;
    if (pid == 0) {
        // The input file is opened afresh by its path because in.fd stands at the end after the
        // write, and a duplicate would share that position. Without input, the child reads end of
        // file at once.
        int input_fd =
            input.empty() ? open("/dev/null", O_RDONLY) : open(in.path.c_str(), O_RDONLY);
        dup2(input_fd, 0);
        dup2(out.fd, 1);
        dup2(err.fd, 2);
        // The child leaves with _exit so that it does not run the parent's exit handlers or flush
        // its copied buffers. 126 and 127 are the shell's codes for a command that could not be
        // run or was not found.
        if (!working_dir.empty() && chdir(working_dir.c_str()) != 0) _exit(126);
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        // execvp needs a null pointer to mark the end of the arguments.
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int raw = 0;
    // A signal can interrupt the wait before the child has ended, so it is taken up again.
    while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {}
    result.status = decode_status(raw);
    result.out = read_file(out.path);
    result.err = read_file(err.path);
    return result;
}

term_session::term_session(const term_options& options)
    : columns_(options.columns), rows_(options.rows) {
    int n = session_counter++;
    dir_ = make_test_dir("term_" + std::to_string(n));
    // The server's socket lives in the session's own directory (tmux -S), not
    // in tmux's directory below /tmp, where a killed server leaves it behind.
    server_ = dir_ + "/tmux";
    status_file_ = dir_ + "/exit_status";

    // The script the pane runs: environment, directory, the command, then
    // its status (written whole by a rename), then it waits to be killed so
    // the screen stays readable.
    std::string script =
        "cd " + quoted(options.working_dir.empty() ? "." : options.working_dir) + " || exit 126\n";
    bool has_locale = false;
    for (const auto& [name, value] : options.environment) {
        script += "export " + name + "=" + quoted(value) + "\n";
        if (name == "LC_ALL") has_locale = true;
    }
    if (!has_locale) script += "export LC_ALL=C.UTF-8\n";
    // Comes after the caller's variables, so options.term wins over a TERM among them.
    script += "export TERM=" + quoted(options.term) + "\n";
    // Keeps the program from seeing that it runs inside tmux.
    script += "unset TMUX TMUX_PANE\n";
    // A shell of its own, so that an exit inside the command ends only that shell and the lines
    // that record the status still run.
    script += "sh -c " + quoted(options.command) + "\n";
    script += "echo $? > " + quoted(status_file_ + ".new") + " && mv " +
              quoted(status_file_ + ".new") + " " + quoted(status_file_) + "\n";
    script += "exec sleep 100000\n";
    std::string script_path = dir_ + "/run.sh";
    {
        // The inner block closes the stream, so the script is fully on disk before tmux runs it.
        std::ofstream f(script_path);
        f << script;
    }
    std::string here = options.working_dir.empty() ? "." : options.working_dir;
    int status = -1;
    // The session starts detached and so has no client terminal to take a size from; -x and -y set
    // it.
    tmux({"new-session", "-d", "-s", "main", "-x", std::to_string(columns_), "-y",
          std::to_string(rows_), "sh " + quoted(script_path)},
         &status);
    if (status != 0) {
        error_ = "tmux new-session failed";
        return;
    }
    started_ = true;
}

term_session::~term_session() {
    if (server_.empty()) return;
    // Ends the shell or sleep still running in the pane along with the server, before the socket
    // is removed.
    tmux({"kill-server"});
    unlink(server_.c_str());
}

std::string term_session::tmux(const std::vector<std::string>& arguments, int* status) {
    // The private socket keeps sessions apart from each other and from the user's tmux, and
    // /dev/null as configuration keeps personal settings out. A caller that passes no status does
    // not learn of a failure.
    std::vector<std::string> argv = {"tmux", "-S", server_, "-f", "/dev/null"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::pair<std::string, std::string>> env;
    if (!std::getenv("TERM")) env.push_back({"TERM", "xterm-256color"});
    process_result r = run_process(argv, "", "", env);
    if (status) *status = r.status;
    return r.out;
}

void term_session::send_keys(std::initializer_list<std::string> keys) {
    send_keys(std::vector<std::string>(keys));
}

void term_session::send_keys(const std::vector<std::string>& keys) {
    // Arguments that are tmux key names, such as Enter or Up, are sent as those keys; send_text
    // uses -l so that the word Enter is typed as five letters.
    std::vector<std::string> args = {"send-keys", "-t", "main"};
    args.insert(args.end(), keys.begin(), keys.end());
    tmux(args);
}

void term_session::send_text(const std::string& text) {
    tmux({"send-keys", "-t", "main", "-l", text});
}

void term_session::send_bytes(const std::string& bytes) {
    std::vector<std::string> args = {"send-keys", "-t", "main", "-H"};
    // The bytes go as hexadecimal arguments: ESC [ A is sent as 1b 5b 41. An unsigned char keeps
    // bytes from 0x80 up from turning negative, which would print more than two digits.
    for (unsigned char c : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x", c);
        args.push_back(hex);
    }
    tmux(args);
}

std::vector<std::string> term_session::screen_text() {
    std::vector<std::string> lines = split_lines(tmux({"capture-pane", "-p", "-t", "main"}));
    // Makes the result exactly rows_ lines, so callers can index by row even if tmux returned
    // fewer.
    lines.resize(static_cast<size_t>(rows_));
    for (auto& line : lines) {
        // capture-pane drops trailing spaces, so lines are padded back to full width. The count is
        // in characters, as a line-drawing character takes three bytes but one column.
        int characters = 0;
        for (size_t i = 0; i < line.size();
             i += static_cast<size_t>(utf8_length(static_cast<unsigned char>(line[i]))))
            ++characters;
        if (characters < columns_) line.append(static_cast<size_t>(columns_ - characters), ' ');
    }
    return lines;
}

std::string term_session::row(int row_1_based) {
    std::vector<std::string> rows = screen_text();
    if (row_1_based < 1 || row_1_based > static_cast<int>(rows.size())) return "";
    return rows[static_cast<size_t>(row_1_based - 1)];
}

std::vector<std::vector<screen_cell>> term_session::screen_cells() {
    std::vector<std::string> lines = split_lines(tmux({"capture-pane", "-p", "-e", "-t", "main"}));
    std::vector<std::vector<screen_cell>> cells(
        static_cast<size_t>(rows_), std::vector<screen_cell>(static_cast<size_t>(columns_)));
    // Declared outside the loop, so colours still in force at the end of a line carry over to the
    // next.
    screen_cell look;
    for (size_t r = 0; r < lines.size() && r < cells.size(); ++r) {
        const std::string& line = lines[r];
        size_t column = 0;
        for (size_t i = 0; i < line.size();) {
            unsigned char c = static_cast<unsigned char>(line[i]);
            if (c == 0x1B && i + 1 < line.size() && line[i + 1] == '[') {
                size_t j = i + 2;
                // A control sequence ends at its first byte from 0x40 to 0x7E. Only those that end
                // in 'm' set colours; others are skipped whole. If the line ends first, i passes
                // its end and the loop stops.
                while (j < line.size() && !(line[j] >= 0x40 && line[j] <= 0x7E))
                    ++j;
                if (j < line.size() && line[j] == 'm')
                    apply_sgr(line.substr(i + 2, j - i - 2), look);
                i = j + 1;
                continue;
            }
            if (c == 0x1B) { // other escapes (charset selection): skip two bytes
                i += 2;
                continue;
            }
            int n = utf8_length(c);
            // Characters beyond the right edge are dropped, and cells that a short line does not
            // reach keep their defaults.
            if (column < cells[r].size()) {
                screen_cell cell = look;
                cell.text = line.substr(i, static_cast<size_t>(n));
                cells[r][column] = cell;
            }
            ++column;
            i += static_cast<size_t>(n);
        }
    }
    return cells;
}

void term_session::cursor(int& row, int& column, bool& visible) {
    std::string out =
        tmux({"display-message", "-p", "-t", "main", "#{cursor_y} #{cursor_x} #{cursor_flag}"});
    int y = 0, x = 0, flag = 0;
    std::sscanf(out.c_str(), "%d %d %d", &y, &x, &flag);
    // tmux counts from 0 and the callers from 1. If the answer cannot be parsed, the zeros stay
    // and the cursor is reported as hidden at 1,1.
    row = y + 1;
    column = x + 1;
    visible = flag != 0;
}

std::string term_session::screen_dump() {
    std::vector<std::string> rows = screen_text();
    std::string out = "\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%2d|", static_cast<int>(i + 1));
        out += number + rows[i] + "|\n";
    }
    return out;
}

bool term_session::wait_for(const std::function<bool(term_session&)>& condition, int timeout_ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        // The condition is tried before the deadline is looked at, so even a timeout of 0 checks
        // once. A slow condition can make the wait longer than the timeout.
        if (condition(*this)) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool term_session::wait_for_text(const std::string& needle, int timeout_ms) {
    return wait_for(
        [&](term_session& t) {
            for (const auto& line : t.screen_text())
                if (line.find(needle) != std::string::npos) return true;
            return false;
        },
        timeout_ms);
}

bool term_session::exited(int& status) {
    // The script renames the file into place after writing it, so once it exists the status in it
    // is complete. Until then status is left untouched, also when wait_for_exit times out.
    if (access(status_file_.c_str(), F_OK) != 0) return false;
    status = std::atoi(read_file(status_file_).c_str());
    return true;
}

bool term_session::wait_for_exit(int& status, int timeout_ms) {
    return wait_for([&](term_session& t) { return t.exited(status); }, timeout_ms);
}

void term_session::resize(int columns, int rows) {
    // Recorded here because screen_text and screen_cells shape their results by these sizes. The
    // program redraws in its own time, so wait for the new screen before reading it.
    columns_ = columns;
    rows_ = rows;
    tmux(
        {"resize-window", "-t", "main", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}
