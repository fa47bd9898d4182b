// The sprite review sheets: sizes, the art check and the frame helpers.
#include "KivoCore/ArtGrid.h"
#include "QA/Board.h"
#include "QA/FileError.h"
#include "QA/SpritePreview.h"

#include <gtest/gtest.h>

using namespace kivo;
using SpritePreview::Frame;

namespace {

// A 34 x 20 frame from up to 20 rows of letters: r red, b blue, anything else clear.
Frame frame(const std::vector<std::string>& rows)
{
    Frame out(34 * 20 * 4, 0);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) {
            uint8_t* px = &out[(y * 34 + x) * 4];
            if (rows[y][x] == 'r')
                px[0] = 255, px[3] = 255;
            else if (rows[y][x] == 'b')
                px[2] = 255, px[3] = 255;
        }
    return out;
}

// A frame of one colour, w x h pixels of art.
Frame solid(int w, int h, QRgb colour)
{
    Frame out(size_t(w) * h * 4);
    for (size_t i = 0; i < out.size(); i += 4) {
        out[i] = uint8_t(qRed(colour));
        out[i + 1] = uint8_t(qGreen(colour));
        out[i + 2] = uint8_t(qBlue(colour));
        out[i + 3] = 255;
    }
    return out;
}

const QRgb sheetGrey = qRgb(0xCF, 0xCF, 0xCF);
const QRgb cellGrey = qRgb(0xE6, 0xE6, 0xE6);

} // namespace

