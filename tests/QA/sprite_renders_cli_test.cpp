// The sprite render modes through the built binary: the files they write, their
// sizes and backgrounds, and the art in them pixel for pixel.
#include "KivoCore/DogPose.h"
#include "KivoCore/DogPreset.h"
#include "KivoCore/DogProfile.h"
#include "KivoCore/DogRenderer.h"
#include "KivoCore/OriginalFrames.h"
#include "KivoCore/OriginalInfo.h"
#include "Models/AppDefaults.h"
#include "Models/AppSettings.h"
#include "Models/DefaultsStore.h"
#include "QA/SpritePreview.h"
#include "Sprite/CatCatalog.h"
#include "Sprite/DogSpriteCache.h"
#include "Sprite/OriginalCharacterSet2.h"
#include "Sprite/Picture.h"
#include "Sprite/RenderStyle.h"
#include "Sprite/Wardrobe.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <QSet>
#include <functional>
#include <memory>

using namespace kivo;
using SpritePreview::Frame;
using SpritePreview::Frames;

namespace {

// Parses through PixelColor and drops any alpha, giving an opaque QRgb to compare against pixel().
QRgb hex(const char* text)
{
    const PixelColor c = PixelColor::fromHex(QString::fromLatin1(text));
    return qRgb(c.r, c.g, c.b);
}

// Converted to ARGB32, so pixel() returns the same kind of value whatever format the file was
// saved in.
QImage load(const QString& path) { return QImage(path).convertToFormat(QImage::Format_ARGB32); }

// Whether art of w x h pixels shows at `scale` with its top-left at `origin`:
// opaque art pixels as their colour, clear ones as `under` (not looked at when
// there is none).
::testing::AssertionResult showsArt(const QImage& image, const Frame& rgba, int w, int h, QPoint origin, int scale,
                                    std::optional<QRgb> under)
{
    for (int ay = 0; ay < h; ++ay)
        for (int ax = 0; ax < w; ++ax) {
            // Frame bytes are RGBA, row after row, 4 bytes a pixel, w pixels wide.
            const uint8_t* px = &rgba[size_t(ay * w + ax) * 4];
            std::optional<QRgb> want;
            // Only fully opaque or fully clear art pixels can be checked; any partial alpha fails
            // at once, since the drawn colour would depend on blending.
            if (px[3] == 255)
                want = qRgb(px[0], px[1], px[2]);
            else if (px[3] == 0)
                want = under;
            else
                return ::testing::AssertionFailure() << "art pixel " << ax << "," << ay << " is half clear";
            // With no under colour, clear art pixels are skipped and whatever the image shows
            // there passes.
            if (!want)
                continue;
            // Each art pixel covers a scale x scale block, and every pixel in it must match: at
            // scale 8 with the origin at (12, 12), art pixel (1, 0) covers x 20 to 27 and y 12 to
            // 19.
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx) {
                    const int x = origin.x() + ax * scale + dx, y = origin.y() + ay * scale + dy;
                    if (image.pixel(x, y) != *want)
                        return ::testing::AssertionFailure()
                               << "pixel " << x << "," << y << " is " << std::hex << image.pixel(x, y) << ", art "
                               << ax << "," << ay << " wants " << *want;
                }
        }
    return ::testing::AssertionSuccess();
}

bool uniform(const QImage& image, const QRect& rect, QRgb colour)
{
    // The bounds are inclusive: QRect's right() and bottom() are left + width - 1 and top + height
    // - 1. An empty rectangle passes.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixel(x, y) != colour)
                return false;
    return true;
}

// Frames are indexed by the pose's raw value, then by frame; this takes frame 0.
const Frame& first(const Frames& frames, DogPose pose) { return frames.at(size_t(pose.rawValue())).at(0); }

// Returns empty Frames when the id is not found; callers that need the cat assert that it is not
// empty.
Frames tanCat()
{
    for (const OriginalInfo& info : OriginalInfo::all())
        if (info.id == QLatin1String("original-tan-cat"))
            return OriginalFrames(info.json).poseRGBA;
    return {};
}

// Throws with the id, so a missing preset ends the test instead of drawing a wrong one.
const DogPreset& preset(const char* id)
{
    for (const DogPreset& p : DogProfile::presets())
        if (p.id == QLatin1String(id))
            return p;
    throw std::runtime_error(id);
}

// One run of "--render-sprites" shared by the tests of its output.
class RenderSprites : public ::testing::Test {
protected:
    // The binary runs once for the whole suite, and every test reads its output. notes.txt is
    // written first so a test can check that the runner keeps what an existing folder holds.
    static void SetUpTestSuite()
    {
        home = std::make_unique<test::TempHome>();
        out = home->path() + QStringLiteral("/work/sprites");
        // An existing folder keeps what it holds.
        test::writeFile(out + QStringLiteral("/notes.txt"), "mine");
        // Started in home/work with the relative name "sprites", so the output lands at out.
        result = test::runPomibar({QStringLiteral("--render-sprites"), QStringLiteral("sprites")}, home->environment(),
                                  home->path() + QStringLiteral("/work"));
    }
    // Resetting the home deletes the temporary files, output included.
    static void TearDownTestSuite() { home.reset(); }
    static QImage image(const QString& name) { return load(out + QLatin1Char('/') + name); }

