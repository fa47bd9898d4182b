/*
 * Turns a DogProfile and a per-frame FrameRig into ArtGrid cells. Each cell records a part (leg,
 * body, tail, head, ear, outline, effect), a zone for later colouring, and an ink for fixed-colour
 * features. paint picks the standing or lying layout. Both paint back to front, so nearer parts
 * overwrite farther ones. Outline and effects come last. Sizes come from BuildMetrics m, built
 * from build and fluffy, and the head from a HeadStamp chosen at construction. The head origin
 * each layout returns anchors the sweat and sleep marks.
 */
#include "KivoCore/DogPainter.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace kivo {

namespace {

// Nearest integer, halves away from zero.
int roundAway(double x) { return int(std::round(x)); }

// The stamp's own characters are ignored: every stamped cell gets the same part and zone with no
// ink.
void place(ArtGrid& grid, const Stamp& stamp, ArtPoint at, ArtPart part, ArtZone zone)
{
    stamp.forEachCell(at, [&](int x, int y, char) { grid.put(x, y, part, zone, ArtInk::none); });
}

ArtPoint plus(ArtPoint a, ArtPoint b) { return {a.x + b.x, a.y + b.y}; }

} // namespace

DogPainter::DogPainter(const DogProfile& p)
    : profile(p),
      m(p.build, p.fluffy),
      head(p.isTeddy() ? DogStamps::teddyHead() : DogStamps::head(p.snout, p.fluffy))
{
}

// Curly and fluffy tails are drawn after the torso at its top row so they lie over the back. Other
// tails are drawn first, at the second row, so the body covers their root.
bool DogPainter::tailOnBack() const
{
    return profile.tail == TailStyle::curly || profile.tail == TailStyle::fluffy;
}

void DogPainter::paint(const FrameRig& rig, ArtGrid& grid, int originX) const
{
    ArtPoint headOrigin;
    if (rig.lying) {
        headOrigin = paintLying(rig, grid, originX);
        // The haunch line is added before the outline pass, only for the lying pose.
        grid.drawHaunchLine();
    } else {
        headOrigin = paintStanding(rig, grid, originX);
    }
    grid.drawOutline();
    // Effects come after the outline, so they get none.
    if (rig.sweat)
        sweat(grid, headOrigin, rig.frame);
    if (rig.lying)
        sleepZ(grid, headOrigin, rig.frame);
}

ArtPoint DogPainter::paintStanding(const FrameRig& rig, ArtGrid& grid, int originX) const
{
    // E is the body's front column. hipY is the body's bottom row: legLen 5 with bob 0 gives hipY
    // 13, and bodyH 6 then gives top 8.
    const int E = frontColumn(originX);
    const int W = m.legW;
    const int hipY = ground - m.legLen + rig.bob;
    const int top = hipY - m.bodyH() + 1;

    // Order matters because later puts overwrite earlier ones: far legs, tail, torso, then near
    // legs. Each far leg sits one column behind its near twin.
    leg(grid, E - W - 1, hipY, rig.frontFar, ArtPart::farLeg);
    leg(grid, originX + 2, hipY, rig.backFar, ArtPart::farLeg);
    if (!tailOnBack())
        tail(grid, rig.tail, {originX, top + 1});
    torso(grid, originX, top);
    if (tailOnBack())
        tail(grid, rig.tail, {originX + 1, top});
    // The near front leg spans E - W to E - 1, so its front edge lines up with the chest.
    leg(grid, E - W, hipY, rig.frontNear, ArtPart::nearLeg);
    leg(grid, originX + 1, hipY, rig.backNear, ArtPart::nearLeg);

    const bool teddy = profile.isTeddy();
    if (teddy) {
        // The chest zone continues over the top of the near front leg.
        for (int x = E - W; x <= E - 1; ++x) {
            ArtCell c = grid.at(x, hipY);
            if (c.part == ArtPart::nearLeg) {
                c.zone = ArtZone::chest;
                grid.set(x, hipY, c);
            }
        }
    }

    // Teddy heads sit one row higher, two when tired.
    const int lift = teddy ? (rig.tired ? 2 : 1) : 0;
    const ArtPoint anchorAt{E + m.headOffset.x + rig.headDX, top + m.headOffset.y + rig.headDY - lift};
    const ArtPoint origin = head.stamp.origin(anchorAt);
    drawHead(grid, origin, rig, false);
    return origin;
}

