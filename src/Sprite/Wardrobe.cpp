/*
 * Dresses character frames in clothing. It uses a fixed item table, a table mapping letters to
 * colours, head detection, and a per-frame overlay layer. dress() finds the head anchor of each
 * frame and steadies one animation's anchors against the first anchor found. It then draws a
 * transparent layer holding the shirt tint and the items, and either blends that layer over raw
 * frames or paints it on top of pictures. Outfits are stored under key(), which drops "-hd" so a
 * pixel original and its twin share one outfit.
 */
#include "Sprite/Wardrobe.h"

#include "KivoCore/CustomCharacter.h"
#include "KivoCore/DogRenderer.h"
#include "KivoCore/Localization.h"
#include "KivoCore/RGBColor.h"
#include "KivoCore/Uuid.h"
#include "Models/AppSettings.h"
#include "Sprite/RenderStyle.h"
#include "Sprite/SpriteLook.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kivo::Wardrobe {

namespace {

const QString kHdSuffix = QStringLiteral("-hd");

// Nudges beyond this many art pixels act as this many.
constexpr int64_t kMaxNudge = 8;

// Anchors of one animation stay this close to its first frame's, so items
// follow a bobbing head without jittering.
constexpr int kSlack = 2;

// Zero for any side that is not positive, so callers treat a bad size as an empty frame; the
// size_t products keep large sides from overflowing int.
size_t bytesFor(int w, int h)
{
    return (w > 0 && h > 0) ? size_t(w) * size_t(h) * 4 : 0;
}

struct Grid {
    int w = 0, h = 0;
};

// The size of a raw frame, told by its byte count; none for a frame of any
// other length (a damaged custom frame), which stays undressed.
std::optional<Grid> gridOf(const Frame& frame)
{
    if (frame.size() == bytesFor(CustomCharacter::frameWidth, CustomCharacter::frameHeight))
        return Grid{CustomCharacter::frameWidth, CustomCharacter::frameHeight};
    if (frame.size() == bytesFor(SpriteCanvas::width, SpriteCanvas::height))
        return Grid{SpriteCanvas::width, SpriteCanvas::height};
    return std::nullopt;
}

int roundInt(double v)
{
    // std::round rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return int(std::round(v));
}

QString withoutHd(const QString& id)
{
    // Only a trailing "-hd" is removed; an id such as "a-hd-b" stays as it is.
    return id.endsWith(kHdSuffix) ? id.left(id.size() - kHdSuffix.size()) : id;
}

// Two views of the same colours: an ordered map for ink() callers, and a 128-slot array indexed by
// character code for fast lookup while drawing.
struct InkTable {
    std::map<QChar, PixelColor> byLetter;
    std::array<std::optional<PixelColor>, 128> ascii;
};

const InkTable& inkTable()
{
    // Built on the first call as a function-local static; every later call shares the same table.
    static const InkTable table = [] {
        InkTable t;
        const std::pair<char, const char*> entries[] = {
            {'R', "#E2384D"}, {'r', "#A3243A"}, {'W', "#FFFFFF"}, {'K', "#2B2B2B"}, {'Y', "#F2C230"},
            {'y', "#B88A00"}, {'P', "#FF7EA8"}, {'B', "#5AAEF5"}, {'b', "#2A72B0"}, {'L', "#9D86EE"},
            {'c', "#CDEBFF"}, {'n', "#8A5A3B"}, {'g', "#2F7D5B"}, {'G', "#3EC48F"},
        };
        for (const auto& [letter, hex] : entries) {
            const PixelColor color = PixelColor::fromHex(QString::fromLatin1(hex));
            t.byLetter.emplace(QChar::fromLatin1(letter), color);
            // Every letter in the table is ASCII, so its char value indexes the 128-slot array
            // directly.
            t.ascii[size_t(letter)] = color;
        }
        return t;
    }();
    return table;
}

std::optional<PixelColor> inkOf(QChar letter)
{
    // Code points of 128 and above, and ASCII characters missing from the table such as '.', have
    // no ink, so they leave the layer clear.
    const char16_t u = letter.unicode();
    return u < 128 ? inkTable().ascii[u] : std::nullopt;
}

// One art slot drawn into the layer on its reference line.
void drawItem(Frame& layer, int w, int h, const Outfit& outfit, Slot slot, const std::optional<QString>& id,
              int line, const Anchor& anchor, int unit)
{
    if (!id)
        return;
    // An item whose slot differs from the one being drawn is ignored, so an id stored under the
    // wrong slot draws nothing.
    const auto it = item(id);
    if (!it || it->slot != slot || it->art.isEmpty())
        return;
    // The widest row sets the art width used for centring; shorter rows start at its left edge.
    int artW = 0;
    for (const QString& row : it->art)
        artW = std::max(artW, int(row.size()));
    if (artW < 1)
        return;

    // One art pixel becomes an s x s block, never larger than the frame's unit.
    int s = std::max(1, std::min(unit, roundInt(double(anchor.width) / artW)));
    // Example: a head 24 wide and art 7 wide give round(24/7) = 3, which is capped to 2 when unit
    // is 2. A unit below 1 always leaves 1x1 blocks.
    if (unit < 1)
        s = 1;

    // Nudges are keyed by the slot's raw text and counted in art pixels, so they scale with unit.
    // For example, dx 12 on a unit-3 frame clamps to 8 and shifts the art 24 image pixels.
    int ndx = 0, ndy = 0;
    if (outfit.nudges) {
        const auto n = outfit.nudges->find(slot.rawValue());
        if (n != outfit.nudges->end()) {
            const int step = std::max(unit, 1);
            ndx = int(std::clamp(n->second.dx, -kMaxNudge, kMaxNudge)) * step;
            ndy = int(std::clamp(n->second.dy, -kMaxNudge, kMaxNudge)) * step;
        }
    }
    // The art is centred on the anchor's x. The row at index pin lands on the reference line, so
    // pin 2 puts the third row on it and the rows above rise over the line.
    const int x0 = anchor.x - (artW * s) / 2 + ndx;
    const int y0 = line - it->pin * s + ndy;

    // Each pixel outside the frame is skipped on its own, so art hanging over an edge is clipped
    // rather than moved.
    for (int r = 0; r < int(it->art.size()); ++r) {
        const QString& row = it->art[r];
        for (int c = 0; c < int(row.size()); ++c) {
            const auto color = inkOf(row[c]);
            if (!color)
                continue;
            for (int j = 0; j < s; ++j) {
                const int y = y0 + r * s + j;
                if (y < 0 || y >= h)
                    continue;
                for (int i = 0; i < s; ++i) {
                    const int x = x0 + c * s + i;
                    if (x < 0 || x >= w)
                        continue;
                    // Item pixels are written fully opaque and replace whatever the layer already
                    // holds; this is what lets later drawItem calls win.
                    uint8_t* p = layer.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
                    p[0] = color->r;
                    p[1] = color->g;
                    p[2] = color->b;
                    p[3] = 255;
                }
            }
        }
    }
}

} // namespace

