#pragma once
#include "KivoCore/DogPose.h"
#include "KivoCore/DogProfile.h"

#include <utility>
#include <vector>

namespace kivo {

// One leg in one frame, before scaling by leg length.
struct LegPose {
    int dx = 0;   // swing of the foot forward (+) or back (-)
    int lift = 0; // rows the foot is raised off the ground
    int knee = 0; // horizontal bend of the knee
    bool operator==(const LegPose&) const = default;
};

enum class TailPose { rest, wag, flow, down };
enum class EarPose { rest, flow };

// How one animation frame holds the body; the painter turns it into cells.
struct FrameRig {
    int frame = 0;  // index within its pose
    int bob = 0;    // vertical shift of hips, torso and head (negative is up)
    int headDX = 0;
    int headDY = 0;
    LegPose frontNear;
    LegPose frontFar;
    LegPose backNear;
    LegPose backFar;
    TailPose tail = TailPose::rest;
    EarPose ears = EarPose::rest;
    int earDY = 0; // ear lag in rows (lowers the teddy's near ear puff)
    bool lying = false;
    int breath = 0; // > 0: the lying dog's back rises by one row
    bool tongue = false;
    bool tired = false;
    bool sweat = false;
    bool operator==(const FrameRig&) const = default;
};

// Body proportions of one build.
struct BuildMetrics {
    struct Point {
        int x = 0, y = 0;
        bool operator==(const Point&) const = default;
    };
    struct Inset {
        int rump = 0, chest = 0; // cells left out at each end of a torso row
        bool operator==(const Inset&) const = default;
    };

    int bodyLen = 0;         // columns of the torso
    int legLen = 0;          // rows from the hips to the ground
    int legW = 0;            // width of a near leg
    std::vector<Inset> rows; // one per torso row, from the top
    Point headOffset;        // head anchor relative to the torso's front column and top row

    BuildMetrics() = default;
    BuildMetrics(BodyBuild build, bool fluffy);

    int bodyH() const { return int(rows.size()); }
    bool operator==(const BuildMetrics&) const = default;
};

namespace DogRig {

// The frame rigs of a pose in playing order, each numbered by its index.
std::vector<FrameRig> rigs(DogPose pose);

} // namespace DogRig

} // namespace kivo
