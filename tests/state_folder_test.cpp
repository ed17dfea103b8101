/*
 * Checks where the state folder is found and made, with what permissions, and how a state file in
 * it is written, replaced, read back or refused. The fixture saves the environment variables
 * before a test changes them and restores them afterwards, since they belong to the whole process
 * and would leak into later tests. Paths are laid out below a temporary folder, so the user's real
 * state is not touched.
 */
#include "host/state/state_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/temp_dir.h"

namespace vorn::host {
namespace {

namespace fs = std::filesystem;

// HOME and XDG_STATE_HOME pointed into a folder of the test's own, and put back after.
class StateFolder : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_STATE_HOME"}) {
            const char* value = std::getenv(name);
            // The value is copied because a later setenv may invalidate what getenv returned;
            // nullopt keeps unset apart from set but empty.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("HOME", (dir_ / "home").c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
        fs::permissions(dir_.path(), fs::perms::owner_all);
    }
    static fs::perms permissions(const fs::path& path) {
        // The mask drops set-id and sticky bits, so a comparison sees just the read, write and
        // execute bits.
        return fs::status(path).permissions() & fs::perms::all;
    }

    const testing_support::TempDir dir_{"vorn-state"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(StateFolder, IsMadeOnDemandForItsOwnerOnly) {
    const struct {
        const char* xdg_state_home;  // nullptr: unset
        fs::path expected;
    } cases[] = {
        {"/state/here", "/state/here/vorn"},
        {nullptr, "/home/.local/state/vorn"},
        {"", "/home/.local/state/vorn"},
        // Not absolute: not a place to keep anything.
        {"relative/state", "/home/.local/state/vorn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg_state_home ? c.xdg_state_home : "(unset)");
        // Joined as strings: path's operator/ would drop the left side when the right one is
        // absolute.
        const fs::path expected = dir_.path().string() + c.expected.string();
        // Both trees go, so a folder made for an earlier case cannot satisfy this one.
        fs::remove_all(dir_ / "home");
        fs::remove_all(dir_ / "state");
        // A value starting with a slash is moved below the temporary folder; the empty and
        // relative ones are passed as they stand.
        if (c.xdg_state_home == nullptr)
            unsetenv("XDG_STATE_HOME");
        else
            setenv("XDG_STATE_HOME",
                   *c.xdg_state_home == '/' ? (dir_.path().string() + c.xdg_state_home).c_str()
                                            : c.xdg_state_home,
                   1);
        EXPECT_FALSE(read_state_file("window", 100));
        EXPECT_FALSE(fs::exists(expected)) << "reading makes nothing";
        EXPECT_EQ(state_folder(), expected);
        EXPECT_EQ(permissions(expected), fs::perms::owner_all);
        // The parent is made on demand too, and must be just as private.
        EXPECT_EQ(permissions(expected.parent_path()), fs::perms::owner_all);
    }
}

TEST_F(StateFolder, FilesAreReplacedWholeAndReadUpToTheirLimit) {
    setenv("XDG_STATE_HOME", dir_.path().c_str(), 1);
    ASSERT_TRUE(write_state_file("window", "first\n"));
    ASSERT_TRUE(write_state_file("window", "second, longer\n"));
    EXPECT_EQ(read_state_file("window", 100), "second, longer\n");
    // A file longer than the limit is cut, not refused: 6 bytes of the 15 are "second".
    EXPECT_EQ(read_state_file("window", 6), "second");
    EXPECT_EQ(permissions(dir_ / "vorn" / "window"),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "vorn"), fs::directory_iterator()), 1)
        << "nothing left beside the file";
}

TEST_F(StateFolder, APlaceThatCannotBeWrittenKeepsNothing) {
    if (geteuid() == 0) {
        // Root writes through permissions: a file where the folder should be stands in.
        std::ofstream(dir_ / "file") << "not a folder";
        setenv("XDG_STATE_HOME", (dir_ / "file").c_str(), 1);
    } else {
        // Without write permission the folder can be entered, but nothing can be made in it.
        fs::create_directories(dir_ / "locked");
        fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        setenv("XDG_STATE_HOME", (dir_ / "locked").c_str(), 1);
    }
    EXPECT_FALSE(state_folder());
    EXPECT_FALSE(write_state_file("window", "size 640x480\n"));
    EXPECT_FALSE(read_state_file("window", 100));
    // With neither variable set there is no path to fall back on.
    unsetenv("XDG_STATE_HOME");
    unsetenv("HOME");
    EXPECT_FALSE(state_folder());
}

TEST_F(StateFolder, AFolderInTheWayOfTheFileIsNotRead) {
    setenv("XDG_STATE_HOME", dir_.path().c_str(), 1);
    fs::create_directories(dir_ / "vorn" / "window");
    EXPECT_FALSE(read_state_file("window", 100));
    EXPECT_FALSE(write_state_file("window", "x"));
    // The failed write must not have removed or replaced the folder.
    EXPECT_TRUE(fs::is_directory(dir_ / "vorn" / "window"));
}

}  // namespace
}  // namespace vorn::host
