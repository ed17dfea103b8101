#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/key_queue.h"
#include "host/terminal/terminal_query.h"
#include "host/terminal_input/key_decoder.h"
#include "host/terminal_pixels/graphics_choice.h"
#include "host/terminal_pixels/pixel_image.h"
#include "host/terminal_pixels/pixel_presenter.h"

namespace vorn::host {

// The terminal host's side of pictures of pixels: how this terminal shows the graphics screen,
// where its image goes at the terminal's present size, and the bytes that show, update and
// remove it. It holds no curses state; the host writes the bytes where they belong.
class TerminalImage {
  public:
    // Chooses the protocol: `forced` where set, else from the answers to the graphics queries,
    // sent through `send` and read from `in` through `decoder` (keys typed meanwhile go to
    // `keys`). Asks nothing when half blocks are forced. `out` is the terminal whose window
    // size the kernel holds.
    TerminalImage(std::optional<GraphicsProtocol> forced, int in, int out,
                  const SendToTerminal& send, KeyDecoder& decoder, std::vector<console::Key>& keys);

    GraphicsProtocol protocol() const { return protocol_; }

    // Where the image goes on a terminal of `rows` x `columns` now; nullopt where the graphics
    // screen is drawn with half blocks.
    std::optional<ImageLayout> layout(const TerminalAnswers& answers, int rows, int columns) const;

    // What shows `picture` as laid out; only changes once it is shown.
    std::string show(const pictures::Picture& picture, const ImageLayout& layout) {
        return presenter_.show(picture, layout);
    }
    // What takes the image off the terminal; empty when none is shown.
    std::string remove() { return presenter_.remove(); }
    bool showing() const { return presenter_.showing(); }

    // The terminal's size changed: reads the window's pixels again from `out` and returns what
    // asks for the sizes again where pixels are shown (empty otherwise); the answers come in with
    // the keys.
    std::string resized(int out);

    // How many device attributes answers the terminal owes once all it was asked is answered:
    // each round of queries ends with that question.
    int answers_due() const { return answers_due_; }

    // What to send when the program dies of a crash: takes off any image the protocol could
    // have left, harmless when there is none.
    std::string crash_leave() const;

  private:
    GraphicsProtocol protocol_ = GraphicsProtocol::blocks;
    PixelSize window_;  // the window's size in pixels as the kernel holds it; 0 when unknown
    int answers_due_ = 0;
    PixelPresenter presenter_{GraphicsProtocol::sixel};
};

}  // namespace vorn::host