    static inline std::unique_ptr<test::TempHome> home;
    static inline QString out;
    static inline test::RunResult result;
};

} // namespace

TEST_F(RenderSprites, WritesEveryFileAtItsSize)
{
    // An ASSERT, so the file checks are skipped when the run itself failed.
    ASSERT_EQ(result.exitCode, 0) << result.errText().toStdString();
    EXPECT_TRUE(result.out.isEmpty());
    // The built-in art has no problems to report, and nothing else is said.
    EXPECT_EQ(result.errText(), QString());

    // notes.txt, one sheet per preset and six fixed files; both lists are sorted so the order of
    // the entries does not matter.
    QStringList expected{QStringLiteral("notes.txt")};
    for (const DogPreset& p : DogProfile::presets())
        expected << QStringLiteral("sheet-%1.png").arg(p.id);
    expected << QStringLiteral("menubar-light.png") << QStringLiteral("menubar-dark.png")
             << QStringLiteral("customization-matrix.png") << QStringLiteral("icon-1024.png")
             << QStringLiteral("icon-small-1024.png") << QStringLiteral("style-ref.png");
    QStringList written = QDir(out).entryList(QDir::Files);
    written.sort();
    expected.sort();
    EXPECT_EQ(written, expected);
    EXPECT_EQ(test::readFile(out + QStringLiteral("/notes.txt")), QByteArray("mine"));

    // 23 presets: four rows of six on the menu-bar sheets.
    ASSERT_EQ(DogProfile::presets().size(), 23u);
    // Menu-bar height 248 is a 20-pixel top band, four rows of 56 and 4 below; width 972 ends 16
    // past the last sprint drawing (888 + 68). Matrix: six 284-wide columns and six 172-high rows
    // plus 12.
    const QList<QPair<QString, QSize>> sizes = {
        {QStringLiteral("menubar-light.png"), QSize(972, 248)},
        {QStringLiteral("menubar-dark.png"), QSize(972, 248)},
        {QStringLiteral("customization-matrix.png"), QSize(1716, 1044)},
        {QStringLiteral("icon-1024.png"), QSize(1024, 1024)},
        {QStringLiteral("icon-small-1024.png"), QSize(1024, 1024)},
    };
    for (const auto& [name, size] : sizes)
        EXPECT_EQ(image(name).size(), size) << name.toStdString();
}

TEST_F(RenderSprites, ContactSheetsShowEveryFrame)
{
    for (const DogPreset& p : DogProfile::presets()) {
        const QImage sheet = image(QStringLiteral("sheet-%1.png").arg(p.id));
        const Frames frames = DogRenderer::frames(p.profile);
        // The longest pose row sets the column count, so sheets for different presets can differ
        // in width.
        size_t columns = 0;
        for (const auto& row : frames)
            columns = std::max(columns, row.size());
        // A cell is 272 x 160 (34 x 20 art at 8 times) plus a 12-pixel gap, seven pose rows, plus
        // a 12-pixel margin: six frames give 6 x 284 + 12 = 1716.
        ASSERT_EQ(sheet.size(), QSize(int(columns) * 284 + 12, 7 * 172 + 12)) << p.id.toStdString();
        EXPECT_EQ(sheet.pixel(0, 0), hex("#CFCFCF"));
        for (size_t i = 0; i < frames.size(); ++i) {
            for (size_t j = 0; j < columns; ++j) {
                const QPoint cell(12 + 284 * int(j), 12 + 172 * int(i));
                // Filled cells show the art on the lighter #E6E6E6; cells past a pose's frame
                // count stay the sheet grey across the whole 272 x 160 box.
                if (j < frames[i].size())
                    EXPECT_TRUE(showsArt(sheet, frames[i][j], 34, 20, cell, 8, hex("#E6E6E6")))
                        << p.id.toStdString() << " pose " << i << " frame " << j;
                else
                    EXPECT_TRUE(uniform(sheet, QRect(cell, QSize(272, 160)), hex("#CFCFCF")));
            }
        }
    }
}

TEST_F(RenderSprites, MenuBarSheetsOnLightAndDark)
{
    for (const auto& [name, background] : {std::pair{"menubar-light.png", "#ECECEC"}, std::pair{"menubar-dark.png", "#2A2A2A"}}) {
        const QImage sheet = image(QString::fromLatin1(name));
        // The top 20 rows and the bottom 4 are plain background.
        EXPECT_TRUE(uniform(sheet, QRect(0, 0, 972, 20), hex(background))) << name;
        EXPECT_TRUE(uniform(sheet, QRect(0, 244, 972, 4), hex(background))) << name;
        const auto& presets = DogProfile::presets();
        for (size_t k = 0; k < presets.size(); ++k) {
            const Frames frames = DogRenderer::frames(presets[k].profile);
            // Six presets a row: k = 7 falls in column 1 of row 1, so its walk frame is drawn at
            // (176, 76).
            const int column = int(k % 6), row = int(k / 6);
            // The walk frame at twice its size on the left of the slot, and the sprint frame 72
            // pixels to its right.
            EXPECT_TRUE(showsArt(sheet, first(frames, DogPose::walk), 34, 20, QPoint(16 + 160 * column, 20 + 56 * row),
                                 2, hex(background)))
                << name << " " << presets[k].id.toStdString();
            EXPECT_TRUE(showsArt(sheet, first(frames, DogPose::sprint), 34, 20,
                                 QPoint(88 + 160 * column, 20 + 56 * row), 2, hex(background)))
                << name << " " << presets[k].id.toStdString();
        }
        // The last row has five presets: its sixth place is empty.
        EXPECT_TRUE(uniform(sheet, QRect(16 + 160 * 5, 20 + 56 * 3, 140, 40), hex(background))) << name;
    }
}

