#pragma once
#include "KivoCore/ArtGrid.h"
#include "KivoCore/DogProfile.h"
#include "KivoCore/DogRig.h"
#include "KivoCore/DogStamps.h"

namespace kivo {

// Paints one frame rig of a dog into an ArtGrid as parts, zones and inks.
// The feet stand on row 18 and the dog faces right; only columns depend on the caller.
class DogPainter {
public:
    static constexpr int ground = 18;

    DogProfile profile;
    BuildMetrics m;
    HeadStamp head;

    explicit DogPainter(const DogProfile& profile);

    // Paints the rig with the body's leftmost column at originX; the grid is expected to be
    // 20 rows high and empty where the dog goes. Whatever falls outside the grid is dropped.
    void paint(const FrameRig& rig, ArtGrid& grid, int originX) const;

private:
    ArtPoint paintStanding(const FrameRig& rig, ArtGrid& grid, int originX) const;
    ArtPoint paintLying(const FrameRig& rig, ArtGrid& grid, int originX) const;
    void leg(ArtGrid& grid, int hipX, int hipY, const LegPose& pose, ArtPart part) const;
    void tail(ArtGrid& grid, TailPose pose, ArtPoint root) const;
    void torso(ArtGrid& grid, int x, int top) const;
    void drawHead(ArtGrid& grid, ArtPoint origin, const FrameRig& rig, bool asleep) const;
    void sweat(ArtGrid& grid, ArtPoint head, int phase) const;
    void sleepZ(ArtGrid& grid, ArtPoint head, int phase) const;

    bool tailOnBack() const;
    int frontColumn(int originX) const { return originX + m.bodyLen - 1; }
};

} // namespace kivo
