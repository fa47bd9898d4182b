#pragma once
#include "Sprite/AnimatedCharacter.h"

#include <QString>
#include <optional>
#include <vector>

// The cats' catalogue: the built-in cat breeds, fixed after first use.
namespace kivo::CatCatalog {

// The cat presets in breed order.
const std::vector<AnimatedCharacterPtr>& all();

// The first cat whose id equals the given one exactly; nothing without an id
// or when no cat has it.
AnimatedCharacterPtr character(const std::optional<QString>& id);

// Three stand-ins with cats' ids and names, drawn as dog presets, for a picker
// whose cats' row would otherwise be empty; built once.
const std::vector<AnimatedCharacterPtr>& placeholders();

} // namespace kivo::CatCatalog