TEST_F(RenderSprites, CustomisationMatrixVariesOneOptionPerRow)
{
    const QImage matrix = image(QStringLiteral("customization-matrix.png"));
    const DogProfile base = DogProfile::defaultDog();
    // Checks the walk frame of a variant at a grid position, with the same cell layout as the
    // contact sheets.
    auto cell = [&](int row, int column, DogProfile variant) {
        return showsArt(matrix, first(DogRenderer::frames(variant), DogPose::walk), 34, 20,
                        QPoint(12 + 284 * column, 12 + 172 * row), 8, hex("#E6E6E6"));
    };
    // Each variant differs from the default dog in one option, checked at the row and column where
    // the sheet is expected to draw it.
    DogProfile ears = base;
    ears.ears = EarStyle::long_;
    EXPECT_TRUE(cell(0, 3, ears));
    DogProfile snout = base;
    snout.snout = SnoutStyle::long_;
    EXPECT_TRUE(cell(2, 2, snout));
    // Patterns are shown in a second colour that stands apart from the coat.
    DogProfile spots = base;
    spots.pattern = CoatPattern::spots;
    spots.secondaryColor = RGBColor::fromHex(QStringLiteral("#5A3B29"));
    EXPECT_TRUE(cell(4, 5, spots));
    DogProfile fluffy = base;
    fluffy.fluffy = true;
    EXPECT_TRUE(cell(5, 1, fluffy));
    // Rows shorter than six leave the sheet's grey where their cells would be.
    EXPECT_TRUE(uniform(matrix, QRect(12 + 284 * 3, 12 + 172 * 2, 272, 160), hex("#CFCFCF")));
    EXPECT_TRUE(uniform(matrix, QRect(12 + 284 * 2, 12 + 172 * 5, 272, 160), hex("#CFCFCF")));
}

namespace {

// Where the icon stands a character: opaque part centred on x, lowest row on the ground.
QPoint actorOrigin(const Frame& frame, int scale, int centerX, int groundY)
{
    // The bounds are used without a check, so callers pass frames that have opaque pixels.
    const auto b = SpritePreview::opaqueBounds(frame);
    const int w = (b->maxX - b->minX + 1) * scale;
    // With minX 2, maxX 31 and scale 19: w = 570, x = 512 - (38 + 285) = 189; the bottom of row
    // maxY lands exactly on groundY.
    return QPoint(centerX - (scale * b->minX + w / 2), groundY - scale * (b->maxY + 1));
}

bool near(QRgb a, QRgb b, int tolerance)
{
    // Colour channels may differ by the tolerance; alpha must match exactly.
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance && qAlpha(a) == qAlpha(b);
}

} // namespace

TEST_F(RenderSprites, IconsStandTheirCharactersOnARoundedSquare)
{
    const Frames dog = DogRenderer::frames(DogProfile::defaultDog());
    const Frame& run = first(dog, DogPose::run);
    for (const char* name : {"icon-small-1024.png", "icon-1024.png"}) {
        const QImage icon = image(QString::fromLatin1(name));
        // Clear outside the square, the square's gradient from light at the top to warm at the bottom.
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << name;
        EXPECT_EQ(qAlpha(icon.pixel(1023, 1023)), 0) << name;
        // A tolerance of 1 allows for rounding in the gradient.
        EXPECT_TRUE(near(icon.pixel(512, 102), hex("#FFF8F0"), 1)) << std::hex << icon.pixel(512, 102);
        EXPECT_TRUE(near(icon.pixel(512, 921), hex("#FBE6D2"), 1)) << std::hex << icon.pixel(512, 921);
        // The rounded corner leaves the square's corner pixel outside it.
        EXPECT_LT(qAlpha(icon.pixel(101, 101)), 255) << name;
        // The soft shadow falls downward: darker below the square than above it.
        const QRgb below = icon.pixel(512, 930), above = icon.pixel(512, 94);
        EXPECT_GT(qAlpha(below), qAlpha(above)) << name;
        EXPECT_GT(qAlpha(below), 0) << name;
        // Red 0: the shadow is black, carrying its strength in alpha.
        EXPECT_EQ(qRed(below), 0) << name;
    }

    const QImage small = image(QStringLiteral("icon-small-1024.png"));
    // The small icon stands the default dog's run frame at 19 times, centred on x 512, on ground
    // 680; with nullopt, clear art pixels show the square and are not checked.
    EXPECT_TRUE(showsArt(small, run, 34, 20, actorOrigin(run, 19, 512, 680), 19, std::nullopt));

    const QImage large = image(QStringLiteral("icon-1024.png"));
    const Frames cat = tanCat();
    ASSERT_FALSE(cat.empty());
    const Frame& catWalk = first(cat, DogPose::walk);
    const Frames husky = DogRenderer::frames(preset("husky").profile);
    const Frame& huskyWalk = first(husky, DogPose::walk);
    // The large icon has the cat at x 320 and the husky at 724, both at 13 times on ground 450,
    // and the dog's run frame at 18 times on ground 790.
    EXPECT_TRUE(showsArt(large, catWalk, 34, 20, actorOrigin(catWalk, 13, 320, 450), 13, std::nullopt));
    EXPECT_TRUE(showsArt(large, huskyWalk, 34, 20, actorOrigin(huskyWalk, 13, 724, 450), 13, std::nullopt));
    EXPECT_TRUE(showsArt(large, run, 34, 20, actorOrigin(run, 18, 512, 790), 18, std::nullopt));
}

