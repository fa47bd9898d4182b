/*
 * Paints one frame of a cat into a CatGrid from its profile. The constructor derives body length,
 * leg length and per-row torso insets. paint picks the lying or standing layout, which writes
 * legs, tail, torso and head back to front so later writes cover earlier ones. It then draws the
 * outline, and only after that adds sweat, sleep marks, the question mark and crumbs, so those
 * effects stay unoutlined. Every body cell takes its coat tone from tone, which maps a zone and a
 * local offset to one of three tones by coat pattern; head, ears, tail and bowl come from
 * CatStamps pictures.
 */
#include "KivoCore/CatPainter.h"

#include "KivoCore/CatStamps.h"
#include "KivoCore/DogStamps.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kivo {

namespace {

// The integer nearest to v, halves away from zero.
int nearest(double v) { return int(std::lround(v)); }

// Only none counts as empty, so effects and outline also block later effects.
bool isEmpty(const CatGrid& g, int x, int y) { return g.at(x, y).part == CatPart::none; }

// Sweat drop offsets from the head origin, by frame number modulo 6.
const std::vector<std::pair<int, int>> sweatPatterns[6] = {
    {{-1, -2}},
    {{-2, -3}},
    {{-3, -3}, {2, -4}},
    {{-4, -2}, {1, -5}},
    {{0, -5}},
    {{-1, -3}},
};

// The first mouth cell of a head picture, scanning rows from the top and each row from the left.
std::optional<std::pair<int, int>> mouth(const CatStamps::Rows& rows)
{
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; x < int(rows[size_t(y)].size()); ++x)
            if (rows[size_t(y)][size_t(x)] == 'o')
                return std::pair{x, y};
    // A picture without an 'o' gives nothing, and no tongue is then drawn.
    return std::nullopt;
}

} // namespace

CatPainter::CatPainter(const CatProfile& profile)
    : p(profile)
{
    // Body length in cells by build: 11, 12 or 13.
    switch (p.build) {
    case CatBuild::small: len = 11; break;
    case CatBuild::medium: len = 12; break;
    case CatBuild::large: len = 13; break;
    }
    // Short legs win over the long-legged silver build.
    legLen = p.shortLegs ? 2 : p.has(CatTrait::silverBack) ? 5 : 4;
    // Each Inset shortens one torso row at its rump and chest ends; the large build gets five rows
    // and the others four.
    if (p.build == CatBuild::large)
        rows = {{2, 1}, {0, 0}, {0, 0}, {0, 0}, {1, 2}};
    else
        rows = {{1, 1}, {0, 0}, {0, 0}, {1, 1}};
    // Chubby adds an untrimmed row just before the last. For example, a medium chubby cat gets
    // {1,1}, {0,0}, {0,0}, {0,0}, {1,1}.
    if (p.has(CatTrait::chubby))
        rows.insert(rows.end() - 1, Inset{0, 0});
}

CatTone CatPainter::tone(Zone zone, int dx, int dy) const
{
    using Z = Zone;
    // Lynx tufts override every coat: the tail tip always takes the accent tone.
    if (zone == Z::tailTip && p.has(CatTrait::lynxTufts))
        return CatTone::acc;
    const auto in = [zone](std::initializer_list<Z> zones) {
        return std::find(zones.begin(), zones.end(), zone) != zones.end();
    };
    switch (p.coat) {
    case CatCoat::solid: return CatTone::base;
    case CatCoat::tabby:
        switch (zone) {
        // Tabby stripes fall on every third column from dx 1 and stop short of the chest. With len
        // 12, dx 1, 4 and 7 get the second tone, while 10 fails dx < 9.
        case Z::back: return dx % 3 == 1 && dx < len - 3 ? CatTone::sec : CatTone::base;
        case Z::belly:
        case Z::chest:
        case Z::muzzle:
        case Z::chin: return CatTone::acc;
        case Z::forehead:
        case Z::tailTip: return CatTone::sec;
        // dy counts from the hip row, so a leg's second row carries the stripe.
        case Z::leg: return dy == 1 ? CatTone::sec : CatTone::base;
        case Z::tail: return dy % 3 == 1 ? CatTone::sec : CatTone::base;
        default: return CatTone::base;
        }
    case CatCoat::calico:
        switch (zone) {
        case Z::coat:
        case Z::back:
            // Calico patches by position: the top-left corner (dx < 4, dy < 3) takes the accent,
            // and columns 5 to 8 of the first two rows take the second tone.
            if (dx < 4 && dy < 3)
                return CatTone::acc;
            return dx >= 5 && dx <= 8 && dy < 2 ? CatTone::sec : CatTone::base;
        case Z::forehead: return CatTone::sec;
        case Z::tail: return dy >= 2 ? CatTone::sec : CatTone::base;
        case Z::tailTip: return CatTone::acc;
        case Z::ear: return dx == 0 ? CatTone::sec : CatTone::acc;
        default: return CatTone::base;
        }
    case CatCoat::tuxedo:
        return in({Z::chest, Z::belly, Z::muzzle, Z::chin, Z::paw}) ? CatTone::sec : CatTone::base;
    case CatCoat::pointed:
        return in({Z::face, Z::muzzle, Z::chin, Z::ear, Z::paw, Z::leg, Z::tail, Z::tailTip}) ? CatTone::sec
                                                                                              : CatTone::base;
    case CatCoat::bicolor:
        return in({Z::chest, Z::belly, Z::muzzle, Z::chin, Z::paw, Z::leg}) ? CatTone::sec : CatTone::base;
    }
    // Reached only for a coat outside the enum.
    return CatTone::base;
}

