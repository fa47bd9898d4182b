#pragma once
#include "KivoCore/RGBColor.h"

#include <QString>
#include <array>
#include <optional>

namespace kivo {

// The colour palette of the app's pages. Raw values are the case names;
// declaration order is the picker's order and the first case is the default.
class AppPalette {
public:
    enum Value { strawberry, mint, lavender, lemon, sky, plain };

    constexpr AppPalette(Value v = strawberry) : v_(v) {}
    constexpr operator Value() const { return v_; }

    static constexpr std::array<AppPalette, 6> allCases() { return {strawberry, mint, lavender, lemon, sky, plain}; }
    // Exact, case-sensitive match; any other text gives no palette.
    static std::optional<AppPalette> fromRaw(const QString& raw);

    QString rawValue() const;
    QString label() const;
    // The page accent; the plain palette has none.
    std::optional<RGBColor> accent() const;

private:
    Value v_;
};

} // namespace kivo