TEST_F(RenderSprites, StyleReferenceStandsTheSamplesOnOneBaseline)
{
    const Frames bramble = DogRenderer::frames(preset("bramble").profile);
    const Frames poodle = DogRenderer::frames(preset("toy-poodle").profile);
    const Frames shiba = DogRenderer::frames(preset("shiba").profile);
    const Frames cat = tanCat();
    // Six sample frames, in the order they are drawn from left to right.
    const std::vector<Frame> sprites = {first(bramble, DogPose::walk), first(bramble, DogPose::lying),
                                        first(poodle, DogPose::walk),  first(poodle, DogPose::lying),
                                        first(shiba, DogPose::walk),   first(cat, DogPose::walk)};
    // Width starts with a 16-pixel margin, and each sprite adds 8 times its opaque width plus a 16
    // gap: an opaque width of 30 adds 256. Height is 8 times the tallest plus 32.
    int width = 16, tallest = 0;
    for (const Frame& s : sprites) {
        // largestPart keeps the biggest connected piece, so a lying dog's "z" does not widen the
        // box.
        const auto b = SpritePreview::opaqueBounds(SpritePreview::largestPart(s));
        width += 8 * (b->maxX - b->minX + 1) + 16;
        tallest = std::max(tallest, b->maxY - b->minY + 1);
    }
    const QImage ref = image(QStringLiteral("style-ref.png"));
    ASSERT_EQ(ref.size(), QSize(width, 8 * tallest + 32));
    const QRgb white = hex("#FFFFFF");
    // The bottom 16 rows and the left 16 columns are white.
    EXPECT_TRUE(uniform(ref, QRect(0, ref.height() - 16, width, 16), white));
    EXPECT_TRUE(uniform(ref, QRect(0, 0, 16, ref.height()), white));

    int x = 16;
    for (size_t i = 0; i < sprites.size(); ++i) {
        const Frame cleaned = SpritePreview::largestPart(sprites[i]);
        const auto b = SpritePreview::opaqueBounds(cleaned);
        const int w = b->maxX - b->minX + 1, h = b->maxY - b->minY + 1;
        // The whole frame's art, shifted so its opaque part starts at x and ends on the baseline.
        const QPoint origin(x - 8 * b->minX, ref.height() - 16 - 8 * h - 8 * b->minY);
        // Only the pixels inside the box are copied; the rest stay clear, so showsArt with nullopt
        // skips them.
        Frame crop(cleaned.size(), 0);
        for (int y = b->minY; y <= b->maxY; ++y)
            for (int cx = b->minX; cx <= b->maxX; ++cx)
                std::copy_n(&cleaned[size_t(y * 34 + cx) * 4], 4, &crop[size_t(y * 34 + cx) * 4]);
        // Clear pixels inside the box show white; outside the box is the next sprite's gap.
        for (int y = b->minY; y <= b->maxY; ++y)
            for (int cx = b->minX; cx <= b->maxX; ++cx) {
                const uint8_t* px = &cleaned[size_t(y * 34 + cx) * 4];
                const QRgb want = px[3] ? qRgb(px[0], px[1], px[2]) : white;
                // Samples 3 pixels into each 8 x 8 block, near its middle; clear pixels inside the
                // box must show white.
                EXPECT_EQ(ref.pixel(origin.x() + 8 * cx + 3, origin.y() + 8 * y + 3), want) << "sprite " << i;
            }
        EXPECT_TRUE(showsArt(ref, crop, 34, 20, origin, 8, std::nullopt)) << "sprite " << i;
        // A lying dog's "z" stands apart from it and is left out.
        EXPECT_TRUE(uniform(ref, QRect(x + 8 * w, 0, 16, ref.height()), white)) << "sprite " << i;
        x += 8 * w + 16;
    }
    // The walk across the samples ends exactly at the computed width.
    EXPECT_EQ(x, width);
}

