#pragma once

#include <optional>
#include <string>

#include "host/terminal_pixels/graphics_choice.h"
#include "host/terminal_pixels/pixel_image.h"
#include "pictures/picture.h"

namespace vorn::host {

// Keeps the terminal's image of the graphics screen up to date, as bytes to send after the
// cells are drawn. Each piece of output saves and restores the cursor around itself.
class PixelPresenter {
  public:
    // The image id it uses in the kitty graphics protocol.
    static constexpr int kitty_image_id = 1;

    // `protocol` is sixel or kitty.
    explicit PixelPresenter(GraphicsProtocol protocol) : protocol_(protocol) {}

    // What brings the terminal to `picture` laid out by `layout`: the whole image when none is
    // shown, the old one removed first when it stood elsewhere; else what changed since the last
    // call (nothing when nothing did). Sixel sends the cells around the changed pixels (whole
    // rows of the image where they reach the terminal's last row); kitty replaces the image by id.
    std::string show(const pictures::Picture& picture, const ImageLayout& layout);

    // What takes the image off the terminal, its cells left blank in the default colours;
    // empty when none is shown.
    std::string remove();

    // The image is gone already (the terminal was cleared); nothing needs taking off.
    void forget() { shown_.reset(); }

    bool showing() const { return shown_.has_value(); }

  private:
    GraphicsProtocol protocol_;
    std::optional<ImageLayout> shown_;
    PixelImage image_;
};

}  // namespace vorn::host
