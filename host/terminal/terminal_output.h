#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

namespace vorn::host {

// What the terminal host sends to the terminal. Curses writes a frame into a memory file of ours
// (`stream()`), other bytes are added after it, and send() hands all of it to the terminal in one
// write, so that a frame never arrives in pieces. The terminal is written through a descriptor of
// its own that never blocks, so that a terminal that takes no output can hold a send back only
// until a signal comes, and handing the terminal back only for a bounded time.
class TerminalOutput {
  public:
    // Writes to the terminal open on `terminal`. Throws StartError when the memory file cannot
    // be made.
    explicit TerminalOutput(int terminal);
    ~TerminalOutput();
    TerminalOutput(const TerminalOutput&) = delete;
    TerminalOutput& operator=(const TerminalOutput&) = delete;

    // Where curses writes.
    FILE* stream() const { return stream_; }
    // The terminal, for polls and for a crash handler's last write. Never blocks.
    int terminal_fd() const { return terminal_fd_; }

    // Queues `bytes` after everything written or queued so far.
    void add(std::string_view bytes);
    // True while bytes wait for the terminal to take them.
    bool pending() const { return sent_ < queued_.size(); }
    // Sends what is queued. Returns true once the terminal has taken all of it (or has gone);
    // returns false, keeping the rest queued, as soon as `interrupt` becomes readable while the
    // terminal takes nothing.
    bool send(int interrupt);
    // Sends what is queued, waiting at most `limit` for a terminal that takes nothing; what it
    // has not taken by then is dropped.
    void send_within(std::chrono::milliseconds limit);
    // Forgets everything queued: the terminal is gone.
    void drop();

  private:
    void collect();
    // Writes what the terminal takes now; true when nothing is left.
    bool write_some();

    int memory_fd_ = -1;
    FILE* stream_ = nullptr;
    int terminal_fd_ = -1;
    bool terminal_blocks_ = false;
    std::string queued_;
    std::size_t sent_ = 0;
};

}  // namespace vorn::host
