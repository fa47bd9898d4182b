/*
 * Builds the cat catalogue once from the cat presets, serves lookups by exact id and keeps three
 * fixed placeholder characters. Each list is a function-local static, built on the first call and
 * returned by reference after that.
 */
#include "Sprite/CatCatalog.h"

#include "KivoCore/Localization.h"
#include "Sprite/CatCharacter.h"
#include "Sprite/PlaceholderCharacter.h"

namespace kivo::CatCatalog {

const std::vector<AnimatedCharacterPtr>& all()
{
    // The preset pointers convert to the base pointer type, so the list holds the same shared
    // objects in the same order.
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
    // A linear scan where the first match wins, so a duplicated id always resolves to the earliest
    // cat.
    for (const auto& c : all())
        if (c->id() == *id)
            return c;
    return nullptr;
}

const std::vector<AnimatedCharacterPtr>& placeholders()
{
    static const std::vector<AnimatedCharacterPtr> list = {
        std::make_shared<const PlaceholderCharacter>(QStringLiteral("cat-korean-shorthair"), L(QStringLiteral("코리안 숏헤어")),
                                                     QStringLiteral("shiba")),
        std::make_shared<const PlaceholderCharacter>(QStringLiteral("cat-russian-blue"), L(QStringLiteral("러시안 블루")),
                                                     QStringLiteral("husky")),
        std::make_shared<const PlaceholderCharacter>(QStringLiteral("cat-persian"), L(QStringLiteral("페르시안")),
                                                     QStringLiteral("maltipoo")),
    };
    return list;
}

} // namespace kivo::CatCatalog
