/*
 * Tests the Unicode text helpers: counting and cutting by user-perceived characters (grapheme
 * clusters), trimming Unicode whitespace, character categories, NFC/NFD normalisation and the
 * ICU-syntax Regex wrapper.
 */
#include "KivoCore/Text.h"

#include <gtest/gtest.h>

using namespace kivo;

// Combining marks, skin-tone modifiers, ZWJ family sequences, flag pairs and conjoining jamo each
// count as one character.
TEST(Text, GraphemesCountWhatAReaderSees)
{
    struct Case {
        QString text;
        int count;
    } cases[] = {
        {QString(), 0},
        {QStringLiteral("abc"), 3},
        {QStringLiteral("키보메이트"), 5},
        // Hangul as conjoining jamo: one syllable of three code points.
        {QString::fromUtf8("\u1100\u1161\u11A8"), 1},
        {QString::fromUtf8("e\u0301"), 1},
        {QString::fromUtf8("👍🏽"), 1},
        {QString::fromUtf8("👨‍👩‍👧‍👦a"), 2},
        {QString::fromUtf8("🇰🇷🇯🇵"), 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text::graphemeCount(c.text), c.count) << c.text.toStdString();
}

TEST(Text, PrefixNeverSplitsACluster)
{
    const QString family = QString::fromUtf8("👨‍👩‍👧‍👦");
    // The whole family sequence is one cluster, so a one-character prefix returns all of it.
    EXPECT_EQ(Text::graphemePrefix(family + QStringLiteral("ab"), 1), family);
    EXPECT_EQ(Text::graphemePrefix(QStringLiteral("안녕하세요"), 2), QStringLiteral("안녕"));
    // A count past the end returns the whole text, and zero returns empty text.
    EXPECT_EQ(Text::graphemePrefix(QStringLiteral("ab"), 5), QStringLiteral("ab"));
    EXPECT_EQ(Text::graphemePrefix(QStringLiteral("ab"), 0), QString());
}

TEST(Text, TrimsUnicodeWhitespace)
{
    // Ideographic space and no-break space are trimmed like ASCII whitespace, while inner spaces
    // stay.
    EXPECT_EQ(Text::trimmed(QString::fromUtf8("\u3000 \t안녕\u00A0\n")), QStringLiteral("안녕"));
    EXPECT_EQ(Text::trimmed(QStringLiteral(" \n ")), QString());
    EXPECT_EQ(Text::trimmed(QStringLiteral("a b")), QStringLiteral("a b"));
}

TEST(Text, CategoriesAndNormalisation)
{
    EXPECT_TRUE(Text::isLetter(U'가'));
    EXPECT_TRUE(Text::isPunctuation(U'。'));
    EXPECT_TRUE(Text::isSymbol(U'₩'));
    EXPECT_TRUE(Text::isNumber(U'٣'));
    EXPECT_FALSE(Text::isLetter(U'1'));
    // NFC composes two jamo into one syllable, and NFD splits it back into two code units.
    EXPECT_EQ(Text::nfc(QString::fromUtf8("\u1100\u1161")), QStringLiteral("가"));
    EXPECT_EQ(Text::nfd(QStringLiteral("가")).size(), 2);
}

TEST(Text, IcuRegularExpressions)
{
    // The inline (?i) flag makes the match case-insensitive, so BEARER matches too.
    Text::Regex bearer(QStringLiteral("(?i)bearer\\s+[A-Za-z0-9._~+/=\\-]+"));
    ASSERT_TRUE(bearer.isValid());
    EXPECT_EQ(bearer.replaceAll(QStringLiteral("auth: BEARER abc.def rest"), QStringLiteral("•••")),
              QStringLiteral("auth: ••• rest"));
    Text::Regex hangul(QStringLiteral("\\p{Script=Hangul}+"));
    // \p{Script=Hangul} is ICU property syntax; allMatches returns every run in order.
    EXPECT_EQ(hangul.allMatches(QStringLiteral("a 안녕 b 세상")), (QStringList{QStringLiteral("안녕"), QStringLiteral("세상")}));
    auto m = Text::Regex(QStringLiteral("(\\d+)-(\\d+)")).firstMatch(QStringLiteral("x 12-34"));
    ASSERT_TRUE(m);
    // at(2) is the second capture group, since index 0 is the whole match.
    EXPECT_EQ(m->at(2), QStringLiteral("34"));
    // An unbalanced group makes the pattern invalid.
    EXPECT_FALSE(Text::Regex(QStringLiteral("(")).isValid());
    // Even with the None option, \s matches the ideographic space, and the whole string must
    // match.
    EXPECT_TRUE(Text::Regex(QStringLiteral("\\s+"), Text::Regex::None).matchesWhole(QString::fromUtf8("\u3000 ")));
}
