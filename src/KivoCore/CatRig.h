#pragma once
#include "KivoCore/DogPose.h"
#include "KivoCore/ExtraMotion.h"
#include "KivoCore/DogRig.h"

#include <cstdint>
#include <vector>

namespace kivo {

// One frame's pose of the cat: the dog's gait for legs, bob and effects, plus
// what only the cat has (how it lies, its tail and eyes, the bowl and marks).
struct CatRig {
    enum class Mode : uint8_t { stand, lying, atBowl };
    enum class Tail : uint8_t { up, wave, flow, low, wrap };
    enum class Eyes : uint8_t { open, closed, tired, happy };
    enum class Bowl : uint8_t { none, empty, full };

    FrameRig gait;
    Mode mode = Mode::stand;
    Tail tail = Tail::up;
    Eyes eyes = Eyes::open;
    bool mouthOpen = false;
    Bowl bowl = Bowl::none;
    int glyph = 0; // 0 no question mark; 1, 2, ... raised one row per step
    bool crumbs = false;
    int dip = 0; // extra rows the head is lowered at the bowl

    bool operator==(const CatRig&) const = default;

    // One cat rig per dog rig of the pose, in step with the dog's gait.
    static std::vector<CatRig> rigs(DogPose pose);
    // The four rigs of hungry or eat; none for special.
    static std::vector<CatRig> rigs(ExtraMotion motion);
};

} // namespace kivo
