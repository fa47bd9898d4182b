/*
 * Checks the one built-in original character, the tan cat: its registry entry and localised texts,
 * and the JSON art text it carries. The helpers parse that text, flatten the pose and extra groups
 * into labelled frames, and count edge pixels per colour key. The tests pin the palette and the
 * frame count of each group member. They also check a 34 by 20 canvas whose lowest drawn row is
 * 18, that every palette key is drawn, that the strict FrameArt reader keeps the rows unchanged,
 * and that the first walk frame is outlined mostly in 'o' and shows each part key.
 */
#include "KivoCore/FrameArt.h"
#include "KivoCore/Json.h"
#include "KivoCore/Localization.h"
#include "KivoCore/OriginalArt.h"
#include "KivoCore/OriginalInfo.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace kivo;

namespace {

using Rows = std::vector<std::string>;

// On a parse failure a non-fatal failure is recorded and an empty object returned, so callers
// still get a value and any lookup into it fails on its own.
Json::Value tanCatDocument()
{
    const QByteArray bytes = OriginalArt::tanCat.toUtf8();
    const auto doc = Json::parse(std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!doc)
        ADD_FAILURE() << "the tan cat's text is not JSON";
    return doc.value_or(Json::Value::object());
}

// A missing group member makes at() fail; each frame is read as its list of row strings.
std::vector<Rows> framesOf(const Json::Value& group, const char* name)
{
    std::vector<Rows> frames;
    for (const auto& frame : group.at(name))
        frames.push_back(frame.get<Rows>());
    return frames;
}

// Every frame of the text, poses first, each with a label for messages.
std::vector<std::pair<std::string, Rows>> allFrames(const Json::Value& doc)
{
    std::vector<std::pair<std::string, Rows>> out;
    // Labels are the member name and frame index, e.g. "sprint 5" for the sixth sprint frame.
    for (const char* group : {"poses", "extras"})
        for (const auto& [name, frames] : doc.at(group).items())
            for (size_t i = 0; i < frames.size(); ++i)
                out.emplace_back(name + " " + std::to_string(i), frames[i].get<Rows>());
    return out;
}

// Only '.' is transparent; any other character, in the palette or not, counts as drawn.
bool drawn(char c) { return c != '.'; }

// Edge pixels: drawn, with a transparent or missing direct neighbour.
std::map<char, int> edgeCounts(const Rows& rows)
{
    std::map<char, int> counts;
    const int h = int(rows.size());
    for (int y = 0; y < h; ++y) {
        const int w = int(rows[size_t(y)].size());
        for (int x = 0; x < w; ++x) {
            if (!drawn(rows[size_t(y)][size_t(x)]))
                continue;
            // Off-canvas neighbours and those past the end of a shorter row count as transparent,
            // so drawn pixels on the border are always edges.
            auto clear = [&](int nx, int ny) {
                return nx < 0 || ny < 0 || ny >= h || nx >= int(rows[size_t(ny)].size()) || !drawn(rows[size_t(ny)][size_t(nx)]);
            };
            // Only the four direct neighbours count: a drawn pixel enclosed left, right, above and
            // below is not an edge even with a diagonal gap.
            if (clear(x - 1, y) || clear(x + 1, y) || clear(x, y - 1) || clear(x, y + 1))
                ++counts[rows[size_t(y)][size_t(x)]];
        }
    }
    return counts;
}

} // namespace

TEST(OriginalInfo, HoldsTheTanCatWithItsArt)
{
    const auto& all = OriginalInfo::all();
    ASSERT_EQ(all.size(), 1u);
    const OriginalInfo& cat = all.front();
    EXPECT_EQ(cat.id, QStringLiteral("original-tan-cat"));
    // Localised once on first use: the Korean source or its English entry.
    auto shown = [](const QString& shownText, const QString& korean) {
        return shownText == korean || shownText == Lang::english(korean);
    };
    EXPECT_TRUE(shown(cat.displayName, QStringLiteral("태닝 고양이"))) << cat.displayName.toStdString();
    EXPECT_TRUE(shown(cat.specialName, QStringLiteral("킥플립"))) << cat.specialName.toStdString();
    EXPECT_TRUE(shown(cat.blurb, QStringLiteral("햇볕에 그을린 스케이터 고양이. 킥플립 한 방에 윙크까지 해요.")))
        << cat.blurb.toStdString();
    EXPECT_EQ(cat.json, OriginalArt::tanCat);
    // Pins the exact UTF-8 byte length, so any change to the art text also shows here.
    EXPECT_EQ(OriginalArt::tanCat.toUtf8().size(), 35581);
}

