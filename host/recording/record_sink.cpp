/*
 * Puts each line into the stream, flushes it, and ends the run once the stream has failed.
 */
#include "host/recording/record_sink.h"

#include "host/interface/host.h"

namespace vorn::host {

void RecordStream::write(std::string_view line) {
    *out_ << line << std::flush;
    if (!*out_)
        throw Shutdown::reporting(status_cannot_write, "cannot write the recording to " + name_);
}

}  // namespace vorn::host
