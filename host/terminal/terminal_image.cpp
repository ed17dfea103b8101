#include "host/terminal/terminal_image.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "host/terminal_pixels/kitty_image.h"

namespace vorn::host {

namespace {

PixelSize window_pixels(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0) return {};
    return {size.ws_xpixel, size.ws_ypixel};
}

}  // namespace

TerminalImage::TerminalImage(std::optional<GraphicsProtocol> forced, int in, int out,
                             const SendToTerminal& send, KeyDecoder& decoder,
                             std::vector<console::Key>& keys) {
    if (forced != GraphicsProtocol::blocks) {
        ask_terminal(in, send, decoder, keys);
        // A terminal that did not answer in time is not waited for again.
        answers_due_ = decoder.answers().device_attributes;
    }
    protocol_ = choose_graphics(decoder.answers(), forced);
    window_ = window_pixels(out);
    if (protocol_ != GraphicsProtocol::blocks) presenter_ = PixelPresenter(protocol_);
}

std::optional<ImageLayout> TerminalImage::layout(const TerminalAnswers& answers, int rows,
                                                 int columns) const {
    if (protocol_ == GraphicsProtocol::blocks) return std::nullopt;
    const auto cell = cell_size(answers, window_, rows, columns);
    if (!cell) return std::nullopt;
    const auto limit = protocol_ == GraphicsProtocol::sixel ? answers.sixel_limit : std::nullopt;
    // Terminals that know where to leave the cursor beside a sixel image keep images in their
    // cells, which an inserted line moves down.
    return layout_image(protocol_, *cell, rows, columns, limit, answers.sixel_cursor_mode);
}

std::string TerminalImage::resized(int out) {
    window_ = window_pixels(out);
    if (protocol_ == GraphicsProtocol::blocks) return {};
    // The cell size, the text area and the largest sixel image may all have changed.
    ++answers_due_;
    return size_queries();
}

std::string TerminalImage::crash_leave() const {
    switch (protocol_) {
        case GraphicsProtocol::kitty:
            return delete_kitty(PixelPresenter::kitty_image_id);
        case GraphicsProtocol::sixel:
            // Clearing the screen takes every sixel image off it.
            return "\x1b[H\x1b[2J";
        case GraphicsProtocol::blocks:
            break;
    }
    return {};
}

}  // namespace vorn::host
