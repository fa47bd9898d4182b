/*
 * Keeps the originals' catalogue as one list that can change, filled once from the built-in
 * characters, and finds an entry in it by exact id.
 */
#include "Sprite/OriginalCatalog.h"

#include "Sprite/OriginalCharacterSet2.h"

namespace kivo::OriginalCatalog {

std::vector<AnimatedCharacterPtr>& all()
{
    static std::vector<AnimatedCharacterPtr> list = [] {
        const auto& originals = OriginalCharacterSet2::all();
        return std::vector<AnimatedCharacterPtr>(originals.begin(), originals.end());
    }();
    return list;
}

AnimatedCharacterPtr character(const std::optional<QString>& id)
{
    if (!id)
        return nullptr;
    // A linear scan where the first match wins; null entries are skipped.
    for (const auto& c : all())
        if (c && c->id() == *id)
            return c;
    return nullptr;
}

} // namespace kivo::OriginalCatalog
