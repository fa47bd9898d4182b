/*
 * Tests OriginalFrames, which turns an original character's JSON art text into 34 by 20 RGBA
 * frames per pose and per extra motion, together with its palette and outline colour. expectDrawn
 * compares every converted pixel with the source rows and a palette: palette characters in their
 * colour, all others fully transparent. smallArt generates a minimal valid document into which
 * malformed extras members are spliced, and rowsJson writes hand-made rows. Together they cover
 * palette replacement, which extras members are kept, how odd rows are cut and shifted, and text
 * that yields an empty character.
 */
#include "KivoCore/DogPose.h"
#include "KivoCore/Json.h"
#include "KivoCore/OriginalArt.h"
#include "KivoCore/OriginalFrames.h"
#include "KivoCore/RGBColor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace kivo;

namespace {

using Rows = std::vector<std::string>;
using Frame = OriginalFrames::Frame;

// Frames are row-major, four bytes per pixel: (7,3) starts at byte (3*34+7)*4 = 436.
std::array<uint8_t, 4> pixel(const Frame& f, int x, int y)
{
    const size_t i = size_t(y * 34 + x) * 4;
    return {f[i], f[i + 1], f[i + 2], f[i + 3]};
}

// Expected ink of a palette entry: its RGBColor::fromHex value at full alpha.
std::array<uint8_t, 4> ink(const QString& hex)
{
    const RGBColor c = RGBColor::fromHex(hex);
    return {c.r, c.g, c.b, 255};
}

// Checks one converted frame against its rows and palette, pixel by pixel.
void expectDrawn(const Frame& frame, const Rows& rows, const std::map<QString, QString>& palette, const std::string& label)
{
    // 2720 = 34 * 20 * 4; the ASSERTs stop at the first bad pixel instead of reporting up to 680
    // mismatches.
    ASSERT_EQ(frame.size(), 2720u) << label;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 34; ++x) {
            // A character with no palette entry is expected as all-zero, fully transparent RGBA.
            const auto it = palette.find(QString(QChar::fromLatin1(rows[size_t(y)][size_t(x)])));
            const std::array<uint8_t, 4> want = it == palette.end() ? std::array<uint8_t, 4>{0, 0, 0, 0} : ink(it->second);
            ASSERT_EQ(pixel(frame, x, y), want) << label << " at " << x << "," << y;
        }
}

Json::Value tanCatDocument()
{
    const QByteArray bytes = OriginalArt::tanCat.toUtf8();
    // Unlike the art test's helper this records no failure; a bad parse just gives an empty
    // object.
    return Json::parse(std::string_view(bytes.constData(), size_t(bytes.size()))).value_or(Json::Value::object());
}

// A small valid art text: every pose with its fewest frames, each a single
// "o" dot; `extras` is spliced in verbatim as the third member when given.
QString smallArt(const std::string& extras = {})
{
    const std::string row(34, '.');
    std::string frame = "[";
    for (int y = 0; y < 20; ++y)
        frame += "\"" + (y == 18 ? "o" + row.substr(1) : row) + "\"" + (y < 19 ? "," : "]");
    // 'a' is in the palette but never drawn in the poses; extras frames use it so their pixels can
    // be told apart.
    std::string text = R"({"palette": {"o": "#102030", "a": "#FFCC00"}, "poses": {)";
    bool first = true;
    for (DogPose pose : DogPose::allCases()) {
        text += std::string(first ? "" : ", ") + "\"" + pose.name().toStdString() + "\": [" + frame;
        if (pose != DogPose::lying)
            text += ", " + frame;
        text += "]";
        first = false;
    }
    text += "}";
    if (!extras.empty())
        text += ", \"extras\": " + extras;
    text += "}";
    return QString::fromStdString(text);
}

const std::string kRow(34, '.');
// Only line feeds are escaped, so a row may contain one and still form valid JSON; a quote or
// backslash in a row would break the text.
std::string rowsJson(const Rows& rows)
{
    std::string s = "[";
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string row;
        for (char c : rows[i])
            row += c == '\n' ? std::string("\\n") : std::string(1, c);
        s += (i ? ",\"" : "\"") + row + "\"";
    }
    return s + "]";
}

} // namespace

