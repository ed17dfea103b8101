#pragma once

#include <unistd.h>

namespace vorn::host {

// Owns a file descriptor and closes it at the end; -1 owns none.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    // Closes it at once and tells whether that went well: a file's last write can fail there.
    bool close_now() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || close(fd) == 0;
    }

  private:
    int fd_;
};

}  // namespace vorn::host
