#pragma once
#include "KivoCore/ExtraMotion.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace kivo {

// How a character speaks. Declaration order is the order of every style picker.
class PersonaStyle {
public:
    // `auto_` is the character's own style ("auto" is a C++ keyword).
    enum Value { auto_, friendly, calm, shy, proud, bright, polite, cry };

    constexpr PersonaStyle(Value v = auto_) : v_(v) {}
    constexpr operator Value() const { return v_; }

    static constexpr std::array<PersonaStyle, 8> allCases()
    {
        return {auto_, friendly, calm, shy, proud, bright, polite, cry};
    }
    // Exact, case-sensitive match; unknown text gives no style.
    static std::optional<PersonaStyle> fromRaw(const QString& raw);

    QString rawValue() const;
    QString label() const;
    // Speaking instruction and sample answer quoted to AI models; never localised.
    QString rule() const;
    QString example() const;
    // Casual speech; everything but `polite`.
    bool banmal() const { return v_ != polite; }
    // Words put before (each ends with a space) or after (each starts with one) a line.
    QStringList leads() const;
    QStringList tails() const;

private:
    Value v_;
};

// The name a character goes by, its speech style and its cries. Dressing is
// deterministic per text and local calendar day.
struct Persona {
    QString name;
    PersonaStyle style = PersonaStyle::friendly;
    QStringList cries;

    // The longest line the cry style keeps on one line with its cry.
    static constexpr int longDress = 60;

    static QStringList catCries();
    static QStringList neutralCries();

    static Persona resolve(const QString& name, SpriteCharacter character, const std::optional<QString>& id,
                           PersonaStyle chosen, std::optional<PersonaStyle> own, const QStringList& cries);
    // Default style and cries of a kind of character (a field is named `cries`, hence `criesFor`).
    static PersonaStyle preset(SpriteCharacter character, const std::optional<QString>& id);
    static QStringList criesFor(SpriteCharacter character, const std::optional<QString>& id);

    // Dates are wall-clock seconds since 1970 (as Clock::now() gives them);
    // only their local calendar day matters.
    QString dress(const QString& line, bool flair, double day) const;
    QString flavor(const QString& line, double day) const;
    QString exclaim(const QString& line, double day) const;

    // FNV-1a 32 of the text followed by the local "Y-M-D" (no padding).
    static uint32_t dayHash(const QString& text, double day);
    // One tidy line of at most `max` characters (grapheme clusters).
    static QString oneLine(const QString& text, int max);
    // Cries usable as given by packs and custom characters: 1 to 8 characters, at most six.
    static QStringList cleanCries(const std::optional<QStringList>& cries);

    bool operator==(const Persona&) const = default;

private:
    QString cryOfTheDay(const QString& line, double day) const;
};

} // namespace kivo
