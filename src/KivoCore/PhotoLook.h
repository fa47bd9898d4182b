#pragma once
#include "KivoCore/Json.h"

#include <QString>
#include <array>
#include <optional>
#include <string_view>

namespace kivo {

// How a photo-made character is drawn: as a moving photo or as pixel art, at
// which size and with which outline. Stored with every custom character.
struct PhotoLook {
    class Style {
    public:
        enum Value { real, pixel };
        constexpr Style(Value v = real) : v_(v) {}
        constexpr operator Value() const { return v_; }
        static constexpr std::array<Style, 2> allCases() { return {real, pixel}; }
        static std::optional<Style> fromRaw(const QString& raw);
        QString rawValue() const;
        QString label() const;

    private:
        Value v_;
    };

    class Size {
    public:
        enum Value { small, medium, large };
        constexpr Size(Value v = medium) : v_(v) {}
        constexpr operator Value() const { return v_; }
        static constexpr std::array<Size, 3> allCases() { return {small, medium, large}; }
        static std::optional<Size> fromRaw(const QString& raw);
        QString rawValue() const;
        QString label() const;

    private:
        Value v_;
    };

    class Outline {
    public:
        enum Value { none, thin, bold };
        constexpr Outline(Value v = thin) : v_(v) {}
        constexpr operator Value() const { return v_; }
        static constexpr std::array<Outline, 3> allCases() { return {none, thin, bold}; }
        static std::optional<Outline> fromRaw(const QString& raw);
        QString rawValue() const;
        QString label() const;

    private:
        Value v_;
    };

    // A new character starts as a real photo, medium, thin outline.
    Style style = Style::real;
    Size size = Size::medium;
    Outline outline = Outline::thin;

    // {"style", "size", "outline"}, each its raw text, in that order.
    Json::Value toJson() const;
    // Strict: all three keys required, each one of its raw texts.
    static std::optional<PhotoLook> fromJson(const Json::Value& value);
    static std::optional<PhotoLook> fromJsonText(std::string_view text);

    bool operator==(const PhotoLook&) const = default;
};

} // namespace kivo
