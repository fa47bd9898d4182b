/*
 * Renders every cat frame in one pass. Rigs are gathered for each dog pose, then for each extra
 * motion that has any, and each rig is painted into its own 58 x 20 work grid. The union of all
 * painted columns fixes one window start, and every grid is then cropped to that window and turned
 * into RGBA with the profile's palette. Lists keep their gathering order, so the first lists are
 * the poses and the rest map to motions by position. Both frames overloads call render afresh.
 */
#include "KivoCore/CatRenderer.h"

#include "KivoCore/CatPainter.h"
#include "KivoCore/CatPalette.h"

#include <algorithm>

namespace kivo::CatRenderer {

std::vector<std::vector<CatGrid>> grids(const CatProfile& profile, const std::vector<std::vector<CatRig>>& rigs)
{
    const CatPainter painter(profile);
    std::vector<std::vector<CatGrid>> out;
    out.reserve(rigs.size());
    for (const auto& list : rigs) {
        std::vector<CatGrid> painted;
        painted.reserve(list.size());
        for (const CatRig& rig : list) {
            // A fresh grid per rig, so no frame keeps marks of the one before.
            CatGrid g(workWidth, workHeight);
            painter.paint(rig, g, originX);
            painted.push_back(std::move(g));
        }
        out.push_back(std::move(painted));
    }
    return out;
}

std::optional<Span> union_(const std::vector<std::vector<CatGrid>>& grids)
{
    std::optional<Span> u;
    for (const auto& list : grids)
        for (const CatGrid& g : list)
            if (const auto b = g.bounds()) {
                // The first grid with bounds seeds the span; the min and max below then leave it
                // unchanged.
                if (!u)
                    u = Span{b->minX, b->maxX};
                u->minX = std::min(u->minX, b->minX);
                u->maxX = std::max(u->maxX, b->maxX);
            }
    return u;
}

// For a union 10...30 the spare is 34 - 21 = 13, giving 10 - 6 = 4 and a window 4...37 with 6 free
// columns on the left and 7 on the right.
int windowStart(const std::optional<Span>& u)
{
    // With nothing painted the window sits mid-grid: (58 - 34) / 2 = 12.
    if (!u)
        return (workWidth - frameWidth) / 2;
    // Centres the union in 34 columns; an odd spare column goes to the right, and
    // a union wider than the frame is cut on both sides (division truncates toward zero).
    return u->minX - (frameWidth - 1 - (u->maxX - u->minX)) / 2;
}

Result render(const CatProfile& profile)
{
    std::vector<std::vector<CatRig>> rigs;
    for (DogPose pose : DogPose::allCases())
        rigs.push_back(CatRig::rigs(pose));
    std::vector<ExtraMotion> motions;
    for (ExtraMotion motion : ExtraMotion::allCases()) {
        auto list = CatRig::rigs(motion);
        // Motions without rigs are left out of both lists, keeping motions[k] paired with rig list
        // poseCount + k.
        if (list.empty())
            continue;
        motions.push_back(motion);
        rigs.push_back(std::move(list));
    }

    const auto painted = grids(profile, rigs);
    const int x0 = windowStart(union_(painted));
    const CatPalette palette(profile);

    Result result;
    const size_t poseCount = DogPose::allCases().size();
    for (size_t i = 0; i < painted.size(); ++i) {
        std::vector<Frame> frames;
        frames.reserve(painted[i].size());
        for (const CatGrid& g : painted[i])
            frames.push_back(g.rgba(palette, x0, frameWidth));
        if (i < poseCount)
            result.poses.push_back(std::move(frames));
        else
            result.extras[motions[i - poseCount]] = std::move(frames);
    }
    return result;
}

std::vector<std::vector<Frame>> frames(const CatProfile& profile) { return render(profile).poses; }

std::optional<std::vector<Frame>> frames(const CatProfile& profile, ExtraMotion motion)
{
    // Renders everything even for one motion; a motion skipped in render has no entry and gives
    // nothing.
    auto result = render(profile);
    const auto it = result.extras.find(motion);
    if (it == result.extras.end())
        return std::nullopt;
    return std::move(it->second);
}

} // namespace kivo::CatRenderer
