#pragma once

#include <termios.h>

#include <optional>
#include <string>

#include "host/common/ending_signals.h"
#include "host/common/signal_pipe.h"
#include "host/plain/plain_io.h"

namespace vorn::host {

// The plain host on standard input and output. SIGINT, SIGTERM, SIGHUP and every other signal
// that ends a process end the run, and the program then dies by that signal; after a hangup
// nothing more is written. When standard input is a terminal it stays in its own line mode, so
// that the terminal echoes and edits each line; a terminal found out of that mode is put into it
// (again after the program was stopped and continued) and back as it was at the end. Output that
// cannot be written ends the run with Shutdown(status_cannot_write) and one line saying why, or,
// to a pipe whose reader has gone, as SIGPIPE ends any program.
class StandardStreams : public PlainIo {
  public:
    // The status a run ends with when standard output cannot be written.
    static constexpr int status_cannot_write = 1;

    // Bytes kept of one line; the rest of a longer line is dropped.
    static constexpr std::size_t max_line = 64 * 1024;

    StandardStreams();
    ~StandardStreams() override;
    StandardStreams(const StandardStreams&) = delete;
    StandardStreams& operator=(const StandardStreams&) = delete;

    // True when standard input is a terminal and standard output is the same terminal, which
    // shows the typed lines on the stream itself.
    bool echoed() const { return echoed_; }

    void write(std::string_view text) override;
    std::optional<std::string> read_line(const std::function<void()>& continued) override;
    void wait(std::optional<Clock::time_point> deadline,
              const std::function<bool()>& ready) override;
    void wake() noexcept override;

  private:
    // Ends the run for a signal that ends it; true when the program was continued since.
    bool take_signals();
    void take_input(const char* bytes, std::size_t count);

    SignalPipe signals_;
    int wake_fd_ = -1;
    std::optional<termios> saved_modes_;
    std::optional<termios> line_modes_;  // the modes it put the terminal into
    bool echoed_ = false;
    std::string lines_;           // bytes read and not yet given out
    std::size_t unfinished_ = 0;  // length of the line still being read, at the end of lines_
    bool ended_ = false;
    bool lost_ = false;
};

}  // namespace vorn::host
