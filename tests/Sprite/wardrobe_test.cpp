#include "KivoCore/DogProfile.h"
#include "KivoCore/DogRenderer.h"
#include "Models/AppSettings.h"
#include "Models/DefaultsStore.h"
#include "Sprite/BarArtImages.h"
#include "Sprite/RenderStyle.h"
#include "Sprite/Wardrobe.h"
#include "TestSupport.h"

#include <QUuid>

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::Wardrobe;

namespace {

using Px = std::array<uint8_t, 4>;
constexpr Px kClear{0, 0, 0, 0};
constexpr Px kBody{200, 150, 100, 255};   // bright and solid: takes a shirt tint
constexpr Px kLine{20, 20, 20, 255};      // outline: too dark for a tint
constexpr Px kSoft{150, 110, 70, 200};    // soft edge: not solid enough

// A w x h frame drawn from rows: '#' body, 'o' outline, 's' soft edge, any
// other letter clear. Rows and columns past the text stay clear.
Frame frameOf(int w, int h, std::initializer_list<const char*> rows, int atY = 0)
{
    Frame f(size_t(w) * size_t(h) * 4, 0);
    int y = atY;
    for (const char* row : rows) {
        for (int x = 0; row[x] && x < w; ++x) {
            const Px p = row[x] == '#' ? kBody : row[x] == 'o' ? kLine : row[x] == 's' ? kSoft : kClear;
            std::copy(p.begin(), p.end(), f.begin() + (size_t(y) * size_t(w) + size_t(x)) * 4);
        }
        ++y;
    }
    return f;
}

// A frame with a solid block: columns [x0, x1], rows [y0, y1].
Frame block(int w, int h, int x0, int x1, int y0, int y1, Px px = kBody)
{
    Frame f(size_t(w) * size_t(h) * 4, 0);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            std::copy(px.begin(), px.end(), f.begin() + (size_t(y) * size_t(w) + size_t(x)) * 4);
    return f;
}

Px at(const Frame& f, int w, int x, int y)
{
    const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
    return {f[i], f[i + 1], f[i + 2], f[i + 3]};
}

Px inkPx(char letter)
{
    const PixelColor c = ink().at(QChar::fromLatin1(letter));
    return {c.r, c.g, c.b, 255};
}

// Opaque pixels of a layer as "x,y" texts, in scan order.
std::vector<std::pair<int, int>> opaque(const Frame& layer, int w, int h)
{
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (at(layer, w, x, y)[3] != 0)
                out.emplace_back(x, y);
    return out;
}

Outfit wearing(const char* head, const char* eyes = nullptr, const char* neck = nullptr,
               const char* shirt = nullptr)
{
    Outfit o;
    if (head)
        o.head = QString::fromLatin1(head);
    if (eyes)
        o.eyes = QString::fromLatin1(eyes);
    if (neck)
        o.neck = QString::fromLatin1(neck);
    if (shirt)
        o.shirt = QString::fromLatin1(shirt);
    return o;
}

} // namespace

