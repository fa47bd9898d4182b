/*
 * Supplies the rig data per frame: body dimensions for each build, and for each pose a list of
 * FrameRig values taken from hand-written tables. stored turns a pose's table into rigs and adds
 * pose-specific flags and ear offsets, table caches all seven lists on first use and numbers their
 * frames, and rigs returns a copy of one list. Walking poses get a fixed ear offset, while the
 * galloping poses, run, sprint and exhausted, compute it per frame from head height.
 */
#include "KivoCore/DogRig.h"

#include <array>

namespace kivo {

BuildMetrics::BuildMetrics(BodyBuild build, bool fluffy)
{
    // A fluffy coat makes each leg one column wider at every build.
    legW = fluffy ? 3 : 2;
    switch (build) {
    case BodyBuild::small:
        bodyLen = 12;
        legLen = 4;
        // small and long_ share the same rows and head offset; they differ only in body length (12
        // against 16) and leg length (4 against 2).
        rows = {{1, 2}, {0, 0}, {0, 0}, {0, 0}, {1, 1}};
        headOffset = {2, 1};
        break;
    case BodyBuild::medium:
        bodyLen = 14;
        legLen = 5;
        rows = {{1, 2}, {0, 0}, {0, 0}, {1, 0}, {3, 1}};
        // For medium and large builds, a fluffy coat adds one to the second component of the head
        // offset.
        headOffset = fluffy ? Point{2, 2} : Point{2, 1};
        break;
    case BodyBuild::large:
        bodyLen = 15;
        legLen = 5;
        rows = {{1, 2}, {0, 0}, {0, 0}, {0, 0}, {2, 0}, {5, 1}};
        headOffset = fluffy ? Point{2, 3} : Point{2, 2};
        break;
    case BodyBuild::long_:
        bodyLen = 16;
        legLen = 2;
        rows = {{1, 2}, {0, 0}, {0, 0}, {0, 0}, {1, 1}};
        headOffset = {2, 1};
        break;
    }
}

namespace {

using T = TailPose;
constexpr LegPose dash{0, 0, 0}; // a leg at rest: the tables' dash

// Holds the FrameRig fields that vary in the tables; ears and earDY are supplied per pose by
// fromRows.
struct Row {
    int bob, headDX, headDY;
    LegPose frontNear, frontFar, backNear, backFar;
    TailPose tail;
};

// clang-format off
const Row kSlowWalk[] = {
    // bob hdx hdy  frontNear    frontFar     backNear      backFar      tail
    {0, 1, 2, {1, 0, 0},  {-1, 0, 0}, {-1, 0, 0},  {1, 0, 0},   T::rest},
    {0, 1, 2, dash,       {0, 1, 1},  {0, 1, -1},  dash,        T::wag},
    {0, 1, 2, {-1, 0, 0}, {1, 0, 0},  {1, 0, 0},   {-1, 0, 0},  T::rest},
    {0, 1, 2, {0, 1, 1},  dash,       dash,        {0, 1, -1},  T::wag},
};

// Same four-beat pattern as slowWalk, but the legs swing 2 instead of 1, the body bobs −1 on the
// passing frames, and the head has no offset. fastWalk swings 3.
const Row kWalk[] = {
    {0,  0, 0, {2, 0, 0},  {-2, 0, 0}, {-2, 0, 0},  {2, 0, 0},   T::rest},
    {-1, 0, 0, dash,       {0, 1, 1},  {0, 1, -1},  dash,        T::wag},
    {0,  0, 0, {-2, 0, 0}, {2, 0, 0},  {2, 0, 0},   {-2, 0, 0},  T::rest},
    {-1, 0, 0, {0, 1, 1},  dash,       dash,        {0, 1, -1},  T::wag},
};

const Row kFastWalk[] = {
    {0,  1, 0, {3, 0, 0},  {-3, 0, 0}, {-3, 0, 0},  {3, 0, 0},   T::rest},
    {-1, 1, 0, dash,       {0, 2, 1},  {0, 2, -1},  dash,        T::wag},
    {0,  1, 0, {-3, 0, 0}, {3, 0, 0},  {3, 0, 0},   {-3, 0, 0},  T::rest},
    {-1, 1, 0, {0, 2, 1},  dash,       dash,        {0, 2, -1},  T::wag},
};

// The four-frame gallop of `run`.
const Row kGallop4[] = {
    {-1, 1, 1, {3, 2, 0},  {2, 2, 0},  {-3, 2, 0},  {-2, 1, 0},  T::flow},
    {0,  1, 1, dash,       {-1, 1, 1}, {1, 2, -1},  {0, 2, -1},  T::flow},
    {-1, 1, 1, {-2, 2, 1}, {-1, 2, 1}, {2, 0, 0},   {3, 1, 0},   T::flow},
    {0,  1, 1, {1, 2, 1},  {0, 2, 1},  {-2, 0, 0},  {-1, 0, 0},  T::flow},
};

// The six-frame gallop of `sprint`, also the base of `exhausted`.
const Row kGallop6[] = {
    {-2, 2, 1, {4, 2, 0},  {3, 2, 0},  {-4, 2, 0},  {-3, 2, 0},  T::flow},
    {-1, 2, 2, {2, 0, 0},  {3, 1, 0},  {-2, 2, -1}, {-3, 2, 0},  T::flow},
    {0,  1, 2, {-1, 0, 0}, dash,       {1, 2, -1},  {0, 2, -1},  T::flow},
    {-1, 1, 1, {-3, 2, 1}, {-2, 2, 1}, {3, 1, 0},   {2, 2, 0},   T::flow},
    {0,  1, 1, {-1, 2, 2}, {-2, 1, 1}, {1, 0, 0},   {2, 0, 0},   T::flow},
    {-1, 2, 1, {2, 2, 1},  {1, 2, 1},  {-3, 0, 0},  {-2, 1, 0},  T::flow},
};
// clang-format on

template <size_t N> std::vector<FrameRig> fromRows(const Row (&rows)[N], int earDY, EarPose ears)
{
    // Copies the table fields one by one; the other fields (lying, breath, tongue, tired, sweat,
    // frame) keep FrameRig's defaults.
    std::vector<FrameRig> out;
    for (const Row& r : rows) {
        FrameRig rig;
        rig.bob = r.bob;
        rig.headDX = r.headDX;
        rig.headDY = r.headDY;
        rig.frontNear = r.frontNear;
        rig.frontFar = r.frontFar;
        rig.backNear = r.backNear;
        rig.backFar = r.backFar;
        rig.tail = r.tail;
        rig.ears = ears;
        rig.earDY = earDY;
        out.push_back(rig);
    }
    return out;
}

// Ears trail the head: they hang one row lower in frames where the head is above its mean height.
void applyEarLag(std::vector<FrameRig>& rigs)
{
    // Guards the division by the frame count below.
    if (rigs.empty())
        return;
    double sum = 0;
    for (const FrameRig& r : rigs)
        sum += r.bob + r.headDY;
    // Example for kGallop4: bob + headDY is 0, 1, 0, 1, so the mean is 0.5; frames 0 and 2 get
    // earDY 1, and frames 1 and 3 get 0.
    const double mean = sum / double(rigs.size());
    for (FrameRig& r : rigs)
        r.earDY = double(r.bob + r.headDY) < mean ? 1 : 0;
}

std::vector<FrameRig> stored(DogPose pose)
{
    switch (pose) {
    case DogPose::lying: {
        // Lying has three frames built in code rather than from a table; breath goes 0, 1, 0, so
        // the middle frame is the breath.
        std::vector<FrameRig> out(3);
        const int breath[3] = {0, 1, 0};
        for (int i = 0; i < 3; ++i) {
            out[i].tail = TailPose::down;
            out[i].lying = true;
            out[i].breath = breath[i];
        }
        return out;
    }
    // slowWalk keeps earDY 0, while walk and fastWalk use 1; none of the walking poses applies ear
    // lag.
    case DogPose::slowWalk: return fromRows(kSlowWalk, 0, EarPose::rest);
    case DogPose::walk: return fromRows(kWalk, 1, EarPose::rest);
    case DogPose::fastWalk: return fromRows(kFastWalk, 1, EarPose::rest);
    case DogPose::run: {
        auto out = fromRows(kGallop4, 0, EarPose::flow);
        applyEarLag(out);
        return out;
    }
    case DogPose::sprint: {
        auto out = fromRows(kGallop6, 0, EarPose::flow);
        applyEarLag(out);
        return out;
    }
    case DogPose::exhausted: {
        auto out = fromRows(kGallop6, 0, EarPose::flow);
        for (FrameRig& r : out) {
            // Adding one to every frame shifts the mean by one as well, so applyEarLag gives
            // exhausted the same ear pattern as sprint.
            r.headDY += 1;
            r.tongue = true;
            r.tired = true;
            r.sweat = true;
        }
        applyEarLag(out);
        return out;
    }
    }
    // Reached only for a value outside the enum.
    return {};
}

const std::array<std::vector<FrameRig>, 7>& table()
{
    static const std::array<std::vector<FrameRig>, 7> all = [] {
        std::array<std::vector<FrameRig>, 7> t;
        for (DogPose p : DogPose::allCases()) {
            auto rigs = stored(p);
            for (size_t i = 0; i < rigs.size(); ++i)
                rigs[i].frame = int(i);
            // Indexed by raw value, so slot i holds the pose whose rawValue is i.
            t[size_t(p.rawValue())] = std::move(rigs);
        }
        return t;
    }();
    return all;
}

} // namespace

std::vector<FrameRig> DogRig::rigs(DogPose pose)
{
    const int i = pose.rawValue();
    // Rejects a pose whose value lies outside the enum before it is used as an index into the
    // seven slots.
    if (i < 0 || i > 6)
        return {};
    // Returns a copy, so callers can change their rigs without touching the cache.
    return table()[size_t(i)];
}

} // namespace kivo
