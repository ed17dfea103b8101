// The title's pictures as terminals get them: the kitty graphics protocol on a pseudo-terminal,
// read back from the bytes; half blocks in tmux as a monochrome and an eight-colour terminal,
// cell by cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "child_process.h"
#include "host/common/pc_palette.h"
#include "host/terminal_cells/graphics_view.h"
#include "host/terminal_pixels/pixel_image.h"
#include "pictures/picture.h"
#include "tests/headless_game.h"
#include "tests/picture_helpers.h"
#include "tests/terminal_images.h"
#include "tests/title_pictures.h"
#include "tmux_session.h"

namespace vorn::e2e {
namespace {

using namespace std::chrono_literals;
using host::pc_palette;
using pictures::Picture;
using pictures::testing::strongest_in_square;
using pictures::testing::title_pictures;

// The kitty graphics commands in the game's output, chunks joined, in order, each with the
// cell the cursor was moved to before it.
struct SentImage {
    std::size_t at;         // where in the output it begins
    std::string placement;  // the cursor move before it
    host::test_images::KittyCommand command;
};

std::vector<SentImage> kitty_commands(const std::string& output) {
    std::vector<SentImage> sent;
    for (std::size_t at = output.find("\x1b_G"); at != std::string::npos;
         at = output.find("\x1b_G", at)) {
        std::size_t end = at;
        for (bool more = true; more;) {
            const std::size_t close = output.find("\x1b\\", end);
            more = output.substr(end, close - end).find("m=1;") != std::string::npos;
            end = close + 2;
        }
        const std::size_t move = output.rfind(
            "\x1b"
            "7\x1b[",
            at);
        std::string placement;
        if (move != std::string::npos && move + 20 > at)
            placement = output.substr(move + 2, at - move - 2);
        for (auto& command : host::test_images::decode_kitty(output.substr(at, end - at)))
            sent.push_back({at, placement, std::move(command)});
        at = end;
    }
    return sent;
}

// The game on a pseudo-terminal of `rows` x 80 cells.
std::unique_ptr<PtyProcess> start_game(int rows) {
    return std::make_unique<PtyProcess>(
        std::vector<std::string>{VORN_BINARY},
        std::vector<std::string>{"TERM=xterm-256color", "LANG=C.UTF-8", "SDL_AUDIODRIVER=dummy"},
        rows);
}

// Ends the game with Ctrl-C; returns its status once it has closed.
int interrupt(PtyProcess& game) {
    game.write("\x03");
    return game.wait_exit();
}

// Ends the game by `signal_number`; returns its status once it has closed.
int end_by(PtyProcess& game, int signal_number) {
    kill(game.pid(), signal_number);
    return game.wait_exit();
}

// The game on a terminal that answers the queries as kitty does, with cells of 8 x 16 pixels.
std::unique_ptr<PtyProcess> kitty_game(int rows) {
    auto game = start_game(rows);
    if (!game->wait_for("\x1b[c", 10s)) throw std::runtime_error("the terminal was not asked");
    game->write("\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t\x1b[?62;22c");
    return game;
}

// A terminal that answers the kitty graphics query and has cells of 8 x 16 pixels gets every
// picture of the title as one image at twice its size, replaced by id, and the image deleted
// before the colour question. The answers never reach the game as keys.
TEST(KittyGraphics, EveryPictureAsTheModelHoldsItThenDeleted) {
    const auto started = kitty_game(26);
    PtyProcess& game = *started;
    ASSERT_TRUE(game.wait_for("Would You Like Color", 20s)) << "no colour question";
    EXPECT_EQ(interrupt(game), 130);

    const std::string& output = game.output();
    const std::vector<SentImage> sent = kitty_commands(output.substr(output.find("\x1b[c") + 3));
    ASSERT_EQ(sent.size(), title_pictures().size() + 1);
    for (std::size_t i = 0; i < title_pictures().size(); ++i) {
        SCOPED_TRACE(testing::Message() << "picture " << i);
        const auto& [at, placement, command] = sent[i];
        EXPECT_EQ(placement, "\x1b[1;1H");
        EXPECT_EQ(command.keys.at("i"), "1");
        ASSERT_TRUE(command.image);
        ASSERT_EQ(command.image->width, 640);
        ASSERT_EQ(command.image->height, 400);
        const Picture& picture = title_pictures()[i];
        int wrong = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x)
                wrong += command.image->at(x, y) !=
                         pc_palette[static_cast<std::size_t>(
                             picture.shown_color(picture.pixel(x / 2, y / 2)))];
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_EQ(sent.back().command.keys.at("a"), "d");
    EXPECT_EQ(sent.back().command.keys.at("d"), "I");
    EXPECT_LT(output.rfind("\x1b_G"), output.find("Would You Like Color"));
}

// A resize moves the image to the new grid, and a suspend takes it off and sends it whole again
// on resuming; nothing is left when the title ends.
TEST(KittyGraphics, ResizeAndSuspendTakeTheImageOffAndRedrawIt) {
    const auto started = kitty_game(26);
    PtyProcess& game = *started;
    ASSERT_TRUE(game.wait_for("a=T", 10s)) << "no image";
    const std::size_t before_resize = game.output().size();
    game.resize(30, 100);
    // The sizes are asked again, ending with the device attributes.
    ASSERT_TRUE(game.wait_for("\x1b[?2;1;0S\x1b[c", 10s)) << "the sizes were not asked again";
    game.write("\x1b[6;16;8t\x1b[?62;22c");
    ASSERT_TRUE(
        game.wait_for("\x1b"
                      "7\x1b[3;11H\x1b_Ga=T",
                      10s))
        << "no image at the new place";
    const std::size_t before_suspend = game.output().size();
    // Ctrl-Z. The game's process group has no shell to stop it for, so it goes on at once.
    game.write("\x1a");
    ASSERT_TRUE(game.wait_for("Would You Like Color", 20s)) << "no colour question";
    EXPECT_EQ(interrupt(game), 130);

    std::vector<SentImage> resized, suspended;
    for (SentImage& sent : kitty_commands(game.output())) {
        if (sent.at >= before_suspend) {
            suspended.push_back(std::move(sent));
        } else if (sent.at >= before_resize) {
            resized.push_back(std::move(sent));
        }
    }
    // Frames sent before the signal was seen may come first; then the image is taken off and
    // shown at the new place.
    const auto taken_off = [](const std::vector<SentImage>& sent) {
        return std::find_if(sent.begin(), sent.end(),
                            [](const SentImage& s) { return s.command.keys.at("a") == "d"; });
    };
    const auto moved = taken_off(resized);
    ASSERT_TRUE(moved != resized.end() && moved + 1 != resized.end());
    EXPECT_EQ(moved[1].command.keys.at("a"), "T");
    EXPECT_EQ(moved[1].placement, "\x1b[3;11H");
    const auto stopped = taken_off(suspended);
    ASSERT_TRUE(stopped != suspended.end() && stopped + 1 != suspended.end());
    EXPECT_EQ(stopped[1].command.keys.at("a"), "T");
    for (const SentImage& sent : suspended) {
        if (sent.command.image) {
            EXPECT_EQ(sent.placement, "\x1b[3;11H");
        }
    }
    EXPECT_EQ(suspended.back().command.keys.at("a"), "d");
}

// A suspend that comes while the game is busy redrawing after a resize, with the answers to the
// resize's queries right behind it, reads those answers itself and goes on after it.
TEST(KittyGraphics, ASuspendWithAnswersDueGoesOn) {
    const auto started = kitty_game(26);
    PtyProcess& game = *started;
    ASSERT_TRUE(game.wait_for("a=T", 10s)) << "no image";
    for (int i = 0; i < 5; ++i) {
        game.resize(30 + i % 2, 100);
        game.write("\x1a\x1b[6;16;8t\x1b[?62;22c");
        ASSERT_TRUE(game.wait_for("\x1b_Ga=T", 10s)) << "no image after suspend " << i;
    }
    ASSERT_TRUE(game.wait_for("Would You Like Color", 20s)) << "no colour question";
    EXPECT_EQ(interrupt(game), 130);
}

struct ExitCase {
    const char* name;
    int signal_number;  // 0: Ctrl-C typed
    int status;
};

class ExitDuringTheTitle : public testing::TestWithParam<ExitCase> {};

// However the game ends during the title, the image is deleted before the terminal is handed
// back; a crash deletes it too.
TEST_P(ExitDuringTheTitle, DeletesTheImage) {
    const auto started = kitty_game(26);
    PtyProcess& game = *started;
    ASSERT_TRUE(game.wait_for("a=T", 10s)) << "no image";
    const int status =
        GetParam().signal_number == 0 ? interrupt(game) : end_by(game, GetParam().signal_number);
    EXPECT_EQ(status, GetParam().status);
    const std::string& output = game.output();
    const std::size_t deleted = output.rfind("\x1b_Ga=d,d=I,i=1");
    ASSERT_NE(deleted, std::string::npos) << "the image was never deleted";
    EXPECT_GT(deleted, output.rfind("a=T"));
}

INSTANTIATE_TEST_SUITE_P(KittyGraphics, ExitDuringTheTitle,
                         testing::Values(ExitCase{"ctrl_c", 0, 130},
                                         ExitCase{"sigterm", SIGTERM, 128 + SIGTERM},
                                         ExitCase{"crash", SIGSEGV, 128 + SIGSEGV}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the pixel presenter sends, each piece from the cursor saved to the cursor restored.
std::vector<std::string> presenter_pieces(const std::string& output) {
    std::vector<std::string> pieces;
    for (std::size_t at = output.find("\x1b"
                                      "7\x1b[");
         at != std::string::npos; at = output.find("\x1b"
                                                   "7\x1b[",
                                                   at)) {
        const std::size_t end = output.find(
            "\x1b"
            "8",
            at);
        if (end == std::string::npos) break;
        pieces.push_back(output.substr(at, end + 2 - at));
        at = end + 2;
    }
    return pieces;
}

struct SixelCase {
    const char* name;
    int rows;
    std::string answers;  // what the terminal says once it is asked
    int image_rows;       // the rows of cells the image covers
};

class SixelGraphics : public testing::TestWithParam<SixelCase> {};

// A terminal of 8 x 16 cells that offers sixel images gets every picture of the title on the
// cells it covers, each image clear of the terminal's last row, where a terminal would scroll.
// One that knows the mode that leaves the cursor beside an image gets the picture on all the
// grid's rows, the last row included: what goes there is drawn a row higher and moved down.
TEST_P(SixelGraphics, EveryPictureAndNothingScrolls) {
    const SixelCase& c = GetParam();
    auto started = start_game(c.rows);
    PtyProcess& game = *started;
    ASSERT_TRUE(game.wait_for("\x1b[c", 10s)) << "the terminal was not asked";
    game.write(c.answers);
    ASSERT_TRUE(game.wait_for("Would You Like Color", 20s)) << "no colour question";
    EXPECT_EQ(interrupt(game), 130);

    const host::PixelSize cell{8, 16};
    const bool moved = c.image_rows == c.rows;
    const auto layout =
        host::layout_image(host::GraphicsProtocol::sixel, cell, c.rows, 80, std::nullopt, moved);
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->rows, c.image_rows);
    host::test_images::TerminalCanvas canvas(c.rows, 80, cell);
    std::size_t shown = 0;
    bool inserted = false;
    const std::string& output = game.output();
    for (const std::string& piece : presenter_pieces(output.substr(output.find("\x1b[c")))) {
        try {
            canvas.feed(piece);
        } catch (const std::runtime_error& error) {
            FAIL() << error.what() << " after picture " << shown;
        }
        inserted = inserted || piece.find("\x1b[1L") != std::string::npos;
        if (piece.find("\x1bP") == std::string::npos) continue;
        ASSERT_LT(shown, title_pictures().size());
        ASSERT_EQ(host::test_images::canvas_difference(canvas, *layout, title_pictures()[shown], 1),
                  "")
            << "picture " << shown;
        ++shown;
    }
    EXPECT_EQ(shown, title_pictures().size());
    EXPECT_EQ(inserted, moved);
    for (int y = 0; y < c.rows * cell.height; ++y)
        for (int x = 0; x < 80 * cell.width; ++x)
            ASSERT_FALSE(canvas.pixel(x, y)) << "left at " << x << ", " << y;
}

const std::string vt340_attributes = "\x1b[?63;1;2;4;6;9;15;16;22;28c";

INSTANTIATE_TEST_SUITE_P(
    TerminalPictures, SixelGraphics,
    testing::Values(
        SixelCase{"knows_the_cursor_mode", 25,
                  "\x1b[?8452;2$y\x1b[6;16;8t\x1b[?2;0;640;400S" + vt340_attributes, 25},
        SixelCase{"knows_the_cursor_mode_on_24_rows", 24,
                  "\x1b[?8452;1$y\x1b[6;16;8t\x1b[?2;0;640;384S" + vt340_attributes, 24},
        SixelCase{"does_not_know_the_cursor_mode", 25,
                  "\x1b[?8452;0$y\x1b[6;16;8t\x1b[?2;0;640;400S" + vt340_attributes, 24},
        SixelCase{"does_not_answer_for_the_cursor_mode", 25,
                  "\x1b[6;16;8t\x1b[?2;0;640;400S" + vt340_attributes, 24}),
    [](const auto& info) { return std::string(info.param.name); });

// A terminal that answers nothing gets half blocks, and the game goes on.
TEST(KittyGraphics, ASilentTerminalGetsHalfBlocks) {
    const auto started = start_game(25);
    PtyProcess& game = *started;
    ASSERT_TRUE(game.wait_for("Would You Like Color", 20s)) << "no colour question";
    EXPECT_EQ(interrupt(game), 130);
    const std::string& output = game.output();
    const std::size_t asked = output.find("\x1b[c");
    ASSERT_NE(asked, std::string::npos);
    EXPECT_EQ(output.find("\x1b_G", asked), std::string::npos);
    EXPECT_EQ(output.find("\x1bP", asked), std::string::npos);
    EXPECT_NE(output.find("\u2580"), std::string::npos) << "no half blocks";
}

// One cell of a tmux pane as `capture-pane -e` gives it.
struct PaneCell {
    char32_t glyph = U' ';
    int foreground = -1;  // the terminal's colour number; -1 for the default
    int background = -1;
    bool bold = false;
    bool reverse = false;
    bool erased = false;  // left out of the capture: never written, or erased in a colour
};

// The pane's rows of cells, from what capture-pane -e -N prints: characters and SGR sequences.
// It leaves out the cells at the end of a row that were never written or were erased (in the
// colour erasing gave them, which it does not tell); they are put back as erased, up to
// `columns`.
std::vector<std::vector<PaneCell>> pane_cells(const std::string& capture, int columns) {
    std::vector<std::vector<PaneCell>> rows(1);
    PaneCell state;
    for (std::size_t at = 0; at < capture.size();) {
        const auto byte = static_cast<unsigned char>(capture[at]);
        if (byte == '\n') {
            rows.emplace_back();
            ++at;
        } else if (byte == 0x1b && capture.compare(at, 2, "\x1b[") == 0) {
            const std::size_t end = capture.find('m', at);
            std::istringstream params(capture.substr(at + 2, end - at - 2));
            std::vector<int> codes;
            for (std::string code; std::getline(params, code, ';');)
                codes.push_back(code.empty() ? 0 : std::stoi(code));
            for (std::size_t i = 0; i < codes.size(); ++i) {
                const int c = codes[i];
                if (c == 0) state = PaneCell{};
                if (c == 1) state.bold = true;
                if (c == 22) state.bold = false;
                if (c == 7) state.reverse = true;
                if (c == 27) state.reverse = false;
                if (c >= 30 && c <= 37) state.foreground = c - 30;
                if (c == 39) state.foreground = -1;
                if (c >= 40 && c <= 47) state.background = c - 40;
                if (c == 49) state.background = -1;
                if (c >= 90 && c <= 97) state.foreground = c - 90 + 8;
                if (c >= 100 && c <= 107) state.background = c - 100 + 8;
                if ((c == 38 || c == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
                    (c == 38 ? state.foreground : state.background) = codes[i + 2];
                    i += 2;
                }
            }
            at = end + 1;
        } else {
            // One UTF-8 character.
            int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
            char32_t value = length == 1 ? byte : byte & (0x3F >> (length - 1));
            for (int k = 1; k < length; ++k)
                value = (value << 6) | (static_cast<unsigned char>(capture[at + k]) & 0x3F);
            PaneCell cell = state;
            cell.glyph = value;
            rows.back().push_back(cell);
            at += static_cast<std::size_t>(length);
        }
    }
    PaneCell erased;
    erased.erased = true;
    for (auto& row : rows)
        row.resize(std::max(row.size(), static_cast<std::size_t>(columns)), erased);
    return rows;
}

struct HalfBlockCase {
    const char* name;
    std::string settings;  // the terminal type and locale the game runs with
    bool colors;
    bool half_blocks;
    bool cursor_hides;
};

class HalfBlocksInTmux : public testing::TestWithParam<HalfBlockCase> {};

// Where the pane's cells differ from the title's first picture as `c` shows it, one line for
// each wrong cell; empty when they all match.
std::vector<std::string> differences(const std::vector<std::vector<PaneCell>>& rows,
                                     const HalfBlockCase& c) {
    // The terminal's colours by PC colour, as the game maps them (red-green-blue order).
    constexpr std::array<int, 8> by_name = {0, 4, 2, 6, 1, 5, 3, 7};
    const auto pc_of = [&](int terminal, bool bold) {
        for (int pc = 0; pc < 8; ++pc)
            if (by_name[static_cast<std::size_t>(pc)] == terminal) return pc + (bold ? 8 : 0);
        return -1;
    };
    const Picture& picture = title_pictures().front();
    const int paper = picture.shown_color(0);
    std::vector<std::string> wrong;
    if (rows.size() < 25) return {"only " + std::to_string(rows.size()) + " rows"};
    for (int row = 0; row < 25; ++row) {
        if (rows[static_cast<std::size_t>(row)].size() != 80)
            return {"row " + std::to_string(row) + " has " +
                    std::to_string(rows[static_cast<std::size_t>(row)].size()) + " cells"};
        for (int column = 0; column < 80; ++column) {
            const PaneCell& cell =
                rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            const int top = strongest_in_square(picture, column * 4, row * 8);
            const int bottom = strongest_in_square(picture, column * 4, row * 8 + 4);
            bool right = true;
            if (const auto printed = picture.printed(row + 1, column / 2 + 1)) {
                right = cell.glyph == (column % 2 == 0 ? char32_t{printed->character} : U' ');
            } else if (cell.erased) {
                // Only plain background is erased rather than written.
                right = top == paper && bottom == paper;
            } else if (cell.glyph != U' ' && cell.glyph != U'\u2580') {
                right = false;
            } else {
                const bool upper = (cell.glyph == U'\u2580') != cell.reverse;
                const bool lower = cell.reverse;
                if (c.colors) {
                    const int foreground = pc_of(cell.foreground, cell.bold);
                    const int background = pc_of(cell.background, false);
                    right = (upper ? foreground : background) == top &&
                            (lower ? foreground : background) == (c.half_blocks ? bottom : top);
                } else if (c.half_blocks) {
                    right = upper == (top != paper) && lower == (bottom != paper);
                } else {
                    right = upper == lower && upper == (top != paper || bottom != paper);
                }
            }
            if (!right) {
                std::ostringstream line;
                line << "cell " << row << ", " << column << ": U+" << std::hex
                     << static_cast<std::uint32_t>(cell.glyph) << std::dec << " fg "
                     << cell.foreground << " bg " << cell.background << (cell.bold ? " bold" : "")
                     << (cell.reverse ? " reverse" : "") << (cell.erased ? " erased" : "")
                     << "; the picture's halves " << top << " and " << bottom;
                wrong.push_back(line.str());
            }
        }
    }
    return wrong;
}

// The title's first picture at 80 x 25 as the terminal shows it, cell by cell: a half shows
// the colour of the strongest pixel of its 4 x 4 square, or without colours is lit where that
// is not the background; where the locale has no half blocks a cell is lit where either half
// is. The words show as characters.
TEST_P(HalfBlocksInTmux, TheFirstPictureCellByCell) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    const HalfBlockCase& c = GetParam();
    const TmuxSession session(
        "env " + c.settings + " SDL_AUDIODRIVER=dummy " + VORN_BINARY + "; exec sleep 600", 80, 25);
    ASSERT_TRUE(session.wait_for_text("T a r n v o l d e")) << session.screen();
    // The words can show before the whole frame has reached the pane, so the pane is read until
    // it shows the picture or the picture has had its time.
    std::vector<std::string> wrong;
    for (const auto end = std::chrono::steady_clock::now() + 1500ms;;) {
        wrong = differences(pane_cells(session.tmux("capture-pane -p -e -N -t game"), 80), c);
        if (wrong.empty() || std::chrono::steady_clock::now() > end) break;
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(wrong.size(), 0U) << "first of them: " << (wrong.empty() ? "" : wrong.front());
    // The cursor is hidden where the terminal can hide it, else waits in the grid's last cell.
    if (c.cursor_hides) {
        EXPECT_EQ(session.format("cursor_flag"), "0");
    } else {
        EXPECT_EQ(session.format("cursor_x") + "," + session.format("cursor_y"), "79,24");
    }
}

INSTANTIATE_TEST_SUITE_P(
    TerminalPictures, HalfBlocksInTmux,
    testing::Values(
        HalfBlockCase{"vt100", "TERM=vt100 LANG=C.UTF-8 LC_ALL=C.UTF-8", false, true, false},
        HalfBlockCase{"vt100_ascii", "TERM=vt100 LANG=C LC_ALL=C", false, false, false},
        HalfBlockCase{"linux", "TERM=linux LANG=C.UTF-8 LC_ALL=C.UTF-8", true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Row `row` of the model as a terminal shows it, trailing blanks left out (the game's texts
// here are ASCII).
std::string model_row(const console::TextScreen& text, int row) {
    std::string out;
    for (int column = 1; column <= text.width(); ++column)
        out += static_cast<char>(text.cell(row, column).character);
    return out.substr(0, out.find_last_not_of(' ') + 1);
}

// The terminal's 24 rows are the model's rows from `first` on.
::testing::AssertionResult shows_rows_from(const TmuxSession& session,
                                           const console::TextScreen& model, int first) {
    std::istringstream screen(session.screen());
    std::string line;
    for (int row = first; row < first + 24; ++row) {
        std::getline(screen, line);
        if (line != model_row(model, row))
            return ::testing::AssertionFailure()
                   << "model row " << row << ": \"" << model_row(model, row) << "\", shown: \""
                   << line << "\"\n"
                   << session.screen();
    }
    return ::testing::AssertionSuccess();
}

// A terminal of 80 x 24 plays: the title scaled into its 24 rows, and of the text screen's 25
// rows the 24 that hold what the player must see.
class TwentyFourRows : public testing::Test {
  protected:
    void SetUp() override {
        if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
        session_ = std::make_unique<TmuxSession>(
            "env TERM=tmux-256color LANG=C.UTF-8 SDL_AUDIODRIVER=dummy " +
                std::string(VORN_BINARY) + "; exec sleep 600",
            80, 24);
    }
    const TmuxSession& tmux() const { return *session_; }
    std::unique_ptr<TmuxSession> session_;
};

TEST_F(TwentyFourRows, TheTitleIsScaledIntoTheRowsThereAre) {
    ASSERT_TRUE(tmux().wait_for_text("T a r n v o l d e")) << tmux().screen();
    std::this_thread::sleep_for(200ms);
    const auto rows = pane_cells(tmux().tmux("capture-pane -p -e -N -t game"), 80);
    ASSERT_GE(rows.size(), 24U);
    const host::GraphicsView view = host::compose_graphics(title_pictures().front(), 24, 80);
    ASSERT_EQ(view.rows, 24);
    int half_blocks = 0;
    for (int row = 0; row < 24; ++row) {
        for (int column = 0; column < 80; ++column) {
            const PaneCell& cell =
                rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            const char32_t shown = cell.erased ? U' ' : cell.glyph;
            EXPECT_EQ(shown, view.at(row, column).glyph) << "cell " << row << ", " << column;
            half_blocks += shown == host::upper_half_block ? 1 : 0;
        }
    }
    EXPECT_GT(half_blocks, 50);
    // The two lines of words stand on the rows of their text rows, whole.
    EXPECT_NE(tmux().screen().find("T a r n v o l d e   P r o d u c t i o n s"), std::string::npos);
    tmux().send("C-c");
}

// The rows a capture shows that hold anything, by terminal row from 1.
std::vector<std::pair<int, std::string>> rows_with_text(const std::string& screen) {
    std::vector<std::pair<int, std::string>> rows;
    std::istringstream in(screen);
    std::string line;
    for (int row = 1; std::getline(in, line); ++row) {
        if (line.find_first_not_of(' ') != std::string::npos) rows.emplace_back(row, line);
    }
    return rows;
}

TEST_F(TwentyFourRows, RisingLinesQuestionsAndTheMapShowTheRowsThatHoldThem) {
    // A question on row 25 shows rows 2-25.
    ASSERT_TRUE(tmux().wait_for_text("Would You Like Color??")) << tmux().screen();
    EXPECT_TRUE(shows_rows_from(tmux(), testing_support::screen_after({}), 1));
    tmux().type_line("N");
    ASSERT_TRUE(tmux().wait_for_text("Would You Like To See The Credits??")) << tmux().screen();
    tmux().type_line("Y");
    // The first line rises from row 25 to row 1 in under two seconds, the rows shown changing
    // twice on the way. Whatever moments the captures catch, each shows the line alone and whole
    // on one row: nothing is left behind where the rows shown changed.
    const std::string first_line = std::string(19, ' ') + "This Game Was Written By Rendelmar.";
    std::vector<int> rows_seen;
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < until) {
        const std::string screen = tmux().screen();
        if (screen.find("Credits??") != std::string::npos) continue;
        const auto rows = rows_with_text(screen);
        if (rows.empty()) continue;
        if (rows.front().second != first_line) break;
        ASSERT_EQ(rows.size(), 1U) << screen;
        if (rows_seen.empty() || rows_seen.back() != rows.front().first)
            rows_seen.push_back(rows.front().first);
    }
    ASSERT_FALSE(rows_seen.empty()) << "the first line was never seen\n" << tmux().screen();
    EXPECT_TRUE(std::is_sorted(rows_seen.rbegin(), rows_seen.rend())) << "the line went down";
    ASSERT_TRUE(tmux().wait_for_text("Then On With The Game We Go.?")) << tmux().screen();
    tmux().type_line("n");
    ASSERT_TRUE(tmux().wait_for_text("(Q)uit.")) << tmux().screen();
    EXPECT_TRUE(shows_rows_from(tmux(), testing_support::screen_after({"N\r", "Y\r", "n\r"}), 1));
    tmux().send("C-c");
}

// Between 25 rows and 24, each way, during the title and at a question: the screen is drawn
// again whole, and the game goes on.
TEST_F(TwentyFourRows, ResizingBetween24And25RowsRedraws) {
    ASSERT_TRUE(tmux().wait_for_text("T a r n v o l d e")) << tmux().screen();
    tmux().resize(80, 25);
    ASSERT_TRUE(tmux().wait_for([](const std::string& s) {
        return s.find("T a r n v o l d e") != std::string::npos;
    })) << tmux().screen();
    tmux().resize(80, 24);
    ASSERT_TRUE(tmux().wait_for_text("Would You Like Color??")) << tmux().screen();
    const console::TextScreen question = testing_support::screen_after({});
    EXPECT_TRUE(shows_rows_from(tmux(), question, 1));
    tmux().resize(80, 25);
    ASSERT_TRUE(tmux().wait_for([&question](const std::string& s) {
        std::istringstream in(s);
        std::string line;
        for (int row = 1; row <= 25; ++row) {
            std::getline(in, line);
            if (line != model_row(question, row)) return false;
        }
        return true;
    })) << tmux().screen();
    tmux().resize(80, 24);
    ASSERT_TRUE(tmux().wait_for([&](const std::string&) {
        return static_cast<bool>(shows_rows_from(tmux(), question, 1));
    })) << tmux().screen();
    tmux().type_line("N");
    ASSERT_TRUE(tmux().wait_for_text("Would You Like To See The Credits??")) << tmux().screen();
    tmux().send("C-c");
}

}  // namespace
}  // namespace vorn::e2e
