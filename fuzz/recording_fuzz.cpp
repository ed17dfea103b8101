// Recordings as untrusted files: whatever reads must write back to text that reads again to the
// very same events, and reading in pieces must give what reading whole gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/recording/recording.h"

namespace {

using vorn::host::Recording;

bool same_events(const Recording& a, const Recording& b) {
    if (a.events.size() != b.events.size()) return false;
    for (std::size_t i = 0; i < a.events.size(); ++i) {
        const auto& x = a.events[i];
        const auto& y = b.events[i];
        if (x.kind != y.kind || x.seconds != y.seconds || x.keys != y.keys) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorn::host;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Recording read;
    try {
        read = parse_recording(text, "fuzz.keys");
    } catch (const RecordingError&) {
        return 0;
    }
    std::string written;
    for (const RecordedEvent& event : read.events)
        written += format_event(event);
    try {
        if (!same_events(parse_recording(written, "written.keys"), read)) std::abort();
    } catch (const RecordingError&) {
        std::abort();
    }

    // In pieces of a size the input chooses.
    RecordingReader reader("pieces.keys");
    const std::size_t piece = 1 + (size == 0 ? 0 : data[0] % 7);
    for (std::size_t at = 0; at < size; at += piece)
        reader.take(text.substr(at, piece));
    if (!same_events(reader.finish(UnendedLine::read), read)) std::abort();
    return 0;
}
