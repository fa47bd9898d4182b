#pragma once
#include "KivoCore/ArtGrid.h"
#include "KivoCore/DogProfile.h"
#include "KivoCore/DogRig.h"

namespace kivo {

// A head picture with the points, relative to its top-left corner, where ears,
// tongue and ear puffs are fixed.
struct HeadStamp {
    Stamp stamp;
    ArtPoint topEar;
    ArtPoint sideEar;
    ArtPoint mouth;
    ArtPoint puffNear;
    ArtPoint puffFar;
    bool operator==(const HeadStamp&) const = default;
};

// The catalogue of dog stamps.
// Head characters: h head coat, f face, e upper eye, g glint, E lower eye, m muzzle, n nose, k chin.
// Ear, puff, tail and sleep stamps draw every character other than "." the same way.
namespace DogStamps {

HeadStamp head(SnoutStyle snout, bool fluffy);
// Front-facing head with two eyes and a two-cell nose, for the teddy dog.
const HeadStamp& teddyHead();
Stamp ear(EarStyle style, bool fluffy, bool flowing);
Stamp tail(TailStyle style, TailPose pose);
const Stamp& puffNear();
const Stamp& puffFar();
const Stamp& zSmall();
const Stamp& zBig();

} // namespace DogStamps

} // namespace kivo
