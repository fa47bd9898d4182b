/*
 * Tests character packs read from folders. The helpers write a pack folder under the temporary
 * home's packs root: a pack.json manifest plus PNG frames, each a box outlined in kOutline and
 * filled with a colour chosen by frame key. The tests then load those folders through
 * CharacterPack::installAll or CharacterPack::fromFolder and check catalogue order, manifest
 * fields, takes of extra motions, dark-bar pictures, density and error reports. installAll appends
 * to the shared OriginalCatalog::all() list, so the fixture saves that list before each test and
 * restores it afterwards. SetUp also applies the TempHome to the process, which makes
 * PackArt::defaultRoot() resolve inside it.
 */
#include "KivoCore/BarArt.h"
#include "KivoCore/DogRenderer.h"
#include "KivoCore/Json.h"
#include "Sprite/CharacterColors.h"
#include "Sprite/CharacterPack.h"
#include "Sprite/OriginalCatalog.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <gtest/gtest.h>

using namespace kivo;

namespace {

// Outline colour shared by every generated frame; it differs from every fill colour, so outline
// and fill pixels can be told apart.
constexpr QRgb kOutline = qRgb(10, 20, 30);

// A frame of the pack's size: a box outlined in one colour and filled with
// another, so frames of different keys can be told apart.
QByteArray framePng(int density, QRgb fill)
{
    // Frames are 34 x 20 points times the density; at the default density of 2 each PNG is 68 x 40
    // pixels.
    const int w = 34 * density, h = 20 * density;
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    // The box covers rows h/4 to h-2 and columns w/4 to w-w/4-1. At 68 x 40 that is rows 10..38
    // and columns 17..50, so pixel (17,10) is an outline corner and (34,20) lies in the fill;
    // these are the pixels the tests sample.
    for (int y = h / 4; y < h - 1; ++y)
        for (int x = w / 4; x < w - w / 4; ++x) {
            const bool edge = y == h / 4 || y == h - 2 || x == w / 4 || x == w - w / 4 - 1;
            img.setPixel(x, y, edge ? kOutline : fill);
        }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(writer.write(img));
    return bytes;
}

// Fill colour of a frame key, so the order of takes shows in the pixels.
QRgb fillOf(const std::string& key)
{
    // Each take of the special motion gets its own fill colour, and every other key shares the
    // last one, so a sampled centre pixel shows which file a picture came from.
    if (key == "special")
        return qRgb(200, 0, 0);
    if (key == "special.2")
        return qRgb(0, 200, 0);
    if (key == "special.3")
        return qRgb(0, 0, 200);
    return qRgb(200, 100, 50);
}

// A minimal version-1 manifest named "Star": two frames for every pose except lying, which gets
// one.
Json::Value manifest(const QString& id)
{
    Json::Value m = Json::Value::object();
    m["version"] = 1;
    m["id"] = id.toStdString();
    m["name"] = "Star";
    Json::Value frames = Json::Value::object();
    for (DogPose p : DogPose::allCases())
        frames[p.name().toStdString()] = p == DogPose::lying ? 1 : 2;
    m["frames"] = frames;
    return m;
}

// Writes a pack folder: the manifest and every frame it names.
QString writePack(const QString& root, const Json::Value& m)
{
    // The folder is named after the manifest's id, so the pack's id and its folder name match.
    const QString dir = root + QLatin1Char('/') + QString::fromStdString(m["id"].get<std::string>());
    // Falls back to 2 when the manifest has no "density" key, so frames are 68 x 40 unless a test
    // sets it.
    const int density = m.value("density", 2);
    test::writeFile(dir + QStringLiteral("/pack.json"), QByteArray::fromStdString(m.dump()));
    // For a key with count n this writes key-0.png .. key-(n-1).png; all of them hold the same
    // image.
    for (auto it = m["frames"].begin(); it != m["frames"].end(); ++it) {
        const QByteArray png = framePng(density, fillOf(it.key()));
        for (int i = 0; i < it->get<int>(); ++i)
            test::writeFile(dir + QStringLiteral("/frames/") + QString::fromStdString(it.key()) + QLatin1Char('-')
                                + QString::number(i) + QStringLiteral(".png"),
                            png);
    }
    return dir;
}

// Renders at 68 x 40, the 2x bitmap of a 34 x 20-point picture, and samples (34,20) inside the box
// fill, so the result is the fill colour of the frame's key.
QRgb centre(const Picture& p, Appearance a = Appearance::light)
{
    const QImage img = p.bitmap({68, 40}, a);
    return img.pixel(34, 20);
}

// Puts the originals' catalogue back as it was when the test ends.
class CharacterPackTest : public ::testing::Test {
protected:
    // The catalogue is copied before anything can install into it; TearDown assigns the copy back.
    void SetUp() override
    {
        saved_ = OriginalCatalog::all();
        home_.applyToThisProcess();
    }
    void TearDown() override { OriginalCatalog::all() = saved_; }