TEST(OriginalArt, TanCatHasItsPaletteAndEveryFrameOnTheCanvas)
{
    const Json::Value doc = tanCatDocument();
    const auto palette = doc.at("palette").get<std::map<std::string, std::string>>();
    const std::map<std::string, std::string> expected = {
        {"B", "#7FD3FF"}, {"C", "#FFE7C9"}, {"D", "#4D7BD0"}, {"E", "#2B1A12"}, {"F", "#C27A42"}, {"L", "#B8F03C"},
        {"P", "#FF8FAB"}, {"T", "#22C3B5"}, {"V", "#8D52DB"}, {"W", "#FFFFFF"}, {"Y", "#FFC21A"}, {"f", "#8E5428"},
        {"g", "#98A2B3"}, {"l", "#7CB51C"}, {"o", "#6E3C24"}, {"t", "#138A85"},
    };
    EXPECT_EQ(palette, expected);

    const std::vector<std::pair<const char*, size_t>> poses = {
        {"lying", 4}, {"slowWalk", 4}, {"walk", 4}, {"fastWalk", 4}, {"run", 4}, {"sprint", 6}, {"exhausted", 4}};
    for (const auto& [name, count] : poses)
        EXPECT_EQ(framesOf(doc.at("poses"), name).size(), count) << name;
    EXPECT_EQ(doc.at("poses").size(), poses.size());
    const std::vector<std::pair<const char*, size_t>> extras = {{"hungry", 4}, {"eat", 4}, {"special", 8}};
    for (const auto& [name, count] : extras)
        EXPECT_EQ(framesOf(doc.at("extras"), name).size(), count) << name;
    EXPECT_EQ(doc.at("extras").size(), extras.size());

    std::set<char> allowed = {'.'};
    for (const auto& [key, value] : expected)
        allowed.insert(key.front());
    std::set<char> used;
    const auto frames = allFrames(doc);
    // 46 = 30 pose frames (4+4+4+4+4+6+4) plus 16 extra frames (4+4+8).
    EXPECT_EQ(frames.size(), 46u);
    for (const auto& [label, rows] : frames) {
        // ASSERT ends the test here because the loops below index rows 0 to 19 directly.
        ASSERT_EQ(rows.size(), 20u) << label;
        for (const std::string& row : rows) {
            EXPECT_EQ(row.size(), 34u) << label;
            for (char c : row) {
                EXPECT_TRUE(allowed.count(c)) << label << ": '" << c << "'";
                used.insert(c);
            }
        }
        // Built-in characters stand on row 18; row 19 stays clear.
        int lowest = -1;
        // The last row with any drawn character wins, so lowest ends as the bottom-most drawn row,
        // or -1 for a blank frame.
        for (int y = 0; y < 20; ++y)
            if (rows[size_t(y)].find_first_not_of('.') != std::string::npos)
                lowest = y;
        EXPECT_EQ(lowest, 18) << label;
    }
    // allowed holds '.' too, so this also requires some transparent pixel somewhere.
    EXPECT_EQ(used, allowed) << "every palette colour is drawn somewhere";

    // The strict reader takes it as it is, already in canonical form.
    const FrameArt art = FrameArt::parse(OriginalArt::tanCat.toUtf8());
    EXPECT_EQ(art.palette.size(), 16u);
    // Compares the parsed first walk frame row by row with the raw JSON rows, showing the reader
    // changed nothing.
    const QStringList walk0 = art.poses.at(QStringLiteral("walk")).front();
    const Rows rawWalk0 = framesOf(doc.at("poses"), "walk").front();
    ASSERT_EQ(walk0.size(), 20);
    for (int y = 0; y < 20; ++y)
        EXPECT_EQ(walk0[y].toStdString(), rawWalk0[size_t(y)]);
}

TEST(OriginalArt, FirstWalkFrameIsOutlinedAndShowsEveryColourPart)
{
    const Rows walk0 = framesOf(tanCatDocument().at("poses"), "walk").front();
    const auto counts = edgeCounts(walk0);
    // ASSERT first, since counts.at('o') below would throw without an 'o' edge.
    ASSERT_TRUE(counts.count('o'));
    for (const auto& [c, n] : counts) {
        if (c != 'o') {
            // Every other colour must have strictly fewer edge pixels than 'o'.
            EXPECT_LT(n, counts.at('o')) << "edge colour '" << c << "'";
        }
    }

    // The wardrobe previews this pose while the user picks part colours.
    std::set<char> present;
    for (const std::string& row : walk0)
        present.insert(row.begin(), row.end());
    for (char key : {'F', 'f', 'T', 't', 'L', 'l', 'D', 'V'})
        EXPECT_TRUE(present.count(key)) << "part key '" << key << "'";
}