void CatPainter::paint(const CatRig& rig, CatGrid& grid, int originX) const
{
    // Only lying uses paintLying; every other mode, atBowl included, goes through paintStanding.
    const bool lying = rig.mode == CatRig::Mode::lying;
    const Point h = lying ? paintLying(rig, grid, originX) : paintStanding(rig, grid, originX);
    const auto [hx, hy] = h;

    grid.drawOutline();
    // Effects come after the outline so they are never outlined.
    if (rig.gait.sweat)
        sweat(grid, h, rig.gait.frame);
    if (lying)
        sleepZ(grid, h, rig.gait.frame);
    if (rig.glyph > 0) {
        // A larger glyph raises the mark further above the head; any result at or above row 0 is
        // held at row 0. For example, hy 3 with glyph 2 gives -1, which becomes 0.
        int y0 = hy - 2 - rig.glyph;
        if (y0 < 1)
            y0 = 0;
        const auto& q = CatStamps::question();
        for (int r = 0; r < int(q.size()); ++r)
            for (int c = 0; c < int(q[size_t(r)].size()); ++c) {
                // The mark sits 12 columns right of the head origin and fills only empty cells, so
                // it never covers the cat.
                const int x = hx + 12 + c, y = y0 + r;
                if (q[size_t(r)][size_t(c)] != '.' && isEmpty(grid, x, y))
                    grid.put(x, y, CatPart::fx, CatTone::base, CatInk::mark);
            }
    }
    if (rig.crumbs) {
        // Crumbs land on fixed rows 13 and 14, one and nine columns past the body's front, and
        // only on empty cells.
        const int front = originX + len;
        for (auto [x, y] : {std::pair{front + 1, 13}, std::pair{front + 9, 14}})
            if (isEmpty(grid, x, y))
                grid.put(x, y, CatPart::fx, CatTone::base, CatInk::food);
    }
}

CatPainter::Point CatPainter::paintStanding(const CatRig& rig, CatGrid& grid, int originX) const
{
    const FrameRig& g = rig.gait;
    const int front = originX + len;
    // The hip sits legLen rows above the ground row, shifted by the gait's bob; the torso's last
    // row is the hip row.
    const int hipY = ground - legLen + g.bob;
    const int top = hipY - bodyH() + 1;

    // Back to front: later writes cover earlier ones.
    leg(grid, front - 5, hipY, g.frontFar, CatPart::farLeg);
    leg(grid, originX + 2, hipY, g.backFar, CatPart::farLeg);
    tail(grid, rig.tail, originX, top);
    torso(grid, originX, top);
    leg(grid, front - 4, hipY, g.frontNear, CatPart::nearLeg);
    leg(grid, originX + 1, hipY, g.backNear, CatPart::nearLeg);

    Point h;
    if (rig.mode == CatRig::Mode::atBowl) {
        // At the bowl the head drops to a fixed row; a full bowl moves it one column forward and
        // one row down, and dip lowers it further.
        const int f = rig.bowl == CatRig::Bowl::full ? 1 : 0;
        h = {front - 3 + f, 8 + f + rig.dip};
    } else {
        // Otherwise the head sits five columns behind the front and five rows above the torso top,
        // moved by the gait; a question mark lifts it one more row.
        h = {front - 5 + g.headDX, top - 5 + g.headDY - (rig.glyph > 0 ? 1 : 0)};
    }
    drawHead(grid, h, rig);
    if (rig.bowl != CatRig::Bowl::none)
        bowl(grid, rig.bowl, front + 2);
    return h;
}