    // Packs live under the temporary data home, so nothing outside the test's own folder is read
    // or written.
    QString packsRoot() const { return home_.dataHome() + QStringLiteral("/Pomibar/Packs"); }

private:
    test::TempHome home_;
    std::vector<AnimatedCharacterPtr> saved_;
};

} // namespace

// Three packs are written: a full one, a plain one, and one whose version 2 should be rejected.
TEST_F(CharacterPackTest, InstalledPacksJoinTheOriginalsCatalogue)
{
    Json::Value star = manifest(QStringLiteral("pack-star"));
    // Three takes of the special motion, with 2, 3 and 2 frames.
    star["frames"]["special"] = 2;
    star["frames"]["special.2"] = 3;
    star["frames"]["special.3"] = 2;
    // Lines are keyed by take name; special.3 deliberately has none.
    star["say"] = {{"special", {"first"}}, {"special.2", {"second", "again"}}};
    star["seconds"] = {{"walk", 0.2}};
    star["persona"] = "shy";
    star["cries"] = {"냥"};
    star["special"] = "Star turn";
    writePack(packsRoot(), star);
    writePack(packsRoot(), manifest(QStringLiteral("pack-plain")));
    Json::Value broken = manifest(QStringLiteral("pack-broken"));
    broken["version"] = 2;
    writePack(packsRoot(), broken);

    // The default root must be the fixture's folder, or installAll would read a different place.
    EXPECT_EQ(PackArt::defaultRoot(), packsRoot());
    const size_t before = OriginalCatalog::all().size();
    // installAll returns the number of packs it added: 2 of the 3, because the broken one is
    // skipped.
    EXPECT_EQ(CharacterPack::installAll(), 2);
    // The skipped entry is the folder name followed by the loader's own description, which already
    // starts with the id.
    EXPECT_EQ(PackArt::skipped(), QStringList{QStringLiteral("pack-broken: pack-broken: version 2")});
    // ASSERT, because the lines below index past `before`.
    ASSERT_EQ(OriginalCatalog::all().size(), before + 2);
    // Folder-name order, after the built-in originals.
    EXPECT_EQ(OriginalCatalog::all()[before]->id(), QStringLiteral("pack-plain"));
    EXPECT_EQ(OriginalCatalog::all()[before + 1]->id(), QStringLiteral("pack-star"));
    // A rejected pack never reaches the catalogue, so lookup by its id yields nothing.
    EXPECT_FALSE(OriginalCatalog::character(QStringLiteral("pack-broken")));

    const AnimatedCharacterPtr found = OriginalCatalog::character(QStringLiteral("pack-star"));
    ASSERT_TRUE(found);
    // A dynamic_cast on a reference throws std::bad_cast if the entry is not a CharacterPack,
    // which fails the test.
    const auto& pack = dynamic_cast<const CharacterPack&>(*found);
    EXPECT_EQ(pack.displayName(), QStringLiteral("Star"));
    EXPECT_EQ(pack.specialTitle(), QStringLiteral("Star turn"));
    EXPECT_EQ(pack.frameSeconds(), (std::map<QString, double>{{QStringLiteral("walk"), 0.2}}));
    EXPECT_EQ(pack.voice(), PersonaStyle(PersonaStyle::shy));
    EXPECT_EQ(pack.cries(), QStringList{QStringLiteral("냥")});
    // The size is in points: 68 x 40-pixel frames at density 2 come out as 34 x 20.
    EXPECT_EQ(pack.imageSize(), QSizeF(34, 20));
    EXPECT_EQ(pack.artDensity(), 2);
    // The manifest has no "smooth" key, so the pack is pixel art.
    EXPECT_FALSE(pack.smooth());
    // Colours are for palette originals only.
    EXPECT_EQ(CharacterColors::apply(ColorChoice{{QStringLiteral("fur"), RGBColor(1, 2, 3)}}, found), found);
    // No look either, for the same reason colours do not apply.
    EXPECT_EQ(CharacterColors::look(found), QString());

    // Three takes of the special motion, in order, with the lines of each.
    const auto takes = pack.extraVariants(ExtraMotion::special);
    // The takes come from the keys special, special.2 and special.3, in that order, with the frame
    // counts written above.
    ASSERT_EQ(takes.size(), 3u);
    EXPECT_EQ(takes[0].size(), 2u);
    EXPECT_EQ(takes[1].size(), 3u);
    EXPECT_EQ(takes[2].size(), 2u);
    // Each take's sampled fill matches its own key's colour, which proves the takes were not mixed
    // up.
    EXPECT_EQ(centre(takes[0][0]), qRgb(200, 0, 0));
    EXPECT_EQ(centre(takes[1][2]), qRgb(0, 200, 0));
    EXPECT_EQ(centre(takes[2][1]), qRgb(0, 0, 200));
    // The first take and framesForExtra hand out the very same Picture objects, not copies.
    EXPECT_TRUE(takes[0][1].isSameObject((*pack.framesForExtra(ExtraMotion::special))[1]));
    EXPECT_EQ(pack.lines(ExtraMotion::special, 0), QStringList{QStringLiteral("first")});
    EXPECT_EQ(pack.lines(ExtraMotion::special, 1), (QStringList{QStringLiteral("second"), QStringLiteral("again")}));
    // A take without a "say" entry gives an empty list rather than failing.
    EXPECT_TRUE(pack.lines(ExtraMotion::special, 2).isEmpty());
    // The manifest names no hungry frames, so there is neither a frame list nor any takes.
    EXPECT_FALSE(pack.framesForExtra(ExtraMotion::hungry));
    EXPECT_TRUE(pack.extraVariants(ExtraMotion::hungry).empty());

    // A pack without extras.
    const auto plain = OriginalCatalog::character(QStringLiteral("pack-plain"));
    // Every extra motion is absent for a pack whose manifest lists only poses.
    for (ExtraMotion m : ExtraMotion::allCases()) {
        EXPECT_FALSE(plain->framesForExtra(m));
        EXPECT_TRUE(plain->extraVariants(m).empty());
    }
}

