/*
 * Runs strings of drawing letters that move a pen, draw lines, fill areas and set colour, scale
 * and angle. draw_string calls require_graphics and then makes one Interpreter, whose run reads
 * letter after letter and hands each command to command; movements end in go_to, which draws the
 * line and moves the pen. Pen, colour, scale and angle belong to the screen and outlast the call,
 * while the marks set by B and N last for one command. A malformed string throws FatalError only
 * when the bad place is reached, so the commands before it have already taken effect.
 */
#include <cctype>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "base/fatal_error.h"
#include "pictures/graphics_screen.h"

namespace vorn::pictures {

// Runs drawing strings on a GraphicsScreen; one instance serves a draw_string call and the
// strings its "X" commands run.
class GraphicsScreen::Interpreter {
  public:
    Interpreter(GraphicsScreen& screen, const DrawingStrings& named, std::string_view commands,
                vorn::SourceLocation where)
        : screen_(screen), named_(named), commands_(commands), where_(where) {}

    // Each string gets a Reader of its own but shares the marks and the screen with the string
    // that ran it. The depth is 0 for the string given to draw_string and grows by one with each
    // X.
    void run(std::string_view text, int depth) {
        Reader reader{text};
        for (;;) {
            reader.skip_blanks();
            if (reader.done()) return;
            const char letter = reader.next_letter();
            // Separators leave the marks alone: in "B;R10" the B still applies to the R.
            if (letter == ',' || letter == ';') continue;
            if (letter == 'B') {
                no_draw_ = true;
                continue;
            }
            if (letter == 'N') {
                no_move_ = true;
                continue;
            }
            command(letter, reader, depth);
            // Every command uses up the marks, even one that draws nothing: in "BC2R5" the C takes
            // the B, and the R draws its line.
            no_draw_ = false;
            no_move_ = false;
        }
    }

  private:
    static constexpr int max_number = 32767;

    struct Reader {
        std::string_view text;
        std::size_t at = 0;

        bool done() const { return at >= text.size(); }
        // The zero at the end is neither a digit, a sign nor a comma, so parsing stops there
        // without a check of its own.
        char peek() const { return done() ? '\0' : text[at]; }
        // Does not check for the end; the caller must ask done() first. The cast is needed because
        // toupper is undefined for negative char values.
        char next_letter() {
            return static_cast<char>(std::toupper(static_cast<unsigned char>(text[at++])));
        }
        void skip_blanks() {
            while (!done() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n'))
                ++at;
        }
    };

    // Names the string given to draw_string, even when the mistake is in a string run by X.
    [[noreturn]] void refuse() const {
        throw FatalError("draw_string(\"" + std::string(commands_) + "\")", where_);
    }

    // An optional sign and decimal digits, after blanks; empty when no number stands here.
    std::optional<int> number(Reader& reader) const {
        reader.skip_blanks();
        int sign = 1;
        bool signed_number = false;
        if (reader.peek() == '+' || reader.peek() == '-') {
            sign = reader.peek() == '-' ? -1 : 1;
            signed_number = true;
            ++reader.at;
        }
        if (std::isdigit(static_cast<unsigned char>(reader.peek())) == 0) {
            // A sign without digits is an error, not a missing number: "R" steps by 1, but "R-" is
            // refused.
            if (signed_number) refuse();
            return std::nullopt;
        }
        int value = 0;
        while (std::isdigit(static_cast<unsigned char>(reader.peek())) != 0) {
            value = value * 10 + (reader.text[reader.at++] - '0');
            // Checked after each digit, so value never passes 327679 and cannot overflow.
            if (value > max_number) refuse();
        }
        return sign * value;
    }

    int required_number(Reader& reader) const {
        const std::optional<int> value = number(reader);
        if (!value) refuse();
        return *value;
    }

    void expect_comma(Reader& reader) const {
        reader.skip_blanks();
        if (reader.peek() != ',') refuse();
        ++reader.at;
    }

