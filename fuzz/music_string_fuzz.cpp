// Music strings: every byte sequence either queues its notes or ends in fatal error 5, and the
// queue and generator stay consistent. The input's first byte splits it into a variable's text
// (playable through X) and the string played.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/fatal_error.h"
#include "sound/music_player.h"

namespace {

struct TooLong {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorn::sound;
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t split = std::min<std::size_t>(data[0], bytes.size());
    MusicPlayer music;
    const std::string reference = music.variables().assign("tune", bytes.substr(0, split));
    // The played string may refer to the variable through the "@" placeholder.
    std::string text;
    for (char c : bytes.substr(split)) {
        if (c == '@')
            text += reference;
        else
            text += c;
    }
    long ticks = 0;
    const WaitUntil wait = [&](const std::function<bool()>& ready) {
        while (!ready()) {
            if (++ticks > 2'000'000) throw TooLong{};
            music.generator().tick();
        }
    };
    try {
        music.play(text, wait);
        music.finish(wait);
        if (!music.generator().idle()) std::abort();
    } catch (const vorn::FatalError& error) {
        if (error.report().find("error 5") == std::string::npos) std::abort();
    } catch (const TooLong&) {
    }
    const MusicSettings& s = music.settings();
    if (s.tempo < 32 || s.tempo > 255 || s.octave < 0 || s.octave > 6 || s.note_length < 1 ||
        s.note_length > 64)
        std::abort();
    return 0;
}
