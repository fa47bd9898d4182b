/*
 * Maps each speech style to its stored text, label, AI instructions and lead or tail words, and
 * builds a character's Persona from a chosen style, its own style and its kind. Every dressing
 * step hashes the line with the local calendar day through dayHash, so a line gets the same cry
 * and the same lead or tail all day and may change the next day. oneLine and cleanCries tidy text
 * from packs and custom characters before it is kept as cries.
 */
#include "KivoCore/Persona.h"

#include "KivoCore/Localization.h"
#include "KivoCore/NumberFormat.h"
#include "KivoCore/Text.h"

#include <unicode/uchar.h>

#include <cmath>
#include <ctime>

namespace kivo {

// Scans allCases, so a style added to the enum and to rawValue is found with no change here. The
// match is exact, so "Auto" gives nothing.
std::optional<PersonaStyle> PersonaStyle::fromRaw(const QString& raw)
{
    for (PersonaStyle s : allCases())
        if (s.rawValue() == raw)
            return s;
    return std::nullopt;
}

QString PersonaStyle::rawValue() const
{
    switch (v_) {
    case auto_: return QStringLiteral("auto");
    case friendly: return QStringLiteral("friendly");
    case calm: return QStringLiteral("calm");
    case shy: return QStringLiteral("shy");
    case proud: return QStringLiteral("proud");
    case bright: return QStringLiteral("bright");
    case polite: return QStringLiteral("polite");
    case cry: return QStringLiteral("cry");
    }
    return {};
}

QString PersonaStyle::label() const
{
    switch (v_) {
    case auto_: return L(QStringLiteral("캐릭터 기본"));
    case friendly: return L(QStringLiteral("다정한 반말"));
    case calm: return L(QStringLiteral("담백한 반말"));
    case shy: return L(QStringLiteral("수줍은 반말"));
    case proud: return L(QStringLiteral("도도한 반말"));
    case bright: return L(QStringLiteral("씩씩한 반말"));
    case polite: return L(QStringLiteral("존댓말"));
    case cry: return L(QStringLiteral("울음소리 말투"));
    }
    return {};
}

QString PersonaStyle::rule() const
{
    switch (v_) {
    // auto_ and cry share the friendly rule and example; the cry style is applied afterwards by
    // dress, which puts a cry in front.
    case auto_:
    case friendly:
    case cry: return QStringLiteral("똑똑하고 다정한 친구처럼 담백한 반말로 말해. 감탄사는 거의 쓰지 마.");
    case calm: return QStringLiteral("감정 표현 없이 담백한 반말로 말해. 감탄사, 이모지, 느낌표는 쓰지 마.");
    case shy: return QStringLiteral("조금 수줍은 반말로 말해. 말끝을 가끔 흐려도 돼.");
    case proud: return QStringLiteral("조금 도도하지만 결국 챙겨 주는 반말로 말해.");
    case bright: return QStringLiteral("기운차고 씩씩한 반말로 말해.");
    case polite: return QStringLiteral("부드러운 해요체 존댓말로만 말해. 반말 어미(~야, ~어, ~해)는 쓰지 마.");
    }
    return {};
}

QString PersonaStyle::example() const
{
    switch (v_) {
    case auto_:
    case friendly:
    case cry: return QStringLiteral("식물학으로는 과일이야. 요리할 때는 채소처럼 써.");
    case calm: return QStringLiteral("식물학으로는 과일이야. 요리에서는 채소로 다뤄.");
    case shy: return QStringLiteral("음, 식물학으로는 과일이야. 요리할 때는 채소처럼 쓰지만.");
    case proud: return QStringLiteral("식물학으로는 과일이야. 요리할 땐 채소 취급이지만, 그 정도는 알아 둬.");
    case bright: return QStringLiteral("식물학으로는 과일이야! 요리할 때는 채소처럼 써.");
    case polite: return QStringLiteral("식물학으로는 과일이에요. 요리할 때는 채소처럼 써요.");
    }
    return {};
}

QStringList PersonaStyle::leads() const
{
    switch (v_) {
    case auto_:
    case friendly: return {L(QStringLiteral("있지, ")), L(QStringLiteral("저기, "))};
    case shy: return {L(QStringLiteral("저, 저기… ")), L(QStringLiteral("그, 그게… "))};
    case proud: return {L(QStringLiteral("흥, ")), L(QStringLiteral("뭐, "))};
    case bright: return {L(QStringLiteral("좋아! ")), L(QStringLiteral("자! "))};
    // calm, polite and cry have no leads or tails, so flavor always returns their lines unchanged.
    case calm:
    case polite:
    case cry: return {};
    }
    return {};
}

QStringList PersonaStyle::tails() const
{
    switch (v_) {
    case auto_:
    case friendly: return {L(QStringLiteral(" 헤헤")), L(QStringLiteral(" 히히"))};
    case shy: return {L(QStringLiteral(" (부끄)")), L(QStringLiteral(" …헤헤"))};
    case proud: return {L(QStringLiteral(" 에헴")), L(QStringLiteral(" 흥"))};
    case bright: return {L(QStringLiteral(" 파이팅!")), L(QStringLiteral(" 아자!"))};
    case calm:
    case polite:
    case cry: return {};
    }
    return {};
}

namespace {

QStringList dogCries()
{
    return {L(QStringLiteral("멍!")), L(QStringLiteral("왕왕")), L(QStringLiteral("끄응…"))};
}

// Only this exact id counts as a cat among original characters, for both its proud preset and its
// cat cries; any other id, or none, is friendly with neutral cries.
bool isTanCat(const std::optional<QString>& id) { return id && *id == QLatin1String("original-tan-cat"); }

// Cc (controls: line feeds, tabs, ...) and Cf (format characters such as the zero-width joiner).
bool isControlOrFormat(char32_t c)
{
    const int8_t type = u_charType(UChar32(c));
    return type == U_CONTROL_CHAR || type == U_FORMAT_CHAR;
}

} // namespace

QStringList Persona::catCries()
{
    return {L(QStringLiteral("냐앙")), L(QStringLiteral("먀?")), L(QStringLiteral("냥냥"))};
}

QStringList Persona::neutralCries()
{
    return {L(QStringLiteral("음!")), L(QStringLiteral("오!")), L(QStringLiteral("흠흠"))};
}

PersonaStyle Persona::preset(SpriteCharacter character, const std::optional<QString>& id)
{
    switch (character) {
    case SpriteCharacter::dog:
    case SpriteCharacter::custom: return PersonaStyle::friendly;
    case SpriteCharacter::cat: return PersonaStyle::proud;
    case SpriteCharacter::original: return isTanCat(id) ? PersonaStyle::proud : PersonaStyle::friendly;
    }
    return PersonaStyle::friendly;
}

QStringList Persona::criesFor(SpriteCharacter character, const std::optional<QString>& id)
{
    switch (character) {
    case SpriteCharacter::dog: return dogCries();
    case SpriteCharacter::custom: return neutralCries();
    case SpriteCharacter::cat: return catCries();
    case SpriteCharacter::original: return isTanCat(id) ? catCries() : neutralCries();
    }
    return neutralCries();
}

Persona Persona::resolve(const QString& name, SpriteCharacter character, const std::optional<QString>& id,
                         PersonaStyle chosen, std::optional<PersonaStyle> own, const QStringList& cries)
{
    // A non-auto chosen style wins, then the character's own style if set and not auto, then the
    // kind's preset. Example: chosen auto, no own style, a cat gives proud. Empty cries fall back
    // to the kind's non-empty list.
    PersonaStyle style = chosen;
    if (style == PersonaStyle::auto_)
        style = (own && *own != PersonaStyle::auto_) ? *own : preset(character, id);
    return Persona{name, style, cries.isEmpty() ? criesFor(character, id) : cries};
}

uint32_t Persona::dayHash(const QString& text, double day)
{
    // The local calendar day: re-read TZ so a changed zone is honoured at once.
    tzset();
    // Fractional seconds are dropped. If localtime_r fails the date stays 0-0-0, so the hash then
    // depends on the text alone.
    const time_t t = time_t(std::floor(day));
    struct tm local = {};
    int year = 0, month = 0, dayOfMonth = 0;
    if (localtime_r(&t, &local)) {
        year = local.tm_year + 1900;
        month = local.tm_mon + 1;
        dayOfMonth = local.tm_mday;
    }
    // The text is UTF-8 and the date is unpadded, so month 3 appears as "3", not "03". Text and
    // date are joined with no separator.
    const std::string key = text.toStdString() + cformat("%d-%d-%d", year, month, dayOfMonth);
    // FNV-1a: start from the 32-bit offset basis, then for each byte XOR it in and multiply by the
    // FNV prime, wrapping modulo 2^32.
    uint32_t h = 2166136261u;
    for (unsigned char byte : key) {
        h ^= byte;
        h *= 16777619u;
    }
    return h;
}

QString Persona::cryOfTheDay(const QString& line, double day) const
{
    const QStringList list = cries.isEmpty() ? neutralCries() : cries;
    // The hash modulo the list size picks the entry. With three cries and hash 10, that is index
    // 1.
    return list.at(int(dayHash(line, day) % uint32_t(list.size())));
}

QString Persona::flavor(const QString& line, double day) const
{
    const uint32_t h = dayHash(line, day);
    // A word is added only when both low bits are zero, about one line in four on a given day.
    if ((h & 3u) != 0)
        return line;
    // Bit 2 chooses tail or lead, and the bits from 3 up choose the word. Example: h = 12 has low
    // bits 00 and bit 2 set, so a tail, and (12 >> 3) % 2 = 1 picks the second tail.
    const bool tail = (h & 4u) != 0;
    const QStringList words = tail ? style.tails() : style.leads();
    if (words.isEmpty())
        return line;
    const QString& word = words.at(int((h >> 3) % uint32_t(words.size())));
    return tail ? line + word : word + line;
}

QString Persona::dress(const QString& line, bool flair, double day) const
{
    // The cry style ignores flair and always leads with the day's cry.
    if (style == PersonaStyle::cry) {
        const QString cryText = cryOfTheDay(line, day);
        // A short single line goes in parentheses after the cry. Text over longDress clusters, or
        // with a line break, goes on the next line so its layout is kept.
        if (Text::graphemeCount(line) <= longDress && !line.contains(QLatin1Char('\n')))
            return cryText + QStringLiteral(" (") + line + QLatin1Char(')');
        return cryText + QLatin1Char('\n') + line;
    }
    return flair ? flavor(line, day) : line;
}

QString Persona::exclaim(const QString& line, double day) const
{
    return cryOfTheDay(line, day) + QStringLiteral(" (") + line + QLatin1Char(')');
}

QString Persona::oneLine(const QString& text, int max)
{
    QString spaced;
    spaced.reserve(text.size());
    // Tabs, line feeds and zero-width joiners become spaces before whitespace runs are collapsed.
    for (char32_t c : text.toUcs4()) {
        if (isControlOrFormat(c))
            spaced += QLatin1Char(' ');
        else
            spaced += QString::fromUcs4(&c, 1);
    }
    static const Text::Regex whitespaceRun(QStringLiteral("\\s+"));
    // Example: "a\t\nb " becomes "a b".
    QString line = Text::trimmed(whitespaceRun.replaceAll(spaced, QStringLiteral(" ")));
    // Cutting by grapheme clusters keeps emoji and combined letters whole, and a negative max
    // gives empty text. The second trim drops a space left at the cut.
    line = Text::graphemePrefix(line, std::max(0, max));
    return Text::trimmed(line);
}

QStringList Persona::cleanCries(const std::optional<QStringList>& cries)
{
    QStringList kept;
    for (const QString& entry : cries.value_or(QStringList())) {
        // Each entry is judged by its cleaned length, so padding or line breaks do not count
        // against it.
        const QString cleaned = oneLine(entry, 99);
        const int n = Text::graphemeCount(cleaned);
        if (n >= 1 && n <= 8)
            kept.append(cleaned);
    }
    // Only the first six kept entries survive, in their given order; duplicates are not removed.
    if (kept.size() > 6)
        kept = kept.mid(0, 6);
    return kept;
}

} // namespace kivo
