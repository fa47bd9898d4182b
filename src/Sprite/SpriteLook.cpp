/*
 * Builds a sprite look from this machine's settings or from a friend's sent look, and resolves it
 * to a coloured catalogue character. Both builders read the render style the same way and blank
 * the names, so equality ignores them. The friend path falls back to the procedural dog when
 * ready() finds nothing. ready() swaps between a pixel original and its "-hd" twin according to
 * the style at lookup time, leaving the stored id as it was.
 */
#include "Sprite/SpriteLook.h"

#include "Models/AppSettings.h"
#include "Sprite/CatCatalog.h"
#include "Sprite/CharacterColors.h"
#include "Sprite/OriginalCatalog.h"
#include "Sprite/Wardrobe.h"

namespace kivo {

namespace {

const QString kHdSuffix = QStringLiteral("-hd");

RenderStyle styleOf(const AppSettings& settings)
{
    // Stored text that matches no case exactly, such as an empty or misspelled value, falls back
    // to auto.
    return RenderStyle::fromRaw(settings.renderStyle()).value_or(RenderStyle::auto_);
}

// The stored id, or its pixel or "-hd" twin when the style asks for the other
// drawing and the catalogue has it.
QString twinFor(const QString& id, RenderStyle style)
{
    // For example, under the pixel style "x-hd" becomes "x" only when the catalogue holds "x";
    // otherwise the hd drawing stays. The auto style always keeps the stored id.
    if (style == RenderStyle::pixel && id.endsWith(kHdSuffix)) {
        const QString pixel = id.left(id.size() - kHdSuffix.size());
        return RenderStyle::hasOriginal(pixel) ? pixel : id;
    }
    if (style == RenderStyle::illustration && !id.endsWith(kHdSuffix)) {
        const QString hd = id + kHdSuffix;
        return RenderStyle::hasOriginal(hd) ? hd : id;
    }
    return id;
}

} // namespace

SpriteLook::SpriteLook()
{
    // The default profile's name is cleared too, so looks that differ only in the dog's name
    // compare equal.
    profile.name.clear();
}

SpriteLook::SpriteLook(const AppSettings& settings)
{
    style = styleOf(settings);
    profile = settings.profile();
    profile.name.clear();
    if (const auto c = settings.activeCustom()) {
        custom = *c;
        custom->name.clear();
    }
    character = settings.shownCharacter();

    // Only the shown kind's id and its per-id colours or cat look are read; the other kinds leave
    // them empty, so settings kept for another kind never affect equality.
    switch (character) {
    case SpriteCharacter::original:
        readyID = settings.originalID();
        if (readyID) {
            const auto it = settings.characterColors().find(*readyID);
            if (it != settings.characterColors().end())
                colors = it->second;
        }
        break;
    case SpriteCharacter::cat:
        readyID = settings.catID();
        if (readyID) {
            const auto it = settings.catLooks().find(*readyID);
            if (it != settings.catLooks().end())
                cat = it->second;
        }
        break;
    case SpriteCharacter::dog:
    case SpriteCharacter::custom: break;
    }

    // Must come after character and readyID are set, because Wardrobe::key derives the key from
    // them; Wardrobe::worn drops an outfit that sets no item.
    const auto stored = settings.outfits().find(Wardrobe::key(*this));
    if (stored != settings.outfits().end())
        outfit = Wardrobe::worn(stored->second);
}

SpriteLook SpriteLook::fromFriend(const FriendLook& look)
{
    return fromFriend(look, AppSettings::shared());
}

SpriteLook SpriteLook::fromFriend(const FriendLook& look, const AppSettings& settings)
{
    SpriteLook out;
    out.style = styleOf(settings);
    out.profile = look.profile.value_or(DogProfile::defaultDog());
    out.profile.name.clear();
    // The kind is switched before the id is copied, so a friend's custom character keeps no id,
    // colours or cat look.
    out.character = look.character == SpriteCharacter::custom ? SpriteCharacter(SpriteCharacter::dog) : look.character;
    if (out.character == SpriteCharacter::cat || out.character == SpriteCharacter::original)
        out.readyID = look.id;
    if (out.character == SpriteCharacter::original)
        out.colors = look.colors;
    if (out.character == SpriteCharacter::cat)
        out.cat = look.cat;
    out.outfit = look.outfit;

    // A catalogue entry this machine lacks: the friend's dog, dressed as sent.
    if (out.character != SpriteCharacter::dog && !out.ready()) {
        // Clearing these makes the fallback look equal to any other look of the same dog, style
        // and outfit.
        out.character = SpriteCharacter::dog;
        out.readyID.reset();
        out.colors.reset();
        out.cat.reset();
    }
    return out;
}

AnimatedCharacterPtr SpriteLook::ready() const
{
    switch (character) {
    case SpriteCharacter::original: {
        if (!readyID)
            return nullptr;
        // The twin is chosen here rather than stored, so changing the style switches drawings
        // without touching readyID.
        const AnimatedCharacterPtr found = OriginalCatalog::character(twinFor(*readyID, style));
        return found ? CharacterColors::apply(colors, found) : nullptr;
    }
    case SpriteCharacter::cat: {
        // The optional id is passed on as it is; the colours are applied only to a cat that is
        // found.
        const AnimatedCharacterPtr found = CatCatalog::character(readyID);
        return found ? CharacterColors::cat(found, cat) : nullptr;
    }
    case SpriteCharacter::dog:
    case SpriteCharacter::custom: break;
    }
    return nullptr;
}

} // namespace kivo
