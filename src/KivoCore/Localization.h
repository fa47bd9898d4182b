#pragma once
#include <QString>
#include <optional>

namespace kivo {

namespace Lang {
// True when the first of the user's UI languages is English; everything else
// (C and POSIX included) shows the Korean source texts.
bool isEnglish();
// The first of the user's UI languages as the environment names it
// ("ko_KR.UTF-8", "en"): the LANGUAGE list first, then LC_ALL, LC_MESSAGES,
// LANG; empty when none is set.
QString firstUILanguage();
// Pins the language (tests and render modes); nullopt goes back to the environment.
void setOverride(std::optional<bool> english);
// Looks a Korean source text up in the English table; nullopt when it has no entry.
std::optional<QString> english(const QString& korean);
} // namespace Lang

// The display text of a Korean source text: its English entry when the
// language is English and the table has one, else the source text.
QString L(const QString& korean);

// A source text with inserted values: the key is the pattern with %1, %2, ...
// and the values are put into whichever pattern the language picks.
// The values go in one pass, so a value holding "%2" (a name, a path) is never
// taken for a later placeholder.
template <class... Args> QString L(const QString& pattern, const Args&... args)
{
    if constexpr (sizeof...(Args) == 1)
        return L(pattern).arg(args...);
    else
        return L(pattern).arg(QStringLiteral("%1").arg(args)...);
}

} // namespace kivo
