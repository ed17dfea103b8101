#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace vorn::host {

// Where a recording goes as the game is played.
class RecordSink {
  public:
    virtual ~RecordSink() = default;

    // Called with the line of each event, line end included, as the event happens. The line is
    // kept at once, so that a run that ends abruptly leaves its recording whole up to there.
    // May throw Shutdown.
    virtual void write(std::string_view line) = 0;
};

// A recording written to a stream and flushed line by line. A write that fails ends the run with
// Shutdown(status_cannot_write), naming the stream by `name`.
class RecordStream : public RecordSink {
  public:
    static constexpr int status_cannot_write = 4;

    RecordStream(std::unique_ptr<std::ostream> out, std::string name)
        : out_(std::move(out)), name_(std::move(name)) {}
    void write(std::string_view line) override;

  private:
    std::unique_ptr<std::ostream> out_;
    std::string name_;
};

}  // namespace vorn::host
