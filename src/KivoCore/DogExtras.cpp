/*
 * Builds the hungry and eat extra frames for the procedural dog. For each step of a fixed table it
 * paints a standing rig into a work-wide ArtGrid, then paints once more with a vertical head shift
 * so the topmost nose cell lands on the step's row. It then cuts a kW-wide RGBA frame starting at
 * the layout's x0 and draws the bowl, crumbs, sniff puffs and question mark on top. layout places
 * the bowl under a reference nose and sizes a window around every extra frame, reusing the pose
 * window when the scene fits.
 */
#include "KivoCore/DogExtras.h"

#include "KivoCore/DogPalette.h"
#include "KivoCore/DogRenderer.h"

#include <algorithm>
#include <optional>

namespace kivo {

namespace {

constexpr int kW = SpriteCanvas::width;
constexpr int kH = SpriteCanvas::height;

// A frame smaller than kW * kH RGBA bytes rejects every point, so no write ever indexes past the
// buffer.
bool fits(const std::vector<uint8_t>& frame, int x, int y)
{
    return frame.size() >= size_t(kW * kH * 4) && x >= 0 && x < kW && y >= 0 && y < kH;
}

// Reads the alpha byte without a bounds check, so callers test fits first, as putIfClear does.
bool isClear(const std::vector<uint8_t>& frame, int x, int y)
{
    return frame[(size_t(y) * kW + size_t(x)) * 4 + 3] == 0;
}

// One frame of an extra motion.
struct Step {
    int dx;      // the rig's headDX
    int noseY;   // the frame row the nose tip must end up on
    // Passed straight to the rig's tail pose.
    TailPose tail;
    bool lids;   // drooping eyelids
    int fx;      // crumb phase for eat, sniff phase for hungry; 0 none
    bool ask;    // question mark above the nose
};

// clang-format off
const Step kHungry[] = {
    // dx  noseY  tail            lids   fx  ask
    {0,  10, TailPose::down, true,  0, true},
    {0,  14, TailPose::down, false, 2, false},
    {0,  11, TailPose::down, true,  0, true},
    {-3, 15, TailPose::down, false, 1, false},
};
// fx 1 and 2 pick the right and left crumb in Bowl::draw, and the crumb frames also close the
// lids.
const Step kEat[] = {
    {0,  14, TailPose::wag,  false, 0, false},
    {0,  13, TailPose::rest, true,  1, false},
    {0,  14, TailPose::wag,  false, 0, false},
    {0,  13, TailPose::rest, true,  2, false},
};
// clang-format on

const std::vector<std::string> kQuestion = {"qq.", "..q", ".q.", "...", ".q."};

// special has no steps, so it yields no frames; the trailing return covers enum values outside the
// switch.
std::vector<Step> steps(ExtraMotion motion)
{
    switch (motion) {
    case ExtraMotion::hungry: return {std::begin(kHungry), std::end(kHungry)};
    case ExtraMotion::eat: return {std::begin(kEat), std::end(kEat)};
    case ExtraMotion::special: return {};
    }
    return {};
}

// The grid is workWidth columns wide and kH rows high, with the body's leftmost column at
// workOriginX.
ArtGrid grid(const DogPainter& painter, const FrameRig& rig)
{
    ArtGrid g(DogRenderer::workWidth, kH);
    painter.paint(rig, g, DogRenderer::workOriginX);
    return g;
}

// The front-most nose cell of the topmost nose row.
std::optional<ArtPoint> noseCell(const ArtGrid& g)
{
    // Rows run top-down and each row right-to-left, so the first hit is the rightmost nose cell of
    // the highest nose row, the tip of a right-facing dog. It returns nullopt when nothing carries
    // nose ink.
    for (int y = 0; y < g.height; ++y)
        for (int x = g.width - 1; x >= 0; --x)
            if (g.at(x, y).ink == ArtInk::nose)
                return ArtPoint{x, y};
    return std::nullopt;
}

FrameRig standingRig(int frame, int headDX, TailPose tail, bool tired)
{
    FrameRig rig;
    rig.frame = frame;
    rig.headDX = headDX;
    rig.tail = tail;
    // earDY moves a teddy's near ear puff down by this many rows.
    rig.earDY = 1;
    // tired turns the painter's upper eye row into a lid and lifts a teddy head one extra row.
    rig.tired = tired;
    return rig;
}

// Paints the rig, then once more with the head moved so the nose tip sits on the wanted row.
ArtGrid gridWithNoseOn(const DogPainter& painter, FrameRig rig, int noseY)
{
    ArtGrid g = grid(painter, rig);
    const auto nose = noseCell(g);
    // headDY is added to the head anchor row. A nose found on row 12 with noseY 14 gives headDY 2.
    // Without a nose, or with the nose already in place, the first painting is kept.
    if (nose && nose->y != noseY) {
        rig.headDY = noseY - nose->y;
        g = grid(painter, rig);
    }
    return g;
}

std::vector<ArtGrid> grids(const DogPainter& painter, ExtraMotion motion)
{
    std::vector<ArtGrid> out;
    const auto list = steps(motion);
    for (size_t i = 0; i < list.size(); ++i) {
        const Step& s = list[i];
        // The step index becomes rig.frame, so effects in the painter that depend on the frame
        // follow the table order.
        out.push_back(gridWithNoseOn(painter, standingRig(int(i), s.dx, s.tail, s.lids), s.noseY));
    }
    return out;
}

// Puffs go up and ahead of the nose tip: phase 1 at (+2,-1) and (+3,-2), any other phase at
// (+2,-2) and (+4,-3). They land only on clear pixels, so they never cover the dog or the bowl.
void sniff(std::vector<uint8_t>& frame, ArtPoint nose, int phase)
{
    const ArtPoint offsets[2] = {phase == 1 ? ArtPoint{2, -1} : ArtPoint{2, -2},
                                 phase == 1 ? ArtPoint{3, -2} : ArtPoint{4, -3}};
    for (const ArtPoint& d : offsets)
        ExtraImages::putIfClear(frame, nose.x + d.x, nose.y + d.y, Bowl::puff());
}

// x, y is the top-left cell of the 3-wide, 5-row pattern, and each 'q' becomes one fill point.
void ask(std::vector<uint8_t>& frame, int x, int y)
{
    static const PixelColor outline = PixelColor::fromHex(QStringLiteral("#3A3440"));
    static const PixelColor fill = PixelColor::fromHex(QStringLiteral("#FFFFFF"));
    std::vector<ArtPoint> points;
    for (size_t r = 0; r < kQuestion.size(); ++r)
        for (size_t c = 0; c < kQuestion[r].size(); ++c)
            if (kQuestion[r][c] == 'q')
                points.push_back({x + int(c), y + int(r)});
    auto isPoint = [&](int px, int py) {
        return std::find(points.begin(), points.end(), ArtPoint{px, py}) != points.end();
    };
    // Outline first, then fill: the mark never covers the dog.
    for (const ArtPoint& p : points)
        for (const ArtPoint& n : {ArtPoint{p.x - 1, p.y}, ArtPoint{p.x + 1, p.y}, ArtPoint{p.x, p.y - 1}, ArtPoint{p.x, p.y + 1}})
            if (!isPoint(n.x, n.y))
                ExtraImages::putIfClear(frame, n.x, n.y, outline);
    // Outline cells skip the mark's own points, so every fill point is still clear when the fill
    // is written.
    for (const ArtPoint& p : points)
        ExtraImages::putIfClear(frame, p.x, p.y, fill);
}

std::vector<std::vector<uint8_t>> framesOf(const DogPainter& painter, const DogPalette& palette,
                                           const DogExtras::Layout& lay, ExtraMotion motion)
{
    std::vector<std::vector<uint8_t>> out;
    const auto list = steps(motion);
    const auto paintedGrids = grids(painter, motion);
    // Both bounds hold the step table and the painted grids in step.
    for (size_t i = 0; i < list.size() && i < paintedGrids.size(); ++i) {
        const Step& step = list[i];
        const ArtGrid& g = paintedGrids[i];
        // Work column lay.x0 becomes frame column 0, so work-grid x values below are shifted by
        // x0.
        std::vector<uint8_t> frame = g.rgba(palette, lay.x0, kW);
        const bool eating = motion == ExtraMotion::eat;
        // The bowl is written with put and covers whatever is under it. Only eating shows the full
        // bowl and uses fx as the crumb phase; hungry passes 0, so it gets no crumb.
        Bowl::draw(eating, frame, lay.bowlX - lay.x0, eating ? step.fx : 0);
        const auto nose = noseCell(g);
        if (motion == ExtraMotion::hungry && step.fx > 0 && nose)
            sniff(frame, {nose->x - lay.x0, nose->y}, step.fx);
        if (step.ask && nose)
            ask(frame, nose->x - lay.x0 + 1, std::max(1, nose->y - 8));
        out.push_back(std::move(frame));
    }
    return out;
}

} // namespace

namespace DogExtras {

Layout layout(const DogProfile& profile, const DogPainter* given)
{
    // The optional keeps a painter built here alive until return, so the reference below never
    // points at a destroyed object.
    std::optional<DogPainter> own;
    if (!given)
        own.emplace(profile);
    const DogPainter& painter = given ? *given : *own;

    // The bowl is centred under a nose lowered to row 14.
    const ArtGrid reference = gridWithNoseOn(painter, standingRig(0, 0, TailPose::rest, false), 14);
    const auto nose = noseCell(reference);
    // The bowl is 7 wide, so starting 3 columns left of the nose centres it under the nose column.
    // Without a nose it falls back to work column 40.
    const int bowlX = nose ? nose->x - 3 : 40 - 3;

    // The span starts as the bowl's columns and widens over the bounds of every hungry and eat
    // frame.
    int left = bowlX, right = bowlX + Bowl::width - 1;
    for (ExtraMotion motion : {ExtraMotion::hungry, ExtraMotion::eat})
        for (const ArtGrid& g : grids(painter, motion))
            if (const auto b = g.bounds()) {
                left = std::min(left, b->minX);
                right = std::max(right, b->maxX);
            }
    const int width = right - left + 1;

    // The left crop column the pose frames use, taken over the union of the profile's pose grids.
    const int poseStart = DogRenderer::cropStart(DogRenderer::union_(DogRenderer::grids(profile)));
    // Reuse the pose window when everything fits with a free column at each side.
    const int x0 = left >= poseStart + 1 && right <= poseStart + kW - 2 ? poseStart : left - (kW - width) / 2;
    return Layout{x0, bowlX, width};
}

std::vector<std::vector<uint8_t>> rgba(const DogProfile& profile, ExtraMotion motion)
{
    // Returns before building a painter or palette, since special has no frames.
    if (motion == ExtraMotion::special)
        return {};
    const DogPainter painter(profile);
    const DogPalette palette(profile);
    return framesOf(painter, palette, layout(profile, &painter), motion);
}

std::map<ExtraMotion, std::vector<std::vector<uint8_t>>> byMotion(const DogProfile& profile)
{
    // One painter, palette and window for both motions.
    const DogPainter painter(profile);
    const DogPalette palette(profile);
    // Both motions share one layout, so the bowl and dog sit in the same columns across hungry and
    // eat.
    const Layout lay = layout(profile, &painter);
    std::map<ExtraMotion, std::vector<std::vector<uint8_t>>> out;
    out[ExtraMotion::hungry] = framesOf(painter, palette, lay, ExtraMotion::hungry);
    out[ExtraMotion::eat] = framesOf(painter, palette, lay, ExtraMotion::eat);
    return out;
}

} // namespace DogExtras

namespace Bowl {

// Rows are 7 characters wide. A '.' has no colour entry, so those cells keep what the frame
// already holds.
const std::vector<std::string>& empty()
{
    static const std::vector<std::string> rows = {
        "ooooooo",
        "oIIIIIo",
        "oLPPPpo",
        ".oPPpo.",
        "..ooo..",
    };
    return rows;
}

const std::vector<std::string>& full()
{
    static const std::vector<std::string> rows = {
        "..ooo..",
        ".oKKko.",
        "oKkKKKo",
        "oKKKkKo",
        "oLPPPpo",
        ".oPPpo.",
        "..ooo..",
    };
    return rows;
}

const std::map<char, PixelColor>& colors()
{
    static const std::map<char, PixelColor> table = {
        {'o', PixelColor::fromHex(QStringLiteral("#1E4C86"))}, // outline
        {'I', PixelColor::fromHex(QStringLiteral("#2A5D9C"))}, // inside of the empty bowl
        {'P', PixelColor::fromHex(QStringLiteral("#4E9BE6"))}, // body
        {'p', PixelColor::fromHex(QStringLiteral("#3279C6"))}, // body shade
        {'L', PixelColor::fromHex(QStringLiteral("#9CCDF7"))}, // highlight
        {'K', PixelColor::fromHex(QStringLiteral("#C98A47"))}, // food
        {'k', PixelColor::fromHex(QStringLiteral("#8E5A2B"))}, // dark food
    };
    return table;
}

PixelColor puff()
{
    static const PixelColor c = PixelColor::fromHex(QStringLiteral("#B9C3CF"));
    return c;
}

void draw(bool isFull, std::vector<uint8_t>& frame, int x, int crumbs)
{
    const auto& rows = isFull ? full() : empty();
    // The last row lands on the frame's bottom row, whatever the bowl's height.
    const int top = kH - int(rows.size());
    const auto& table = colors();
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t j = 0; j < rows[r].size(); ++j) {
            auto it = table.find(rows[r][j]);
            if (it != table.end())
                ExtraImages::put(frame, x + int(j), top + int(r), it->second);
        }
    if (crumbs >= 1) {
        // Phase 1 flies off the right rim, any other phase off the left one.
        const ArtPoint crumb = crumbs == 1 ? ArtPoint{x + 6, top - 1} : ArtPoint{x, top - 2};
        ExtraImages::putIfClear(frame, crumb.x, crumb.y, table.at('K'));
    }
}

} // namespace Bowl

namespace ExtraImages {

void put(std::vector<uint8_t>& frame, int x, int y, PixelColor color)
{
    if (!fits(frame, x, y))
        return;
    uint8_t* p = &frame[(size_t(y) * kW + size_t(x)) * 4];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    // Every written pixel becomes fully opaque, so a later putIfClear skips it.
    p[3] = 255;
}

void putIfClear(std::vector<uint8_t>& frame, int x, int y, PixelColor color)
{
    if (fits(frame, x, y) && isClear(frame, x, y))
        put(frame, x, y, color);
}

} // namespace ExtraImages

} // namespace kivo