void DogPainter::leg(ArtGrid& grid, int hipX, int hipY, const LegPose& pose, ArtPart part) const
{
    const int N = m.legLen;
    // Far legs are one column narrower but at least 2, so legW 3 gives 2 and legW 4 gives 3.
    const int w = part == ArtPart::nearLeg ? m.legW : (m.legW - 1 < 3 ? 2 : m.legW - 1);
    // pose.dx is scaled by leg length: dx 2 on a 4-row leg moves the foot 2 columns.
    const int shift = roundAway(double(pose.dx) * (N + 1) / 5.0);
    const int lifted = std::min(pose.lift, N - 1);
    // The lift is capped at legLen - 1, and the foot always ends at least one row below the hip.
    const int footY = std::max(hipY + 1, ground - lifted);
    const int footX = hipX + shift;
    const int kneeX = roundAway((hipX + footX) / 2.0) + pose.knee;
    // The knee sits midway between hip and foot, pushed sideways by pose.knee.
    const int kneeY = (hipY + footY + 1) / 2;
    const int pawRows = N > 3 ? 2 : 1;

    struct Cell {
        int x, y;
        ArtZone zone;
    };
    std::vector<Cell> cells;
    int previous = hipX;
    for (int y = hipY; y <= footY; ++y) {
        int x;
        // Column is interpolated hip to knee, then knee to foot. Each branch avoids dividing by
        // zero when knee and hip, or foot and knee, share a row.
        if (y <= kneeY)
            x = kneeY == hipY ? kneeX : hipX + roundAway(double(y - hipY) * (kneeX - hipX) / double(kneeY - hipY));
        else
            x = footY == kneeY ? footX
                               : kneeX + roundAway(double(y - kneeY) * (footX - kneeX) / double(footY - kneeY));
        if (y == hipY)
            previous = x;
        // Spanning from the previous row's column keeps a slanted leg free of gaps.
        const ArtZone zone = y > footY - pawRows ? ArtZone::paw : ArtZone::coat;
        for (int c = std::min(previous, x); c <= std::max(previous, x) + w - 1; ++c)
            cells.push_back({c, y, zone});
        previous = x;
    }
    // A near foot on the ground gets a toe column past its right edge, and a fluffy dog one more
    // behind it.
    if (part == ArtPart::nearLeg && footY == ground) {
        cells.push_back({footX + w, ground, ArtZone::paw});
        if (profile.fluffy)
            cells.push_back({footX - 1, ground, ArtZone::paw});
    }

    // Where this leg meets the twin painted before it, draw a line so the two stay apart.
    std::set<std::pair<int, int>> own;
    for (const Cell& c : cells)
        own.insert({c.x, c.y});
    std::vector<std::pair<int, int>> separation;
    for (const Cell& c : cells)
        for (const auto& n : {std::pair{c.x - 1, c.y}, std::pair{c.x + 1, c.y}, std::pair{c.x, c.y + 1}})
            if (!own.count(n) && grid.at(n.first, n.second).part == part)
                separation.push_back(n);
    for (const auto& [x, y] : separation)
        grid.put(x, y, ArtPart::outline, ArtZone::coat, ArtInk::none);

    for (const Cell& c : cells)
        grid.put(c.x, c.y, part, c.zone, ArtInk::none);
}

void DogPainter::tail(ArtGrid& grid, TailPose pose, ArtPoint root) const
{
    place(grid, DogStamps::tail(profile.tail, pose), root, ArtPart::tail, ArtZone::tail);
}

void DogPainter::torso(ArtGrid& grid, int x, int top) const
{
    // Each row is trimmed at the rump and chest by m.rows. Below the top row the last three
    // columns are chest, the bottom row is belly (coat when fluffy), and the top two or three rows
    // are back. With L 12, chest starts at relative column 9 and back covers columns 1 to 8.
    const int L = m.bodyLen;
    const int H = m.bodyH();
    const int E = frontColumn(x);
    const int backRows = H >= 6 ? 3 : 2;
    for (int i = 0; i < H; ++i) {
        const auto inset = m.rows[size_t(i)];
        const int y = top + i;
        for (int col = x + inset.rump; col <= E - inset.chest; ++col) {
            const int rel = col - x;
            ArtZone zone = ArtZone::coat;
            if (i > 0 && rel >= L - 3)
                zone = ArtZone::chest;
            else if (i == H - 1)
                zone = profile.fluffy ? ArtZone::coat : ArtZone::belly;
            else if (i < backRows && rel > 0 && rel <= L - 4)
                zone = ArtZone::back;
            grid.put(col, y, ArtPart::body, zone, ArtInk::none);
        }
    }
    // One extra chest column past E rounds the breast, skipping the top two rows and the bottom
    // one.
    for (int y = top + 2; y <= top + H - 2; ++y)
        grid.put(E + 1, y, ArtPart::body, ArtZone::chest, ArtInk::none);

    // Spots only retag body cells, so parts over the body keep their zone. One patch sits
    // mid-back, a smaller one at the rump.
    if (profile.pattern == CoatPattern::spots) {
        auto spot = [&](int sx, int sy) {
            ArtCell c = grid.at(sx, sy);
            if (c.part == ArtPart::body) {
                c.zone = ArtZone::spot;
                grid.set(sx, sy, c);
            }
        };
        const int bx = x + L / 2 - 1;
        for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}})
            spot(bx + dx, top + dy);
        for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}, {2, 1}})
            spot(x + dx, top + dy);
    }
}

