#pragma once

#include <cstdint>
#include <vector>

namespace vorn::pictures {

// How place_sprite combines a sprite pixel p with the screen pixel s.
enum class PutAction : std::uint8_t {
    exclusive_or,   // s XOR p
    bitwise_or,     // s OR p
    bitwise_and,    // s AND p
    copy,           // p
    inverted_copy,  // (NOT p) AND 3
};

// A rectangle of colour numbers copied off the graphics screen. Only capture_sprite makes one,
// so every Sprite holds a capture.
class Sprite {
  public:
    int width() const { return width_; }
    int height() const { return height_; }
    // The colour number at column c and row r of the rectangle, counted from 0.
    int pixel(int c, int r) const { return pixels_[static_cast<std::size_t>(r * width_ + c)]; }

  private:
    friend class GraphicsScreen;
    Sprite(int width, int height, std::vector<std::uint8_t> pixels)
        : width_(width), height_(height), pixels_(std::move(pixels)) {}

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace vorn::pictures
