// Recordings as untrusted files: whatever a file holds, or whatever it is, the program answers
// with one line that quotes none of its bytes raw, a status, and memory that stays bounded.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "child_process.h"
#include "tests/only_text.h"
#include "tests/temp_dir.h"

namespace vorn::e2e {
namespace {

namespace fs = std::filesystem;

const std::string vorn_program = VORN_BINARY;

struct HostileCase {
    const char* name;
    // Makes the recording in `dir` and returns its path.
    std::function<std::string(const fs::path& dir)> make;
    int status;
    // The one line on stderr after "vorn: ", with "@" standing for the path.
    std::string line;
    long peak_mb;
};

std::string file_of(const fs::path& dir, const std::string& text, const char* name = "x.keys") {
    const fs::path path = dir / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

std::function<std::string(const fs::path&)> holding(std::string text) {
    return [text](const fs::path& dir) { return file_of(dir, text); };
}

std::function<std::string(const fs::path&)> at(std::string path) {
    return [path](const fs::path&) { return path; };
}

// A file of `head`, then `line` over and over while it holds less than `bytes`, then `tail`,
// written a line at a time: the test itself stays small, as its size counts in the peak of the
// program it starts.
std::function<std::string(const fs::path&)> repeating(std::string head, std::string line,
                                                      std::size_t bytes, std::string tail = "") {
    return [=](const fs::path& dir) {
        const fs::path path = dir / "x.keys";
        std::ofstream out(path, std::ios::binary);
        out << head;
        for (std::size_t size = head.size(); size < bytes; size += line.size())
            out << line;
        out << tail;
        return path.string();
    };
}

// The events of the largest recording the bounds let through, each as small as an event is,
// and a last line that does not parse, so that all of it is read and held but none played.
constexpr std::size_t largest_events = ((std::size_t{4} << 20) - 16) / 8;

const std::string answers = "clock 1\nkey 0 N\\r\nkey 0 N\\r\nkey 0 n\\r\n";
const std::string not_ascii = "a byte that is not printable ASCII; write it as \\xNN";

const HostileCase hostile_cases[] = {
    {"escapes_in_the_word", holding("\x1b]2;PWNED\x07\x1b[2J\x1b[41m 1 N\n"), 4,
     "@:1: '\\x1B]2;PWNED\\x07\\x1B[2J\\x1B[41m' is not clock, key or ahead", 16},
    {"nul_in_the_word", holding(std::string("k\0ey 0 N\n", 9)), 4,
     "@:1: 'k\\x00ey' is not clock, key or ahead", 16},
    {"escapes_in_the_time", holding(std::string("key 1\x1b[2J\0 N\n", 14)), 4,
     "@:1: '1\\x1B[2J\\x00' is not a number of seconds", 16},
    {"escapes_in_the_clock",
     holding("clock 1\x9b"
             "2J\n"),
     4, "@:1: '1\\x9B2J' is not a number of seconds", 16},
    {"escapes_in_the_keys", holding(answers + "key 0 \x1b]0;x\x07\n"), 4, "@:5: " + not_ascii, 16},
    {"nul_in_the_keys", holding(answers + std::string("key 0 a\0b\n", 10)), 4, "@:5: " + not_ascii,
     16},
    {"escape_after_a_backslash", holding(answers + "key 0 \\\x1b[2J\n"), 4,
     "@:5: unknown escape \\\\x1B", 16},
    {"escapes_in_the_name",
     [](const fs::path& dir) { return file_of(dir, "bogus\n", "\x1b]2;x\x07\x1b[2J.keys"); }, 4,
     "@:1: 'bogus' is not clock, key or ahead", 16},
    {"huge_time", holding("key 1000000000000000000 N\n"), 4,
     "@:1: keys come at most 86400 seconds after their wait began", 16},
    {"time_of_401_digits", holding("key " + std::string(401, '1') + " N\n"), 4,
     "@:1: keys come at most 86400 seconds after their wait began", 16},
    {"clock_of_401_digits", holding("clock " + std::string(401, '9') + "\n"), 4,
     "@:1: a clock reading lies below 86400 seconds", 16},
    {"not_a_number_of_401_digits", holding("key " + std::string(400, '1') + "x N\n"), 4,
     "@:1: '" + std::string(40, '1') + "…' is not a number of seconds", 16},
    {"a_line_of_1_mb", repeating("clock 1\n", "a", 1 << 20), 4, "@:2: longer than 16448 bytes", 16},
    {"a_line_of_10_mb", repeating("", "a", 10 << 20), 4,
     "@: longer than 4194304 bytes, more than a game takes", 16},
    {"a_million_lines", repeating("", "key 0 a\n", 8'000'000), 4,
     "@: longer than 4194304 bytes, more than a game takes", 16},
    {"just_within_the_bounds", repeating("", "key 0 a\n", largest_events * 8, "bogus\n"), 4,
     "@:" + std::to_string(largest_events + 1) + ": 'bogus' is not clock, key or ahead", 64},
    {"dev_zero", at("/dev/zero"), 1, "cannot read @: not a regular file", 16},
    {"dev_full", at("/dev/full"), 1, "cannot read @: not a regular file", 16},
    {"a_directory", [](const fs::path& dir) { return dir.string(); }, 1,
     "cannot read @: Is a directory", 16},
    {"a_fifo_without_a_writer",
     [](const fs::path& dir) {
         const std::string path = (dir / "fifo").string();
         mkfifo(path.c_str(), 0600);
         return path;
     },
     1, "cannot read @: not a regular file", 16},
    {"proc_self_mem", at("/proc/self/mem"), 1, "cannot read @: Input/output error", 16},
};

std::string quoted_path(const std::string& path) {
    std::string shown;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            shown += hex;
        }
    }
    return shown;
}

void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name;
}

class HostileRecording : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileRecording, IsOneLineAStatusAndBoundedMemory) {
    const testing_support::TempDir dir("vorn-hostile");
    const HostileCase& c = GetParam();
    const std::string path = c.make(dir.path());
    const Finished run = run_with_pipes({vorn_program, "--plain", "--fast", "--replay", path}, "");
    EXPECT_EQ(run.status, c.status);
    std::string line = c.line;
    if (const std::size_t file = line.find('@'); file != std::string::npos)
        line.replace(file, 1, quoted_path(path));
    EXPECT_EQ(run.err, "vorn: " + line + "\n");
    EXPECT_TRUE(testing_support::only_text(run.err));
    EXPECT_EQ(run.out, "");
#ifndef VORN_SANITIZED
    EXPECT_LE(run.peak_kb, c.peak_mb * 1024);
    RecordProperty("peak_kb", std::to_string(run.peak_kb));
#endif
}

INSTANTIATE_TEST_SUITE_P(Recordings, HostileRecording, testing::ValuesIn(hostile_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn::e2e