    void command(char letter, Reader& reader, int depth) {
        switch (letter) {
            case 'U':
                return step(reader, 0, -1);
            case 'D':
                return step(reader, 0, 1);
            case 'L':
                return step(reader, -1, 0);
            case 'R':
                return step(reader, 1, 0);
            case 'E':
                return step(reader, 1, -1);
            case 'F':
                return step(reader, 1, 1);
            case 'G':
                return step(reader, -1, 1);
            case 'H':
                return step(reader, -1, -1);
            case 'M':
                return move(reader);
            case 'C':
                // Keeps the low two bits instead of refusing larger numbers: 5 gives colour 1.
                screen_.draw_color_ = required_number(reader) & 3;
                return;
            case 'S': {
                const int scale = required_number(reader);
                if (scale < 1 || scale > 255) refuse();
                screen_.draw_scale_ = scale;
                return;
            }
            case 'A': {
                const int quarter = required_number(reader);
                if (quarter < 0 || quarter > 3) refuse();
                screen_.draw_angle_ = 90 * quarter;
                return;
            }
            case 'T': {
                // No blanks are skipped here, so "T A90" is refused.
                if (reader.done() || reader.next_letter() != 'A') refuse();
                const int degrees = required_number(reader);
                if (degrees < -360 || degrees > 360) refuse();
                // Both 360 and -360 become 0; other negative angles stay negative and turn
                // clockwise.
                screen_.draw_angle_ = degrees % 360;
                return;
            }
            case 'P': {
                const int paint = required_number(reader);
                expect_comma(reader);
                const int border = required_number(reader);
                screen_.fill(screen_.pen_, paint & 3, border & 3);
                return;
            }
            case 'X':
                return run_named(reader, depth);
            default:
                refuse();
        }
    }

    void step(Reader& reader, int dx, int dy) {
        // A negative count reverses the direction: "U-5" goes down by 5.
        const int count = number(reader).value_or(1);
        relative(dx * count, dy * count);
    }

    void move(Reader& reader) {
        reader.skip_blanks();
        // Must be looked at before required_number consumes the sign. Only x decides: "M+10,5" is
        // relative, while "M10,-5" goes to the point (10, -5), without turn or scale.
        const bool is_relative = reader.peek() == '+' || reader.peek() == '-';
        const int x = required_number(reader);
        expect_comma(reader);
        const int y = required_number(reader);
        if (is_relative) {
            relative(x, y);
        } else {
            go_to(x, y);
        }
    }

    // Turns (dx, dy) by draw_angle, counterclockwise as seen on the screen, and scales it.
    void relative(int dx, int dy) {
        if (screen_.draw_angle_ != 0) {
            const double turn = screen_.draw_angle_ * std::numbers::pi / 180.0;
            const auto c = static_cast<float>(std::cos(turn));
            const auto s = static_cast<float>(std::sin(turn));
            const auto fx = static_cast<float>(dx);
            const auto fy = static_cast<float>(dy);
            // At 90 degrees "R10" has c near 0 and s = 1, which gives (0, -10), straight up.
            dx = static_cast<int>(std::lround(fx * c + fy * s));
            dy = static_cast<int>(std::lround(fy * c - fx * s));
        }
        const int scale = screen_.draw_scale_;
        // The scale counts quarters, so 4 is full size. Multiplying first keeps the fraction until
        // the end: 3 at scale 6 is 18 / 4 = 4. Division drops the rest toward zero, so 3 at scale
        // 1 does not move.
        go_to(screen_.pen_.x + dx * scale / 4, screen_.pen_.y + dy * scale / 4);
    }

    void go_to(int x, int y) {
        // The line goes to the target itself; only the pen, which holds 16-bit coordinates,
        // wraps around when the target lies beyond them.
        if (!no_draw_) screen_.line(screen_.pen_.x, screen_.pen_.y, x, y, screen_.draw_color_);
        if (!no_move_) screen_.pen_ = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    }

    // "X", a name and ";": runs the drawing string of that name.
    void run_named(Reader& reader, int depth) {
        reader.skip_blanks();
        // Blanks before the semicolon belong to the name. The semicolon is required, even at the
        // end of the string.
        const std::size_t end = reader.text.find(';', reader.at);
        if (end == std::string_view::npos) refuse();
        const std::string_view name = reader.text.substr(reader.at, end - reader.at);
        // Moved on before the named string runs, so the outer string resumes after the semicolon.
        reader.at = end + 1;
        const auto found = named_.find(name);
        // The depth limit also ends strings that run themselves or each other.
        if (found == named_.end() || depth + 1 > max_nesting) refuse();
        // The named string starts with both marks cleared, as every string does.
        no_draw_ = false;
        no_move_ = false;
        run(found->second, depth + 1);
    }

    GraphicsScreen& screen_;
    // The map is held by reference and the commands as a view, so both must outlive the
    // interpreter.
    const DrawingStrings& named_;
    std::string_view commands_;
    vorn::SourceLocation where_;
    bool no_draw_ = false;
    bool no_move_ = false;
};

void GraphicsScreen::draw_string(std::string_view commands, vorn::SourceLocation where) {
    // With no named strings, every X is refused.
    draw_string(commands, DrawingStrings{}, where);
}

void GraphicsScreen::draw_string(std::string_view commands, const DrawingStrings& named,
                                 vorn::SourceLocation where) {
    require_graphics("draw_string(\"" + std::string(commands) + "\")", where);
    Interpreter(*this, named, commands, where).run(commands, 0);
}

}  // namespace vorn::pictures