void CatPainter::leg(CatGrid& grid, int hx, int hy, const LegPose& pose, CatPart part) const
{
    // Lift is capped at legLen - 1, and fy keeps the foot at least one row below the hip.
    const int lift = std::min(pose.lift, legLen - 1);
    // The foot offset scales with leg length. With legLen 4 and dx 2, round(2 * 5 / 5) moves the
    // foot 2 columns.
    const int fx = hx + nearest(double(pose.dx) * (legLen + 1) / 5.0);
    const int fy = std::max(hy + 1, ground - lift);
    const int kx = nearest((hx + fx) / 2.0) + pose.knee;
    // The knee row is the midpoint rounded up; hip row 14 with foot row 18 gives (14 + 18 + 1) / 2
    // = 16.
    const int ky = (hy + fy + 1) / 2;

    struct Cell {
        int x, y;
        Zone zone;
    };
    std::vector<Cell> cells;
    int prev = 0;
    for (int y = hy; y <= fy; ++y) {
        int x;
        // The column is interpolated hip to knee, then knee to foot. The guards avoid dividing by
        // zero when the knee shares a row with the hip or the foot.
        if (y <= ky)
            x = ky <= hy ? kx : hx + nearest(double(y - hy) * (kx - hx) / double(ky - hy));
        else
            x = fy <= ky ? fx : kx + nearest(double(y - ky) * (fx - kx) / double(fy - ky));
        // Two columns wide, joined to the row above where the leg slants.
        const int from = y == hy ? x : std::min(x, prev);
        const int to = y == hy ? x + 1 : std::max(x, prev) + 1;
        for (int cx = from; cx <= to; ++cx)
            cells.push_back({cx, y, y == fy ? Zone::paw : Zone::leg});
        prev = x;
    }

    // A dark line between this leg and the other leg of the same side.
    const auto mine = [&cells](int x, int y) {
        return std::any_of(cells.begin(), cells.end(), [x, y](const Cell& c) { return c.x == x && c.y == y; });
    };
    // This runs before the leg writes its own cells, so it outlines only cells of the same part
    // that an earlier leg left. The far legs thus get a seam between them, as do the near legs.
    for (const Cell& c : cells)
        for (auto [nx, ny] : {std::pair{c.x - 1, c.y}, std::pair{c.x + 1, c.y}, std::pair{c.x, c.y + 1}})
            if (grid.at(nx, ny).part == part && !mine(nx, ny))
                grid.put(nx, ny, CatPart::outline, CatTone::base, CatInk::none);

    for (const Cell& c : cells)
        grid.put(c.x, c.y, part, tone(c.zone, c.x - hx, c.y - hy), CatInk::none);
}

void CatPainter::tail(CatGrid& grid, CatRig::Tail pose, int rx, int ry) const
{
    // The stamp is picked by tail type and pose, and its anchor is placed on the torso's top rump
    // corner.
    const Stamp& s = CatStamps::tail(p.tail, pose);
    const int n = int(s.rows.size());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < int(s.rows[size_t(i)].size()); ++j) {
            const auto ch = s.rows[size_t(i)][size_t(j)];
            if (ch == '.')
                continue;
            const Zone z = ch == 'T' ? Zone::tailTip : Zone::tail;
            // dy counts up from the stamp's bottom row, so tail stripes are numbered from the
            // base.
            grid.put(rx + j - s.anchor.x, ry + i - s.anchor.y, CatPart::tail, tone(z, j, n - 1 - i), CatInk::none);
        }
}