// An exact, case-sensitive match against each case's raw text; any other text gives no slot.
std::optional<Slot> Slot::fromRaw(const QString& raw)
{
    for (Slot s : allCases())
        if (s.rawValue() == raw)
            return s;
    return std::nullopt;
}

QString Slot::rawValue() const
{
    switch (v_) {
    case head: return QStringLiteral("head");
    case eyes: return QStringLiteral("eyes");
    case neck: return QStringLiteral("neck");
    case shirt: return QStringLiteral("shirt");
    }
    // Reached only for a value outside the four cases, which gives an empty string.
    return {};
}

Anchor::Rows Anchor::band() const
{
    // The shirt rows start 45% of the way down the figure and cover 30% of it, with at least one
    // row. For example, top 4 and height 20 give rows 13 to 18.
    return {top + roundInt(0.45 * height), std::max(1, roundInt(0.3 * height))};
}

const std::map<QChar, PixelColor>& ink()
{
    return inkTable().byLetter;
}

// Built once; every id is distinct, and item() returns the first match. Worn items carry rows of
// ink letters and a pin row; shirts carry a colour and no art. The last argument is the item's
// season flag.
const std::vector<Item>& items()
{
    static const std::vector<Item> table = [] {
        auto art = [](std::initializer_list<const char*> rows) {
            QStringList out;
            for (const char* r : rows)
                out.append(QString::fromLatin1(r));
            return out;
        };
        auto worn = [&](const char* id, Slot slot, const char* name, std::initializer_list<const char*> rows,
                        int pin, bool season) {
            return Item{QString::fromLatin1(id), slot, L(QString::fromUtf8(name)), art(rows), pin, std::nullopt,
                        season};
        };
        auto shirt = [](const char* id, const char* name, const char* hex, bool season) {
            return Item{QString::fromLatin1(id), Slot::shirt, L(QString::fromUtf8(name)), {}, 0,
                        QString::fromLatin1(hex), season};
        };
        return std::vector<Item>{
            worn("beret", Slot::head, "베레모", {"...r...", ".RRRRR.", "RRRRRRR"}, 2, false),
            worn("cap", Slot::head, "야구모자", {".BBBB...", "BBBBBB..", "BBBBBBbb"}, 2, false),
            worn("crown", Slot::head, "왕관", {"Y..Y..Y", "YY.Y.YY", "YYYRYYY", "yyyyyyy"}, 3, false),
            worn("party", Slot::head, "고깔", {"..W..", "..P..", ".PYP.", ".YPY.", "PPPPP"}, 4, false),
            worn("beanie", Slot::head, "비니", {"...W...", ".GGGGG.", "GGGGGGG", "WWWWWWW"}, 3, false),
            worn("ribbon", Slot::head, "리본", {"PP...PP", "PPPrPPP", "PP...PP"}, 2, false),
            worn("flower", Slot::head, "꽃", {".PP.", "PYYP", ".PP.", "..G."}, 3, false),
            worn("round", Slot::eyes, "동그란 안경", {"KKK.KKK", "KcKKKcK", "KKK.KKK"}, 1, false),
            worn("sun", Slot::eyes, "선글라스", {"KKKKKKK", ".KK.KK."}, 0, false),
            worn("heart", Slot::eyes, "하트 안경", {"R.R.R.R", "RRRKRRR", ".R...R."}, 1, false),
            worn("scarf", Slot::neck, "목도리", {"RRWRRWR", "RWRRWRR", "....RR.", "....R.."}, 0, false),
            worn("bowtie", Slot::neck, "나비넥타이", {"R...R", "RRrRR", "R...R"}, 1, false),
            shirt("shirt-strawberry", "딸기", "#FF7EA8", false),
            shirt("shirt-mint", "민트", "#3EC48F", false),
            shirt("shirt-lavender", "라벤더", "#9D86EE", false),
            shirt("shirt-lemon", "레몬", "#EDBE2B", false),
            shirt("shirt-sky", "하늘", "#5AAEF5", false),
            shirt("shirt-white", "흰", "#FFFFFF", false),
            shirt("shirt-black", "검정", "#333333", false),
            worn("s-earmuffs", Slot::head, "귀마개", {".KKKKKKK.", "K.......K", "PP.....PP", "PP.....PP"}, 1, true),
            worn("s-snowcap", Slot::head, "눈송이 털모자", {"...W...", "..BBB..", ".BWBWB.", "BBBBBBB", "WWWWWWW"}, 4,
                 true),
            worn("s-antlers", Slot::head, "사슴뿔", {"n.n...n.n", ".nn...nn.", "..n...n.."}, 2, true),
            worn("s-starglasses", Slot::eyes, "별 안경", {".Y...Y.", "YYYKYYY", ".Y...Y."}, 1, true),
            worn("s-checkscarf", Slot::neck, "체크 목도리", {"gWgWgWg", "WgWgWgW", "....gW.", "....Wg."}, 0, true),
            worn("s-bell", Slot::neck, "방울 목걸이", {"R.....R", ".RRRRR.", "...Y...", "...y..."}, 1, true),
            shirt("s-shirt-snow", "눈꽃", "#E4F1FF", true),
            shirt("s-shirt-pine", "솔잎", "#2F7D5B", true),
            shirt("s-shirt-berry", "산딸기", "#B8325A", true),
        };
    }();
    return table;
}

