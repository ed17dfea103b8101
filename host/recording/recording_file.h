#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "host/common/descriptor.h"
#include "host/recording/recording.h"
#include "host/recording/recording_output.h"

namespace vorn::host {

// A recording file that cannot be read or made at all: it is missing, it is not a regular file,
// or reading or making it fails. The message names the file and the reason.
class RecordingFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the recording file at `path` as a stream of bounded lines. Only a regular file is read:
// a directory, a device or a FIFO, which may block or never end, is refused. Throws
// RecordingFileError, or RecordingError for what does not parse or passes a bound.
Recording read_recording_file(const std::string& path, UnendedLine unended = UnendedLine::read);

// A recording written to a file as the game goes, each line through to the file before the game
// goes on, so that a run that ends abruptly leaves its recording whole up to that point.
class RecordingFile : public RecordingOutput {
  public:
    // Whether the file is made anew, replacing one that is there, or written on after what it
    // holds.
    enum class Opening : std::uint8_t { replace, append };

    // Makes or opens the file at `path`. Throws RecordingFileError.
    explicit RecordingFile(const std::string& path, Opening opening = Opening::replace);

    // Fails, besides where the file cannot be written, where it is no longer at its path (it,
    // or its folder, was removed or replaced): what follows would be lost with it.
    std::optional<std::string> write(std::string_view line) override;

  private:
    std::string path_;
    Descriptor fd_;
    // Which file it is, where it is a regular file that can be looked for again.
    std::optional<std::pair<dev_t, ino_t>> identity_;
};

}  // namespace vorn::host