void CatPainter::torso(CatGrid& grid, int x0, int top) const
{
    const int h = bodyH();
    const bool silver = p.has(CatTrait::silverBack);
    for (int i = 0; i < h; ++i) {
        const int y = top + i;
        Zone rowZone = Zone::coat;
        // The last row is belly; the top two rows are back, or the top three when the body is
        // taller than four rows; any others are coat.
        if (i == h - 1)
            rowZone = Zone::belly;
        else if (i <= 1 || (i == 2 && h > 4))
            rowZone = Zone::back;
        const Inset in = rows[size_t(i)];
        // Each row spans from x0 plus its rump inset to the column before x0 + len minus its chest
        // inset.
        for (int x = x0 + in.rump; x <= x0 + len - in.chest - 1; ++x) {
            const int dx = x - x0;
            // Below the top row, the last four columns are chest.
            const Zone z = i > 0 && dx >= len - 4 ? Zone::chest : rowZone;
            const CatInk ink = silver && i == 0 && dx < len - 3 ? CatInk::silver : CatInk::none;
            grid.put(x, y, CatPart::body, tone(z, dx, i), ink);
        }
    }
    if (p.fluffy) {
        // The ruff sticks out one column past each end on alternate rows, and on every second
        // column just below the belly row.
        for (int y = top + 1; y <= top + h - 1; y += 2) {
            grid.put(x0 + len, y, CatPart::body, tone(Zone::chest, len, y - top), CatInk::ruff);
            grid.put(x0 - 1, y, CatPart::body, tone(Zone::coat, 0, y - top), CatInk::ruff);
        }
        for (int x = x0 + 2; x < x0 + len - 3; x += 2)
            grid.put(x, top + h, CatPart::body, tone(Zone::belly, x - x0, h), CatInk::ruff);
    }
}

CatPainter::Point CatPainter::paintLying(const CatRig& rig, CatGrid& grid, int originX) const
{
    const bool large = p.build == CatBuild::large;
    const int a = originX + len;
    // The large build lies one row higher, and its back zone ends one row higher.
    const int top = large ? 13 : 14;
    const int lastBack = large ? 15 : 16;

    for (int y = top; y <= ground; ++y) {
        // The top row is inset two cells at each end and the next row one; the rest run the full
        // width to a.
        const int from = y == top ? originX + 2 : y == top + 1 ? originX + 1 : originX;
        const int to = y == top ? a - 2 : y == top + 1 ? a - 1 : a;
        for (int x = from; x <= to; ++x) {
            Zone z;
            if (y != top && x >= a - 2)
                z = Zone::chest;
            else if (y <= lastBack)
                z = Zone::back;
            else if (y == ground)
                z = Zone::belly;
            else
                z = Zone::coat;
            grid.put(x, y, CatPart::body, tone(z, x - originX, y - top), CatInk::none);
        }
    }
    // While breathing, an extra back row rises above the body, narrower than the top row.
    if (rig.gait.breath > 0)
        for (int x = originX + 3; x <= a - 4; ++x)
            grid.put(x, top - 1, CatPart::body, tone(Zone::back, x - originX, 0), CatInk::none);

    // Three paw cells on the ground row around the body's front.
    for (int x = a - 1; x <= a + 1; ++x)
        grid.put(x, ground, CatPart::nearLeg, tone(Zone::paw, 0, 0), CatInk::none);

    // The tail curls along the ground in front of the belly.
    int n = 2;
    // Tail length along the ground by tail type; n keeps 2 for any other value.
    switch (p.tail) {
    case CatTail::long_: n = len - 2; break;
    case CatTail::short_: n = 2; break;
    case CatTail::fluffy: n = len - 1; break;
    }
    const bool fluffyTail = p.tail == CatTail::fluffy;
    // Two cells behind the rump turn the tail's curl down to the ground row.
    grid.put(originX - 1, 17, CatPart::tail, tone(Zone::tail, 1, 1), CatInk::none);
    grid.put(originX - 1, 18, CatPart::tail, tone(Zone::tail, 2, 2), CatInk::none);
    for (int k = 0; k < n; ++k) {
        const int x = originX + k;
        const Zone z = k < n - 2 ? Zone::tail : Zone::tailTip;
        const CatTone t = tone(z, k, k + 3);
        grid.put(x, 18, CatPart::tail, t, CatInk::none);
        if (fluffyTail)
            grid.put(x, 17, CatPart::tail, t, CatInk::none);
        // The body cell just above the tail gets a line to separate them; a fluffy tail is two
        // rows deep, so its line is one row higher.
        const int above = fluffyTail ? 16 : 17;
        const CatCell c = grid.at(x, above);
        if (c.part == CatPart::body)
            grid.put(x, above, c.part, c.tone, CatInk::line);
    }

    // The lying head sits at a fixed row, six columns behind the body's front.
    const Point h{a - 6, 10};
    drawHead(grid, h, rig);
    return h;
}

