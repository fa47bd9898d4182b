/*
 * Tests how Persona hashes a line by its local day, which speech styles it offers, how it wraps a
 * line of speech (a cry prefix, flavor words or an exclaim) and its text-cleaning helpers. Tests
 * that depend on time pin the process time zone with ZoneGuard, so the local date inside the hash
 * is fixed. Expected values are recomputed with an independent FNV-1a over the UTF-8 text followed
 * by the unpadded local date. The language override is switched on and then reset, so later tests
 * see the default language.
 */
#include "KivoCore/Localization.h"
#include "KivoCore/Persona.h"
#include "KivoCore/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace kivo;

namespace {

// Pins the process time zone for one test.
class ZoneGuard {
public:
    // Records whether TZ was set, and its old value, before overwriting it, so the destructor can
    // restore the earlier state exactly; tzset makes the C library reread TZ at once.
    explicit ZoneGuard(const char* zone)
    {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        if (had_)
            saved_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // Undoes the constructor; without the final tzset the C library would keep using the pinned
    // zone in later tests.
    ~ZoneGuard()
    {
        if (had_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Tells an unset TZ apart from a set one, so the destructor unsets TZ instead of writing back
    // saved_.
    bool had_ = false;
    std::string saved_;
};

// Independent FNV-1a 32 over UTF-8 bytes.
uint32_t fnv(const std::string& s)
{
    // Standard FNV-1a 32-bit offset basis; each byte is XORed in and then multiplied by the FNV
    // prime, wrapping modulo 2^32 in uint32_t.
    uint32_t h = 2166136261u;
    // Iterating as unsigned char keeps bytes above 0x7F, such as those in UTF-8 Hangul, from being
    // sign-extended before the XOR.
    for (unsigned char c : s)
        h = (h ^ c) * 16777619u;
    return h;
}

// These two instants are 20 hours apart on the same UTC day, so a hash keyed by local date matches
// for both in UTC but not in zones far enough east.
constexpr double kMarch7Utc0001 = 1772841601.0; // 2026-03-07 00:00:01 UTC
constexpr double kMarch7Utc2000 = 1772913600.0; // 2026-03-07 20:00:00 UTC = 03-08 05:00 in Seoul

// Builds text with a known character count, for testing length thresholds.
QString repeated(const QString& piece, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += piece;
    return s;
}

} // namespace

TEST(PersonaDayHash, KeyIsTextAndUnpaddedLocalDate)
{
    ZoneGuard utc("UTC");
    // In UTC the key is the text followed by year-month-day with no zero padding.
    EXPECT_EQ(Persona::dayHash(QStringLiteral("abc"), kMarch7Utc0001), fnv("abc2026-3-7"));
    // Pins the literal value, so Persona and the helper cannot drift apart together.
    EXPECT_EQ(Persona::dayHash(QStringLiteral("abc"), kMarch7Utc0001), 1361299985u);
    // Same local day, different time: same hash.
    EXPECT_EQ(Persona::dayHash(QStringLiteral("abc"), kMarch7Utc0001), Persona::dayHash(QStringLiteral("abc"), kMarch7Utc2000));
    // UTF-8 bytes of the text, not UTF-16 units.
    EXPECT_EQ(Persona::dayHash(QStringLiteral("멍!"), kMarch7Utc0001), fnv("멍!2026-3-7"));
    // Empty text leaves the date alone as the key; 300 days of 86400 seconds moves into the next
    // year, with month and day still unpadded.
    EXPECT_EQ(Persona::dayHash(QString(), kMarch7Utc0001 + 86400.0 * 300), fnv("2027-1-1"));
}

TEST(PersonaDayHash, FollowsTheLocalTimeZone)
{
    uint32_t utcHash = 0, seoulHash = 0, seoulMorning = 0;
    {
        ZoneGuard utc("UTC");
        utcHash = Persona::dayHash(QStringLiteral("abc"), kMarch7Utc2000);
    }
    {
        // Seoul is UTC+9, so the second instant is already the next local day there.
        ZoneGuard seoul("Asia/Seoul");
        seoulHash = Persona::dayHash(QStringLiteral("abc"), kMarch7Utc2000);
        // Ten more hours moves 05:00 to 15:00 local time, which is still the same day, so the hash
        // must not change.
        seoulMorning = Persona::dayHash(QStringLiteral("abc"), kMarch7Utc2000 + 3600 * 10);
    }
    EXPECT_EQ(utcHash, fnv("abc2026-3-7"));
    EXPECT_EQ(seoulHash, fnv("abc2026-3-8"));
    EXPECT_EQ(seoulMorning, seoulHash);
}

TEST(PersonaStyle, RawValuesLabelsAndLists)
{
    // The loop below relies on exactly eight styles.
    ASSERT_EQ(PersonaStyle::allCases().size(), 8u);
    QStringList raws;
    for (PersonaStyle s : PersonaStyle::allCases()) {
        raws << s.rawValue();
        EXPECT_EQ(PersonaStyle::fromRaw(s.rawValue()), s);
        // Only polite is not banmal.
        EXPECT_EQ(s.banmal(), s != PersonaStyle::polite);
        // Leads end with a space and tails start with one, so joining them straight onto a line
        // needs no separator.
        for (const QString& lead : s.leads())
            EXPECT_TRUE(lead.endsWith(QLatin1Char(' ')));
        for (const QString& tail : s.tails())
            EXPECT_TRUE(tail.startsWith(QLatin1Char(' ')));
    }
    // allCases order is fixed, and so is each raw spelling.
    EXPECT_EQ(raws.join(QLatin1Char(',')), QStringLiteral("auto,friendly,calm,shy,proud,bright,polite,cry"));
    // fromRaw is case-sensitive, and empty text gives no style.
    EXPECT_FALSE(PersonaStyle::fromRaw(QStringLiteral("Friendly")));
    EXPECT_FALSE(PersonaStyle::fromRaw(QString()));
    EXPECT_EQ(PersonaStyle(PersonaStyle::cry).label(), QStringLiteral("울음소리 말투"));
    EXPECT_EQ(PersonaStyle(PersonaStyle::shy).leads(), (QStringList{QStringLiteral("저, 저기… "), QStringLiteral("그, 그게… ")}));
    // auto borrows friendly's tails.
    EXPECT_EQ(PersonaStyle(PersonaStyle::auto_).tails(), PersonaStyle(PersonaStyle::friendly).tails());
    EXPECT_TRUE(PersonaStyle(PersonaStyle::calm).leads().isEmpty());
    EXPECT_EQ(PersonaStyle(PersonaStyle::cry).rule(), PersonaStyle(PersonaStyle::friendly).rule());
    EXPECT_EQ(PersonaStyle(PersonaStyle::polite).example(), QStringLiteral("식물학으로는 과일이에요. 요리할 때는 채소처럼 써요."));

    // Labels, leads and cries follow the language; rules never do.
    Lang::setOverride(true);
    // With the override on, labels and the cat cries switch language.
    EXPECT_EQ(PersonaStyle(PersonaStyle::polite).label(), QStringLiteral("Polite"));
    EXPECT_NE(Persona::catCries().first(), QStringLiteral("냐앙"));
    // Rules stay the same under the override.
    EXPECT_EQ(PersonaStyle(PersonaStyle::calm).rule(), QStringLiteral("감정 표현 없이 담백한 반말로 말해. 감탄사, 이모지, 느낌표는 쓰지 마."));
    // Resetting to nullopt keeps later tests on the default language.
    Lang::setOverride(std::nullopt);
}

TEST(Persona, DressForCryStyle)
{
    ZoneGuard utc("UTC");
    const Persona p{QStringLiteral("콩이"), PersonaStyle::cry, {QStringLiteral("멍!"), QStringLiteral("왕왕"), QStringLiteral("끄응…")}};
    const QString sixty = repeated(QStringLiteral("가"), 60);
    // The cry is picked as dayHash of the line modulo the number of cries, here 3.
    const QString cry60 = p.cries.at(int(fnv((sixty + QStringLiteral("2026-3-7")).toStdString()) % 3));
    // At up to 60 characters the cry and the parenthesised line share one line.
    EXPECT_EQ(p.dress(sixty, false, kMarch7Utc0001), cry60 + QStringLiteral(" (") + sixty + QStringLiteral(")"));

    const QString sixtyOne = sixty + QStringLiteral("가");
    const QString cry61 = p.cries.at(int(fnv((sixtyOne + QStringLiteral("2026-3-7")).toStdString()) % 3));
    // One character past 60 puts the cry on a line of its own above the text.
    EXPECT_EQ(p.dress(sixtyOne, true, kMarch7Utc0001), cry61 + QStringLiteral("\n") + sixtyOne);

    // Counted in characters: 60 emoji with skin-tone modifiers still fit on one line.
    const QString emoji = repeated(QStringLiteral("👍🏽"), 60);
    // Each emoji here is several UTF-16 units but one character, so the length limit counts
    // graphemes.
    EXPECT_TRUE(p.dress(emoji, false, kMarch7Utc0001).endsWith(QStringLiteral(" (") + emoji + QStringLiteral(")")));

    const QString twoLines = QStringLiteral("a\nb");
    // Text that already has a line break goes below the cry even when short.
    EXPECT_TRUE(p.dress(twoLines, false, kMarch7Utc0001).endsWith(QStringLiteral("\na\nb")));

    // Without cries of its own the cry style uses the neutral ones.
    const Persona bare{QStringLiteral("x"), PersonaStyle::cry, {}};
    for (const QString& line : {QStringLiteral("하나"), QStringLiteral("둘"), QStringLiteral("셋"), QStringLiteral("넷")}) {
        const QString dressed = bare.dress(line, false, kMarch7Utc0001);
        // The cry is everything before the " (" separator.
        const QString cry = dressed.left(dressed.indexOf(QStringLiteral(" (")));
        EXPECT_TRUE(Persona::neutralCries().contains(cry)) << dressed.toStdString();
    }
}

TEST(Persona, FlavorAddsAtMostOneWordAndOnlyWhenTheHashSaysSo)
{
    ZoneGuard utc("UTC");
    const Persona p{QStringLiteral("콩이"), PersonaStyle::proud, {}};
    const QStringList leads = PersonaStyle(PersonaStyle::proud).leads();
    const QStringList tails = PersonaStyle(PersonaStyle::proud).tails();
    int changedLeads = 0, changedTails = 0, plain = 0;
    for (int i = 0; i < 200; ++i) {
        const QString line = QStringLiteral("줄 %1").arg(i);
        const uint32_t h = Persona::dayHash(line, kMarch7Utc0001);
        const QString out = p.flavor(line, kMarch7Utc0001);
        // For a style other than cry, dress with flair equals flavor, and without flair it returns
        // the line unchanged.
        EXPECT_EQ(p.dress(line, true, kMarch7Utc0001), out);
        EXPECT_EQ(p.dress(line, false, kMarch7Utc0001), line);
        // Any hash not divisible by 4 leaves the line plain, so about three lines in four stay
        // unchanged.
        if (h % 4 != 0) {
            EXPECT_EQ(out, line);
            ++plain;
        } else if (h & 4) {
            EXPECT_EQ(out, line + tails.at(int((h >> 3) % 2)));
            ++changedTails;
        } else {
            EXPECT_EQ(out, leads.at(int((h >> 3) % 2)) + line);
            ++changedLeads;
        }
    }
    // 200 lines are enough to reach every branch and to show that plain lines are the majority.
    EXPECT_GT(changedLeads, 0);
    EXPECT_GT(changedTails, 0);
    EXPECT_GT(plain, changedLeads + changedTails);

    // Styles without words leave every line alone, flair or not.
    for (PersonaStyle s : {PersonaStyle::calm, PersonaStyle::polite}) {
        // calm and polite have no flavor words, so even with flair no line changes.
        const Persona quiet{QStringLiteral("x"), s, {}};
        for (int i = 0; i < 50; ++i) {
            const QString line = QStringLiteral("줄 %1").arg(i);
            EXPECT_EQ(quiet.dress(line, true, kMarch7Utc0001), line);
        }
    }
}

TEST(Persona, ExclaimIgnoresStyleAndLength)
{
    ZoneGuard utc("UTC");
    const Persona p{QStringLiteral("x"), PersonaStyle::polite, {QStringLiteral("냥")}};
    const QString longLine = repeated(QStringLiteral("a"), 200);
    // exclaim keeps the parenthesised form for a 200-character line and a polite style, where
    // dress would not.
    EXPECT_EQ(p.exclaim(longLine, kMarch7Utc0001), QStringLiteral("냥 (") + longLine + QStringLiteral(")"));
}

TEST(Persona, ResolvePicksStyleAndCries)
{
    const std::optional<QString> none;
    const std::optional<QString> tan = QStringLiteral("original-tan-cat");
    // A cat whose style and fallback are both auto resolves to proud with the cat cries.
    auto r = Persona::resolve(QStringLiteral("나비"), SpriteCharacter::cat, none, PersonaStyle::auto_, PersonaStyle::auto_, {});
    EXPECT_EQ(r.style, PersonaStyle::proud);
    EXPECT_EQ(r.cries, Persona::catCries());
    EXPECT_EQ(r.name, QStringLiteral("나비"));

    // An original sprite with this pack id is treated like the cat.
    r = Persona::resolve(QStringLiteral("탄"), SpriteCharacter::original, tan, PersonaStyle::auto_, std::nullopt, {});
    EXPECT_EQ(r.style, PersonaStyle::proud);
    EXPECT_EQ(r.cries, Persona::catCries());

    // Any other pack id falls back to friendly with the neutral cries.
    r = Persona::resolve(QStringLiteral("p"), SpriteCharacter::original, QStringLiteral("pack-x"), PersonaStyle::auto_, std::nullopt, {});
    EXPECT_EQ(r.style, PersonaStyle::friendly);
    EXPECT_EQ(r.cries, Persona::neutralCries());

    // A chosen style other than auto wins over the fifth argument; with auto, the fifth argument
    // is used.
    r = Persona::resolve(QStringLiteral("p"), SpriteCharacter::original, none, PersonaStyle::polite, PersonaStyle::shy, {});
    EXPECT_EQ(r.style, PersonaStyle::polite);
    r = Persona::resolve(QStringLiteral("p"), SpriteCharacter::original, none, PersonaStyle::auto_, PersonaStyle::shy, {});
    EXPECT_EQ(r.style, PersonaStyle::shy);

    // A custom sprite without cries of its own uses the neutral ones; when it has cries, they are
    // used.
    r = Persona::resolve(QStringLiteral("c"), SpriteCharacter::custom, none, PersonaStyle::auto_, std::nullopt, {});
    EXPECT_EQ(r.style, PersonaStyle::friendly);
    EXPECT_EQ(r.cries, Persona::neutralCries());
    r = Persona::resolve(QStringLiteral("c"), SpriteCharacter::custom, none, PersonaStyle::auto_, std::nullopt, {QStringLiteral("뿅")});
    EXPECT_EQ(r.cries, QStringList{QStringLiteral("뿅")});

    EXPECT_EQ(Persona::criesFor(SpriteCharacter::dog, none), (QStringList{QStringLiteral("멍!"), QStringLiteral("왕왕"), QStringLiteral("끄응…")}));
    // The dog preset ignores the pack id.
    EXPECT_EQ(Persona::preset(SpriteCharacter::dog, tan), PersonaStyle::friendly);
}

TEST(Persona, OneLineCleansCutsAndTrims)
{
    // oneLine collapses whitespace runs, including tabs, newlines and no-break spaces, into single
    // spaces, trims, cuts to max characters and trims again.
    struct Case {
        QString in;
        int max;
        QString out;
    } cases[] = {
        {QStringLiteral("  a\n\tb   c "), 3, QStringLiteral("a b")},
        {QStringLiteral("  a\n\tb   c "), 99, QStringLiteral("a b c")},
        {QStringLiteral("ab cd"), 3, QStringLiteral("ab")}, // the cut leaves a space that is trimmed again
        {QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB"), 10, QString::fromUtf8("\xF0\x9F\x91\xA9 \xF0\x9F\x92\xBB")},
        {QStringLiteral("한국어\u00A0텍스트"), 5, QStringLiteral("한국어 텍")},
        {QStringLiteral("abc"), 0, QString()},
        {QStringLiteral("\r\n\t"), 5, QString()},
    };
    // The limit counts inserted spaces, so a cut at 5 keeps three syllables, the space and one
    // more; a max of 0, or text that is all whitespace, gives empty text.
    for (const auto& c : cases)
        EXPECT_EQ(Persona::oneLine(c.in, c.max), c.out) << c.in.toStdString();
}

TEST(Persona, CleanCries)
{
    // Cries are trimmed, and empty ones or ones longer than eight characters are dropped.
    EXPECT_EQ(Persona::cleanCries(QStringList{QStringLiteral("  멍멍 "), QString(), QStringLiteral("아홉글자입니다요오")}),
              QStringList{QStringLiteral("멍멍")});
    QStringList eight;
    for (int i = 1; i <= 8; ++i)
        eight << QStringLiteral("c%1").arg(i);
    // Only the first six cries are kept, in order.
    EXPECT_EQ(Persona::cleanCries(eight), eight.mid(0, 6));
    // A missing list gives an empty one.
    EXPECT_TRUE(Persona::cleanCries(std::nullopt).isEmpty());
    // Eight characters pass; control characters do not count as characters of the cry.
    EXPECT_EQ(Persona::cleanCries(QStringList{QStringLiteral("12345678"), QStringLiteral("\u200B\t야옹\n")}),
              (QStringList{QStringLiteral("12345678"), QStringLiteral("야옹")}));
}