TEST(RenderSpritesFailure, AFailedWriteStopsTheRenderAndKeepsWhatCameBefore)
{
    test::TempHome home;
    const QString out = home.path() + QStringLiteral("/out");
    // The second preset's sheet cannot be written: a folder holds its name.
    const QString blocked = out + QStringLiteral("/sheet-") + DogProfile::presets().at(1).id + QStringLiteral(".png");
    ASSERT_TRUE(QDir().mkpath(blocked));
    const auto r = test::runPomibar({QStringLiteral("--render-sprites"), out}, home.environment());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errText().startsWith(QStringLiteral("실패: "))) << r.errText().toStdString();
    EXPECT_TRUE(r.errText().contains(blocked)) << r.errText().toStdString();
    EXPECT_TRUE(r.errText().endsWith(QLatin1Char('\n')));
    // A single line: exactly one newline, at the end.
    EXPECT_EQ(r.errText().count(QLatin1Char('\n')), 1);
    // The first preset's sheet, written before the failure, is kept; the menu-bar sheet does not
    // exist after the failure.
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/sheet-") + DogProfile::presets().at(0).id + QStringLiteral(".png")).isFile());
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/menubar-light.png")));
}

// ---------------------------------------------------------------- pack and style sheets

namespace {

QByteArray pngOf(const QImage& image)
{
    // Encodes the image as PNG in memory; the result of save is not checked.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

// A pack folder under the root: pack.json with the frame counts, and a frame
// file for every count made by `frame(key, index)`.
QString writePack(const QString& root, const QString& id, int density, bool smooth,
                  const std::vector<std::pair<QString, int>>& counts,
                  const std::function<QImage(const QString&, int)>& frame)
{
    // Counts {{"walk", 2}} give "frames": {"walk": 2} in pack.json and the files frames/walk-0.png
    // and frames/walk-1.png.
    const QString dir = root + QLatin1Char('/') + id;
    QStringList entries;
    for (const auto& [key, count] : counts)
        entries << QStringLiteral("\"%1\": %2").arg(key).arg(count);
    const QString manifest = QStringLiteral("{\"version\": 1, \"id\": \"%1\", \"name\": \"Sample\", \"density\": %2, "
                                            "\"smooth\": %3, \"frames\": {%4}}")
                                 .arg(id)
                                 .arg(density)
                                 .arg(smooth ? QStringLiteral("true") : QStringLiteral("false"))
                                 .arg(entries.join(QStringLiteral(", ")));
    test::writeFile(dir + QStringLiteral("/pack.json"), manifest.toUtf8());
    for (const auto& [key, count] : counts)
        for (int i = 0; i < count; ++i)
            test::writeFile(dir + QStringLiteral("/frames/%1-%2.png").arg(key).arg(i), pngOf(frame(key, i)));
    return dir;
}

std::vector<std::pair<QString, int>> poseCounts(int each)
{
    // One entry per pose, in allCases order, named by pose.name(), each with the same count.
    std::vector<std::pair<QString, int>> counts;
    for (DogPose pose : DogPose::allCases())
        counts.emplace_back(pose.name(), each);
    return counts;
}

// The default dog's frames, enlarged to the pack's density nearest-neighbour:
// real pixel art with a dark outline.
QImage dogFrame(DogPose pose, int index, int density)
{
    // Static, so the dog is rendered once and reused on every call.
    static const Frames frames = DogRenderer::frames(DogProfile::defaultDog());
    const auto& list = frames.at(size_t(pose.rawValue()));
    // The index wraps modulo the pose's frame count, so larger counts repeat frames; scaled uses
    // Qt's default fast transformation, which keeps hard pixel edges.
    const QImage art = DogRenderer::cgImage(list.at(size_t(index) % list.size()), 34, 20, false);
    return art.scaled(34 * density, 20 * density).convertToFormat(QImage::Format_ARGB32);
}

class RenderPack : public ::testing::Test {
protected:
    test::RunResult render(const QString& pack, const QString& output)
    {
        // Started in the home folder, so a relative pack name and output path resolve there.
        return test::runPomibar({QStringLiteral("--render-pack"), pack, output}, home.environment(), home.path());
    }
    test::TempHome home;
};

} // namespace

TEST_F(RenderPack, PixelPackAtEightTimesOnLightAndDark)
{
    // Density 2 makes each frame 68 x 40 pixels.
    const int density = 2;
    const QString pack = writePack(home.path(), QStringLiteral("pack-pup"), density, false, poseCounts(4),
                                   [&](const QString& key, int i) { return dogFrame(*DogPose::fromName(key), i, density); });
    const auto r = render(QStringLiteral("pack-pup"), QStringLiteral("pup.png"));
    ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.isEmpty()) << r.errText().toStdString();

    // Cells 34 x 8 + 8 = 280 wide, rows 20 x 8 + 8 = 168 high; four columns a panel.
    const QImage sheet = load(home.path() + QStringLiteral("/pup.png"));
    // Width 2240 is two panels of four 280-wide columns; height 1176 is seven rows of 168.
    ASSERT_EQ(sheet.size(), QSize(2240, 1176));
    const QRgb light = hex("#ECECEC"), dark = hex("#2A2A2A");
    // The light panel takes the left 1120 pixels and the dark panel the right 1120.
    EXPECT_TRUE(uniform(sheet, QRect(0, 0, 1120, 4), light));
    EXPECT_TRUE(uniform(sheet, QRect(1120, 0, 1120, 4), dark));

