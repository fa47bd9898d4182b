#pragma once
#include <QString>
#include <array>
#include <optional>

namespace kivo {

// How lively the desktop companions move: `auto_` follows the system's
// reduce-motion setting, `calm` always reduces, `bouncy` never does.
class MotionLevel {
public:
    // "auto" is a C++ keyword; the raw text is "auto".
    enum Value { auto_, calm, bouncy };

    constexpr MotionLevel(Value v = auto_) : v_(v) {}
    constexpr operator Value() const { return v_; }

    static constexpr std::array<MotionLevel, 3> allCases() { return {auto_, calm, bouncy}; }
    // Exact, case-sensitive match; any other text gives no level.
    static std::optional<MotionLevel> fromRaw(const QString& raw);

    QString rawValue() const;
    QString label() const;

private:
    Value v_;
};

} // namespace kivo
