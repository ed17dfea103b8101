/*
 * Points stderr at a file in memory and later copies what gathered there to the real one.
 */
#include "host/terminal/held_stderr.h"

#include <array>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace vorn::host {

HeldStderr::HeldStderr() {
    held_ = memfd_create("vorn-stderr", MFD_CLOEXEC);
    if (held_ < 0) return;
    // Starting at 3 keeps the copy off the standard descriptors.
    original_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (original_ < 0 || dup2(held_, STDERR_FILENO) < 0) {
        if (original_ >= 0) close(original_);
        close(held_);
        // With `held_` at -1, release() does nothing and stderr stays as it was.
        held_ = original_ = -1;
        return;
    }
    to_terminal_ = isatty(original_) == 1;
}

void HeldStderr::release(bool terminal_lost) {
    if (held_ < 0) return;
    dup2(original_, STDERR_FILENO);
    close(original_);
    std::array<char, 4096> buffer{};
    // Stderr shared this descriptor's file offset, which its writes moved to the end.
    lseek(held_, 0, SEEK_SET);
    const bool show = !(terminal_lost && to_terminal_);
    for (ssize_t n; show && (n = read(held_, buffer.data(), buffer.size())) > 0;) {
        if (write(STDERR_FILENO, buffer.data(), static_cast<std::size_t>(n)) != n) break;
    }
    close(held_);
    held_ = original_ = -1;
}

}  // namespace vorn::host