// A copy of the items of one slot, in table order.
std::vector<Item> items(Slot slot)
{
    std::vector<Item> out;
    for (const Item& i : items())
        if (i.slot == slot)
            out.push_back(i);
    return out;
}

// A linear search of the table; an empty id, or one not in the table, gives no item.
std::optional<Item> item(const std::optional<QString>& id)
{
    if (!id)
        return std::nullopt;
    for (const Item& i : items())
        if (i.id == *id)
            return i;
    return std::nullopt;
}

std::optional<Outfit> worn(const std::optional<Outfit>& outfit)
{
    // An outfit with all four slots empty counts as none, even if it has nudges, so it never
    // triggers dressing.
    if (outfit && (outfit->head || outfit->eyes || outfit->neck || outfit->shirt))
        return outfit;
    return std::nullopt;
}

QString key(const SpriteLook& look)
{
    // A cat or original with an id is keyed by that id without "-hd", and a custom character by
    // "custom:" plus its uuid. The dog, and a catalogue kind lacking an id, all share "dog".
    if ((look.character == SpriteCharacter::cat || look.character == SpriteCharacter::original) && look.readyID)
        return withoutHd(*look.readyID);
    if (look.character == SpriteCharacter::custom && look.custom)
        return QStringLiteral("custom:") + Uuid::text(look.custom->id);
    return QStringLiteral("dog");
}

