#pragma once
#include <QString>
#include <array>
#include <optional>

namespace kivo {

// Situational animations shown instead of the pose loop.
class ExtraMotion {
public:
    enum Value { hungry, eat, special };

    constexpr ExtraMotion(Value v = hungry) : v_(v) {}
    constexpr operator Value() const { return v_; }

    static constexpr std::array<ExtraMotion, 3> allCases() { return {hungry, eat, special}; }
    // Exact, case-sensitive match of the raw text.
    static std::optional<ExtraMotion> fromRaw(const QString& raw);

    QString rawValue() const;
    QString label() const;

private:
    Value v_;
};

// Which kind of character is shown.
class SpriteCharacter {
public:
    enum Value { dog, custom, cat, original };

    constexpr SpriteCharacter(Value v = dog) : v_(v) {}
    constexpr operator Value() const { return v_; }

    static constexpr std::array<SpriteCharacter, 4> allCases() { return {dog, custom, cat, original}; }
    static std::optional<SpriteCharacter> fromRaw(const QString& raw);

    QString rawValue() const;

private:
    Value v_;
};

} // namespace kivo
