/*
 * Maps motion levels to their raw texts and localised labels. fromRaw compares against each case's
 * rawValue in turn, so a round trip through rawValue and fromRaw gives back the same level.
 */
#include "KivoCore/MotionLevel.h"

#include "KivoCore/Localization.h"

namespace kivo {

std::optional<MotionLevel> MotionLevel::fromRaw(const QString& raw)
{
    for (MotionLevel m : allCases())
        if (m.rawValue() == raw)
            return m;
    return std::nullopt;
}

QString MotionLevel::rawValue() const
{
    switch (v_) {
    case auto_: return QStringLiteral("auto");
    case calm: return QStringLiteral("calm");
    case bouncy: return QStringLiteral("bouncy");
    }
    return {};
}

QString MotionLevel::label() const
{
    switch (v_) {
    case auto_: return L(QStringLiteral("자동"));
    case calm: return L(QStringLiteral("잔잔하게"));
    case bouncy: return L(QStringLiteral("통통"));
    }
    return {};
}

} // namespace kivo
