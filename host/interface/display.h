#pragma once

namespace vorn::console {
class TextScreen;
}
namespace vorn::pictures {
class GraphicsScreen;
}

namespace vorn::host {

// What the player should see now: the text screen, or the graphics screen while it is shown.
struct Display {
    const console::TextScreen& text;
    const pictures::GraphicsScreen* graphics = nullptr;
};

}  // namespace vorn::host