TEST(Wardrobe, CatalogueOfItemsAndInks)
{
    ASSERT_EQ(items().size(), 28u);
    EXPECT_EQ(ink().size(), 14u);
    EXPECT_EQ(ink().at(QChar('R')), PixelColor(0xE2, 0x38, 0x4D));
    EXPECT_EQ(ink().at(QChar('c')), PixelColor(0xCD, 0xEB, 0xFF));

    std::map<Slot::Value, int> perSlot;
    for (const Item& i : items()) {
        ++perSlot[i.slot];
        EXPECT_EQ(i.season, i.id.startsWith(QLatin1String("s-"))) << i.id.toStdString();
        EXPECT_EQ(i.slot == Slot::shirt, i.hex.has_value()) << i.id.toStdString();
        EXPECT_EQ(i.slot == Slot::shirt, i.art.isEmpty()) << i.id.toStdString();
        for (const QString& row : i.art)
            EXPECT_EQ(row.size(), i.art.first().size()) << i.id.toStdString();
        EXPECT_FALSE(i.name.isEmpty());
    }
    EXPECT_EQ(perSlot[Slot::head], 10);
    EXPECT_EQ(perSlot[Slot::eyes], 4);
    EXPECT_EQ(perSlot[Slot::neck], 4);
    EXPECT_EQ(perSlot[Slot::shirt], 10);

    const auto heads = Wardrobe::items(Slot::head);
    ASSERT_EQ(heads.size(), 10u);
    EXPECT_EQ(heads.front().id, QStringLiteral("beret"));
    EXPECT_EQ(heads.back().id, QStringLiteral("s-antlers"));
    EXPECT_EQ(item(QStringLiteral("crown"))->pin, 3);
    EXPECT_EQ(item(QStringLiteral("crown"))->name, QStringLiteral("왕관"));
    EXPECT_EQ(item(QStringLiteral("s-shirt-berry"))->hex, QStringLiteral("#B8325A"));
    EXPECT_FALSE(item(std::nullopt));
    EXPECT_FALSE(item(QStringLiteral("Crown")));

    EXPECT_EQ(Slot::fromRaw(QStringLiteral("neck")), Slot(Slot::neck));
    EXPECT_FALSE(Slot::fromRaw(QStringLiteral("Neck")));
    EXPECT_EQ(Slot(Slot::shirt).rawValue(), QStringLiteral("shirt"));
}