    int outlineChecked = 0;
    for (DogPose pose : DogPose::allCases()) {
        const int i = pose.rawValue();
        for (int j = 0; j < 4; ++j) {
            const QImage frame = dogFrame(pose, j, density);
            std::vector<uint8_t> rgba;
            const QImage bytes = frame.convertToFormat(QImage::Format_RGBA8888);
            rgba.assign(bytes.constBits(), bytes.constBits() + bytes.sizeInBytes());
            // Each pack pixel a 4 x 4 block, standing 4 pixels above the row's bottom.
            const QPoint lightOrigin(4 + 280 * j, 168 * (i + 1) - 4 - 160);
            EXPECT_TRUE(showsArt(sheet, rgba, 68, 40, lightOrigin, 4, light)) << "pose " << i << " frame " << j;

            // The dark panel shows the same art, its outer outline lightened for a dark bar.
            const QPoint darkOrigin = lightOrigin + QPoint(1120, 0);
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 68; ++x) {
                    const QRgb l = sheet.pixel(lightOrigin.x() + 4 * x, lightOrigin.y() + 4 * y);
                    const QRgb d = sheet.pixel(darkOrigin.x() + 4 * x, darkOrigin.y() + 4 * y);
                    // Light background must map to dark background; any other pixel that changes
                    // must be lighter on the dark panel.
                    if (l == light) {
                        ASSERT_EQ(d, dark);
                    } else if (l != d) {
                        ASSERT_LT(qGray(l), qGray(d)) << "pose " << i << " at " << x << "," << y;
                        ++outlineChecked;
                    }
                }
        }
    }
    // At least one outline pixel differed, so the lightening was really checked.
    EXPECT_GT(outlineChecked, 0);
}

TEST_F(RenderPack, SmoothPackAtItsSizesWithExtrasBelow)
{
    // Solid frames: every size of every frame shows as an exact box.
    auto fill = [](const QString& key, int) {
        QImage frame(34 * 4, 20 * 4, QImage::Format_ARGB32);
        frame.fill(key == QLatin1String("special") ? qRgb(200, 30, 30) : qRgb(30, 90, 200));
        return frame;
    };
    // Seven poses with 2 frames each, and an extra "special" row with 6.
    auto counts = poseCounts(2);
    counts.emplace_back(QStringLiteral("special"), 6);
    writePack(home.path(), QStringLiteral("pack-soft"), 4, true, counts, fill);
    const auto r = render(QStringLiteral("pack-soft"), QStringLiteral("soft.png"));
    ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();

    // Scales 1, 2 and 4: cells 42 + 76 + 144 = 262 wide, rows 88 high; seven poses and one extra.
    const QImage sheet = load(home.path() + QStringLiteral("/soft.png"));
    // Two panels of six columns (the longest row has 6) at 262 each, and eight rows of 88.
    ASSERT_EQ(sheet.size(), QSize(2 * 6 * 262, 8 * 88));
    for (int p = 0; p < 2; ++p) {
        const QRgb background = p == 0 ? hex("#ECECEC") : hex("#2A2A2A");
        for (int i = 0; i < 8; ++i) {
            const QRgb colour = i == 7 ? qRgb(200, 30, 30) : qRgb(30, 90, 200);
            const int frames = i == 7 ? 6 : 2;
            for (int j = 0; j < 6; ++j) {
                // Within a cell x steps through the three sizes: 4, then 4 + 42 = 46, then 46 + 76
                // = 122; the next cell starts at 266.
                int x = 4 + 262 * (p * 6 + j);
                // Every size stands on the same bottom, 4 pixels above the row's end; 88 is the
                // 80-pixel height at 4 times plus 8.
                const int bottom = 88 * (i + 1) - 4;
                for (int s : {1, 2, 4}) {
                    const QRect box(x, bottom - 20 * s, 34 * s, 20 * s);
                    // Columns past a row's frame count show plain background.
                    EXPECT_TRUE(uniform(sheet, box, j < frames ? colour : background))
                        << "panel " << p << " row " << i << " frame " << j << " scale " << s;
                    // Gaps of 8 between the sizes; the line under them is the background.
                    EXPECT_EQ(sheet.pixel(box.right() + 4, box.bottom()), background);
                    EXPECT_EQ(sheet.pixel(box.left(), box.bottom() + 1), background);
                    x += 34 * s + 8;
                }
            }
        }
    }
}

