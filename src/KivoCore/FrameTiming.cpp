/*
 * Picks each animation frame's duration. Pose loops scale with CPU load inside a band set for each
 * pose, and extra motions use fixed values.
 */
#include "KivoCore/FrameTiming.h"

#include <algorithm>
#include <cmath>

namespace kivo::FrameTiming {

double pose(DogPose pose, double cpu)
{
    struct Band {
        double low, high, atLow, atHigh;
    };
    Band band;
    switch (pose) {
    case DogPose::lying: return 0.6;
    case DogPose::slowWalk: band = {0.05, 0.15, 0.22, 0.18}; break;
    case DogPose::walk: band = {0.15, 0.30, 0.16, 0.12}; break;
    case DogPose::fastWalk: band = {0.30, 0.45, 0.12, 0.095}; break;
    case DogPose::run: band = {0.45, 0.65, 0.09, 0.07}; break;
    case DogPose::sprint: band = {0.65, 0.85, 0.07, 0.055}; break;
    case DogPose::exhausted: band = {0.85, 1.0, 0.055, 0.045}; break;
    }
    // Non-finite load counts as 0, which is below every band's low end, so it gets that band's
    // longest duration.
    const double x = std::isfinite(cpu) ? cpu : 0.0;
    // Linear within the band and clamped outside it: walk at a load of 0.225 gives t = 0.5, so the
    // duration is 0.16 - 0.04 x 0.5 = 0.14.
    const double t = std::clamp((x - band.low) / (band.high - band.low), 0.0, 1.0);
    return std::max(0.04, band.atLow + (band.atHigh - band.atLow) * t);
}

double extra(std::optional<ExtraMotion> motion)
{
    // No motion shares the value of special.
    if (!motion)
        return 0.12;
    switch (*motion) {
    case ExtraMotion::hungry: return 0.38;
    case ExtraMotion::eat: return 0.22;
    case ExtraMotion::special: return 0.12;
    }
    return 0.12;
}

} // namespace kivo::FrameTiming