TEST(SpriteSheet, SizeFollowsRowsAndTheLongestRow)
{
    const Frame f = solid(34, 20, qRgb(1, 2, 3));
    struct Case {
        SpritePreview::Frames frames;
        QSize size;
    };
    const std::vector<Case> cases = {
        {{{f, f, f}}, QSize(864, 184)},
        {{}, QSize(296, 12)},
        {{{f}, {}, {f, f}}, QSize(580, 528)},
        // Rows without frames give no columns but still take their height.
        {{{}, {}}, QSize(12, 356)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpritePreview::sheet(c.frames).size(), c.size);
}

TEST(SpriteSheet, FramesFillTheirCellsPixelExact)
{
    // A small frame at 8 times, a large one at 4 times: both cover 272 x 160.
    Frame small = frame({"r", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "b"});
    Frame large = solid(68, 40, qRgb(10, 200, 30));
    std::fill_n(large.begin(), 4, uint8_t(0)); // the top-left pixel clear: the cell shows through
    const QImage sheet = SpritePreview::sheet({{small, large}});
    ASSERT_EQ(sheet.size(), QSize(580, 184));

    EXPECT_EQ(sheet.pixel(0, 0), sheetGrey);
    EXPECT_EQ(sheet.pixel(295, 100), sheetGrey); // the gap between the cells
    // Cell 0: red block at the top-left 8 x 8, blue at the bottom-left, grey cell between.
    for (int d : {0, 7}) {
        EXPECT_EQ(sheet.pixel(12 + d, 12 + d), qRgb(255, 0, 0));
        EXPECT_EQ(sheet.pixel(12 + d, 12 + 152 + d), qRgb(0, 0, 255));
    }
    EXPECT_EQ(sheet.pixel(20, 12), cellGrey);
    EXPECT_EQ(sheet.pixel(12, 20), cellGrey);
    // Cell 1: a 4 x 4 clear block, then the frame's colour to the cell's edges.
    const int left = 12 + 284;
    EXPECT_EQ(sheet.pixel(left + 3, 15), cellGrey);
    EXPECT_EQ(sheet.pixel(left + 4, 12), qRgb(10, 200, 30));
    EXPECT_EQ(sheet.pixel(left, 16), qRgb(10, 200, 30));
    EXPECT_EQ(sheet.pixel(left + 271, 171), qRgb(10, 200, 30));
    EXPECT_EQ(sheet.pixel(left + 272, 171), sheetGrey);
}

TEST(SpriteSheet, OpaqueBounds)
{
    EXPECT_EQ(SpritePreview::opaqueBounds(frame({})), std::nullopt);
    EXPECT_EQ(SpritePreview::opaqueBounds(frame({"", "...r", "..b", "", ".....r"})), (ArtBounds{2, 5, 1, 4}));
    Frame corner(34 * 20 * 4, 0);
    corner.back() = 1; // the faintest alpha still counts
    EXPECT_EQ(SpritePreview::opaqueBounds(corner), (ArtBounds{33, 33, 19, 19}));
}

TEST(SpriteSheet, LargestPartKeepsOneEightConnectedPart)
{
    struct Case {
        const char* what;
        std::vector<std::string> in;
        std::vector<std::string> out;
    };
    const std::vector<Case> cases = {
        {"diagonal neighbours join one part; the lone pixel goes",
         {"r.......r", ".b", "..r"},
         {"r", ".b", "..r"}},
        {"equal sizes: the part whose first cell comes first in row order stays",
         {"....rr", "rr"},
         {"....rr"}},
        {"the larger part wins even when it starts later",
         {"r", "", "..rrr"},
         {"", "", "..rrr"}},
        {"a frame without opaque pixels comes back unchanged", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpritePreview::largestPart(frame(c.in)), frame(c.out)) << c.what;

    // A pixel with colour but no alpha is no part, and clearing takes all four bytes.
    Frame faint = frame({"rr", "", "....r"});
    faint[(2 * 34 + 4) * 4 + 3] = 0;
    EXPECT_EQ(SpritePreview::largestPart(faint), frame({"rr"}));
}

namespace {

// Work grids of one pose with body cells from column `from` to `to` on row 10.
std::vector<std::vector<ArtGrid>> bodyFrom(int from, int to)
{
    ArtGrid grid(58, 20);
    for (int x = from; x <= to; ++x)
        grid.put(x, 10, ArtPart::body, ArtZone::coat, ArtInk::none);
    return {{grid}};
}

} // namespace

TEST(SpriteCheck, WidthBeyondTheCanvas)
{
    EXPECT_TRUE(SpritePreview::problems(QStringLiteral("fits"), bodyFrom(10, 43)).isEmpty());
    EXPECT_EQ(SpritePreview::problems(QStringLiteral("wide"), bodyFrom(10, 44)),
              QStringList{QStringLiteral("wide 폭 35px, 캔버스 34px를 넘어 잘림")});
    // Effects beside the dog are not its width.
    auto grids = bodyFrom(10, 40);
    grids[0][0].put(50, 2, ArtPart::fx, ArtZone::coat, ArtInk::sweat);
    EXPECT_TRUE(SpritePreview::problems(QStringLiteral("sweat"), grids).isEmpty());
}

TEST(SpriteCheck, SleepingZTouchingTheDog)
{
    struct Case {
        const char* what;
        ArtCell neighbour;
        int dx, dy;
        bool problem;
    };
    const ArtCell outline{ArtPart::outline, ArtZone::coat, ArtInk::none};
    const std::vector<Case> cases = {
        {"outline to the left", outline, -1, 0, true},
        {"body below", {ArtPart::body, ArtZone::belly, ArtInk::none}, 0, 1, true},
        {"head above", {ArtPart::head, ArtZone::face, ArtInk::line}, 0, -1, true},
        {"effect to the right", {ArtPart::fx, ArtZone::coat, ArtInk::sweat}, 1, 0, false},
        {"another z", {ArtPart::fx, ArtZone::coat, ArtInk::zz}, 1, 0, false},
        {"outline only diagonally", outline, 1, 1, false},
    };
    for (const Case& c : cases) {
        auto grids = bodyFrom(10, 30);
        ArtGrid& grid = grids[0][0];
        grid.put(20, 3, ArtPart::fx, ArtZone::coat, ArtInk::zz);
        grid.set(20 + c.dx, 3 + c.dy, c.neighbour);
        const QStringList lines = SpritePreview::problems(QStringLiteral("dog"), grids);
        EXPECT_EQ(lines, c.problem ? QStringList{QStringLiteral("dog 잠자는 z가 강아지에 닿음")} : QStringList{})
            << c.what;
    }

    // A z at the grid's edge looks outside it as empty; each frame reports once;
    // only the lying pose (the first) is looked at.
    auto grids = bodyFrom(10, 30);
    ArtGrid touching(58, 20);
    for (int x : {0, 5}) {
        touching.put(x, 0, ArtPart::fx, ArtZone::coat, ArtInk::zz);
        touching.put(x, 1, ArtPart::outline, ArtZone::coat, ArtInk::none);
    }
    grids[0].push_back(touching);
    grids[0].push_back(touching);
    grids.push_back({touching});
    EXPECT_EQ(SpritePreview::problems(QStringLiteral("dog"), grids).size(), 2);
}

TEST(SpriteCheck, BuiltInArtReadsCleanly)
{
    // The shipped presets fit their canvas and sleep apart from their z.
    EXPECT_EQ(SpritePreview::problems(), QStringList{});
}

TEST(SpriteBoard, BackgroundOrTransparent)
{
    const Board filled(3, 2, PixelColor(1, 2, 3));
    EXPECT_EQ(filled.ctx().pixel(2, 1), qRgb(1, 2, 3));
    EXPECT_EQ(filled.height(), 2);
    const Board clear(3, 2);
    EXPECT_EQ(clear.ctx().pixel(0, 0), qRgba(0, 0, 0, 0));
    try {
        Board none(0, 5);
        FAIL() << "a board of no size was made";
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), FileError::Code::writeUnknown);
    }
}
