#pragma once
#include "KivoCore/Json.h"
#include "KivoCore/RGBColor.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace kivo {

class ArtZone;
struct DogPreset;

// The five shape choices of the procedural dog. Raw values are the case names;
// "short" and "long" are C++ keywords, so those cases carry a trailing underscore.

class EarStyle {
public:
    enum Value { pointy, floppy, folded, long_ };
    constexpr EarStyle(Value v = pointy) : v_(v) {}
    constexpr operator Value() const { return v_; }
    static constexpr std::array<EarStyle, 4> allCases() { return {pointy, floppy, folded, long_}; }
    static std::optional<EarStyle> fromRaw(const QString& raw);
    QString rawValue() const;

private:
    Value v_;
};

class TailStyle {
public:
    enum Value { curly, straight, short_, fluffy };
    constexpr TailStyle(Value v = curly) : v_(v) {}
    constexpr operator Value() const { return v_; }
    static constexpr std::array<TailStyle, 4> allCases() { return {curly, straight, short_, fluffy}; }
    static std::optional<TailStyle> fromRaw(const QString& raw);
    QString rawValue() const;

private:
    Value v_;
};

class SnoutStyle {
public:
    enum Value { short_, medium, long_ };
    constexpr SnoutStyle(Value v = short_) : v_(v) {}
    constexpr operator Value() const { return v_; }
    static constexpr std::array<SnoutStyle, 3> allCases() { return {short_, medium, long_}; }
    static std::optional<SnoutStyle> fromRaw(const QString& raw);
    QString rawValue() const;

private:
    Value v_;
};

class BodyBuild {
public:
    enum Value { small, medium, large, long_ };
    constexpr BodyBuild(Value v = small) : v_(v) {}
    constexpr operator Value() const { return v_; }
    static constexpr std::array<BodyBuild, 4> allCases() { return {small, medium, large, long_}; }
    static std::optional<BodyBuild> fromRaw(const QString& raw);
    QString rawValue() const;

private:
    Value v_;
};

class CoatPattern {
public:
    enum Value { solid, mask, saddle, whiteChest, socks, spots };
    constexpr CoatPattern(Value v = solid) : v_(v) {}
    constexpr operator Value() const { return v_; }
    static constexpr std::array<CoatPattern, 6> allCases()
    {
        return {solid, mask, saddle, whiteChest, socks, spots};
    }
    static std::optional<CoatPattern> fromRaw(const QString& raw);
    QString rawValue() const;
    // Whether this pattern paints a coat zone in the secondary colour.
    bool covers(ArtZone zone) const;

private:
    Value v_;
};

// The complete look of the procedural dog; everything painted derives from these ten fields.
struct DogProfile {
    QString name;
    EarStyle ears;
    TailStyle tail;
    SnoutStyle snout;
    BodyBuild build;
    bool fluffy = false;
    CoatPattern pattern;
    RGBColor baseColor;
    RGBColor secondaryColor;
    RGBColor noseColor;

    // Floppy ears, a short snout and a fluffy coat make the front-facing teddy head.
    bool isTeddy() const;

    // All ten keys, in field order.
    Json::Value toJson() const;
    // Strict: every key required with its exact type and a known raw text; unknown keys ignored.
    static std::optional<DogProfile> fromJson(const Json::Value& value);
    static std::optional<DogProfile> fromJsonText(std::string_view text);

    // The look of a fresh installation and the fallback for an unreadable stored profile.
    static const DogProfile& defaultDog();
    // The breed presets, in picker order; the first is the default dog.
    static const std::vector<DogPreset>& presets();

    // Names compare as canonically equivalent text, as a composed and a decomposed
    // spelling of the same name are the same name.
    bool operator==(const DogProfile& other) const;
};

} // namespace kivo