TEST(Wardrobe, AnchorFindsTheWidestHeadRun)
{
    struct Case {
        const char* what;
        Frame frame;
        std::optional<Anchor> want;
    };
    const Case cases[] = {
        // 10 rows high: head band is ceil(1.2) = 2 rows; the run 3..8 is the head.
        {"one head", block(34, 20, 3, 8, 5, 14), Anchor{6, 5, 6, 10}},
        // Two runs of width 3 in the band: the left one wins.
        {"equal runs", frameOf(34, 20, {"..###....###", "..###....###", "############"}, 4), Anchor{3, 4, 3, 3}},
        // One clear column inside the head is bridged.
        {"one-pixel gap", frameOf(34, 20, {"##.###", "######"}, 0), Anchor{3, 0, 6, 2}},
        // Two clear columns split it; the wider right run wins.
        {"two-pixel gap", frameOf(34, 20, {"#..####", "#######"}, 0), Anchor{5, 0, 4, 2}},
        // Columns are counted only in the head band, not in the rows below.
        {"body below", frameOf(34, 20, {"...##", "...##", "#########", "#########", "#########", "#########",
                                         "#########", "#########", "#########"}, 2), Anchor{4, 2, 2, 9}},
        {"clear frame", Frame(2720, 0), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(anchor(c.frame, 34, 20), c.want) << c.what;

    // A frame with fewer bytes than its size needs is not read.
    Frame shortFrame = block(34, 20, 3, 8, 5, 14);
    shortFrame.resize(1000);
    EXPECT_FALSE(anchor(shortFrame, 34, 20));
    EXPECT_FALSE(anchor(block(34, 20, 3, 8, 5, 14), 0, 20));
}

TEST(Wardrobe, SteadyFollowsTheFirstAnchor)
{
    const Anchor ref{10, 4, 6, 12};
    const std::vector<std::optional<Anchor>> in{std::nullopt, ref, Anchor{15, 1, 9, 3}, std::nullopt,
                                                Anchor{11, 5, 2, 2}};
    const std::vector<std::optional<Anchor>> want{Anchor{10, 4, 6, 12}, ref, Anchor{12, 2, 6, 12},
                                                  Anchor{10, 4, 6, 12}, Anchor{11, 5, 6, 12}};
    EXPECT_EQ(steady(in, 2), want);
    const std::vector<std::optional<Anchor>> none(3);
    EXPECT_EQ(steady(none, 2), none);
    EXPECT_TRUE(steady({}, 2).empty());
}

TEST(Wardrobe, OverlayPlacesArtOnTheLines)
{
    // Head 6 wide centred on column 10, figure rows 2..17 (height 16).
    const Anchor a{10, 2, 6, 16};
    const Frame frame = block(34, 20, 7, 12, 2, 17);

    // Sunglasses on the eye line 2 + round(2.016) = 4, 7 wide from column 10 - 3.
    const Frame sun = overlay(frame, 34, 20, wearing(nullptr, "sun"), a, 1);
    std::vector<std::pair<int, int>> want;
    for (int x = 7; x <= 13; ++x)
        want.emplace_back(x, 4);
    for (int x : {8, 9, 11, 12})
        want.emplace_back(x, 5);
    EXPECT_EQ(opaque(sun, 34, 20), want);
    EXPECT_EQ(at(sun, 34, 7, 4), inkPx('K'));

    // A beret's pin row sits on the top line: its rows are 0..2 above it.
    const Frame beret = overlay(frame, 34, 20, wearing("beret"), a, 1);
    EXPECT_EQ(at(beret, 34, 10, 0), inkPx('r'));
    EXPECT_EQ(at(beret, 34, 7, 2), inkPx('R'));
    EXPECT_EQ(at(beret, 34, 13, 2), inkPx('R'));
    EXPECT_EQ(opaque(beret, 34, 20).size(), 1u + 5u + 7u);

    // The bow tie on the neck line 2 + round(7.2) = 9, pin 1: rows 8..10.
    const Frame bow = overlay(frame, 34, 20, wearing(nullptr, nullptr, "bowtie"), a, 1);
    EXPECT_EQ(at(bow, 34, 10, 9), inkPx('r'));
    EXPECT_EQ(at(bow, 34, 8, 8), inkPx('R'));
    EXPECT_EQ(at(bow, 34, 9, 8), kClear);

    // Head over eyes: a crown and glasses sharing rows keep the crown's pixels.
    // (a figure 3 rows high puts the eye line on the top line).
    const Anchor low{10, 0, 6, 3};
    const Frame both = overlay(block(34, 20, 7, 12, 0, 2), 34, 20, wearing("crown", "sun"), low, 1);
    EXPECT_EQ(at(both, 34, 7, 0), inkPx('y'));
}

TEST(Wardrobe, OverlayScaleNudgeAndClipping)
{
    const Frame frame(68 * 40 * 4, 0);
    struct Case {
        int width;
        int unit;
        int block;
    };
    // The flower is 4 wide: 6/4 = 1.5 rounds up to 2, 5/4 to 1; never above the unit.
    const Case cases[] = {{6, 2, 2}, {5, 2, 1}, {40, 2, 2}, {40, 1, 1}, {40, 0, 1}};
    for (const Case& c : cases) {
        const Anchor a{30, 10, c.width, 20};
        const Frame layer = overlay(frame, 68, 40, wearing("flower"), a, c.unit);
        const int s = c.block;
        // Row 3 of the flower (the stem "..G.") is the pin: it covers rows 10 .. 10+s-1.
        const int x0 = 30 - (4 * s) / 2;
        EXPECT_EQ(at(layer, 68, x0 + 2 * s, 10), inkPx('G')) << c.width << " " << c.unit;
        EXPECT_EQ(at(layer, 68, x0 + 2 * s + s - 1, 10 + s - 1), inkPx('G')) << c.width << " " << c.unit;
        EXPECT_EQ(opaque(layer, 68, 40).size(), size_t(9 * s * s)) << c.width << " " << c.unit;
    }

    // Nudges move whole art pixels (two image pixels at unit 2), clamped to 8.
    const Anchor a{30, 20, 6, 20};
    auto topLeftOfBeret = [&](int64_t dx, int64_t dy, int unit) {
        Outfit o = wearing("beret");
        o.nudges = std::map<QString, OutfitNudge>{{QStringLiteral("head"), OutfitNudge{dx, dy}}};
        const auto px = opaque(overlay(frame, 68, 40, o, a, unit), 68, 40);
        return px.empty() ? std::pair(-1, -1) : px.front();
    };
    const auto plain = topLeftOfBeret(0, 0, 2);
    EXPECT_EQ(topLeftOfBeret(1, -1, 2), std::pair(plain.first + 2, plain.second - 2));
    EXPECT_EQ(topLeftOfBeret(12, 0, 2), topLeftOfBeret(8, 0, 2));
    EXPECT_EQ(topLeftOfBeret(-20, 0, 2), topLeftOfBeret(-8, 0, 2));
    EXPECT_EQ(topLeftOfBeret(-8, 0, 2), std::pair(plain.first - 16, plain.second));
    // A nudge stored under another slot moves nothing.
    Outfit other = wearing("beret");
    other.nudges = std::map<QString, OutfitNudge>{{QStringLiteral("eyes"), OutfitNudge{5, 5}}};
    EXPECT_EQ(opaque(overlay(frame, 68, 40, other, a, 2), 68, 40).front(), plain);

    // Art past the left edge is clipped, not shifted: the crown at column 1
    // starts at x = 1 - 3 = -2, so its first two columns are lost.
    const Anchor edge{1, 5, 7, 10};
    const Frame crown = overlay(Frame(34 * 20 * 4, 0), 34, 20, wearing("crown"), edge, 1);
    EXPECT_EQ(at(crown, 34, 0, 5), inkPx('y'));
    EXPECT_EQ(at(crown, 34, 1, 4), inkPx('R'));
    EXPECT_EQ(at(crown, 34, 1, 2), inkPx('Y'));
    EXPECT_EQ(at(crown, 34, 0, 2), kClear);
    EXPECT_EQ(opaque(crown, 34, 20).size(), size_t(3 + 5 + 7 + 7 - 1 - 2 - 2 - 2));
}

TEST(Wardrobe, OverlayShirtTintAndUnknownItems)
{
    // Body rows 0..19 (height 20): band from round(9) = 9, round(6) = 6 rows.
    Frame body = block(34, 20, 0, 4, 0, 19);
    for (int y = 0; y < 20; ++y) {
        std::copy(kLine.begin(), kLine.end(), body.begin() + size_t(y) * 34 * 4);
        std::copy(kSoft.begin(), kSoft.end(), body.begin() + (size_t(y) * 34 + 3) * 4);
    }
    const Anchor a{2, 0, 5, 20};
    EXPECT_EQ(a.band(), (Anchor::Rows{9, 6}));

    const Frame grey = overlay(body, 34, 20, wearing(nullptr, nullptr, nullptr, "mint"), a, 1);
    const Px tint{108, 108, 108, 216};
    EXPECT_EQ(at(grey, 34, 1, 9), tint);
    EXPECT_EQ(at(grey, 34, 4, 14), tint);
    EXPECT_EQ(at(grey, 34, 1, 8), kClear);  // above the band
    EXPECT_EQ(at(grey, 34, 1, 15), kClear); // below it
    EXPECT_EQ(at(grey, 34, 0, 10), kClear); // outline
    EXPECT_EQ(at(grey, 34, 3, 10), kClear); // soft edge
    EXPECT_EQ(opaque(grey, 34, 20).size(), 3u * 6u);

    const Frame pink = overlay(body, 34, 20, wearing(nullptr, nullptr, nullptr, "#FF7EA8"), a, 1);
    EXPECT_EQ(at(pink, 34, 2, 12), (Px{216, 107, 142, 216}));

    // Unknown ids and items under the wrong slot draw nothing.
    const Frame none = overlay(body, 34, 20, wearing("no-such-hat", "crown", "sun"), a, 1);
    EXPECT_TRUE(opaque(none, 34, 20).empty());
    // A frame shorter than its size gets no tint, but its items still go on.
    Frame shortFrame = body;
    shortFrame.resize(100);
    const Anchor lower{10, 5, 7, 14};
    const Frame items = overlay(shortFrame, 34, 20, wearing("beret", nullptr, nullptr, "#FFFFFF"), lower, 1);
    EXPECT_EQ(opaque(items, 34, 20).size(), 13u);
}

TEST(Wardrobe, CompositeLaysTheLayerOver)
{
    Frame base = block(2, 1, 0, 1, 0, 0, Px{100, 50, 200, 255});
    Frame layer(8, 0);
    layer[0] = 108, layer[1] = 108, layer[2] = 108, layer[3] = 216;
    const Frame out = composite(base, layer);
    // 100 * 39 / 255 = 15, + 108; alpha 255 * 39 / 255 + 216 = 255.
    EXPECT_EQ(at(out, 2, 0, 0), (Px{123, 115, 138, 255}));
    EXPECT_EQ(at(out, 2, 1, 0), (Px{100, 50, 200, 255}));
    EXPECT_EQ(composite(base, Frame{1, 2, 3}), base);
    EXPECT_EQ(composite(Frame{1, 2}, layer), (Frame{1, 2}));
    // Only pixels both buffers hold are touched.
    EXPECT_EQ(composite(base, Frame(layer.begin(), layer.begin() + 4)).size(), base.size());
}

TEST(Wardrobe, DressRawFrames)
{
    const Frame head = block(34, 20, 8, 13, 4, 17);
    const Frame clear(2720, 0);

    // Nudges alone dress nothing; neither does no outfit.
    Outfit nudgesOnly;
    nudgesOnly.nudges = std::map<QString, OutfitNudge>{{QStringLiteral("head"), OutfitNudge{1, 1}}};
    const std::vector<Frames> groups{{head, clear}, {clear}};
    EXPECT_EQ(dress(groups, nudgesOnly), groups);
    EXPECT_EQ(dress(groups, std::nullopt), groups);

    const auto dressed = dress(groups, wearing("beret", nullptr, nullptr, "#FFFFFF"));
    ASSERT_EQ(dressed.size(), 2u);
    const Anchor a = *anchor(head, 34, 20);
    EXPECT_EQ(dressed[0][0], composite(head, overlay(head, 34, 20, wearing("beret", nullptr, nullptr, "#FFFFFF"), a, 1)));
    // The clear frame takes the group's anchor: the beret, and no tint.
    EXPECT_EQ(dressed[0][1], overlay(clear, 34, 20, wearing("beret"), a, 1));
    EXPECT_NE(dressed[0][1], clear);
    // A group without any anchor stays as it was.
    EXPECT_EQ(dressed[1][0], clear);

    // Frames of 68 x 40 are dressed on that grid with 2 x 2 art pixels; a frame
    // of any other length is left undressed and never read past its end.
    const Frame large = block(68, 40, 20, 31, 8, 35);
    const Frame broken(100, 255);
    const Frame odd(3000, 0);
    const auto mixed = dress({{large, broken, odd}}, wearing("beret"));
    const Anchor la = *anchor(large, 68, 40);
    EXPECT_EQ(mixed[0][0], composite(large, overlay(large, 68, 40, wearing("beret"), la, 2)));
    EXPECT_EQ(at(mixed[0][0], 68, la.x, la.top - 4), inkPx('r'));
    EXPECT_EQ(mixed[0][1], broken);
    EXPECT_EQ(mixed[0][2], odd);
}

TEST(Wardrobe, DressPicturesDrawsTheOutfitOver)
{
    const auto frames = DogRenderer::frames(DogProfile::defaultDog());
    const auto& walk = frames[DogPose::walk];
    std::vector<Picture> pictures;
    for (const auto& f : walk)
        pictures.push_back(BarArt::image(f, 34, 20));
    const Outfit o = wearing("crown", "sun", "scarf");

    const auto dressed = dress(pictures, o, 34, 20, false);
    const auto raw = dress(std::vector<Frames>{walk}, o)[0];
    ASSERT_EQ(dressed.size(), walk.size());
    for (size_t i = 0; i < walk.size(); ++i) {
        EXPECT_EQ(dressed[i].size(), QSizeF(34, 20));
        // Solid art over pixel art: exactly the raw dressing at every scale.
        for (int s : {1, 2, 3}) {
            const QImage shown = dressed[i].bitmap(QSize(34 * s, 20 * s), Appearance::light);
            const QImage want = Picture::resampled(DogRenderer::cgImage(raw[i], 34, 20, false), shown.size(), false);
            EXPECT_EQ(shown, want) << i << " at " << s;
        }
    }

    // Nothing worn, or no grid: the same picture objects.
    EXPECT_TRUE(dress(pictures, std::nullopt, 34, 20, false)[0].isSameObject(pictures[0]));
    EXPECT_TRUE(dress(pictures, o, 0, 20, false)[0].isSameObject(pictures[0]));
    // A clear picture in a group with no anchor at all stays itself.
    const Picture empty = BarArt::image(Frame(2720, 0), 34, 20);
    EXPECT_TRUE(dress({empty}, o, 34, 20, false)[0].isSameObject(empty));
}

TEST(Wardrobe, DressedPictureKeepsItsDarkVariant)
{
    const Frame body = frameOf(34, 20, {"oooooo", "o####o", "o####o", "o####o", "oooooo"}, 10);
    const Picture adaptive = BarArt::adaptive(body, PixelColor(20, 20, 20), 34, 20);
    const auto dressed = dress({adaptive}, wearing("beret"), 34, 20, false);
    const QImage light = dressed[0].bitmap(QSize(34, 20), Appearance::light);
    const QImage dark = dressed[0].bitmap(QSize(34, 20), Appearance::dark);
    // The outline lightens on a dark bar; the beret is the same in both.
    EXPECT_EQ(light.pixelColor(0, 12), QColor(20, 20, 20));
    EXPECT_EQ(dark.pixelColor(0, 12), QColor(BarArt::darkBarOutline.r, BarArt::darkBarOutline.g,
                                              BarArt::darkBarOutline.b));
    EXPECT_EQ(light.pixelColor(3, 8), dark.pixelColor(3, 8));
    EXPECT_EQ(light.pixelColor(3, 8).alpha(), 255);
}

TEST(Wardrobe, SmoothPicturesGetASmoothedOutfit)
{
    const Frame body = block(68, 40, 20, 40, 10, 38);
    const QImage art = DogRenderer::cgImage(body, 68, 40, true);
    const Picture smooth = BarArt::smooth(art);
    const auto dressed = dress({smooth}, wearing("crown"), 68, 40, true);
    EXPECT_EQ(dressed[0].size(), QSizeF(34, 20));
    EXPECT_TRUE(dressed[0].smooth());
    // The crown's jewel sits above the body at 8x: centre column of the head 30
    // (of 68) is 120 of 272; its band row 2 of 4 is just above row 10 (40 of 160).
    const QImage big = dressed[0].bitmap(QSize(272, 160), Appearance::light);
    const auto anchorAt = *anchor(body, 68, 40);
    const QColor jewel = big.pixelColor(anchorAt.x * 4 + 2, (anchorAt.top - 2) * 4 + 2);
    const PixelColor red = ink().at(QChar('R'));
    EXPECT_EQ(jewel, QColor(red.r, red.g, red.b));
    // Below the body nothing was added.
    EXPECT_EQ(big.pixelColor(4, 158).alpha(), 0);
}

TEST(Wardrobe, StoredOutfitsByCharacterId)
{
    kivo::test::TempHome home;
    home.applyToThisProcess();
    const auto store = DefaultsStore::open(QStringLiteral("test.") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    ASSERT_TRUE(store);
    AppSettings settings(store);
    Outfit nudges;
    nudges.nudges = std::map<QString, OutfitNudge>{{QStringLiteral("head"), OutfitNudge{1, 0}}};
    settings.setOutfits({{QStringLiteral("original-tan-cat"), wearing("cap")},
                         {QStringLiteral("cat-persian"), nudges}});
    EXPECT_EQ(outfit(QStringLiteral("original-tan-cat"), settings), wearing("cap"));
    EXPECT_EQ(outfit(QStringLiteral("original-tan-cat-hd"), settings), wearing("cap"));
    EXPECT_FALSE(outfit(QStringLiteral("cat-persian"), settings));
    EXPECT_FALSE(outfit(QStringLiteral("cat-tabby"), settings));
}
