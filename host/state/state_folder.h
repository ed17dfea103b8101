#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::host {

// The player's state folder: `$XDG_STATE_HOME/vorn`, or `$HOME/.local/state/vorn` where
// XDG_STATE_HOME is unset, empty or not an absolute path. Made on first use, with whatever of
// its parents is missing, readable by its owner only. Empty when there is no such place or it
// cannot be made: what would be kept there is then not kept, and nothing is said.
std::optional<std::filesystem::path> state_folder();

// The file `name` of the state folder, at most `limit` bytes of it; empty where it cannot be
// read.
std::optional<std::string> read_state_file(std::string_view name, std::size_t limit);

// Replaces the file `name` of the state folder with `text` as one step, so that a reader sees
// the old file or the new one whole, readable by its owner only. False where it cannot.
bool write_state_file(std::string_view name, std::string_view text);

}  // namespace vorn::host