void CatPainter::bowl(CatGrid& grid, CatRig::Bowl kind, int x) const
{
    const CatStamps::Rows& rows = kind == CatRig::Bowl::full ? CatStamps::bowlFull() : CatStamps::bowlEmpty();
    const int n = int(rows.size());
    for (int r = 0; r < n; ++r)
        for (int j = 0; j < int(rows[size_t(r)].size()); ++j) {
            const char ch = rows[size_t(r)][size_t(j)];
            if (ch == '.')
                continue;
            // The bowl's bottom row always lands on row 18, since cy is 19 - n + r.
            const int cx = x + j, cy = 19 - n + r;
            // A line where the cat meets the rim.
            const CatCell above = grid.at(cx, cy - 1);
            // Props are excluded so the bowl's own upper rows are not lined by the rows below
            // them.
            if (grid.contains(cx, cy - 1) && above.part.isSolid() && above.part != CatPart::prop)
                grid.put(cx, cy - 1, above.part, above.tone, CatInk::line);
            CatInk ink = CatInk::bowl;
            // Any letter not listed draws the plain bowl colour.
            switch (ch) {
            case 'l': ink = CatInk::bowlLight; break;
            case 'd': ink = CatInk::bowlDark; break;
            case 'f': ink = CatInk::food; break;
            case 'F': ink = CatInk::foodDark; break;
            default: break;
            }
            grid.put(cx, cy, CatPart::prop, CatTone::base, ink);
        }
}

void CatPainter::sweat(CatGrid& grid, Point h, int phase) const
{
    const auto [hx, hy] = h;
    // Keeps the index in 0 to 5 for negative frames; -1 gives 5.
    const int i = ((phase % 6) + 6) % 6;
    for (auto [dx, dy] : sweatPatterns[i]) {
        const int x = hx + dx, y = hy + dy;
        if (x < 0)
            continue;
        // Both cells of a drop must be empty where they lie on the grid; cells off the grid count
        // as free, and put then drops them.
        if ((grid.contains(x, y) && !isEmpty(grid, x, y)) || (grid.contains(x, y + 1) && !isEmpty(grid, x, y + 1)))
            continue;
        grid.put(x, y, CatPart::fx, CatTone::base, CatInk::sweat);
        grid.put(x, y + 1, CatPart::fx, CatTone::base, CatInk::sweatDark);
    }
}

void CatPainter::sleepZ(CatGrid& grid, Point h, int phase) const
{
    const auto [hx, hy] = h;
    // Phases 0 and 1 use the small mark, later phases the big one.
    const Stamp& s = phase < 2 ? DogStamps::zSmall() : DogStamps::zBig();
    const int rows = int(s.rows.size());
    const int w = int(s.rows.front().size());
    // The mark drifts one column right per phase.
    const int x0 = hx + 10 + phase;
    // Keep one free row between the mark and anything beneath it.
    int c = grid.height;
    // Finds the first row holding anything in the mark's columns plus one on each side; c stays at
    // the grid height when there is none.
    for (int y = 0; y < grid.height && c == grid.height; ++y)
        for (int x = x0 - 1; x <= x0 + w; ++x)
            if (!isEmpty(grid, x, y)) {
                c = y;
                break;
            }
    // The mark rises two rows per phase but stops a free row above the first occupied row. For
    // example, hy 10, phase 1, c 12 and a three-row mark give min(5, 8) = 5; a negative top draws
    // nothing.
    const int top = std::min(hy - 3 - 2 * phase, c - rows - 1);
    if (top < 0)
        return;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < int(s.rows[size_t(i)].size()); ++j)
            if (s.rows[size_t(i)][size_t(j)] != '.' && isEmpty(grid, x0 + j, top + i))
                grid.put(x0 + j, top + i, CatPart::fx, CatTone::base, CatInk::zz);
}