TEST(OriginalFrames, TanCatFramesAreTheTextInItsOwnColours)
{
    const OriginalFrames art(OriginalArt::tanCat);
    const Json::Value doc = tanCatDocument();
    const auto palette = doc.at("palette").get<std::map<std::string, std::string>>();
    std::map<QString, QString> expectedPalette;
    for (const auto& [k, v] : palette)
        expectedPalette[QString::fromStdString(k)] = QString::fromStdString(v);
    // With no replacement given, the palette is taken from the text unchanged.
    EXPECT_EQ(art.palette, expectedPalette);
    EXPECT_EQ(art.palette.size(), 16u);

    ASSERT_EQ(art.poseRGBA.size(), 7u);
    // Indexed by each pose's raw value; the 6 belongs to raw value 5.
    const std::vector<size_t> counts = {4, 4, 4, 4, 4, 6, 4};
    for (DogPose pose : DogPose::allCases()) {
        const auto& frames = art.poseRGBA[size_t(pose.rawValue())];
        ASSERT_EQ(frames.size(), counts[size_t(pose.rawValue())]) << pose.name().toStdString();
        const auto rows = doc.at("poses").at(pose.name().toStdString());
        for (size_t i = 0; i < frames.size(); ++i)
            expectDrawn(frames[i], rows[i].get<Rows>(), expectedPalette, pose.name().toStdString() + " " + std::to_string(i));
    }
    ASSERT_EQ(art.extraRGBA.size(), 3u);
    const std::map<ExtraMotion, size_t> extraCounts = {{ExtraMotion::hungry, 4}, {ExtraMotion::eat, 4}, {ExtraMotion::special, 8}};
    for (const auto& [motion, count] : extraCounts) {
        const auto& frames = art.extraRGBA.at(motion);
        ASSERT_EQ(frames.size(), count);
        const auto rows = doc.at("extras").at(motion.rawValue().toStdString());
        for (size_t i = 0; i < frames.size(); ++i)
            expectDrawn(frames[i], rows[i].get<Rows>(), expectedPalette, motion.rawValue().toStdString() + " " + std::to_string(i));
    }
    // The outline equals the palette's 'o' entry, #6E3C24.
    EXPECT_EQ(art.outline, PixelColor(0x6E, 0x3C, 0x24));
}

TEST(OriginalFrames, ReplacementPaletteReplacesTheWholePalette)
{
    const Json::Value doc = tanCatDocument();
    // Only the outline left, in black: everything else turns transparent.
    {
        const std::map<QString, QString> only = {{QStringLiteral("o"), QStringLiteral("#000000")}};
        const OriginalFrames art(OriginalArt::tanCat, only);
        // The replacement is kept as given and not merged with the text's own palette.
        EXPECT_EQ(art.palette, only);
        EXPECT_EQ(art.outline, PixelColor(0, 0, 0));
        const Rows walk0 = doc.at("poses").at("walk").at(0).get<Rows>();
        // With only 'o' in the palette, every other key in the rows is expected transparent.
        expectDrawn(art.poseRGBA[size_t(DogPose(DogPose::walk).rawValue())].front(), walk0, only, "walk 0");
        const Rows special7 = doc.at("extras").at("special").at(7).get<Rows>();
        expectDrawn(art.extraRGBA.at(ExtraMotion::special).back(), special7, only, "special 7");
    }
    // Unchecked values: an unreadable colour draws grey, a valid one is used as given.
    {
        const std::map<QString, QString> odd = {{QStringLiteral("o"), QStringLiteral("brown")},
                                                {QStringLiteral("F"), QStringLiteral("#123456")}};
        const OriginalFrames art(OriginalArt::tanCat, odd);
        EXPECT_EQ(art.palette, odd);
        // "brown" is not a hex colour, and the outline comes out grey 128,128,128.
        EXPECT_EQ(art.outline, PixelColor(128, 128, 128));
        const Rows lying0 = doc.at("poses").at("lying").at(0).get<Rows>();
        // poseRGBA index 0 is checked against lying's first frame; 'F' pixels are expected in
        // #123456.
        expectDrawn(art.poseRGBA.front().front(), lying0, odd, "lying 0");
    }
}

