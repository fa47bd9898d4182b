/*
 * Wraps ICU to give QString code grapheme clusters, code-point trimming, character classes,
 * normalisation and regular expressions. Text crosses as UTF-16 through toIcu and fromIcu, so ICU
 * offsets are QString indices. boundaries underlies graphemeCount, graphemePrefix and graphemes.
 * An ICU failure falls back instead of failing: per-unit clusters with no break iterator, the
 * input text when normalising fails, and false, nothing or unchanged text from a Regex whose
 * pattern did not compile.
 */
#include "KivoCore/Text.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <mutex>

namespace kivo::Text {

namespace {

icu::UnicodeString toIcu(const QString& s)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(s.utf16()), int32_t(s.size()));
}

QString fromIcu(const icu::UnicodeString& s)
{
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

// Break iterators are costly to create; clone a prototype per call.
std::unique_ptr<icu::BreakIterator> graphemeIterator()
{
    // The prototype is built once, safely across threads, for the root locale. A failure leaves it
    // null, so every later call returns null.
    static std::once_flag once;
    static icu::BreakIterator* proto = nullptr;
    std::call_once(once, [] {
        UErrorCode status = U_ZERO_ERROR;
        proto = icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status);
        if (U_FAILURE(status)) {
            delete proto;
            proto = nullptr;
        }
    });
    // Each caller gets its own clone, since an iterator holds its text and position.
    return std::unique_ptr<icu::BreakIterator>(proto ? proto->clone() : nullptr);
}

// Boundaries of the grapheme clusters in UTF-16 offsets, starting with 0.
std::vector<int> boundaries(const QString& text, int limit = -1)
{
    std::vector<int> out{0};
    if (text.isEmpty())
        return out;
    auto it = graphemeIterator();
    if (!it) {
        // With no ICU iterator, each UTF-16 unit counts as a cluster, so a surrogate pair counts
        // as two.
        for (int i = 1; i <= text.size(); ++i)
            out.push_back(i);
        return out;
    }
    const icu::UnicodeString u = toIcu(text);
    it->setText(u);
    it->first();
    for (int32_t p = it->next(); p != icu::BreakIterator::DONE; p = it->next()) {
        out.push_back(p);
        // With a limit, the scan stops once the first `limit` clusters have their ends, so long
        // text is not walked through. Example: "ab😀" gives {0, 1, 2, 4} in full and {0, 1, 2} with
        // limit 2.
        if (limit >= 0 && int(out.size()) > limit)
            break;
    }
    return out;
}

} // namespace

// There is one more boundary than clusters; empty text gives {0} and so 0.
int graphemeCount(const QString& text) { return int(boundaries(text).size()) - 1; }

QString graphemePrefix(const QString& text, int n)
{
    if (n <= 0)
        return {};
    const auto b = boundaries(text, n);
    // This also covers text with fewer than n clusters, whose last boundary is its end. Example:
    // "ab😀" with n 2 gives "ab", and with n 5 the whole text.
    if (int(b.size()) - 1 <= n)
        return text.left(b.back());
    return text.left(b[size_t(n)]);
}

QStringList graphemes(const QString& text)
{
    const auto b = boundaries(text);
    QStringList out;
    for (size_t i = 1; i < b.size(); ++i)
        out << text.mid(b[i - 1], b[i] - b[i - 1]);
    return out;
}

bool isWhitespace(char32_t c) { return u_hasBinaryProperty(UChar32(c), UCHAR_WHITE_SPACE); }

QString trimmed(const QString& text, bool (*strip)(char32_t))
{
    // Works on code points, so the predicate sees whole characters beyond U+FFFF.
    const auto points = text.toUcs4();
    qsizetype start = 0, end = points.size();
    while (start < end && strip(points[start]))
        ++start;
    while (end > start && strip(points[end - 1]))
        --end;
    // When nothing is stripped, the original string is returned as it is.
    if (start == 0 && end == points.size())
        return text;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()) + start, end - start);
}

QString trimmed(const QString& text) { return trimmed(text, &isWhitespace); }

