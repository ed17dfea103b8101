/*
 * Turns music strings and single tones into entries for a sound generator. play hands its string
 * to an Interpreter, which reads one command at a time, changes the player's settings or works out
 * a divisor and a length, and queues each note as soon as it is read. Both play and tone reach the
 * queue through append, which waits while it is full. The settings belong to the player, so
 * octave, tempo and the rest carry over from one string to the next, and notes queued before a bad
 * command stay queued.
 */
#include "sound/music_player.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/fatal_error.h"

namespace vorn::sound {

namespace {

// Divisors of the twelve semitones from C in octave 0. Each shift to the right halves the divisor
// and raises the note an octave: C in octave 3 is 18078 >> 3 = 2259.
constexpr std::array<std::uint16_t, 12> note_divisors = {18078, 17016, 16070, 15225, 14463, 13559,
                                                         12761, 12052, 11418, 10847, 10220, 9642};
// Semitones of the letters A to G.
constexpr std::array<int, 7> letter_semitones = {9, 11, 0, 2, 4, 5, 7};
// Fast ticks in four minutes, rounded down.
constexpr int ticks_in_four_minutes = 139825;
// Times 32 this is 2147483648 fast ticks, which still fits the 32-bit unsigned count.
constexpr double max_tone_duration = 67108864.0;
constexpr int fast_ticks_per_clock_tick = 32;

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The text as a C++ literal, so that reference bytes show in a report.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // As a negative char, a byte of 0x80 or more would print as more than two hex digits, and
        // the five-character buffer would cut them off.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
            out += c;
        } else {
            std::array<char, 5> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\x%02X", byte);
            out += escaped.data();
        }
    }
    return out + "\"";
}

// Reads one music string and the texts its X commands name, queueing as it goes.
class Interpreter {
  public:
    using Queue = std::function<void(const SoundEntry&)>;

    Interpreter(MusicSettings& settings, const TextVariables& variables, const Queue& queue,
                std::string_view text, vorn::SourceLocation where)
        : settings_(settings), variables_(variables), queue_(queue), where_(where) {
        frames_[0] = {text, 0};
    }

    void run() {
        for (;;) {
            skip_blanks();
            if (at_end()) {
                // The end of a text run by X returns to the text that named it; the end of the
                // outermost text finishes.
                if (depth_ == 0) return;
                --depth_;
                continue;
            }
            // Kept for fail, which reports where the command began, not where reading stopped.
            command_at_ = frame().position;
            const char command = upper(take());
            switch (command) {
                case ',':
                case ';':
                    break;
                case '<':
                    settings_.octave = std::max(settings_.octave - 1, 0);
                    break;
                case '>':
                    settings_.octave = std::min(settings_.octave + 1, 6);
                    break;
                case 'A':
                case 'B':
                case 'C':
                case 'D':
                case 'E':
                case 'F':
                case 'G':
                    note(letter_semitones[static_cast<std::size_t>(command - 'A')]);
                    break;
                case 'N':
                    note_number();
                    break;
                case 'P':
                    rest();
                    break;
                case 'L':
                    settings_.note_length = required(1, 64);
                    break;
                case 'O':
                    settings_.octave = required(0, 6);
                    break;
                case 'T':
                    settings_.tempo = required(32, 255);
                    // A whole note is four beats, so four minutes divided by the tempo is its
                    // length: tempo 120 gives 139825 / 120 = 1165 ticks.
                    settings_.whole_ticks = ticks_in_four_minutes / settings_.tempo;
                    break;
                case 'M':
                    mode();
                    break;
                case 'X':
                    execute();
                    break;
                default:
                    fail();
            }
        }
    }

  private:
    struct Frame {
        std::string_view text;
        std::size_t position;
    };

    Frame& frame() { return frames_[static_cast<std::size_t>(depth_)]; }
    bool at_end() { return frame().position >= frame().text.size(); }
    // The '\0' at the end is no blank, digit, sign or dot, so the scanning loops stop there.
    char peek() { return at_end() ? '\0' : frame().text[frame().position]; }
    char take() { return frame().text[frame().position++]; }
    void skip_blanks() {
        while (!at_end() && is_blank(peek()))
            ++frame().position;
    }

    [[noreturn]] void fail() {
        throw FatalError(
            "play_music(" + quoted(frame().text) + ") at byte " + std::to_string(command_at_ + 1),
            where_);
    }

    // Blanks, then a run of digits, if one follows. Values past 16 bits read as 65536, which
    // no command accepts.
    std::optional<int> number() {
        skip_blanks();
        if (!is_digit(peek())) return std::nullopt;
        // The cap below is applied at each digit, so a long run of digits can't overflow int.
        int value = 0;
        while (is_digit(peek()))
            value = std::min(value * 10 + (take() - '0'), 65536);
        return value;
    }

    int required(int low, int high) {
        const auto value = number();
        if (!value || *value < low || *value > high) fail();
        return *value;
    }

    // The duration for an optional length after P or a note letter.
    int length_ticks() {
        // A written 0 is an error, not a request for the default length.
        const auto length = number();
        if (length && (*length < 1 || *length > 64)) fail();
        return settings_.whole_ticks / length.value_or(settings_.note_length);
    }

    void note(int semitone) {
        skip_blanks();
        if (peek() == '#' || peek() == '+') {
            // E and B take no sharp, and C and F no flat, which keeps semitone within the table's
            // 0..11.
            if (semitone == 4 || semitone == 11) fail();
            ++semitone;
            take();
        } else if (peek() == '-') {
            if (semitone == 0 || semitone == 5) fail();
            --semitone;
            take();
        }
        const std::uint16_t divisor = note_divisors[static_cast<std::size_t>(semitone)];
        sound(static_cast<std::uint16_t>(divisor >> settings_.octave), length_ticks());
    }