std::optional<Outfit> outfit(const QString& id, const AppSettings& settings)
{
    const auto& stored = settings.outfits();
    // The suffix is stripped so the lookup matches the keys that key() produces.
    const auto it = stored.find(withoutHd(id));
    if (it == stored.end())
        return std::nullopt;
    return worn(it->second);
}

std::optional<Anchor> anchor(const Frame& frame, int w, int h)
{
    // A frame shorter than its size claims is never read past its end.
    if (w <= 0 || h <= 0 || frame.size() < bytesFor(w, h))
        return std::nullopt;
    // Only the alpha byte is read; any non-zero alpha counts as drawn.
    auto alpha = [&](int x, int y) { return frame[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3]; };

    // Top and bottom are the first and last rows holding any drawn pixel; clear rows between them
    // still count toward the height.
    int top = -1, bottom = -1;
    for (int y = 0; y < h; ++y) {
        bool any = false;
        for (int x = 0; x < w && !any; ++x)
            any = alpha(x, y) != 0;
        if (any) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    if (top < 0)
        return std::nullopt;
    const int height = bottom - top + 1;
    // The head band is the top 12% of the figure, rounded up, at least one row, and kept inside
    // the frame; a height of 30 gives ceil(3.6) = 4 rows.
    const int bandEnd = std::min(top + std::max(1, int(std::ceil(0.12 * height))), h);

    // Runs of head columns; one clear column inside a head does not split it.
    int bestFirst = -1, bestLast = -1;
    int runFirst = -1, runLast = -1;
    auto closeRun = [&] {
        // Keeps the widest run; on a tie the earlier run stays, because only a strictly wider one
        // replaces it.
        if (runFirst >= 0 && (bestFirst < 0 || runLast - runFirst > bestLast - bestFirst)) {
            bestFirst = runFirst;
            bestLast = runLast;
        }
    };
    for (int x = 0; x < w; ++x) {
        bool any = false;
        for (int y = top; y < bandEnd && !any; ++y)
            any = alpha(x, y) != 0;
        if (!any)
            continue;
        // One clear column joins two runs (x - runLast is then 2), while two clear columns start a
        // new run: drawn columns 5, 6, 8 make one run, and 5, 6, 9 make two.
        if (runFirst >= 0 && x - runLast <= 2) {
            runLast = x;
        } else {
            closeRun();
            runFirst = runLast = x;
        }
    }
    closeRun();
    if (bestFirst < 0)
        return std::nullopt;
    // x is the run's middle, rounded up for even widths: columns 10 to 15 give x = (10 + 15 + 1) /
    // 2 = 13 and width 6.
    return Anchor{(bestFirst + bestLast + 1) / 2, top, bestLast - bestFirst + 1, height};
}

std::vector<std::optional<Anchor>> steady(const std::vector<std::optional<Anchor>>& anchors, int slack)
{
    // The reference is the first frame that has an anchor, which need not be frame 0.
    const auto ref = std::find_if(anchors.begin(), anchors.end(), [](const auto& a) { return a.has_value(); });
    // When no frame has an anchor, the list comes back unchanged and every frame stays undressed.
    if (ref == anchors.end())
        return anchors;
    const Anchor r = **ref;
    std::vector<std::optional<Anchor>> out;
    out.reserve(anchors.size());
    // Frames without an anchor take the reference whole. Others may shift x and top by at most
    // slack, and always take the reference's width and height, so item size never changes within
    // an animation. For example, with reference x 40 and slack 2, an x of 45 becomes 42.
    for (const auto& a : anchors) {
        if (!a)
            out.push_back(Anchor{r.x, r.top, r.width, r.height});
        else
            out.push_back(Anchor{std::clamp(a->x, r.x - slack, r.x + slack),
                                 std::clamp(a->top, r.top - slack, r.top + slack), r.width, r.height});
    }
    return out;
}

Frame overlay(const Frame& frame, int w, int h, const Outfit& outfit, const Anchor& anchor, int unit)
{
    // A transparent layer the size of the frame; a size that is not positive gives an empty layer
    // and nothing is drawn.
    Frame layer(bytesFor(w, h), 0);
    if (layer.empty())
        return layer;

    // The shirt tints the body's solid, not-too-dark pixels: outlines, soft
    // edges and clear pixels stay as they are.
    if (outfit.shirt && frame.size() >= layer.size()) {
        const RGBColor c = RGBColor::fromHex(*outfit.shirt);
        // 85% of the shirt colour at alpha 216. Since 0.85 x 255 truncates to 216, no channel
        // exceeds the alpha, as composite's premultiplied blend needs. A body channel of 200 under
        // a tint of 100 becomes 200 x 39 / 255 + 100 = 130.
        const uint8_t tint[4] = {uint8_t(0.85 * c.r), uint8_t(0.85 * c.g), uint8_t(0.85 * c.b), 216};
        const Anchor::Rows band = anchor.band();
        for (int y = std::max(band.first, 0); y < std::min(band.first + band.count, h); ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
                const uint8_t* p = frame.data() + i;
                // A pixel is tinted only when its alpha is 250 or more and its luma is at least
                // 20%. An outline of (40, 40, 40) has luma of about 0.16 and is skipped.
                if (p[3] < 250)
                    continue;
                if ((0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / 255 < 0.2)
                    continue;
                std::copy(tint, tint + 4, layer.data() + i);
            }
    }

    // Head wins over eyes over neck over the shirt.
    drawItem(layer, w, h, outfit, Slot::neck, outfit.neck, anchor.top + roundInt(0.45 * anchor.height), anchor,
             unit);
    // Eyes sit 12.6% of the way down the figure, and the neck sits on the shirt band's first row;
    // each call overwrites the pixels it draws.
    drawItem(layer, w, h, outfit, Slot::eyes, outfit.eyes, anchor.top + roundInt(0.126 * anchor.height), anchor,
             unit);
    // Head items hang from the figure's top row through their pin row.
    drawItem(layer, w, h, outfit, Slot::head, outfit.head, anchor.top, anchor, unit);
    return layer;
}

Frame composite(const Frame& base, const Frame& layer)
{
    Frame out = base;
    // Frames shorter than one pixel come back unchanged. Otherwise only the pixels both frames
    // cover are blended, and the rest of base is kept.
    if (base.size() < 4 || layer.size() < 4)
        return out;
    const size_t pixels = std::min(base.size(), layer.size()) / 4;
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* l = layer.data() + i * 4;
        // Source-over with a premultiplied layer: base x (255 - alpha) / 255 + layer, capped at
        // 255. Clear layer pixels are skipped.
        const int a = l[3];
        if (a == 0)
            continue;
        uint8_t* b = out.data() + i * 4;
        for (int c = 0; c < 4; ++c)
            b[c] = uint8_t(std::min(255, int(b[c]) * (255 - a) / 255 + int(l[c])));
    }
    return out;
}

std::vector<Frames> dress(const std::vector<Frames>& groups, const std::optional<Outfit>& outfit)
{
    // With nothing worn, the groups are returned untouched.
    const auto o = worn(outfit);
    if (!o)
        return groups;
    std::vector<Frames> out;
    out.reserve(groups.size());
    for (const Frames& group : groups) {
        // All anchors of a group are found first, so steady() can hold them to the group's first
        // anchor before any frame is drawn.
        std::vector<std::optional<Anchor>> anchors;
        anchors.reserve(group.size());
        for (const Frame& f : group) {
            const auto grid = gridOf(f);
            anchors.push_back(grid ? anchor(f, grid->w, grid->h) : std::nullopt);
        }
        anchors = steady(anchors, kSlack);

        Frames dressedGroup;
        dressedGroup.reserve(group.size());
        for (size_t i = 0; i < group.size(); ++i) {
            const Frame& f = group[i];
            const auto grid = gridOf(f);
            // A frame of an unrecognised size, or one in a group with no head at all, stays as it
            // was. unit is the number of frame pixels per canvas pixel.
            if (grid && anchors[i])
                dressedGroup.push_back(
                    composite(f, overlay(f, grid->w, grid->h, *o, *anchors[i], grid->w / SpriteCanvas::width)));
            else
                dressedGroup.push_back(f);
        }
        out.push_back(std::move(dressedGroup));
    }
    return out;
}

std::vector<Picture> dress(const std::vector<Picture>& images, const std::optional<Outfit>& outfit, int gridWidth,
                           int gridHeight, bool smooth)
{
    const auto o = worn(outfit);
    if (!o || gridWidth <= 0 || gridHeight <= 0)
        return images;

    const size_t bytes = bytesFor(gridWidth, gridHeight);
    std::vector<Frame> buffers;
    std::vector<std::optional<Anchor>> anchors;
    buffers.reserve(images.size());
    for (const Picture& image : images) {
        // Each picture is rasterised in the light appearance at the grid size. A failed raster
        // becomes a clear buffer, which finds no anchor of its own but borrows the reference's
        // from steady().
        Frame b = RenderStyle::raster(image, gridWidth, gridHeight, smooth, false);
        if (b.size() != bytes)
            b.assign(bytes, 0);
        anchors.push_back(anchor(b, gridWidth, gridHeight));
        buffers.push_back(std::move(b));
    }
    anchors = steady(anchors, kSlack);
    // Grid pixels per canvas pixel; integer division gives 0 for a grid narrower than the canvas,
    // and drawItem then uses 1x1 blocks.
    const int unit = gridWidth / SpriteCanvas::width;

    std::vector<Picture> out;
    out.reserve(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const Picture& original = images[i];
        // steady() fills every slot once any picture has a head, so this branch keeps every
        // picture undressed together.
        if (!anchors[i]) {
            out.push_back(original);
            continue;
        }
        RenderStyle::Rgba layer{overlay(buffers[i], gridWidth, gridHeight, *o, *anchors[i], unit), gridWidth,
                                gridHeight};
        // Smooth art gets its outfit smoothed the same way pixel art is.
        if (smooth)
            layer = RenderStyle::doubled(layer.bytes, layer.width, layer.height);
        // The layer becomes an image marked smooth or not. It is drawn over the original's full
        // rect, so a doubled layer still covers the same area.
        const QImage art = DogRenderer::cgImage(layer.bytes, layer.width, layer.height, smooth);
        const Picture clothes(original.size(), {art}, smooth);
        const Sampling sampling = smooth ? Sampling::smooth : Sampling::nearest;
        // The lambda keeps copies of both pictures and draws the original, then the clothes, in
        // the same rect and appearance. Pixel art's clothes use nearest sampling so their blocks
        // stay crisp.
        out.push_back(Picture::drawn(original.size(), original.smooth(),
                                     [original, clothes, sampling](QPainter& painter, const QRectF& rect,
                                                                   Appearance appearance) {
                                         original.draw(painter, rect, appearance);
                                         clothes.draw(painter, rect, appearance, sampling);
                                     }));
    }
    return out;
}

} // namespace kivo::Wardrobe
