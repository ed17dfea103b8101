/*
 * Reads a whole recording file, and writes one line by line, through POSIX calls.
 * read_recording_file checks the kind and size of the file it has opened, then passes it in blocks
 * to a RecordingReader. RecordingFile notes the device and inode of the file it opens, and write
 * compares them with what the path leads to after each line.
 */
#include "host/recording/recording_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "base/quote.h"

namespace vorn::host {

Recording read_recording_file(const std::string& path, UnendedLine unended) {
    const auto refuse = [&path](const char* reason) {
        return RecordingFileError("cannot read " + quote(path, quote_longest_name) + ": " + reason);
    };
    // Not blocking, so that opening a FIFO with no writer returns at once, to be refused.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) throw refuse(std::strerror(errno));
    struct stat status {};
    // Asks about the open file, not the path, so what is checked is what is read even if the path
    // is replaced meanwhile.
    if (fstat(file.get(), &status) != 0) throw refuse(std::strerror(errno));
    if (S_ISDIR(status.st_mode)) throw refuse(std::strerror(EISDIR));
    if (!S_ISREG(status.st_mode)) throw refuse("not a regular file");
    // Refused before anything is read where the size tells already; the reader holds the bound
    // for a file that grows meanwhile.
    if (static_cast<std::uintmax_t>(status.st_size) > max_recording) throw too_long(path);

    RecordingReader reader(path);
    std::array<char, 65536> buffer{};
    for (;;) {
        // A block may end in the middle of a line, which the reader joins. A read broken off by a
        // signal is tried again.
        const ssize_t n = read(file.get(), buffer.data(), buffer.size());
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            throw refuse(std::strerror(errno));
        }
        reader.take({buffer.data(), static_cast<std::size_t>(n)});
    }
    return reader.finish(unended);
}

// Appending does not create: a missing file is then an error.
RecordingFile::RecordingFile(const std::string& path, Opening opening)
    : path_(path),
      fd_(open(path.c_str(),
               O_WRONLY | (opening == Opening::replace ? O_CREAT | O_TRUNC : O_APPEND) | O_CLOEXEC |
                   O_NOCTTY,
               0666)) {
    if (fd_.get() < 0)
        throw RecordingFileError("cannot write " + quote(path, quote_longest_name) + ": " +
                                 std::strerror(errno));
    struct stat status {};
    // Anything but a regular file gets no identity, and write then leaves out its look at the
    // path.
    if (fstat(fd_.get(), &status) == 0 && S_ISREG(status.st_mode))
        identity_ = std::pair{status.st_dev, status.st_ino};
}

std::optional<std::string> RecordingFile::write(std::string_view line) {
    // One call may take only part of the line; the rest goes round again.
    while (!line.empty()) {
        const ssize_t n = ::write(fd_.get(), line.data(), line.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::strerror(errno);
        line.remove_prefix(static_cast<std::size_t>(n));
    }
    if (identity_) {
        struct stat status {};
        // An open descriptor still takes writes after its file is removed or replaced, so only a
        // look at the path tells.
        if (stat(path_.c_str(), &status) != 0 ||
            std::pair{status.st_dev, status.st_ino} != *identity_)
            return "it is no longer there";
    }
    return std::nullopt;
}

}  // namespace vorn::host