    void note_number() {
        // Numbers 1 to 84 span seven octaves and ignore the current one: 46 gives 45 % 12 = 9, an
        // A, and 45 / 12 = 3, so the divisor is 10847 >> 3 = 1355. The length is the one set by L.
        const int n = required(0, 84);
        const int ticks = settings_.whole_ticks / settings_.note_length;
        if (n == 0) {
            sound(silent_divisor, ticks);
            return;
        }
        const std::uint16_t divisor = note_divisors[static_cast<std::size_t>((n - 1) % 12)];
        sound(static_cast<std::uint16_t>(divisor >> ((n - 1) / 12)), ticks);
    }

    void rest() { sound(silent_divisor, length_ticks()); }

    // Dots, then the entry of `divisor` for `ticks` fast ticks in the current articulation.
    void sound(std::uint16_t divisor, int ticks) {
        // Each dot adds half of what the one before it added: 291 ticks become 291 + 145 = 436
        // with one dot and 508 with two.
        int growth = ticks;
        for (skip_blanks(); peek() == '.'; skip_blanks()) {
            take();
            growth /= 2;
            ticks += growth;
        }
        // The pause is cut from the note's own time, so articulation doesn't shift the beat: 291
        // ticks in normal style are 255 of sound and 36 of silence.
        int silent = 0;
        switch (settings_.articulation) {
            case Articulation::normal:
                silent = ticks >> 3;
                break;
            case Articulation::staccato:
                silent = ticks >> 1;
                break;
            case Articulation::legato:
                break;
        }
        queue_(SoundEntry{divisor, static_cast<std::uint32_t>(ticks - silent),
                          static_cast<std::uint16_t>(silent)});
    }

    void mode() {
        // take doesn't check for the end, so a text that stops after M must be caught here. Blanks
        // aren't skipped, so "M F" fails.
        if (at_end()) fail();
        switch (upper(take())) {
            case 'F':
                settings_.play_mode = PlayMode::foreground;
                break;
            case 'B':
                settings_.play_mode = PlayMode::background;
                break;
            case 'N':
                settings_.articulation = Articulation::normal;
                break;
            case 'L':
                settings_.articulation = Articulation::legato;
                break;
            case 'S':
                settings_.articulation = Articulation::staccato;
                break;
            default:
                fail();
        }
    }

    void execute() {
        skip_blanks();
        const std::string_view rest = frame().text.substr(frame().position);
        if (rest.size() < TextVariables::reference_size || rest[0] != TextVariables::text_type)
            fail();
        const auto text = variables_.text(rest.substr(1, TextVariables::reference_size - 1));
        // frames_ has max_nesting + 1 slots, the first for the string given to play, so this test
        // keeps the push below in bounds and stops a text that runs itself.
        if (!text || depth_ == MusicPlayer::max_nesting) fail();
        // Done before the push, while frame() is still the calling text, so that reading resumes
        // after the reference.
        frame().position += TextVariables::reference_size;
        ++depth_;
        frame() = {*text, 0};
    }

    MusicSettings& settings_;
    const TextVariables& variables_;
    const Queue& queue_;
    vorn::SourceLocation where_;
    std::array<Frame, MusicPlayer::max_nesting + 1> frames_{};
    int depth_ = 0;
    std::size_t command_at_ = 0;
};

std::string tone_call(std::int16_t frequency, double duration) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "tone(%d, %g)", frequency, duration);
    return text.data();
}

}  // namespace

void MusicPlayer::play(std::string_view text, const WaitUntil& wait, vorn::SourceLocation where) {
    const Interpreter::Queue queue = [&](const SoundEntry& entry) { append(entry, wait); };
    Interpreter(settings_, variables_, queue, text, where).run();
    // Tested once the whole string has run, so the last MF or MB in it decides whether this call
    // waits.
    if (settings_.play_mode == PlayMode::foreground)
        wait([this] { return generator_.all_but_finished(); });
}

void MusicPlayer::tone(std::int16_t frequency, double duration, const WaitUntil& wait,
                       vorn::SourceLocation where) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(duration >= 0 && duration <= max_tone_duration))
        throw FatalError(tone_call(frequency, duration), where);
    // Comes before the frequency check, so tone(0, 0) stops the sound and doesn't fail.
    if (duration == 0) {
        generator_.stop();
        return;
    }
    if (frequency < 37) throw FatalError(tone_call(frequency, duration), where);
    const auto divisor = static_cast<std::uint16_t>(clock_rate / static_cast<unsigned>(frequency));
    const auto ticks =
        static_cast<std::uint32_t>(std::lround(duration * fast_ticks_per_clock_tick));
    // A tiny duration still gets one tick: 0.01 gives 0.32, which rounds to 0 and is raised to 1.
    append(SoundEntry{divisor, std::max<std::uint32_t>(ticks, 1), 0}, wait);
}

void MusicPlayer::finish(const WaitUntil& wait) {
    // Waits until the generator is idle, whereas play in the foreground returns at
    // all_but_finished.
    wait([this] { return generator_.idle(); });
}

void MusicPlayer::append(const SoundEntry& entry, const WaitUntil& wait) {
    if (!generator_.has_room()) {
        // A stopped generator with a full queue would never make room: start it first.
        generator_.start();
        wait([this] { return generator_.has_room(); });
    }
    generator_.append(entry);
}

}  // namespace vorn::sound
