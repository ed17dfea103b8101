/*
 * Checks the title scene pixel by pixel against pictures put together from known outlines. The
 * fixture's tests read one shared run, played once and kept: snapshot 0 is the first picture, 1 to
 * 17 are the animation frames and 18 is the landscape alone. The frame tests shift the fixture's
 * pixel sets to each frame's place and combine them with the landscape. The last test instead runs
 * the whole game on a host of its own.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/scene_runner.h"
#include "host/headless/headless_host.h"
#include "picture_helpers.h"
#include "title_pictures.h"

namespace vorn::game {
namespace {

using pictures::Picture;
using pictures::testing::lit;
using pictures::testing::mirrored;
using pictures::testing::path;
using pictures::testing::PixelSet;
using pictures::testing::shifted;
using pictures::testing::title_run;

class Title : public ::testing::Test {
  protected:
    static const std::vector<host::Snapshot>& snapshots() { return title_run().snapshots; }
    // at() throws on an index past the last snapshot; the dereference also needs a snapshot with
    // graphics, which the first test asserts.
    static const Picture& seen(std::size_t wait) { return *snapshots().at(wait).graphics; }

    // The drawn shapes as the first picture holds them, and the sun and landscape.
    static PixelSet flyer() {
        PixelSet pixels = path(pictures::testing::flyer_outline_path);
        pixels.merge(path(pictures::testing::flyer_stripe_path));
        return pixels;
    }
    static PixelSet falling() { return path(pictures::testing::falling_outline_path); }
    static PixelSet ring() { return mirrored({150, 120}, pictures::testing::radius_2_quarter); }
    static PixelSet landscape() {
        PixelSet pixels = path(pictures::testing::landscape_path);
        pixels.merge(mirrored({200, 15}, pictures::testing::radius_10_quarter));
        return pixels;
    }
};

TEST_F(Title, WaitsAtNineteenPausesOfTheStatedLengths) {
    ASSERT_EQ(snapshots().size(), 19U);
    std::vector<long long> waits;
    // Nineteen snapshots have eighteen gaps between them: 10000 once, then 600 seventeen times.
    for (std::size_t i = 1; i < snapshots().size(); ++i)
        waits.push_back((snapshots()[i].at - snapshots()[i - 1].at) / pause_count);
    std::vector<long long> expected = {10000};
    expected.insert(expected.end(), 17, 600);
    EXPECT_EQ(waits, expected);
    for (const host::Snapshot& snapshot : snapshots()) {
        EXPECT_EQ(snapshot.kind, host::WaitKind::pause);
        ASSERT_TRUE(snapshot.graphics.has_value());
    }
}

TEST_F(Title, FirstPictureHoldsTheWordsTheShapesAndTheRing) {
    const Picture& first = seen(0);
    EXPECT_EQ(first.background(), 1);
    EXPECT_EQ(first.palette(), 0);
    EXPECT_EQ(first.shown_color(3), 6);
    const auto words = [&](int row, int column, std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto cell = first.printed(row, column + static_cast<int>(i));
            ASSERT_TRUE(cell.has_value()) << text << " " << i;
            EXPECT_EQ(cell->character, static_cast<std::uint8_t>(text[i]));
            EXPECT_EQ(cell->color, 3);
        }
    };
    words(8, 13, "Tarnvolde Productions");
    words(20, 6, "Brings You Another Cool Game");

    // Away from the two text rows: exactly the three outlines and the ring.
    PixelSet drawn;
    // y / 8 + 1 is a pixel's text row, counted from 1: y 56 to 63 is row 8, y 152 to 159 is row
    // 20.
    for (auto [x, y] : lit(first))
        if (y / 8 + 1 != 8 && y / 8 + 1 != 20) drawn.insert({x, y});
    PixelSet expected = flyer();
    expected.merge(falling());
    expected.merge(ring());
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(lit(first, 2), ring());
}

// Where the sprites' top left corners go in one frame. The flyer's y stays 36 and the other
// sprite's x stays 119, so neither is stored; other_y counts only when other is not 0.
struct FramePlacement {
    int flyer_x;
    int other;  // 0 none, 1 ring, 2 falling shape
    int other_y;
};

// Entry i belongs to snapshot i + 1. The flyer moves 17 a frame, except that the ring's frame
// comes in between: 119, 129, 136. The falling shape drops 10 a frame, from 70 to 150.
constexpr std::array<FramePlacement, 17> frames = {{
    {17, 0, 0},
    {34, 0, 0},
    {51, 0, 0},
    {68, 0, 0},
    {85, 0, 0},
    {102, 0, 0},
    {119, 0, 0},
    {129, 1, 50},
    {136, 2, 70},
    {153, 2, 80},
    {170, 2, 90},
    {187, 2, 100},
    {204, 2, 110},
    {221, 2, 120},
    {238, 2, 130},
    {255, 2, 140},
    {272, 2, 150},
}};

TEST_F(Title, EachFrameShowsItsSpritesOverTheLandscape) {
    // The flyer's rectangle starts at x 145, y 86 and stops one column short of its tip.
    PixelSet flyer_pixels = flyer();
    flyer_pixels.erase({179, 96});
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const FramePlacement& f = frames[i];
        // A shift is the new corner less the old one: the first frame moves the flyer by 17 - 145
        // = -128 and 36 - 86 = -50.
        PixelSet shown = shifted(flyer_pixels, f.flyer_x - 145, 36 - 86);
        if (f.other == 1) shown.merge(shifted(ring(), 119 - 148, f.other_y - 118));
        if (f.other == 2) shown.merge(shifted(falling(), 119 - 165, f.other_y - 110));
        // Exclusive or: where a sprite pixel meets a landscape pixel, both go dark.
        PixelSet expected;
        const PixelSet ground = landscape();
        std::set_symmetric_difference(ground.begin(), ground.end(), shown.begin(), shown.end(),
                                      std::inserter(expected, expected.end()));
        EXPECT_EQ(lit(seen(i + 1)), expected) << "frame " << i + 1;
        // The tip erased above would land here: 179 - 145 = 34 columns from the flyer's left edge,
        // at y 96 - 50 = 46.
        EXPECT_EQ(seen(i + 1).pixel(f.flyer_x + 34, 46), 0) << "frame " << i + 1;
    }
    EXPECT_EQ(lit(seen(8), 2), shifted(ring(), 119 - 148, 50 - 118));
}

TEST_F(Title, FrameSeventeenDarkensFourLandscapePixels) {
    const Picture& frame = seen(17);
    const Picture& after = seen(18);
    // Frame 17 shifts the falling shape by -46 and +40, so its outline pixel 165, 115 lands on
    // 119, 155. Colour 3 over colour 3 gives 0 under exclusive or.
    for (auto [x, y] :
         {std::pair{119, 155}, std::pair{120, 156}, std::pair{125, 162}, std::pair{126, 162}}) {
        EXPECT_EQ(frame.pixel(x, y), 0) << x << "," << y;
        EXPECT_EQ(after.pixel(x, y), 3) << x << "," << y;
    }
    // In no earlier frame does a sprite meet the landscape.
    for (std::size_t i = 1; i < 17; ++i)
        for (auto [x, y] : landscape())
            ASSERT_EQ(seen(i).pixel(x, y), 3) << i;
}

TEST_F(Title, AfterTheLastFrameOnlyTheSunAndLandscapeRemain) {
    // The first check finds the landscape in colour 3; the second shows that nothing is lit in
    // another colour.
    EXPECT_EQ(lit(seen(18), 3), landscape());
    EXPECT_EQ(lit(seen(18)), landscape());
    for (int row = 1; row <= Picture::rows; ++row)
        for (int column = 1; column <= Picture::columns; ++column)
            EXPECT_EQ(seen(18).printed(row, column), std::nullopt);
}

TEST_F(Title, EndsOnABlankEightyColumnTextScreen) {
    const console::TextScreen& text = title_run().text;
    EXPECT_EQ(title_run().mode, 0);
    EXPECT_EQ(text.width(), 80);
    EXPECT_EQ(text.attribute(), console::default_attribute);
    EXPECT_EQ(text.cursor_row(), 1);
    EXPECT_EQ(text.cursor_column(), 1);
    for (int row = 1; row <= console::TextScreen::rows; ++row)
        EXPECT_EQ(text.row_text(row), std::string(80, ' '));
}

TEST(TitleFirst, TheGameOpensWithTheTitleThenAsksAboutColour) {
    host::HeadlessHost host;
    Game game(host);
    // No keys are queued, so the game plays through the title's nineteen pauses and the host
    // throws at the first wait for a key, the twentieth snapshot.
    EXPECT_THROW(run_game(game), host::Shutdown);
    const auto& snapshots = host.snapshots();
    ASSERT_EQ(snapshots.size(), 20U);
    EXPECT_TRUE(snapshots.front().graphics.has_value());
    const host::Snapshot& question = snapshots.back();
    EXPECT_EQ(question.kind, host::WaitKind::key);
    EXPECT_FALSE(question.graphics.has_value());
    // The 23 characters from column 25 on, with the space after the question marks.
    EXPECT_EQ(question.text.row_text(10).substr(24, 23), "Would You Like Color?? ");
}

}  // namespace
}  // namespace vorn::game
