// Drawing strings on the graphics screen: every byte sequence either draws or ends in fatal
// error 5, and every pixel keeps a colour number 0..3.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/fatal_error.h"
#include "console/text_screen.h"
#include "pictures/graphics_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorn;
    console::TextScreen text;
    pictures::GraphicsScreen graphics(text);
    graphics.set_screen_mode(1);
    const std::string_view commands(reinterpret_cast<const char*>(data), size);
    const pictures::DrawingStrings named = {{"self", std::string(commands)},
                                            {"box", "r10 d10 l10 u10"}};
    try {
        graphics.draw_string(commands, named);
    } catch (const FatalError& error) {
        if (error.report().find("error 5") == std::string::npos) std::abort();
    }
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (graphics.picture().pixel(x, y) > 3) std::abort();
    return 0;
}
