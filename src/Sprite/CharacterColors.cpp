/*
 * Recolours palette characters by named colour parts and swaps cat profiles. palette() shifts each
 * part's keys by the difference between the chosen colour and the part's first key in HSV.
 * recolored() applies that using the table from parts(). apply() and cat() each remember one
 * result in file-level state. look() and signature() turn a look and a choice into comparable
 * text.
 */
#include "Sprite/CharacterColors.h"

#include "KivoCore/ColorSpace.h"

#include "KivoCore/Json.h"
#include "KivoCore/Localization.h"
#include "KivoCore/Text.h"
#include "Sprite/CatCharacter.h"

#include <algorithm>
#include <cmath>

namespace kivo::CharacterColors {

namespace {


struct KeptOriginal {
    QString key;
    AnimatedCharacterPtr character;
};

struct KeptCat {
    QString id;
    CatProfile profile;
    AnimatedCharacterPtr character;
};

// The last result of each; replaced, never cleared.
std::optional<KeptOriginal> keptOriginal;
std::optional<KeptCat> keptCat;

} // namespace

const std::map<QString, std::vector<ColorPart>>& parts()
{
    static const std::map<QString, std::vector<ColorPart>> table = {
        {QStringLiteral("original-tan-cat"),
         {
             {QStringLiteral("fur"), L(QStringLiteral("털색")), {QStringLiteral("F"), QStringLiteral("f")}},
             {QStringLiteral("cap"), L(QStringLiteral("모자색")), {QStringLiteral("T"), QStringLiteral("t")}},
             {QStringLiteral("hoodie"), L(QStringLiteral("후드티색")), {QStringLiteral("L"), QStringLiteral("l")}},
             {QStringLiteral("shorts"), L(QStringLiteral("바지색")), {QStringLiteral("D")}},
             {QStringLiteral("board"), L(QStringLiteral("보드색")), {QStringLiteral("V")}},
         }},
    };
    return table;
}

PaletteCharacter::Palette palette(const PaletteCharacter::Palette& source, const std::vector<ColorPart>& partList,
                                  const ColorChoice& choice)
{
    // With no parts the palette comes back unchanged. A choice for a part that is not chosen, has
    // no keys, or whose anchor is missing from the palette changes nothing.
    if (partList.empty())
        return source;
    PaletteCharacter::Palette out = source;
    for (const ColorPart& part : partList) {
        const auto chosen = choice.find(part.id);
        if (chosen == choice.end())
            continue;
        if (part.keys.isEmpty() || source.empty())
            continue;
        // The part's first key is its anchor: the chosen colour takes the anchor's place, and
        // every other key keeps its offset from it.
        const auto anchorText = source.find(part.keys.front());
        if (anchorText == source.end())
            continue;
        const ColorSpace::HSV c = ColorSpace::toHSV(chosen->second);
        const ColorSpace::HSV a = ColorSpace::toHSV(RGBColor::fromHex(anchorText->second));
        for (const QString& key : part.keys) {
            const auto text = source.find(key);
            if (text == source.end())
                continue;
            const ColorSpace::HSV k = ColorSpace::toHSV(RGBColor::fromHex(text->second));
            // The hue moves by the chosen hue minus the anchor's, then wraps into [0, 1). For
            // example, anchor 0.9, key 0.95 and chosen 0.2 give 0.25.
            double h = k.h - a.h + c.h;
            h -= std::floor(h);
            // Ratios keep shading keys proportionally darker or paler; a grey or
            // near-black anchor has no ratio to speak of, so it shifts instead.
            const double s = std::clamp(a.s > 0.04 ? k.s * c.s / a.s : k.s - a.s + c.s, 0.0, 1.0);
            // Brightness follows the same ratio rule. For example, anchor 0.5, key 0.25 and chosen
            // 0.8 give 0.25 × 0.8 / 0.5 = 0.4, clamped to [0, 1].
            const double b = std::clamp(a.v > 0.02 ? k.v * c.v / a.v : k.v - a.v + c.v, 0.0, 1.0);
            out[key] = ColorSpace::fromHSV(h, s, b).hex();
        }
    }
    return out;
}

QString signature(const std::optional<ColorChoice>& choice)
{
    QString out;
    if (!choice)
        return out;
    // The map is ordered by part id, so equal choices give equal keys.
    for (const auto& [part, color] : *choice)
        out += QLatin1Char('|') + part + QLatin1Char('=') + color.hex();
    return out;
}

QString look(const AnimatedCharacterPtr& character)
{
    // A palette character's look is each key followed by its colour, in the palette's iteration
    // order.
    if (const auto* p = dynamic_cast<const PaletteCharacter*>(character.get())) {
        QString out;
        for (const auto& [key, color] : p->palette())
            out += key + color;
        return out;
    }
    if (const auto* c = dynamic_cast<const CatCharacter*>(character.get())) {
        // Names compare canonically, so the text carries the composed form.
        CatProfile profile = c->profile();
        profile.name = Text::nfc(profile.name);
        return QString::fromStdString(Json::write(profile.toJson()));
    }
    return {};
}

AnimatedCharacterPtr recolored(const AnimatedCharacterPtr& character, const std::optional<ColorChoice>& choice)
{
    // An absent or empty choice, or a character without a palette, comes back as the same object.
    if (!choice || choice->empty())
        return character;
    const auto* p = dynamic_cast<const PaletteCharacter*>(character.get());
    if (!p)
        return character;
    const auto& table = parts();
    const auto entry = table.find(p->id());
    // An id with no entry in parts() gives an empty part list, so palette() returns the palette
    // unchanged.
    static const std::vector<ColorPart> none;
    return p->recolored(palette(p->palette(), entry == table.end() ? none : entry->second, *choice));
}

AnimatedCharacterPtr apply(const std::optional<ColorChoice>& choice, const AnimatedCharacterPtr& character)
{
    if (!choice || choice->empty())
        return character;
    if (!dynamic_cast<const PaletteCharacter*>(character.get()))
        return character;
    const QString key = character->id() + signature(choice);
    // Repeating the last id and choice returns the same shared object. Any other request replaces
    // the single kept entry.
    if (keptOriginal && keptOriginal->key == key)
        return keptOriginal->character;
    AnimatedCharacterPtr made = recolored(character, choice);
    keptOriginal = KeptOriginal{key, made};
    return made;
}

AnimatedCharacterPtr cat(const AnimatedCharacterPtr& character, const std::optional<CatProfile>& profile)
{
    if (!profile)
        return character;
    const auto* c = dynamic_cast<const CatCharacter*>(character.get());
    if (!c)
        return character;
    // A profile equal to the character's own returns the character itself, without building a new
    // cat.
    if (*profile == c->profile())
        return character;
    if (keptCat && keptCat->id == c->id() && keptCat->profile == *profile)
        return keptCat->character;
    // The new cat keeps the original's id and, like every CatCharacter, renders its frames only on
    // the first request.
    auto made = std::make_shared<const CatCharacter>(c->id(), *profile);
    keptCat = KeptCat{c->id(), *profile, made};
    return made;
}

} // namespace kivo::CharacterColors