// Each test checks a whole general category group, so any subcategory of letter, number,
// punctuation or symbol counts.
bool isLetter(char32_t c) { return U_GET_GC_MASK(UChar32(c)) & U_GC_L_MASK; }
bool isNumber(char32_t c) { return U_GET_GC_MASK(UChar32(c)) & U_GC_N_MASK; }
bool isPunctuation(char32_t c) { return U_GET_GC_MASK(UChar32(c)) & U_GC_P_MASK; }
bool isSymbol(char32_t c) { return U_GET_GC_MASK(UChar32(c)) & U_GC_S_MASK; }
bool isEmojiPresentation(char32_t c) { return u_hasBinaryProperty(UChar32(c), UCHAR_EMOJI_PRESENTATION); }

namespace {
QString normalize(const QString& text, bool composed)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n = composed ? icu::Normalizer2::getNFCInstance(status)
                                         : icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status))
        return text;
    icu::UnicodeString out = n->normalize(toIcu(text), status);
    // An error in either step returns the input as it was.
    return U_FAILURE(status) ? text : fromIcu(out);
}
} // namespace

QString nfc(const QString& text) { return normalize(text, true); }
QString nfd(const QString& text) { return normalize(text, false); }

struct Regex::Impl {
    std::unique_ptr<icu::RegexPattern> pattern;
};

Regex::Regex(const QString& pattern, int options) : d(std::make_unique<Impl>())
{
    uint32_t flags = 0;
    if (options & CaseInsensitive)
        flags |= UREGEX_CASE_INSENSITIVE;
    if (options & MultiLine)
        flags |= UREGEX_MULTILINE;
    if (options & DotAll)
        flags |= UREGEX_DOTALL;
    UErrorCode status = U_ZERO_ERROR;
    UParseError pe;
    d->pattern.reset(icu::RegexPattern::compile(toIcu(pattern), flags, pe, status));
    // A pattern that fails to compile leaves the object invalid instead of throwing.
    if (U_FAILURE(status))
        d->pattern.reset();
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

// d is null in a moved-from Regex, which then behaves like one with a bad pattern.
bool Regex::isValid() const { return d && d->pattern; }

bool Regex::contains(const QString& text) const
{
    if (!isValid())
        return false;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString u = toIcu(text);
    std::unique_ptr<icu::RegexMatcher> m(d->pattern->matcher(u, status));
    // find accepts a match anywhere in the text; matchesWhole uses matches, which needs the whole
    // text to match.
    return U_SUCCESS(status) && m->find(status) && U_SUCCESS(status);
}

bool Regex::matchesWhole(const QString& text) const
{
    if (!isValid())
        return false;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString u = toIcu(text);
    std::unique_ptr<icu::RegexMatcher> m(d->pattern->matcher(u, status));
    return U_SUCCESS(status) && m->matches(status) && U_SUCCESS(status);
}

std::optional<QStringList> Regex::firstMatch(const QString& text) const
{
    if (!isValid())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString u = toIcu(text);
    std::unique_ptr<icu::RegexMatcher> m(d->pattern->matcher(u, status));
    if (U_FAILURE(status) || !m->find(status) || U_FAILURE(status))
        return std::nullopt;
    QStringList groups;
    // Entry 0 is the whole match, followed by one entry for each capture group in pattern order.
    for (int32_t g = 0; g <= m->groupCount(); ++g)
        groups << fromIcu(m->group(g, status));
    return groups;
}

QStringList Regex::allMatches(const QString& text) const
{
    QStringList out;
    if (!isValid())
        return out;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString u = toIcu(text);
    std::unique_ptr<icu::RegexMatcher> m(d->pattern->matcher(u, status));
    // Collects group 0 of each successive match, scanning left to right.
    while (U_SUCCESS(status) && m->find(status) && U_SUCCESS(status))
        out << fromIcu(m->group(status));
    return out;
}

QString Regex::replaceAll(const QString& text, const QString& replacement) const
{
    if (!isValid())
        return text;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString u = toIcu(text);
    std::unique_ptr<icu::RegexMatcher> m(d->pattern->matcher(u, status));
    if (U_FAILURE(status))
        return text;
    // ICU expands $n group references in the replacement. Any error returns the input unchanged.
    icu::UnicodeString out = m->replaceAll(toIcu(replacement), status);
    return U_FAILURE(status) ? text : fromIcu(out);
}

} // namespace kivo::Text
