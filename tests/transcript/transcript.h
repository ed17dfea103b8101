#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Golden transcripts: a key script in, the screens seen at each question out, compared exactly
// with a stored file. Shared by the native tests and the replay of the web build under node.
namespace vorn::transcript {

// The names of the transcripts in `dir` (each NAME.keys with its NAME.screens), sorted.
std::vector<std::string> names(const std::filesystem::path& dir);

// Plays the game on the headless host with the keys of `script`; returns the steps seen: the
// screen at each question, with the pauses shown before it, and the screen at the end.
std::vector<std::string> play(const std::filesystem::path& script);

std::vector<std::string> load_steps(const std::filesystem::path& path);
void save_steps(const std::filesystem::path& path, const std::vector<std::string>& steps);

// Where `got` departs from `want`: the step that differs first, with both versions of it, or
// the different number of steps. Nothing when they are the same.
std::optional<std::string> divergence(const std::vector<std::string>& got,
                                      const std::vector<std::string>& want);

}  // namespace vorn::transcript
