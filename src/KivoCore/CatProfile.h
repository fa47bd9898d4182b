#pragma once
#include "KivoCore/Json.h"
#include "KivoCore/RGBColor.h"

#include <QString>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace kivo {

struct CatPreset;

// Ear shape of the procedural cat.
class CatEars {
public:
    enum Value { pointy, folded };

    constexpr CatEars(Value v = pointy) : v_(v) {}
    constexpr operator Value() const { return v_; }

    static constexpr std::array<CatEars, 2> allCases() { return {pointy, folded}; }
    // Exact, case-sensitive match of the raw text.
    static std::optional<CatEars> fromRaw(const QString& raw);
    QString rawValue() const;

private:
    Value v_;
};

// Tail shape. "long" and "short" are C++ keywords, hence the trailing underscore;
// the raw texts are "long" and "short".
class CatTail {
public:
    enum Value { long_, short_, fluffy };

    constexpr CatTail(Value v = long_) : v_(v) {}
    constexpr operator Value() const { return v_; }

    static constexpr std::array<CatTail, 3> allCases() { return {long_, short_, fluffy}; }
    static std::optional<CatTail> fromRaw(const QString& raw);
    QString rawValue() const;

private:
    Value v_;
};

// Coat pattern.
class CatCoat {
public:
    enum Value { solid, tabby, calico, tuxedo, pointed, bicolor };

    constexpr CatCoat(Value v = solid) : v_(v) {}
    constexpr operator Value() const { return v_; }

    static constexpr std::array<CatCoat, 6> allCases() { return {solid, tabby, calico, tuxedo, pointed, bicolor}; }
    static std::optional<CatCoat> fromRaw(const QString& raw);
    QString rawValue() const;

private:
    Value v_;
};

// Body size.
class CatBuild {
public:
    enum Value { small, medium, large };

    constexpr CatBuild(Value v = medium) : v_(v) {}
    constexpr operator Value() const { return v_; }

    static constexpr std::array<CatBuild, 3> allCases() { return {small, medium, large}; }
    static std::optional<CatBuild> fromRaw(const QString& raw);
    QString rawValue() const;

private:
    Value v_;
};

// Breed details; deliberately not listable.
class CatTrait {
public:
    enum Value { flatFace, chubby, silverBack, lynxTufts };

    constexpr CatTrait(Value v = flatFace) : v_(v) {}
    constexpr operator Value() const { return v_; }

    static std::optional<CatTrait> fromRaw(const QString& raw);
    QString rawValue() const;

private:
    Value v_;
};

// The complete look of a procedural cat.
struct CatProfile {
    QString name;
    CatEars ears;
    CatTail tail;
    CatCoat coat;
    CatBuild build;
    bool fluffy = false;
    bool shortLegs = false;
    RGBColor baseColor;
    RGBColor secondaryColor;
    RGBColor accentColor;
    RGBColor eyeColor;
    RGBColor noseColor;
    // Absent and empty are different looks: an absent list writes no key.
    std::optional<std::vector<CatTrait>> traits;

    bool has(CatTrait trait) const;

    // Twelve keys always, "traits" only when the list is present.
    Json::Value toJson() const;
    // Strict: every key but "traits" required with its exact type; unknown keys ignored.
    static std::optional<CatProfile> fromJson(const Json::Value& value);
    static std::optional<CatProfile> fromJsonText(std::string_view text);

    // Names compare by canonical equivalence (composed and decomposed Hangul are one name).
    bool operator==(const CatProfile& other) const;

    static const std::vector<CatPreset>& presets();
    // The first preset's look.
    static const CatProfile& defaultCat();
};

// One built-in breed.
struct CatPreset {
    QString id;
    QString name;
    CatProfile profile;

    bool operator==(const CatPreset&) const = default;
};

} // namespace kivo