TEST_F(RenderPack, RefusedPacksWriteNothing)
{
    // Written with a matching id, then renamed so the id no longer matches its folder.
    const QString good = writePack(home.path(), QStringLiteral("pack-ok"), 1, false, poseCounts(2),
                                   [](const QString& key, int i) { return dogFrame(*DogPose::fromName(key), i, 1); });
    // A pack whose id does not match its folder, and one missing a pose.
    QDir().rename(good, home.path() + QStringLiteral("/pack-renamed"));
    auto short_ = poseCounts(2);
    // Drops the last pose, "exhausted" by the expected message.
    short_.pop_back();
    writePack(home.path(), QStringLiteral("pack-short"), 1, false, short_,
              [](const QString& key, int i) { return dogFrame(*DogPose::fromName(key), i, 1); });
    // A folder with no pack.json at all.
    test::writeFile(home.path() + QStringLiteral("/not-a-pack/readme.txt"), "hello");

    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("pack-renamed"), QStringLiteral("실패: pack-renamed: id must be pack-<slug> and match the folder\n")},
        {QStringLiteral("pack-short"), QStringLiteral("실패: pack-short: 'exhausted' needs 2...12 frames\n")},
        {QStringLiteral("not-a-pack"), QStringLiteral("실패: pack.json: missing, a link, or over 16384 bytes\n")},
        {QStringLiteral("missing"), QStringLiteral("실패: missing: not a folder\n")},
    };
    for (const auto& [pack, message] : cases) {
        // The output folder "out" does not exist; a refused pack must not create it.
        const auto r = render(pack, QStringLiteral("out/sheet.png"));
        EXPECT_EQ(r.exitCode, 1) << pack.toStdString();
        EXPECT_EQ(r.errText(), message);
        EXPECT_TRUE(r.out.isEmpty());
    }
    // No file, and no folder for it.
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/out")));
}

TEST_F(RenderPack, AnOutputThatCannotBeWrittenFails)
{
    writePack(home.path(), QStringLiteral("pack-ok"), 1, false, poseCounts(2),
              [](const QString& key, int i) { return dogFrame(*DogPose::fromName(key), i, 1); });
    const QString output = home.path() + QStringLiteral("/nowhere/sheet.png");
    const auto r = render(QStringLiteral("pack-ok"), output);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errText().startsWith(QStringLiteral("실패: ") + output)) << r.errText().toStdString();
    // The pack renderer does not make the output's parent folder.
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/nowhere")));
}

TEST(RenderStyleSheet, EveryCharacterInEveryStyle)
{
    test::TempHome home;
    const auto r = test::runPomibar({QStringLiteral("--render-style"), QStringLiteral("styles.png")}, home.environment(),
                                    home.path());
    ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.isEmpty()) << r.errText().toStdString();
    // The settings are only read: a home without them still has none.
    EXPECT_FALSE(QFileInfo::exists(home.configHome() + QStringLiteral("/Pomibar")));

    // Column order: the dog first, then every cat, then every original.
    std::vector<AnimatedCharacterPtr> characters(CatCatalog::all().begin(), CatCatalog::all().end());
    for (const auto& original : OriginalCharacterSet2::all())
        characters.push_back(original);
    ASSERT_FALSE(CatCatalog::all().empty());
    ASSERT_FALSE(OriginalCharacterSet2::all().empty());

    // 148 x 92-point cells at 2 pixels a point: the dog, then every cat and original.
    const QImage sheet = load(home.path() + QStringLiteral("/styles.png"));
    const int columns = 1 + int(characters.size());
    // 296 = 148 points x 2 and 184 = 92 x 2; three rows: auto, pixel and illustration.
    ASSERT_EQ(sheet.size(), QSize(columns * 296, 3 * 184));
    const QRgb background = hex("#ECECEC");
    EXPECT_TRUE(uniform(sheet, QRect(0, 0, sheet.width(), 12), background));

    // Auto and pixel rows: the pixel art 8 times, crisp, in a 272 x 160 box 12 pixels in.
    const Frames dog = DogRenderer::frames(DogProfile::defaultDog());
    for (int row : {0, 1}) {
        EXPECT_TRUE(showsArt(sheet, first(dog, DogPose::walk), 34, 20, QPoint(12, 184 * row + 12), 8, background))
            << "row " << row;
        for (size_t k = 0; k < characters.size(); ++k) {
            // The expected art is drawn at its own 34 x 20 with the light appearance and nearest
            // sampling.
            const QImage art = characters[k]->frames(DogPose::walk).at(0).bitmap(QSize(34, 20), Appearance::light,
                                                                               Sampling::nearest);
            ASSERT_EQ(art.size(), QSize(34, 20));
            // Premultiplication leaves opaque pixels unchanged and clear ones zero, the only two
            // kinds showsArt compares.
            const QImage rgba = art.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
            const Frame bytes(rgba.constBits(), rgba.constBits() + rgba.sizeInBytes());
            EXPECT_TRUE(showsArt(sheet, bytes, 34, 20, QPoint(296 * (int(k) + 1) + 12, 184 * row + 12), 8, background))
                << characters[k]->id().toStdString() << " row " << row;
        }
    }
    // Illustration row: the dog's art EPX-doubled to 272 x 160 and shown at that size.
    const RenderStyle::Rgba doubled = RenderStyle::doubled(first(dog, DogPose::walk), 34, 20);
    ASSERT_EQ(doubled.width, 272);
    EXPECT_TRUE(showsArt(sheet, doubled.bytes, 272, 160, QPoint(12, 368 + 12), 1, background));
    // Every character is redrawn the same way: its steps rounded off, its colours
    // kept; the margins stay clear.
    for (int k = 0; k < columns; ++k) {
        QSet<QRgb> pixelColours, illustrationColours;
        bool differs = false;
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 272; ++x) {
                const QRgb p = sheet.pixel(296 * k + 12 + x, 184 + 12 + y);
                const QRgb i = sheet.pixel(296 * k + 12 + x, 368 + 12 + y);
                pixelColours.insert(p);
                illustrationColours.insert(i);
                differs = differs || p != i;
            }
        EXPECT_TRUE(differs) << "column " << k;
        // QSet::contains with a set is a subset test.
        EXPECT_TRUE(pixelColours.contains(illustrationColours)) << "column " << k;
        // The 12-pixel bands above and below the illustration art, at rows 368 and 540, stay plain
        // background.
        EXPECT_TRUE(uniform(sheet, QRect(296 * k, 368, 296, 12), background)) << "column " << k;
        EXPECT_TRUE(uniform(sheet, QRect(296 * k, 368 + 172, 296, 12), background)) << "column " << k;
    }
}

