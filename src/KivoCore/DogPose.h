#pragma once
#include <QString>
#include <array>
#include <optional>

namespace kivo {

// The seven animation poses; declaration order is the order of every per-pose list.
class DogPose {
public:
    enum Value { lying = 0, slowWalk, walk, fastWalk, run, sprint, exhausted };

    constexpr DogPose(Value v = lying) : v_(v) {}
    constexpr operator Value() const { return v_; }

    static constexpr std::array<DogPose, 7> allCases()
    {
        return {lying, slowWalk, walk, fastWalk, run, sprint, exhausted};
    }
    static std::optional<DogPose> fromRaw(int raw);
    // The case name ("slowWalk"), as pose keys in art files are written.
    static std::optional<DogPose> fromName(const QString& name);
    // Picks the pose for a load (0 idle, 1 fully busy) by the cut points 5, 15, 30, 45, 65, 85.
    static DogPose forCPU(double load);

    constexpr int rawValue() const { return int(v_); }
    QString name() const;
    QString label() const;

private:
    Value v_;
};

} // namespace kivo
