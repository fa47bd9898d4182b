/*
 * Maps each palette case to its stored text, its display label and its optional accent colour.
 * fromRaw inverts rawValue by scanning allCases, so the two stay in step only while every case has
 * a distinct raw string.
 */
#include "KivoCore/AppPalette.h"

#include "KivoCore/Localization.h"

namespace kivo {

std::optional<AppPalette> AppPalette::fromRaw(const QString& raw)
{
    // Linear scan in declaration order; the first case whose raw text matches is returned, so an
    // empty or unknown string gives nullopt.
    for (AppPalette p : allCases())
        if (p.rawValue() == raw)
            return p;
    return std::nullopt;
}

QString AppPalette::rawValue() const
{
    switch (v_) {
    case strawberry: return QStringLiteral("strawberry");
    case mint: return QStringLiteral("mint");
    case lavender: return QStringLiteral("lavender");
    case lemon: return QStringLiteral("lemon");
    case sky: return QStringLiteral("sky");
    case plain: return QStringLiteral("plain");
    }
    // Reached only for a value outside the enum, such as one cast in from an int; it gives an
    // empty string.
    return {};
}

QString AppPalette::label() const
{
    switch (v_) {
    // Each label passes through L, so the shown text depends on the localisation lookup.
    case strawberry: return L(QStringLiteral("딸기우유"));
    case mint: return L(QStringLiteral("민트"));
    case lavender: return L(QStringLiteral("라벤더"));
    case lemon: return L(QStringLiteral("레몬"));
    case sky: return L(QStringLiteral("하늘"));
    case plain: return L(QStringLiteral("기본"));
    }
    return {};
}

std::optional<RGBColor> AppPalette::accent() const
{
    switch (v_) {
    case strawberry: return RGBColor::fromHex(QStringLiteral("#FF7EA8"));
    case mint: return RGBColor::fromHex(QStringLiteral("#3EC48F"));
    case lavender: return RGBColor::fromHex(QStringLiteral("#9D86EE"));
    case lemon: return RGBColor::fromHex(QStringLiteral("#EDBE2B"));
    case sky: return RGBColor::fromHex(QStringLiteral("#5AAEF5"));
    // Callers must supply their own colour here, because plain has no accent.
    case plain: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace kivo
