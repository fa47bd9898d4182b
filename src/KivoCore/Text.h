#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace kivo::Text {

// "Characters" in user texts are grapheme clusters (a Korean syllable, an
// emoji with modifiers, a letter with combining marks each count once).
int graphemeCount(const QString& text);
// The first n grapheme clusters.
QString graphemePrefix(const QString& text, int n);
// The text split into grapheme clusters.
QStringList graphemes(const QString& text);

// Unicode White_Space (spaces, tabs, line breaks, NBSP, ideographic space, ...).
bool isWhitespace(char32_t c);
// Removes leading and trailing White_Space.
QString trimmed(const QString& text);
// Removes leading and trailing code points for which the predicate holds.
QString trimmed(const QString& text, bool (*strip)(char32_t));
// Letters (L*), numbers (N*), punctuation (P*), symbols (S*).
bool isLetter(char32_t c);
bool isNumber(char32_t c);
bool isPunctuation(char32_t c);
bool isSymbol(char32_t c);
bool isEmojiPresentation(char32_t c);

QString nfc(const QString& text);
QString nfd(const QString& text);

// A regular expression in ICU syntax (the syntax the user-facing patterns are written in).
class Regex {
public:
    enum Option { None = 0, CaseInsensitive = 1, MultiLine = 2, DotAll = 4 };
    explicit Regex(const QString& pattern, int options = None);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;

    bool isValid() const;
    // True when the pattern matches somewhere in the text.
    bool contains(const QString& text) const;
    // True when the pattern matches the whole text.
    bool matchesWhole(const QString& text) const;
    // Capture groups of the first match (group 0 is the whole match).
    std::optional<QStringList> firstMatch(const QString& text) const;
    // All whole matches, in order.
    QStringList allMatches(const QString& text) const;
    // Replaces every match; the replacement may use $1 for groups.
    QString replaceAll(const QString& text, const QString& replacement) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kivo::Text