TEST(OriginalFrames, ExtrasAreReadOnlyFromAWellFormedMember)
{
    // One 'a' pixel at column 7, row 3; the loop below checks it in every kept extra frame.
    const Rows dot = [] {
        Rows r(20, kRow);
        r[3][7] = 'a';
        return r;
    }();
    const std::string frame = rowsJson(dot);
    struct Case {
        const char* what;
        std::string extras;
        std::map<ExtraMotion, size_t> expected;
    };
    const std::vector<Case> cases = {
        {"no extras member", "", {}},
        {"not an object", "[1, 2]", {}},
        {"a number among the rows", "{\"eat\": [[\"" + kRow + "\", 5]]}", {}},
        {"a frame that is one string", "{\"eat\": [\"" + kRow + "\"]}", {}},
        {"an empty list is kept", "{\"eat\": []}", {{ExtraMotion::eat, 0}}},
        {"unknown names are ignored", "{\"dance\": [" + frame + "], \"special\": [" + frame + ", " + frame + "]}",
         {{ExtraMotion::special, 2}}},
        {"all three", "{\"hungry\": [" + frame + "], \"eat\": [" + frame + "], \"special\": [" + frame + "]}",
         {{ExtraMotion::hungry, 1}, {ExtraMotion::eat, 1}, {ExtraMotion::special, 1}}},
    };
    for (const Case& c : cases) {
        const OriginalFrames art(smallArt(c.extras));
        ASSERT_EQ(art.poseRGBA.size(), 7u) << c.what;
        // Index 1 must hold two frames whatever the extras contain, so a bad extras member never
        // stops the poses from being read.
        EXPECT_EQ(art.poseRGBA[1].size(), 2u) << c.what;
        std::map<ExtraMotion, size_t> got;
        // got holds only motions present in extraRGBA, so a member with an empty list still shows
        // up with 0 while a rejected member is simply absent.
        for (const auto& [motion, frames] : art.extraRGBA)
            got[motion] = frames.size();
        EXPECT_EQ(got, c.expected) << c.what;
        for (const auto& [motion, frames] : art.extraRGBA)
            for (const Frame& f : frames)
                EXPECT_EQ(pixel(f, 7, 3), ink(QStringLiteral("#FFCC00"))) << c.what;
    }
}

TEST(OriginalFrames, ExtraFramesAreConvertedUncheckedLikePoseFrames)
{
    // Rows split at line feeds, blank pieces dropped, then the first 20 rows
    // and 34 characters drawn; unknown characters stay transparent.
    Rows rows(22, kRow);
    rows[0] = "";                                  // dropped, so everything moves up a row
    rows[1] = "a" + std::string(33, '.') + "aaaa"; // too long: cut at 34
    rows[2] = "a\na";                              // becomes two rows
    rows[4] = "zz" + std::string(32, '.');         // not in the palette
    rows[21] = "a" + std::string(33, '.');         // beyond row 20 after the split
    // rowsJson writes the line feed of row 2 as \n, so the parsed string holds a real line feed.
    const OriginalFrames art(smallArt("{\"hungry\": [" + rowsJson(rows) + "]}"));
    ASSERT_EQ(art.extraRGBA.at(ExtraMotion::hungry).size(), 1u);
    const Frame& f = art.extraRGBA.at(ExtraMotion::hungry).front();
    ASSERT_EQ(f.size(), 2720u);
    // Trace: row 0 is dropped, the cut row 1 becomes row 0, and the two pieces of "a\na" become
    // rows 1 and 2, each starting with 'a'. The 'z' characters stay clear, and old row 21, still
    // index 21 after the drop and the split, falls outside the 20 drawn rows.
    Rows want(20, kRow);
    want[0][0] = 'a';
    want[1][0] = 'a';
    want[2][0] = 'a';
    // No 'o' appears in these rows, so only the three 'a' pixels are coloured.
    expectDrawn(f, want, {{QStringLiteral("a"), QStringLiteral("#FFCC00")}, {QStringLiteral("o"), QStringLiteral("#102030")}},
                "hungry");
}

TEST(OriginalFrames, TextThatDoesNotParseGivesAnEmptyCharacter)
{
    // Empty text, an empty object and non-JSON text all give the same empty result.
    for (const QString& text : {QString(), QStringLiteral("{}"), QStringLiteral("not art")}) {
        const OriginalFrames art(text);
        // Seven pose entries remain even when empty, so indexing by pose stays in range.
        ASSERT_EQ(art.poseRGBA.size(), 7u);
        for (const auto& frames : art.poseRGBA)
            EXPECT_TRUE(frames.empty());
        EXPECT_TRUE(art.extraRGBA.empty());
        EXPECT_EQ(art.outline, PixelColor(0, 0, 0));
        EXPECT_TRUE(art.palette.empty());
    }
}