ArtPoint DogPainter::paintLying(const FrameRig& rig, ArtGrid& grid, int originX) const
{
    const int L = m.bodyLen;
    const int E = frontColumn(originX);
    // Body height is at least 5. T is its top row, so it ends on row 18: bodyH 6 gives T 14.
    const int R = std::max(5, m.bodyH());
    const int T = 20 - R;

    // The far front leg lies on row 17, behind the near legs on row 18, with paw cells past E.
    for (int x = E - 2; x <= E + 2; ++x)
        grid.put(x, 17, ArtPart::farLeg, x > E ? ArtZone::paw : ArtZone::coat, ArtInk::none);
    tail(grid, TailPose::down, {originX + 1, 17});

    for (int y = T; y <= 18; ++y) {
        // Rows T and T + 1 are inset at both ends to round the back.
        const int from = y == T ? originX + 2 : y == T + 1 ? originX + 1 : originX;
        const int to = y == T ? E - 3 : y == T + 1 ? E - 2 : E - 1;
        for (int x = from; x <= to; ++x) {
            ArtZone zone;
            if (x >= E - 3)
                zone = y == T ? ArtZone::back : ArtZone::chest;
            else
                zone = y <= T + 1 ? ArtZone::back : ArtZone::coat;
            grid.put(x, y, ArtPart::body, zone, ArtInk::none);
        }
    }
    // A breathing frame raises the middle of the back by one row.
    if (rig.breath > 0)
        for (int x = originX + 3; x <= E - 4; ++x)
            grid.put(x, T - 1, ArtPart::body, ArtZone::back, ArtInk::none);

    // The folded hind leg.
    const int k = L - 1 > 8 ? (L - 1) / 3 + 1 : 4;
    for (int x = originX + 2; x <= originX + k - 1; ++x)
        grid.put(x, T - 1, ArtPart::nearLeg, ArtZone::coat, ArtInk::none);
    for (int y = T; y <= 18; ++y)
        for (int x = originX + 1; x <= originX + k; ++x)
            grid.put(x, y, ArtPart::nearLeg, ArtZone::coat, ArtInk::none);
    for (int x = originX + k; x <= originX + k + 2; ++x)
        grid.put(x, 18, ArtPart::nearLeg, ArtZone::paw, ArtInk::none);
    // Front legs stretched forward.
    for (int x = E - 3; x <= E + 2; ++x)
        grid.put(x, 18, ArtPart::nearLeg, x > E ? ArtZone::paw : ArtZone::coat, ArtInk::none);

    // The head's bottom row lands on row 16, starting 3 columns behind the front column.
    const ArtPoint origin{E - 3, 17 - int(head.stamp.rows.size())};
    drawHead(grid, origin, rig, true);
    return origin;
}

