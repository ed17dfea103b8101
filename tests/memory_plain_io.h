// Plain-mode input and output in memory: answers from a list of lines, the stream into a string.
// Time is virtual, so a wait that would need real time to pass is a fault of the caller.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/plain/plain_host.h"

namespace vorn::host {

class MemoryPlainIo : public PlainIo {
  public:
    MemoryPlainIo(std::vector<std::string> lines, std::string& out)
        : lines_(std::move(lines)), out_(out) {}
    void write(std::string_view text) override { out_ += text; }
    std::optional<std::string> read_line(const std::function<void()>&) override {
        if (next_ == lines_.size()) return std::nullopt;
        return lines_[next_++];
    }
    void wait(std::optional<Clock::time_point> deadline,
              const std::function<bool()>& ready) override {
        if (!deadline && !ready()) throw std::logic_error("a real-time wait on virtual time");
    }
    void wake() noexcept override {}

  private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    std::string& out_;
};

}  // namespace vorn::host
