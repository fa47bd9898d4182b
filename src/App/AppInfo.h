#pragma once
#include <QLocale>
#include <QString>

namespace kivo {

namespace AppInfo {
// The application's version text ("1.0.0"): the project version the build
// was made from; "3.8.1" when the build gave none.
QString version();
// The build number the packager gave the build, or "-".
QString build();
} // namespace AppInfo

// English only when the user's first UI language is English and the English
// strings are bundled; Korean otherwise. Fixed for the life of the process
// (a language change shows at the next start).
bool appIsEnglish();
// "en_US" when the application speaks English, else "ko_KR": dates and numbers
// in user texts follow it.
QLocale appLocale();

} // namespace kivo