TEST(RenderStyleSheet, StoredOutfitsDressTheirCharacters)
{
    const AnimatedCharacterPtr cat = CatCatalog::all().front();
    const AnimatedCharacterPtr original = OriginalCharacterSet2::all().back();
    const int catColumn = 1;
    // The dog takes column 0 and the originals follow the cats, so the last original's column is
    // the two counts added.
    const int originalColumn = int(CatCatalog::all().size() + OriginalCharacterSet2::all().size());

    auto render = [](test::TempHome& home) {
        const auto r = test::runPomibar({QStringLiteral("--render-style"), QStringLiteral("styles.png")},
                                        home.environment(), home.path());
        EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
        return load(home.path() + QStringLiteral("/styles.png"));
    };
    test::TempHome plainHome;
    const QImage plain = render(plainHome);

    // The user's own settings, as the app keeps them: a crown on the cat, a
    // beret on the original, and one on the dog too, which the sheet shows plain.
    test::TempHome home;
    // Points this process at the home the child will read, so the outfits written below reach it.
    home.applyToThisProcess();
    const auto store = DefaultsStore::open(AppDefaults::appDomain());
    ASSERT_TRUE(store);
    Outfit crown, beret;
    crown.head = QStringLiteral("crown");
    beret.head = QStringLiteral("beret");
    AppSettings(store).setOutfits({{cat->id(), crown}, {original->id(), beret}, {QStringLiteral("dog"), crown}});
    // A snapshot used to prove that the render does not write settings.
    const QVariantMap stored = store->dictionaryRepresentation();

    const QImage dressed = render(home);
    ASSERT_EQ(dressed.size(), plain.size());
    EXPECT_EQ(store->dictionaryRepresentation(), stored) << "the render changed the settings";

    auto cell = [](const QImage& sheet, int column, int row) { return sheet.copy(296 * column, 184 * row, 296, 184); };
    const int columns = plain.width() / 296;
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < columns; ++k) {
            // Only the cat's and the original's columns differ from the plain sheet, in all three
            // rows.
            const bool worn = k == catColumn || k == originalColumn;
            EXPECT_EQ(cell(dressed, k, row) != cell(plain, k, row), worn) << "column " << k << " row " << row;
        }

    // In the pixel-art rows the dressed cat differs only where the crown's ink
    // shows, and shows the cache's own dressed frame pixel for pixel.
    QSet<QRgb> crownInk;
    // The item is held while its rows are read: it is returned by value.
    const auto crownItem = Wardrobe::item(QStringLiteral("crown"));
    ASSERT_TRUE(crownItem);
    for (const QString& line : crownItem->art)
        for (QChar letter : line)
            if (const auto it = Wardrobe::ink().find(letter); it != Wardrobe::ink().end())
                crownInk.insert(qRgb(it->second.r, it->second.g, it->second.b));
    ASSERT_FALSE(crownInk.isEmpty());
    const DogSpriteCache cache(cat, 4, RenderStyle::pixel, crown);
    QImage expected(296, 184, QImage::Format_ARGB32);
    expected.fill(hex("#ECECEC"));
    {
        QPainter painter(&expected);
        // A light cell, painted at 2 pixels a point: the 136 x 80 box at (6, 6) becomes 272 x 160
        // pixels at (12, 12), where the sheet draws its art.
        painter.scale(2, 2);
        cache.frames(DogPose::walk).at(0).draw(painter, QRectF(6, 6, 136, 80), Appearance::light, Sampling::nearest);
    }
    for (int row : {0, 1}) {
        const QImage before = cell(plain, catColumn, row), after = cell(dressed, catColumn, row);
        int changed = 0;
        for (int y = 0; y < 184; ++y)
            for (int x = 0; x < 296; ++x)
                if (before.pixel(x, y) != after.pixel(x, y)) {
                    ++changed;
                    // Every changed pixel has one of the crown's ink colours.
                    ASSERT_TRUE(crownInk.contains(after.pixel(x, y))) << "row " << row << " at " << x << "," << y;
                }
        // At least 64 changed pixels: one art pixel is an 8 x 8 block.
        EXPECT_GE(changed, 8 * 8) << "row " << row;
        int unlike = 0;
        for (int y = 0; y < 184; ++y)
            for (int x = 0; x < 296; ++x)
                unlike += after.pixel(x, y) != expected.pixel(x, y);
        // The dressed cell matches the cache's own drawing exactly in both pixel-art rows.
        EXPECT_EQ(unlike, 0) << "row " << row;
    }
}
