#include "Sprite/CatCatalog.h"

#include "Sprite/CatCharacter.h"

namespace kivo::CatCatalog {

const std::vector<AnimatedCharacterPtr>& all()
{
    static const std::vector<AnimatedCharacterPtr> list = [] {
        const auto& presets = CatCharacter::presets();
        return std::vector<AnimatedCharacterPtr>(presets.begin(), presets.end());
    }();
    return list;
}

AnimatedCharacterPtr character(const std::optional<QString>& id)
{
    if (!id)
        return nullptr;
    for (const auto& c : all())
        if (c->id() == *id)
            return c;
    return nullptr;
}

} // namespace kivo::CatCatalog