void DogPainter::drawHead(ArtGrid& grid, ArtPoint origin, const FrameRig& rig, bool asleep) const
{
    const bool teddy = profile.isTeddy();
    const bool hanging = profile.ears == EarStyle::floppy || profile.ears == EarStyle::long_;
    // Floppy and long ears hang from the side ear point and get no far ear. Upright ears draw a
    // far copy 2 columns behind.
    const ArtPoint earPoint = plus(origin, hanging ? head.sideEar : head.topEar);
    const Stamp earStamp = DogStamps::ear(profile.ears, profile.fluffy, rig.ears == EarPose::flow);

    if (teddy)
        place(grid, DogStamps::puffFar(), plus(origin, head.puffFar), ArtPart::farEar, ArtZone::ear);
    else if (!hanging)
        place(grid, earStamp, {earPoint.x - 2, earPoint.y}, ArtPart::farEar, ArtZone::ear);

    // '.' cells are skipped. Every other character becomes a head cell whose zone and ink follow
    // the character.
    for (size_t r = 0; r < head.stamp.rows.size(); ++r) {
        const std::string& row = head.stamp.rows[r];
        for (size_t c = 0; c < row.size(); ++c) {
            const char ch = row[c];
            if (ch == '.')
                continue;
            ArtZone zone = ArtZone::coat;
            ArtInk ink = ArtInk::none;
            switch (ch) {
            case 'f': zone = ArtZone::face; break;
            case 'm': zone = ArtZone::muzzle; break;
            case 'k': zone = ArtZone::chin; break;
            case 'n':
                zone = ArtZone::muzzle;
                ink = ArtInk::nose;
                break;
            case 'e':
            case 'g':
                // A tired dog's upper eye row is a lid over the lower row; asleep it is plain face.
                zone = ArtZone::face;
                ink = asleep ? ArtInk::none : rig.tired ? ArtInk::lid : (ch == 'e' ? ArtInk::eye : ArtInk::glint);
                break;
            case 'E':
                zone = ArtZone::face;
                ink = asleep ? ArtInk::lid : ArtInk::eye;
                break;
            default: break;
            }
            grid.put(origin.x + int(c), origin.y + int(r), ArtPart::head, zone, ink);
        }
    }

    if (teddy) {
        ArtPoint puff = plus(origin, head.puffNear);
        puff.y += rig.earDY;
        place(grid, DogStamps::puffNear(), puff, ArtPart::ear, ArtZone::ear);
        // The ear line is drawn after the near puff.
        grid.drawEarLine();
    } else {
        place(grid, earStamp, earPoint, ArtPart::ear, ArtZone::ear);
    }

    if (rig.tongue) {
        const ArtPoint M = plus(origin, head.mouth);
        // The tongue starts at the mouth point with a dark cell over a light one. The third cell
        // alternates with frame parity.
        grid.put(M.x, M.y, ArtPart::head, ArtZone::muzzle, ArtInk::tongueDark);
        grid.put(M.x, M.y + 1, ArtPart::head, ArtZone::muzzle, ArtInk::tongue);
        // The tongue swings between hanging back and hanging down.
        if (rig.frame % 2 == 0)
            grid.put(M.x - 1, M.y + 1, ArtPart::head, ArtZone::muzzle, ArtInk::tongue);
        else
            grid.put(M.x, M.y + 2, ArtPart::head, ArtZone::muzzle, ArtInk::tongue);
    }
}

void DogPainter::sweat(ArtGrid& grid, ArtPoint head, int phase) const
{
    static const std::vector<ArtPoint> kDrops[6] = {
        {{-3, -2}},
        {{-4, -3}},
        {{-5, -4}, {0, -3}},
        {{-6, -3}, {-1, -5}},
        {{-2, -6}},
        {{-3, -3}},
    };
    // Normalises any phase into 0..5, so -1 picks the sixth pattern.
    const int p = ((phase % 6) + 6) % 6;
    for (const ArtPoint& d : kDrops[p]) {
        const int x = head.x + d.x, y = head.y + d.y;
        // Drops never cover the dog or its outline.
        if (grid.at(x, y).part != ArtPart::none || grid.at(x, y + 1).part != ArtPart::none)
            continue;
        grid.put(x, y, ArtPart::fx, ArtZone::coat, ArtInk::sweat);
        grid.put(x, y + 1, ArtPart::fx, ArtZone::coat, ArtInk::sweatDark);
    }
}

void DogPainter::sleepZ(ArtGrid& grid, ArtPoint head, int phase) const
{
    // Phases 0 and 1 use the small Z. The mark moves one column right per phase.
    const Stamp& z = phase < 2 ? DogStamps::zSmall() : DogStamps::zBig();
    const int V = z.rows.empty() ? 0 : int(z.rows[0].size());
    const int zHeight = int(z.rows.size());
    const int zx = head.x + 7 + phase;
    int firstRow = grid.height;
    // Finds the highest occupied row in the mark's columns plus one on each side. The break leaves
    // only the inner loop, and the outer loop's condition then stops.
    for (int y = 0; y < grid.height && firstRow == grid.height; ++y)
        for (int x = zx - 1; x <= zx + V; ++x)
            if (grid.at(x, y).part != ArtPart::none) {
                firstRow = y;
                break;
            }
    // Keep one free row above whatever lies under the marks.
    const int zy = std::min(head.y - 4 - 2 * phase, firstRow - zHeight - 1);
    if (zy < 0)
        return;
    z.forEachCell({zx, zy}, [&](int x, int y, char) {
        if (grid.contains(x, y) && grid.at(x, y).part == ArtPart::none)
            grid.put(x, y, ArtPart::fx, ArtZone::coat, ArtInk::zz);
    });
}

} // namespace kivo
