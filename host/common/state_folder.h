#pragma once

#include <filesystem>
#include <optional>

namespace vorn::host {

// The programs' own folder for what they keep between runs: $XDG_STATE_HOME/vorn, or
// $HOME/.local/state/vorn where XDG_STATE_HOME is unset or not an absolute path. Made on demand,
// with every folder it makes open to its owner only. Nothing when there is no home to put it in
// or it cannot be made.
std::optional<std::filesystem::path> state_folder();

}  // namespace vorn::host
