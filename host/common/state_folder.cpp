/*
 * Finds the per-user folder for saved state and creates it if needed. XDG_STATE_HOME is preferred,
 * then HOME: with HOME=/home/u alone, the result is /home/u/.local/state/vorn.
 */
#include "host/common/state_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace vorn::host {

namespace {

std::optional<std::filesystem::path> absolute_variable(const char* name) {
    const char* value = std::getenv(name);
    // An unset, empty or relative value counts as absent.
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return std::filesystem::path(value);
}

// Makes `folder` and whatever is missing above it, each for its owner only.
bool make_folders(const std::filesystem::path& folder) {
    struct stat status {};
    if (stat(folder.c_str(), &status) == 0) return S_ISDIR(status.st_mode);
    // Only a missing folder is worth creating, and the climb to the parents ends at the root.
    if (errno != ENOENT || !folder.has_relative_path()) return false;
    if (!make_folders(folder.parent_path())) return false;
    // EEXIST means something else made the entry since the stat.
    return mkdir(folder.c_str(), S_IRWXU) == 0 || errno == EEXIST;
}

}  // namespace

std::optional<std::filesystem::path> state_folder() {
    std::optional<std::filesystem::path> base = absolute_variable("XDG_STATE_HOME");
    if (!base) {
        const auto home = absolute_variable("HOME");
        if (!home) return std::nullopt;
        base = *home / ".local" / "state";
    }
    std::filesystem::path folder = base->lexically_normal() / "vorn";
    if (!make_folders(folder)) return std::nullopt;
    return folder;
}

}  // namespace vorn::host
