#pragma once
#include "KivoCore/CatGrid.h"
#include "KivoCore/CatProfile.h"
#include "KivoCore/CatRig.h"
#include "KivoCore/DogPose.h"
#include "KivoCore/ExtraMotion.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace kivo {

// Turns a cat profile into every frame of the procedural cat: 34 x 20 RGBA,
// cropped by one window shared by all poses and extras so the cat never shifts.
namespace CatRenderer {

using Frame = std::vector<uint8_t>; // 34 x 20 x 4 bytes, rows from the top

struct Result {
    std::vector<std::vector<Frame>> poses;               // one list per DogPose, lying first
    std::map<ExtraMotion, std::vector<Frame>> extras; // hungry and eat

    bool operator==(const Result&) const = default;
};

struct Span {
    int minX = 0, maxX = 0;
    bool operator==(const Span&) const = default;
};

inline constexpr int workWidth = 58;
inline constexpr int workHeight = 20;
inline constexpr int originX = 20;
inline constexpr int frameWidth = 34;

// Paints and crops everything; callers keep the result rather than calling it per frame.
Result render(const CatProfile& profile);
// The pose frames of render.
std::vector<std::vector<Frame>> frames(const CatProfile& profile);
// The frames of one extra motion; nothing for a motion the cat has no frames for.
std::optional<std::vector<Frame>> frames(const CatProfile& profile, ExtraMotion motion);

// The painted work grids, list for list and rig for rig.
std::vector<std::vector<CatGrid>> grids(const CatProfile& profile, const std::vector<std::vector<CatRig>>& rigs);
// The columns covered by every grid that has bounds; nothing when none has.
std::optional<Span> union_(const std::vector<std::vector<CatGrid>>& grids);
// The first work column of the shared window for a union.
int windowStart(const std::optional<Span>& u);

} // namespace CatRenderer

} // namespace kivo