TEST_F(CharacterPackTest, PixelFramesSwitchWithTheMenuBarWithoutBeingMadeAgain)
{
    // fromFolder reads one pack directly without adding it to the catalogue.
    const auto pack = CharacterPack::fromFolder(writePack(packsRoot(), manifest(QStringLiteral("pack-pix"))));
    const auto walk = pack->frames(DogPose::walk);
    ASSERT_EQ(walk.size(), 2u);
    ASSERT_EQ(pack->poseImages().size(), 7u);
    EXPECT_EQ(pack->frames(DogPose::lying).size(), 1u);

    const Picture& p = walk[0];
    EXPECT_EQ(p.size(), QSizeF(34, 20));
    EXPECT_FALSE(p.smooth());
    const auto& frame = pack->art().poseRGBA[DogPose::walk][0];
    // The light bitmap is the frame's RGBA rendered as is, at 68 x 40 with smoothing off.
    EXPECT_EQ(p.bitmap({68, 40}, Appearance::light), DogRenderer::cgImage(frame, 68, 40, false));
    const QImage dark = p.bitmap({68, 40}, Appearance::dark);
    // The dark bitmap is the dark-bar variant built from the same frame and the pack's outline
    // colour.
    EXPECT_EQ(dark, DogRenderer::cgImage(BarArt::darkBarVariant(frame, pack->art().outline, 68, 40), 68, 40, false));
    // The outline turns light on a dark bar; the fill stays.
    const PixelColor light = BarArt::darkBarOutline;
    // (17,10) is the box's outline corner in the 68 x 40 bitmap.
    EXPECT_EQ(dark.pixel(17, 10), qRgb(light.r, light.g, light.b));
    // (34,20) is inside the fill, which is the same in both appearances.
    EXPECT_EQ(dark.pixel(34, 20), p.bitmap({68, 40}, Appearance::light).pixel(34, 20));
    // Asking for the frames again returns the cached picture.
    EXPECT_TRUE(pack->frames(DogPose::walk)[0].isSameObject(p));
}

// At density 8 the frames are 272 x 160 pixels, yet the picture still measures 34 x 20 points.
TEST_F(CharacterPackTest, SmoothPackOfDensityEightIsStill34By20Points)
{
    Json::Value m = manifest(QStringLiteral("pack-soft"));
    m["smooth"] = true;
    m["density"] = 8;
    const auto pack = CharacterPack::fromFolder(writePack(packsRoot(), m));
    EXPECT_EQ(pack->imageSize(), QSizeF(34, 20));
    EXPECT_TRUE(pack->smooth());
    EXPECT_EQ(pack->artDensity(), 8);
    const Picture p = pack->frames(DogPose::run)[1];
    EXPECT_EQ(p.size(), QSizeF(34, 20));
    EXPECT_TRUE(p.smooth());
    std::vector<int> widths;
    for (const QImage& rep : p.representations())
        widths.push_back(rep.width());
    // The bitmaps are 34 (1x), 68 (2x) and 272, the full density-8 art.
    EXPECT_EQ(widths, (std::vector<int>{34, 68, 272}));
}

TEST_F(CharacterPackTest, MissingFolderOrBrokenPack)
{
    // A folder that does not exist yields an empty list instead of an error.
    EXPECT_TRUE(CharacterPack::loadAll(packsRoot() + QStringLiteral("/nowhere")).empty());
    const size_t before = OriginalCatalog::all().size();
    // Nothing has been written under the packs root yet, so nothing is installed and the catalogue
    // keeps its size.
    EXPECT_EQ(CharacterPack::installAll(), 0);
    EXPECT_EQ(OriginalCatalog::all().size(), before);

    Json::Value m = manifest(QStringLiteral("pack-bad"));
    m["version"] = 3;
    const QString dir = writePack(packsRoot(), m);
    // fromFolder throws PackArt::Invalid for an unsupported version; the description is "id:
    // version N" with no folder prefix.
    try {
        CharacterPack::fromFolder(dir);
        // Reached only if no exception was thrown.
        FAIL() << "a broken pack was read";
    } catch (const PackArt::Invalid& e) {
        EXPECT_EQ(e.description, QStringLiteral("pack-bad: version 3"));
    }
}
