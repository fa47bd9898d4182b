/*
 * Converts the seven poses to and from their stored forms (a raw integer, a case name, a CPU load
 * fraction) and gives each a localised display label. fromName scans allCases and compares against
 * name(), so the name switch is the only list of accepted names; label passes Korean source text
 * through L for translation.
 */
#include "KivoCore/DogPose.h"

#include "KivoCore/Localization.h"

namespace kivo {

std::optional<DogPose> DogPose::fromRaw(int raw)
{
    // Only 0...6, the enum's values, are accepted, so no out-of-range integer becomes a Value.
    if (raw < 0 || raw > 6)
        return std::nullopt;
    return DogPose(Value(raw));
}

std::optional<DogPose> DogPose::fromName(const QString& name)
{
    // Exact, case-sensitive match, so "Walk" finds nothing.
    for (DogPose p : allCases())
        if (p.name() == name)
            return p;
    return std::nullopt;
}

DogPose DogPose::forCPU(double load)
{
    // Example: load 0.14 gives 14, which passes x < 15, so slowWalk; 0.30 gives 30, which fails x
    // < 30 and passes x < 45, so fastWalk. A negative load gives lying, and anything at or above
    // 85, including loads above 1, gives exhausted.
    const double x = load * 100.0;
    // Strict comparisons: a cut point already gives the next pose, and NaN fails them all.
    if (x < 5)
        return lying;
    if (x < 15)
        return slowWalk;
    if (x < 30)
        return walk;
    if (x < 45)
        return fastWalk;
    if (x < 65)
        return run;
    if (x < 85)
        return sprint;
    return exhausted;
}

QString DogPose::name() const
{
    switch (v_) {
    case lying: return QStringLiteral("lying");
    case slowWalk: return QStringLiteral("slowWalk");
    case walk: return QStringLiteral("walk");
    case fastWalk: return QStringLiteral("fastWalk");
    case run: return QStringLiteral("run");
    case sprint: return QStringLiteral("sprint");
    case exhausted: return QStringLiteral("exhausted");
    }
    // Reached only when v_ holds a value outside the enum.
    return {};
}

QString DogPose::label() const
{
    switch (v_) {
    case lying: return L(QStringLiteral("쿨쿨 자는 중"));
    case slowWalk: return L(QStringLiteral("어슬렁어슬렁"));
    case walk: return L(QStringLiteral("산책 중"));
    case fastWalk: return L(QStringLiteral("총총총"));
    case run: return L(QStringLiteral("달리는 중"));
    case sprint: return L(QStringLiteral("전속력 질주!"));
    case exhausted: return L(QStringLiteral("헉헉 땀 뻘뻘"));
    }
    return {};
}

} // namespace kivo
