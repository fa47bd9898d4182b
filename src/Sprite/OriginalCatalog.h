#pragma once
#include "Sprite/AnimatedCharacter.h"

#include <QString>
#include <optional>
#include <vector>

// The originals' catalogue: the built-in originals, then the characters of
// installed packs. Main thread only; not locked.
namespace kivo::OriginalCatalog {

// Every original, built-in ones first (made on first use). The one catalogue
// that changes: packs are appended after launch, and a re-imported pack takes
// the place of the entry with its id. Lookups see changes at once.
std::vector<AnimatedCharacterPtr>& all();

// The first character whose id equals the given one exactly (letter case
// included); nothing without an id or when no entry has it.
AnimatedCharacterPtr character(const std::optional<QString>& id);

} // namespace kivo::OriginalCatalog
