#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include "base/source_location.h"

#include "console/text_screen.h"
#include "pictures/picture.h"
#include "pictures/sprite.h"

namespace vorn::pictures {

struct Point {
    std::int16_t x;
    std::int16_t y;

    friend bool operator==(const Point&, const Point&) = default;
};

// Drawing strings that an "X" command of draw_string may run, by name.
using DrawingStrings = std::map<std::string, std::string, std::less<>>;

// The 320 x 200 four-colour screen (mode 1) and the switch back to the text screen (mode 0).
// It shares the game's text screen: in mode 1 that is the 40 x 25 text grid, and every
// character written on it is drawn as pixels the moment it is written. Operations given an
// argument outside their range, and drawing in mode 0, raise FatalError.
class GraphicsScreen : private console::CellObserver {
  public:
    static constexpr float aspect = 5.0F / 6.0F;
    static constexpr Point centre = {Picture::width / 2, Picture::height / 2};
    // How deep "X" commands may nest; a deeper one is refused, which also stops a string that
    // runs itself.
    static constexpr int max_nesting = 8;

    explicit GraphicsScreen(console::TextScreen& text);
    ~GraphicsScreen() override;
    GraphicsScreen(const GraphicsScreen&) = delete;
    GraphicsScreen& operator=(const GraphicsScreen&) = delete;

    // Mode 1 shows the graphics screen: switching to it blanks every pixel and starts a fresh
    // 40-column text grid in light grey on black; in either case pen, draw_color and text_color
    // are reset. Mode 0 shows a fresh 40-column text screen again.
    void set_screen_mode(int mode, vorn::SourceLocation where = vorn::SourceLocation::current());
    // In mode 1 the low four bits of `background` pick the colour of colour number 0 and the
    // low bit of `palette` the colours of 1..3; in mode 0 it is the text screen's set_color.
    void set_color(int background, int palette,
                   vorn::SourceLocation where = vorn::SourceLocation::current());
    // Mode 1 only: as above, and text_color = the low two bits of `text_color`.
    void set_color(int background, int palette, int text_color,
                   vorn::SourceLocation where = vorn::SourceLocation::current());
    // Clears the text screen; in mode 1 also every pixel, and pen goes to the centre.
    void clear();

    void draw_string(std::string_view commands,
                     vorn::SourceLocation where = vorn::SourceLocation::current());
    // As above, with the strings that "X" commands may run.
    void draw_string(std::string_view commands, const DrawingStrings& named,
                     vorn::SourceLocation where = vorn::SourceLocation::current());
    // An ellipse outline of radius `radius` (the vertical radius scaled by `aspect`) in colour
    // `color` AND 3; pen = the centre.
    void circle(int x, int y, int radius, int color = 3,
                vorn::SourceLocation where = vorn::SourceLocation::current());
    // A clipped line, both ends included.
    void draw_line(Point from, Point to, int color,
                   vorn::SourceLocation where = vorn::SourceLocation::current());

    // The rectangle with corners (x1, y1) and (x2, y2), in either order; pen = (x1, y1).
    Sprite capture_sprite(int x1, int y1, int x2, int y2,
                          vorn::SourceLocation where = vorn::SourceLocation::current());
    // Combines `sprite` into the screen with its top-left pixel at (x, y); pen = (x, y). The
    // whole rectangle must lie on the screen.
    void place_sprite(const Sprite& sprite, int x, int y,
                      PutAction action = PutAction::exclusive_or,
                      vorn::SourceLocation where = vorn::SourceLocation::current());

    int mode() const { return mode_; }
    Point pen() const { return pen_; }
    int draw_color() const { return draw_color_; }
    int draw_scale() const { return draw_scale_; }
    int draw_angle() const { return draw_angle_; }
    int text_color() const { return text_color_; }
    const Picture& picture() const { return picture_; }

  private:
    class Interpreter;

    void cell_written(int row, int column, console::TextCell cell) override;
    void screen_cleared() override;
    void window_scrolled() override;

    void require_graphics(std::string_view operation, vorn::SourceLocation where) const;
    // Ends may lie far outside the screen, beyond the 16 bits of a Point.
    void line(int x0, int y0, int x1, int y1, int color);
    void plot(int x, int y, int color);
    // Paints the area around `start` that is bounded by pixels of colour `border`.
    void fill(Point start, int color, int border);
    void fresh_text_screen();

    console::TextScreen& text_;
    Picture picture_;
    int mode_ = 0;
    Point pen_ = centre;
    int draw_color_ = 3;
    int draw_scale_ = 4;
    int draw_angle_ = 0;
    int text_color_ = 3;
};

}  // namespace vorn::pictures
