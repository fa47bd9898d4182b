/*
 * Converts the two character enums to and from their stored raw text, and gives extra motions a
 * localised label.
 */
#include "KivoCore/ExtraMotion.h"

#include "KivoCore/Localization.h"

namespace kivo {

// Linear search over allCases that compares each case's rawValue; text matching none, including an
// empty string, gives nothing.
std::optional<ExtraMotion> ExtraMotion::fromRaw(const QString& raw)
{
    for (ExtraMotion m : allCases())
        if (m.rawValue() == raw)
            return m;
    return std::nullopt;
}

QString ExtraMotion::rawValue() const
{
    switch (v_) {
    case hungry: return QStringLiteral("hungry");
    case eat: return QStringLiteral("eat");
    case special: return QStringLiteral("special");
    }
    // Only an out-of-range value reaches here, and it gives empty text.
    return {};
}

QString ExtraMotion::label() const
{
    switch (v_) {
    // Labels pass through L, so the shown text follows the localisation table while rawValue stays
    // fixed.
    case hungry: return L(QStringLiteral("배고파서 먹을 걸 찾는 중"));
    case eat: return L(QStringLiteral("충전하며 냠냠"));
    case special: return L(QStringLiteral("특수 기술!"));
    }
    return {};
}

std::optional<SpriteCharacter> SpriteCharacter::fromRaw(const QString& raw)
{
    for (SpriteCharacter c : allCases())
        if (c.rawValue() == raw)
            return c;
    return std::nullopt;
}

QString SpriteCharacter::rawValue() const
{
    switch (v_) {
    case dog: return QStringLiteral("dog");
    case custom: return QStringLiteral("custom");
    case cat: return QStringLiteral("cat");
    case original: return QStringLiteral("original");
    }
    return {};
}

} // namespace kivo
