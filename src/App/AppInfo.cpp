#include "App/AppInfo.h"

#include "KivoCore/Localization.h"

#include <QDir>

namespace kivo {

namespace {

QString definedText(const char* text, const char* fallback)
{
    const QString value = QString::fromUtf8(text);
    return value.isEmpty() ? QString::fromUtf8(fallback) : value;
}

bool englishStringsBundled()
{
    static const bool present =
        !QDir(QStringLiteral(":/strings/en")).entryList({QStringLiteral("*.json")}, QDir::Files).isEmpty();
    return present;
}

} // namespace

namespace AppInfo {

QString version()
{
#ifdef KIVO_VERSION
    return definedText(KIVO_VERSION, "3.8.1");
#else
    return QStringLiteral("3.8.1");
#endif
}

QString build()
{
#ifdef KIVO_BUILD
    return definedText(KIVO_BUILD, "-");
#else
    return QStringLiteral("-");
#endif
}

} // namespace AppInfo

bool appIsEnglish()
{
    // The language rule itself lives with the string lookup; this adds only
    // that the English strings must be there to be used.
    return Lang::isEnglish() && englishStringsBundled();
}

QLocale appLocale()
{
    return appIsEnglish() ? QLocale(QLocale::English, QLocale::UnitedStates)
                          : QLocale(QLocale::Korean, QLocale::SouthKorea);
}

} // namespace kivo
