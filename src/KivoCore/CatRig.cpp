/*
 * Builds cat rigs in two ways. For a dog pose it copies each of the dog's frame rigs and adds the
 * cat's mode, eyes and tail for that pose. For an extra motion it reads four fixed rows from a
 * table, and special gives no rigs.
 */
#include "KivoCore/CatRig.h"

namespace kivo {

std::vector<CatRig> CatRig::rigs(DogPose pose)
{
    Mode mode = Mode::stand;
    Eyes eyes = Eyes::open;
    switch (pose) {
    case DogPose::lying: mode = Mode::lying; eyes = Eyes::closed; break;
    case DogPose::exhausted: eyes = Eyes::tired; break;
    default: break;
    }

    std::vector<CatRig> out;
    for (const FrameRig& g : DogRig::rigs(pose)) {
        CatRig r;
        r.gait = g;
        r.mode = mode;
        r.eyes = eyes;
        // A pose not named here keeps the default Tail::up.
        switch (pose) {
        case DogPose::lying: r.tail = Tail::wrap; break;
        case DogPose::slowWalk:
        case DogPose::walk:
        // While walking the tail waves only on frames where the dog's tail wags, and stands up
        // otherwise.
        case DogPose::fastWalk: r.tail = g.tail == TailPose::wag ? Tail::wave : Tail::up; break;
        case DogPose::run:
        case DogPose::sprint: r.tail = Tail::flow; break;
        case DogPose::exhausted: r.tail = Tail::low; break;
        }
        out.push_back(r);
    }
    return out;
}

namespace {

using M = CatRig::Mode;
using T = CatRig::Tail;
using E = CatRig::Eyes;
using B = CatRig::Bowl;
constexpr bool no = false, yes = true;

struct Row {
    M mode;
    T tail;
    E eyes;
    bool mouthOpen;
    B bowl;
    int glyph;
    bool crumbs;
    int dip;
};

// clang-format off
const Row hungryRows[4] = {
    //  mode        tail     eyes      mouthOpen bowl      glyph crumbs dip
    {M::atBowl, T::low,  E::open,  no,  B::empty, 0, no,  0},
    {M::atBowl, T::low,  E::open,  no,  B::empty, 0, no,  1},
    {M::stand,  T::low,  E::tired, yes, B::empty, 1, no,  0},
    {M::stand,  T::wave, E::tired, no,  B::empty, 2, no,  0},
};

// Eating rows alternate crumbs and a one-row dip, so frames 1 and 3 show the head lowered with
// crumbs.
const Row eatRows[4] = {
    {M::atBowl, T::up,   E::happy, no,  B::full,  0, no,  0},
    {M::atBowl, T::up,   E::happy, no,  B::full,  0, yes, 1},
    {M::atBowl, T::wave, E::happy, no,  B::full,  0, no,  0},
    {M::atBowl, T::wave, E::happy, no,  B::full,  0, yes, 1},
};
// clang-format on

} // namespace

std::vector<CatRig> CatRig::rigs(ExtraMotion motion)
{
    const Row* rows = nullptr;
    switch (motion) {
    case ExtraMotion::hungry: rows = hungryRows; break;
    case ExtraMotion::eat: rows = eatRows; break;
    case ExtraMotion::special: return {};
    }
    std::vector<CatRig> out;
    // Both tables hold exactly four rows, which this loop reads by index.
    for (int i = 0; i < 4; ++i) {
        const Row& row = rows[i];
        CatRig r;
        // Only the frame number of the gait is set; the rest of the gait keeps its default values.
        r.gait.frame = i;
        r.mode = row.mode;
        r.tail = row.tail;
        r.eyes = row.eyes;
        r.mouthOpen = row.mouthOpen;
        r.bowl = row.bowl;
        r.glyph = row.glyph;
        r.crumbs = row.crumbs;
        r.dip = row.dip;
        out.push_back(r);
    }
    return out;
}

} // namespace kivo
