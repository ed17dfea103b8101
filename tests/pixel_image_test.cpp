#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "host/common/pc_palette.h"
#include "host/interface/host.h"
#include "host/terminal_pixels/kitty_image.h"
#include "host/terminal_pixels/pixel_image.h"
#include "host/terminal_pixels/sixel.h"
#include "terminal_images.h"
#include "title_pictures.h"

namespace vorn::host {
namespace {

using pictures::Picture;
using pictures::testing::title_pictures;

TEST(GraphicsChoice, VornGraphicsForcesAProtocolOrIsRefused) {
    EXPECT_EQ(forced_graphics(nullptr), std::nullopt);
    EXPECT_EQ(forced_graphics(""), std::nullopt);
    EXPECT_EQ(forced_graphics("sixel"), GraphicsProtocol::sixel);
    EXPECT_EQ(forced_graphics("kitty"), GraphicsProtocol::kitty);
    EXPECT_EQ(forced_graphics("blocks"), GraphicsProtocol::blocks);
    for (const char* wrong : {"Sixel", "sixels", "none", " kitty"}) {
        try {
            forced_graphics(wrong);
            ADD_FAILURE() << wrong << " was taken";
        } catch (const StartError& error) {
            EXPECT_EQ(std::string(error.what()), std::string("VORN_GRAPHICS is '") + wrong +
                                                     "'; it must be sixel, kitty or blocks");
        }
    }
}

TEST(GraphicsChoice, KittyThenSixelThenBlocksUnlessForced) {
    TerminalAnswers both;
    both.device_attributes = 1;
    both.sixel = both.kitty_graphics = true;
    TerminalAnswers sixel_only;
    sixel_only.device_attributes = 1;
    sixel_only.sixel = true;
    EXPECT_EQ(choose_graphics(both, std::nullopt), GraphicsProtocol::kitty);
    EXPECT_EQ(choose_graphics(sixel_only, std::nullopt), GraphicsProtocol::sixel);
    EXPECT_EQ(choose_graphics({}, std::nullopt), GraphicsProtocol::blocks);
    EXPECT_EQ(choose_graphics(both, GraphicsProtocol::blocks), GraphicsProtocol::blocks);
    EXPECT_EQ(choose_graphics({}, GraphicsProtocol::sixel), GraphicsProtocol::sixel);
}

TEST(GraphicsChoice, CellSizeFromTheBestAnswer) {
    TerminalAnswers cell;
    cell.cell = PixelSize{9, 18};
    cell.text_area = PixelSize{1, 1};
    TerminalAnswers area;
    area.text_area = PixelSize{805, 410};
    EXPECT_EQ(cell_size(cell, {640, 400}, 25, 80), (PixelSize{9, 18}));
    EXPECT_EQ(cell_size(area, {640, 400}, 25, 80), (PixelSize{10, 16}));
    // xterm's window size holds its border.
    EXPECT_EQ(cell_size({}, {484, 329}, 25, 80), (PixelSize{6, 13}));
    EXPECT_EQ(cell_size({}, {0, 0}, 25, 80), std::nullopt);
    EXPECT_EQ(cell_size({}, {79, 400}, 25, 80), std::nullopt);
}

struct LayoutCase {
    const char* name;
    GraphicsProtocol protocol;
    PixelSize cell;
    int rows, columns;
    std::optional<PixelSize> limit;
    std::optional<ImageLayout> want;
    bool sixel_last_row = false;
};

class Layouts : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layouts, PlaceTheImageAndThePicture) {
    const LayoutCase& c = GetParam();
    EXPECT_EQ(layout_image(c.protocol, c.cell, c.rows, c.columns, c.limit, c.sixel_last_row),
              c.want);
}

constexpr auto sixel = GraphicsProtocol::sixel;
constexpr auto kitty = GraphicsProtocol::kitty;

INSTANTIATE_TEST_SUITE_P(
    PixelImage, Layouts,
    testing::Values(
        // Cells of 8 x 16 hold the picture at twice its size, exactly.
        LayoutCase{"kitty_8x16",
                   kitty,
                   {8, 16},
                   25,
                   80,
                   {},
                   ImageLayout{0, 0, 25, 80, {8, 16}, 640, 400, {0, 0, 640, 400}}},
        // A sixel image keeps off the last row: at 25 rows the grid's last row is left out,
        // and the picture, stretched, keeps its shape within 16:10.
        LayoutCase{"sixel_8x16_on_25_rows",
                   sixel,
                   {8, 16},
                   25,
                   80,
                   {},
                   ImageLayout{0, 0, 24, 80, {8, 16}, 640, 384, {13, 0, 614, 384}}},
        // Where the last row can be drawn from above, the image takes the grid's 25 rows, and
        // the 24 rows of a terminal that has no more.
        LayoutCase{"sixel_8x16_to_the_last_row",
                   sixel,
                   {8, 16},
                   25,
                   80,
                   {},
                   ImageLayout{0, 0, 25, 80, {8, 16}, 640, 400, {0, 0, 640, 400}, true},
                   true},
        LayoutCase{"sixel_8x16_to_the_last_of_24_rows",
                   sixel,
                   {8, 16},
                   24,
                   80,
                   {},
                   ImageLayout{0, 0, 24, 80, {8, 16}, 640, 384, {13, 0, 614, 384}, true},
                   true},
        // With a row to spare below the grid nothing is drawn on the last row.
        LayoutCase{"sixel_8x16_clear_of_the_last_row",
                   sixel,
                   {8, 16},
                   26,
                   80,
                   {},
                   ImageLayout{0, 0, 25, 80, {8, 16}, 640, 400, {0, 0, 640, 400}},
                   true},
        // A terminal of 24 rows shows the picture in them, stretched within 16:10.
        LayoutCase{"kitty_8x16_on_24_rows",
                   kitty,
                   {8, 16},
                   24,
                   80,
                   {},
                   ImageLayout{0, 0, 24, 80, {8, 16}, 640, 384, {13, 0, 614, 384}}},
        LayoutCase{"sixel_8x16_on_24_rows",
                   sixel,
                   {8, 16},
                   24,
                   80,
                   {},
                   ImageLayout{0, 0, 23, 80, {8, 16}, 640, 368, {26, 0, 588, 368}}},
        LayoutCase{"sixel_8x16_on_27_rows",
                   sixel,
                   {8, 16},
                   27,
                   80,
                   {},
                   ImageLayout{1, 0, 25, 80, {8, 16}, 640, 400, {0, 0, 640, 400}}},
        // xterm's usual font: one and a half pixels across, stretched with whole pixels.
        LayoutCase{"sixel_6x13",
                   sixel,
                   {6, 13},
                   26,
                   80,
                   {},
                   ImageLayout{0, 0, 25, 80, {6, 13}, 480, 325, {0, 0, 480, 325}}},
        LayoutCase{"kitty_12x24_centred",
                   kitty,
                   {12, 24},
                   30,
                   100,
                   {},
                   ImageLayout{2, 10, 25, 80, {12, 24}, 960, 600, {0, 0, 960, 600}}},
        // A whole scale that fills three quarters each way is taken over stretching.
        LayoutCase{"kitty_10x20_whole_scale",
                   kitty,
                   {10, 20},
                   25,
                   80,
                   {},
                   ImageLayout{0, 0, 25, 80, {10, 20}, 800, 500, {80, 50, 640, 400}}},
        // Square cells make a wide grid; the picture keeps its shape in the middle.
        LayoutCase{"kitty_square_cells",
                   kitty,
                   {10, 10},
                   25,
                   80,
                   {},
                   ImageLayout{0, 0, 25, 80, {10, 10}, 800, 250, {240, 25, 320, 200}}},
        // Tall cells: no taller than the PC's 4:3.
        LayoutCase{"kitty_tall_cells",
                   kitty,
                   {8, 24},
                   25,
                   80,
                   {},
                   ImageLayout{0, 0, 25, 80, {8, 24}, 640, 600, {0, 100, 640, 400}}},
        // Cells too small to hold every pixel: half blocks.
        LayoutCase{"tiny_cells", kitty, {3, 6}, 25, 80, {}, std::nullopt},
        LayoutCase{"no_cell", kitty, {0, 16}, 25, 80, {}, std::nullopt},
        // The terminal's largest sixel image holds the centred cells that fit.
        LayoutCase{"sixel_limit",
                   sixel,
                   {8, 16},
                   30,
                   100,
                   PixelSize{480, 300},
                   ImageLayout{5, 20, 18, 60, {8, 16}, 480, 288, {10, 0, 460, 288}}},
        LayoutCase{"largest_image",
                   kitty,
                   {60, 200},
                   30,
                   100,
                   {},
                   ImageLayout{4, 16, 20, 68, {60, 200}, 4080, 4000, {120, 800, 3840, 2400}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first picture of the title, at a layout where the picture stands in a border.
struct Rendered {
    ImageLayout layout;
    PixelImage image;
};

Rendered rendered(const Picture& picture, PixelSize cell, int rows = 25) {
    const auto layout = layout_image(kitty, cell, rows, 80, std::nullopt, false);
    if (!layout) throw std::runtime_error("no layout");
    return {*layout, render_image(picture, *layout)};
}

// Each device pixel shows the picture pixel it falls in; a picture pixel is a block of whole
// device pixels of one of two neighbouring sizes; the border is black.
TEST(PixelImage, EveryDevicePixelShowsItsPicturePixel) {
    const Picture& picture = title_pictures().front();
    for (const PixelSize cell : {PixelSize{8, 16}, PixelSize{6, 13}, PixelSize{10, 10}}) {
        const auto [layout, image] = rendered(picture, cell);
        const Rect& place = layout.picture;
        ASSERT_EQ(image.width, layout.width);
        ASSERT_EQ(image.height, layout.height);
        std::map<int, int> widths;  // device columns of each picture column
        for (int x = 0; x < place.width; ++x)
            ++widths[x * Picture::width / place.width];
        ASSERT_EQ(widths.size(), static_cast<std::size_t>(Picture::width));
        const int narrow = place.width / Picture::width;
        for (const auto& [column, count] : widths)
            EXPECT_TRUE(count == narrow || count == narrow + 1) << column;
        for (int y = 0; y < layout.height; ++y) {
            for (int x = 0; x < layout.width; ++x) {
                const bool inside = x >= place.x && x < place.x + place.width && y >= place.y &&
                                    y < place.y + place.height;
                const int want = inside ? picture.shown_color(picture.pixel(
                                              (x - place.x) * Picture::width / place.width,
                                              (y - place.y) * Picture::height / place.height))
                                        : 0;
                ASSERT_EQ(image.at(x, y), want)
                    << cell.width << "x" << cell.height << " at " << x << ", " << y;
            }
        }
    }
}

// The colours a terminal shows for the image's pixels inside `region`, as `decoded` holds them.
void expect_shows(const PixelImage& image, const Rect& region,
                  const test_images::DecodedImage& decoded, int tolerance) {
    ASSERT_EQ(decoded.width, region.width);
    ASSERT_EQ(decoded.height, region.height);
    for (int y = 0; y < region.height; ++y) {
        for (int x = 0; x < region.width; ++x) {
            const auto& shown = decoded.at(x, y);
            ASSERT_TRUE(shown.has_value()) << "unpainted at " << x << ", " << y;
            const Rgb want = pc_palette[image.at(region.x + x, region.y + y)];
            const auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
            ASSERT_TRUE(near(shown->r, want.r) && near(shown->g, want.g) && near(shown->b, want.b))
                << "at " << x << ", " << y;
        }
    }
}

// Sixel colours are percentages: the PC's levels come back within one step of 255.
constexpr int sixel_tolerance = 1;

TEST(Sixel, DecodesToTheImageWholeAndInParts) {
    const auto [layout, image] = rendered(title_pictures().front(), {6, 13});
    const Rect regions[] = {
        {0, 0, layout.width, layout.height},  // 325 rows: the last band is part full
        {6, 13, 474, 299},                    // bands that start off the image's bands
        {96, 91, 6, 13},                      // one cell
        {474, 312, 6, 13},                    // the last cell
    };
    for (const Rect& region : regions) {
        SCOPED_TRACE(testing::Message()
                     << region.x << "," << region.y << " " << region.width << "x" << region.height);
        expect_shows(image, region, test_images::decode_sixel(encode_sixel(image, region)),
                     sixel_tolerance);
    }
}

TEST(Sixel, DefinesOnlyTheColoursItUses) {
    const auto [layout, image] = rendered(title_pictures().front(), {10, 10});
    const std::string all = encode_sixel(image, {0, 0, layout.width, layout.height});
    // Black border, blue background and the brown words and lines; the red ring.
    for (const char* defined : {"#0;2;0;0;0", "#1;2;0;0;67", "#6;2;67;33;0", "#4;2;67;0;0"})
        EXPECT_NE(all.find(defined), std::string::npos) << defined;
    EXPECT_EQ(all.find("#2;2;"), std::string::npos);
    // A region of blue only.
    const std::string blue = encode_sixel(image, {layout.picture.x, layout.picture.y, 16, 16});
    EXPECT_NE(blue.find("#1;2;"), std::string::npos);
    EXPECT_EQ(blue.find("#6;2;"), std::string::npos);
    EXPECT_EQ(encode_sixel(image, {0, 0, 0, 16}), "");
}

TEST(Kitty, DecodesToTheImageInChunks) {
    const auto [layout, image] = rendered(title_pictures().at(9), {12, 24}, 30);
    const std::string sent = encode_kitty(image, 7);
    // Larger than one chunk, so the chunking is tested too.
    ASSERT_GT(sent.size(), 3U * 4096);
    const auto commands = test_images::decode_kitty(sent);
    ASSERT_EQ(commands.size(), 1U);
    const auto& keys = commands[0].keys;
    EXPECT_EQ(keys.at("a"), "T");
    EXPECT_EQ(keys.at("i"), "7");
    EXPECT_EQ(keys.at("p"), "1");
    EXPECT_EQ(keys.at("C"), "1");
    EXPECT_EQ(keys.at("q"), "2");
    ASSERT_TRUE(commands[0].image);
    expect_shows(image, {0, 0, layout.width, layout.height}, *commands[0].image, 0);
}

TEST(Kitty, DeletesTheImageAndItsData) {
    const auto commands = test_images::decode_kitty(delete_kitty(7));
    ASSERT_EQ(commands.size(), 1U);
    EXPECT_EQ(commands[0].keys,
              (std::map<std::string, std::string>{{"a", "d"}, {"d", "I"}, {"i", "7"}, {"q", "2"}}));
}

}  // namespace
}  // namespace vorn::host
