#pragma once
#include "KivoCore/DogPose.h"
#include "KivoCore/ExtraMotion.h"

#include <optional>

namespace kivo::FrameTiming {

// Seconds one frame of a pose stays up at a load: faster the busier, never below 0.04.
double pose(DogPose pose, double cpu);
// Seconds per frame of an extra motion; no motion gives 0.12.
double extra(std::optional<ExtraMotion> motion);

} // namespace kivo::FrameTiming
