/*
 * Keeps the game's small files in a per-user folder whose place comes from the environment.
 * Reading only works out the path, while writing also makes the folder, so a read creates nothing
 * on disk. New content goes to a part file beside the target and takes the target's name only once
 * it is complete. Failures come back as an empty optional or false, without a message.
 */
#include "host/state/state_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "host/common/descriptor.h"

namespace vorn::host {

namespace {

namespace fs = std::filesystem;

// An empty value fails the '/' test too, since its first character is the terminating null.
std::optional<fs::path> absolute_variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value != '/') return std::nullopt;
    return fs::path(value);
}

// Makes `folder` and its missing parents, each readable by its owner only.
bool make_folders(const fs::path& folder) {
    fs::path made;
    for (const fs::path& part : folder) {
        made /= part;
        // The walk starts at the root, so EEXIST is the usual answer for the upper folders. It
        // also comes back where a plain file has the name, which is why the finished path is
        // checked with stat below.
        if (mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat status {};
    return stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Where the state folder is, made or not.
std::optional<fs::path> state_folder_path() {
    if (const auto base = absolute_variable("XDG_STATE_HOME")) return *base / "vorn";
    if (const auto home = absolute_variable("HOME")) return *home / ".local" / "state" / "vorn";
    return std::nullopt;
}

}  // namespace

std::optional<fs::path> state_folder() {
    const auto folder = state_folder_path();
    if (!folder || !make_folders(*folder)) return std::nullopt;
    return folder;
}

std::optional<std::string> read_state_file(std::string_view name, std::size_t limit) {
    const auto folder = state_folder_path();
    if (!folder) return std::nullopt;
    const Descriptor file(open((*folder / name).c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) return std::nullopt;
    std::string text(limit, '\0');
    std::size_t have = 0;
    // One read may bring less than was asked for, so the loop goes on to the end of the file or to
    // `limit`. A longer file is cut there, and the caller is not told.
    while (have < limit) {
        const ssize_t n = read(file.get(), text.data() + have, limit - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    text.resize(have);
    return text;
}

bool write_state_file(std::string_view name, std::string_view text) {
    const auto folder = state_folder();
    if (!folder) return false;
    const fs::path target = *folder / name;
    // Named for this process, so that two games writing at once do not write into one file.
    const fs::path part = *folder / (std::string(name) + ".part." + std::to_string(getpid()));
    // O_TRUNC clears what an earlier process with the same number may have left behind.
    Descriptor file(open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (file.get() < 0) return false;
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = write(file.get(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing counts as a failure, or the loop could spin for ever.
        if (n <= 0) {
            unlink(part.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // Closing comes first because some write errors show only then, and the old file must survive
    // them. The rename stays within one folder, so it replaces the target in one step.
    if (!file.close_now() || rename(part.c_str(), target.c_str()) != 0) {
        unlink(part.c_str());
        return false;
    }
    return true;
}

}  // namespace vorn::host
