#pragma once
#include "KivoCore/ArtGrid.h"
#include "KivoCore/CatProfile.h"
#include "KivoCore/CatRig.h"

#include <string>
#include <utility>
#include <vector>

namespace kivo::CatStamps {

using Rows = std::vector<std::string>;
using Offset = std::pair<int, int>; // (x, y)

// The two ears of one ear shape, placed by offsets from the head origin;
// "x" is an ear cell, "p" the pink inner ear.
struct Ears {
    Rows near;
    Offset nearAt;
    Rows far;
    Offset farAt;
};

// Tail picture for a tail shape held one way; "t" tail, "T" tail tip.
const Stamp& tail(CatTail shape, CatRig::Tail pose);
// Bowls, bottom row on the ground; "l" rim light, "d" dark inside, "f"/"F" food, "b" bowl.
const Rows& bowlEmpty();
const Rows& bowlFull();
// The question mark over a hungry cat.
const Rows& question();

// Head pictures, 12 x 8; the letters name face zones and eye cells.
const Rows& head();
const Rows& flatHead();
// The small ears go with the flat face.
const Ears& ears(CatEars shape, bool small);
// Fur around a fluffy cat's face and cheeks that widen a chubby one.
const std::vector<Offset>& ruff();
const std::vector<Offset>& cheeks();

} // namespace kivo::CatStamps