void CatPainter::drawHead(CatGrid& grid, Point origin, const CatRig& rig) const
{
    const auto [ox, oy] = origin;
    // A flat face uses the small ears and the flat head picture.
    const bool small = p.has(CatTrait::flatFace);
    const CatStamps::Ears& ears = CatStamps::ears(p.ears, small);

    // The far ear is drawn first so the head covers it.
    for (int r = 0; r < int(ears.far.size()); ++r)
        for (int c = 0; c < int(ears.far[size_t(r)].size()); ++c) {
            const char ch = ears.far[size_t(r)][size_t(c)];
            if (ch != '.')
                grid.put(ox + ears.farAt.first + c, oy + ears.farAt.second + r, CatPart::farEar, tone(Zone::ear, 1, r),
                         ch == 'p' ? CatInk::pink : CatInk::none);
        }

    const CatStamps::Rows& stamp = small ? CatStamps::flatHead() : CatStamps::head();

    // Ruff and cheeks go down before the face stamp, which overwrites any overlap.
    if (p.fluffy)
        for (auto [dx, dy] : CatStamps::ruff())
            grid.put(ox + dx, oy + dy, CatPart::head, tone(Zone::chest, 0, 0), CatInk::ruff);
    if (p.has(CatTrait::chubby))
        for (auto [dx, dy] : CatStamps::cheeks())
            grid.put(ox + dx, oy + dy, CatPart::head, tone(Zone::coat, 0, 0), CatInk::none);

    const bool silver = p.has(CatTrait::silverBack);
    const bool mouthDark = rig.mouthOpen || rig.gait.tongue;
    using Eyes = CatRig::Eyes;
    for (int r = 0; r < int(stamp.size()); ++r)
        for (int c = 0; c < int(stamp[size_t(r)].size()); ++c) {
            const char ch = stamp[size_t(r)][size_t(c)];
            if (ch == '.')
                continue;
            // With a silver back, the head's top row carries the silver ink wherever no other ink
            // applies.
            const CatInk plain = silver && r == 0 ? CatInk::silver : CatInk::none;
            Zone zone = Zone::coat;
            CatInk ink = plain;
            switch (ch) {
            case 's': zone = Zone::forehead; break;
            case 'f': zone = Zone::face; break;
            case 'm': zone = Zone::muzzle; break;
            case 'k': zone = Zone::chin; break;
            case 'n': zone = Zone::muzzle; ink = CatInk::nose; break;
            case 'w': zone = Zone::muzzle; ink = CatInk::line; break;
            // An open mouth or a tongue darkens the mouth cell; otherwise it stays plain.
            case 'o': zone = Zone::muzzle; ink = mouthDark ? CatInk(CatInk::tongueDark) : plain; break;
            case 'e':
            case 'g':
                zone = Zone::face;
                switch (rig.eyes) {
                case Eyes::open: ink = ch == 'e' ? CatInk::pupil : CatInk::glint; break;
                case Eyes::closed: ink = CatInk::none; break;
                case Eyes::tired:
                case Eyes::happy: ink = CatInk::line; break;
                }
                break;
            case 'i':
                zone = Zone::face;
                switch (rig.eyes) {
                case Eyes::open:
                case Eyes::tired: ink = CatInk::iris; break;
                case Eyes::closed: ink = CatInk::line; break;
                case Eyes::happy: ink = CatInk::none; break;
                }
                break;
            default: break; // "h" and any other letter: plain coat
            }
            grid.put(ox + c, oy + r, CatPart::head, tone(zone, c, r), ink);
        }

    // The near ear is drawn after the head so it overlaps it.
    for (int r = 0; r < int(ears.near.size()); ++r)
        for (int c = 0; c < int(ears.near[size_t(r)].size()); ++c) {
            const char ch = ears.near[size_t(r)][size_t(c)];
            if (ch != '.')
                grid.put(ox + ears.nearAt.first + c, oy + ears.nearAt.second + r, CatPart::ear, tone(Zone::ear, 0, r),
                         ch == 'p' ? CatInk::pink : CatInk::none);
        }

    // Tufts rise two cells above the near ear's anchor and above the cell two columns right of the
    // far ear's anchor.
    if (p.has(CatTrait::lynxTufts))
        for (auto [x, y] : {ears.nearAt, std::pair{ears.farAt.first + 2, ears.farAt.second}})
            for (int up = 1; up <= 2; ++up)
                grid.put(ox + x, oy + y - up, CatPart::ear, tone(Zone::ear, 0, 0), CatInk::line);

    // The first tongue cell always sits just below the mouth.
    if (rig.gait.tongue)
        if (const auto m = mouth(stamp)) {
            const auto [mx, my] = *m;
            grid.put(ox + mx, oy + my + 1, CatPart::head, CatTone::base, CatInk::tongue);
            // The tongue wags between hanging down and sticking out sideways.
            if (rig.gait.frame % 2 != 0)
                grid.put(ox + mx, oy + my + 2, CatPart::head, CatTone::base, CatInk::tongue);
            else
                grid.put(ox + mx + 1, oy + my + 1, CatPart::head, CatTone::base, CatInk::tongue);
        }
}

} // namespace kivo
