#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn::host {

// Where a recording is written as the game goes.
class RecordingOutput {
  public:
    virtual ~RecordingOutput() = default;

    // Writes `line` through to where the recording is kept before it returns; returns the reason
    // where that failed.
    virtual std::optional<std::string> write(std::string_view line) = 0;
};

}  // namespace vorn::host
