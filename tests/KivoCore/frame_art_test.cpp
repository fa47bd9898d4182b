/*
 * Drives FrameArt::parse with whole frames.json texts built by the helpers below, then checks the
 * parsed palette and poses, the exact failure message for each rule, how frames are fitted to the
 * 20-row, 34-column canvas, conversion to and from RGBA frames, and the pretty, sorted written
 * form. Every document starts from a default palette and the fewest frames FrameArt::frameRange
 * allows per pose, so each case changes only the part it tests. Failures are caught as ArtFailure
 * and compared as full sentences through failureOf and wrapped, so any change to message wording
 * must also be made here.
 */
#include "KivoCore/FrameArt.h"
#include "KivoCore/Localization.h"

#include <gtest/gtest.h>

#include <map>

using namespace kivo;

namespace {

// One fully transparent canvas row: 34 dots, the width every frame row is normalised to.
const QString kDot(34, QLatin1Char('.'));

// A 20 x 34 frame with one "o" at (x, y) and the rest transparent.
QStringList frameWithDot(int x = 5, int y = 19, QChar ink = QLatin1Char('o'))
{
    // Rows are indexed [y][x]. The defaults put the ink on the bottom row, and the frame holds
    // exactly one non-dot character.
    QStringList rows(20, kDot);
    rows[y][x] = ink;
    return rows;
}

// Rows are pasted between quotes without escaping, so they must hold no quote or backslash
// characters.
QString jsonRows(const QStringList& rows)
{
    QStringList quoted;
    for (const QString& r : rows)
        quoted << QStringLiteral("\"") + r + QStringLiteral("\"");
    return QStringLiteral("[") + quoted.join(QLatin1Char(',')) + QStringLiteral("]");
}

// frames.json text: the palette object text as given (empty: a default one),
// every pose with its fewest frames unless overridden (value: the JSON array
// text of its frames).
QString document(QString palette = {}, const std::map<QString, QString>& poses = {}, const QStringList& without = {})
{
    // The default "o" is a dark grey, which satisfies the dark-colour check that the grey cases
    // below show exists; "a" gives the canvas tests a second letter.
    if (palette.isEmpty())
        palette = QStringLiteral(R"({"o": "#101010", "a": "#ffcc00"})");
    QStringList members;
    for (DogPose pose : DogPose::allCases()) {
        const QString name = FrameArt::key(pose);
        // Poses named in without are left out entirely, which the missing-pose case uses to
        // trigger a frame-count failure.
        if (without.contains(name))
            continue;
        QString value;
        if (auto it = poses.find(name); it != poses.end()) {
            value = it->second;
        } else {
            // frameRange(pose).first is the fewest frames allowed. Frame i has its dot at column
            // i, so frames of one pose differ; for example walk frame 1 has its dot at (1, 19).
            const int count = FrameArt::frameRange(pose).first;
            QStringList frames;
            for (int i = 0; i < count; ++i)
                frames << jsonRows(frameWithDot(i, 19));
            value = QStringLiteral("[") + frames.join(QLatin1Char(',')) + QStringLiteral("]");
        }
        members << QStringLiteral("\"%1\": %2").arg(name, value);
    }
    // Both the palette text and the pose members are pasted in verbatim, so malformed palette text
    // reaches the parser unchanged.
    return QStringLiteral(R"({"palette": %1, "poses": {%2}})").arg(palette, members.join(QStringLiteral(", ")));
}

// Repeats one frame count times, giving the JSON array text for one pose.
QString framesOf(const QStringList& oneFrame, int count = 2)
{
    QStringList frames;
    for (int i = 0; i < count; ++i)
        frames << jsonRows(oneFrame);
    return QStringLiteral("[") + frames.join(QLatin1Char(',')) + QStringLiteral("]");
}

// Failure texts as UTF-8, so mismatches print readably.
std::string failureOf(const QString& text)
{
    // Returns the caught message, or "<parsed>" when parse returns normally. Any other exception
    // type is not caught and fails the test.
    try {
        FrameArt::parse(text.toUtf8());
    } catch (const ArtFailure& f) {
        return f.message.toStdString();
    }
    return "<parsed>";
}

std::string wrapped(const QString& detail)
{
    // Builds the full sentence that wraps every detail in the default language;
    // MessagesFollowTheLanguage checks the English form.
    return (QStringLiteral("Claude가 그린 그림이 규칙에 맞지 않아요 (") + detail + QStringLiteral("). 다시 그려 주세요.")).toStdString();
}

} // namespace

TEST(FrameArt, ParsesObjectInsideChatterAndNormalisesColours)
{
    const QString text = QStringLiteral("Here you go!\n```json\n") +
                         document(QStringLiteral(R"({"o": "#1a2b3c", ".": 7, "a": "#ffcc00"})")) +
                         QStringLiteral("\n```\nEnjoy {the} art");
    // "{the}" after the object: the last "}" is in the chatter, so the slice is not JSON.
    EXPECT_EQ(failureOf(text), wrapped(QStringLiteral("frames.json을 읽지 못했어요")));

    // Without trailing chatter, the slice from the first "{" to the last "}" is the document
    // itself, and the text and code fence around it are ignored.
    const QString clean = QStringLiteral("Here you go!\n```json\n") +
                          document(QStringLiteral(R"({"o": "#1a2b3c", ".": 7, "a": "#ffcc00"})")) + QStringLiteral("\n```\n");
    const FrameArt art = FrameArt::parse(clean.toUtf8());
    // Only the letters survive: the "." entry is dropped even though its value is a number, and
    // the hex digits come back in capitals.
    EXPECT_EQ(art.palette, (std::map<QString, QString>{{QStringLiteral("o"), QStringLiteral("#1A2B3C")},
                                                        {QStringLiteral("a"), QStringLiteral("#FFCC00")}}));
    ASSERT_EQ(art.poses.size(), 7u);
    // lying has one frame because document gives each pose its fewest frames, and one is the
    // fewest allowed for lying.
    EXPECT_EQ(art.poses.at(QStringLiteral("lying")).size(), 1u);
    EXPECT_EQ(art.poses.at(QStringLiteral("walk")).at(1), frameWithDot(1, 19));
}

TEST(FrameArt, FailureMessagesInCheckOrder)
{
    // Letter i maps to i * 4 written as six zero-padded decimal digits, so i = 3 gives "#000012".
    // Every value is valid #RRGGBB, so only the count can fail.
    QStringList seventeen;
    for (int i = 0; i < 17; ++i)
        seventeen << QStringLiteral("\"%1\": \"#%2\"").arg(QChar('A' + i)).arg(i * 4, 6, 10, QLatin1Char('0'));
    QStringList sixteen = seventeen.mid(0, 16);
    // The first sixteen, one of them renamed to the dark "o", make the largest palette that still
    // parses.
    sixteen[0] = QStringLiteral("\"o\": \"#000000\"");
    // Canvas fixtures: sixteen rows (too few), a 29-character row (too short), a frame made only
    // of an unknown letter, 22 rows inked on both the first and last row so neither can be
    // trimmed, and 41 rows with ink on the last.
    QStringList sixteenRows(16, kDot);
    sixteenRows[15][0] = QLatin1Char('o');
    QStringList shortRows = frameWithDot();
    shortRows[3] = QString(29, QLatin1Char('.'));
    QStringList junk(20, QString(34, QLatin1Char('z')));
    QStringList bothEnds(22, kDot);
    bothEnds[0][1] = QLatin1Char('o');
    bothEnds[21][1] = QLatin1Char('o');
    QStringList tooMany(41, kDot);
    tooMany[40][0] = QLatin1Char('o');

    // Each case breaks one rule on an otherwise valid document, so the expected detail names the
    // first check that input fails; an empty detail means parse must succeed.
    const struct {
        const char* what;
        QString text;
        QString detail; // empty: parses
    } cases[] = {
        {"no braces", QStringLiteral("palette poses"), QStringLiteral("frames.json을 읽지 못했어요")},
        {"close before open", QStringLiteral("} then {"), QStringLiteral("frames.json을 읽지 못했어요")},
        {"not json", QStringLiteral("{ palette: 1 }"), QStringLiteral("frames.json을 읽지 못했어요")},
        {"no poses", QStringLiteral(R"({"palette": {"o": "#000000"}})"), QStringLiteral("palette 또는 poses가 없어요")},
        {"palette not object", QStringLiteral(R"({"palette": [], "poses": {}})"), QStringLiteral("palette 또는 poses가 없어요")},
        {"two-character key", document(QStringLiteral(R"({"o": "#000000", "ab": "#FFFFFF"})")), QStringLiteral("색 'ab'가 #RRGGBB 형식이 아니에요")},
        {"space key", document(QStringLiteral(R"({"o": "#000000", " ": "#FFFFFF"})")), QStringLiteral("색 ' '가 #RRGGBB 형식이 아니에요")},
        {"five digits", document(QStringLiteral(R"({"o": "#00000"})")), QStringLiteral("색 'o'가 #RRGGBB 형식이 아니에요")},
        {"no hash", document(QStringLiteral(R"({"o": "000000"})")), QStringLiteral("색 'o'가 #RRGGBB 형식이 아니에요")},
        {"number value", document(QStringLiteral(R"({"o": 0})")), QStringLiteral("색 'o'가 #RRGGBB 형식이 아니에요")},
        {"only dot", document(QStringLiteral(R"({".": "#000000"})")), QStringLiteral("색이 하나도 없어요")},
        {"17 colours", document(QStringLiteral("{") + seventeen.join(',') + QStringLiteral("}")), QStringLiteral("색이 17개예요 (16개까지)")},
        {"16 colours", document(QStringLiteral("{") + sixteen.join(',') + QStringLiteral("}")), QString()},
        {"grey 100 is not dark", document(QStringLiteral(R"({"o": "#646464"})")), QStringLiteral("테두리용 어두운 색이 없어요")},
        {"grey 99 is dark", document(QStringLiteral(R"({"o": "#636363"})")), QString()},
        {"walk with one frame", document({}, {{QStringLiteral("walk"), framesOf(frameWithDot(), 1)}}), QStringLiteral("'walk' 동작의 그림 수가 맞지 않아요")},
        {"nine frames", document({}, {{QStringLiteral("lying"), framesOf(frameWithDot(), 9)}}), QStringLiteral("'lying' 동작의 그림 수가 맞지 않아요")},
        {"eight frames", document({}, {{QStringLiteral("run"), framesOf(frameWithDot(), 8)}}), QString()},
        {"missing exhausted", document({}, {}, {QStringLiteral("exhausted")}), QStringLiteral("'exhausted' 동작의 그림 수가 맞지 않아요")},
        {"41 rows", document({}, {{QStringLiteral("sprint"), framesOf(tooMany)}}), QStringLiteral("'sprint' 그림이 20줄 × 34칸이 아니에요")},
        {"22 rows drawn at both ends", document({}, {{QStringLiteral("run"), framesOf(bothEnds)}}), QStringLiteral("'run' 그림이 20줄 × 34칸이 아니에요")},
        {"16 rows", document({}, {{QStringLiteral("run"), framesOf(sixteenRows)}}), QStringLiteral("'run' 그림이 20줄 × 34칸이 아니에요")},
        {"row of 29", document({}, {{QStringLiteral("walk"), framesOf(shortRows)}}), QStringLiteral("'walk' 그림이 20줄 × 34칸이 아니에요")},
        {"only unknown characters", document({}, {{QStringLiteral("fastWalk"), framesOf(junk)}}), QStringLiteral("'fastWalk' 그림이 비어 있어요")},
    };
    // The grey cases put the dark-colour boundary between 99 (0x63) and 100 (0x64) per channel.
    // Nine frames fail for lying while eight pass for run. A 22-row frame inked at both ends fails
    // because neither end row is blank enough to trim.
    for (const auto& c : cases)
        EXPECT_EQ(failureOf(c.text), c.detail.isEmpty() ? std::string("<parsed>") : wrapped(c.detail)) << c.what;
}

TEST(FrameArt, BadKeyIsShownShortAndWithoutControlCharacters)
{
    // A 40-character bad key is shown cut to its first 16 characters.
    const std::string longKey = failureOf(document(QStringLiteral("{\"o\": \"#000000\", \"") + QString(40, QLatin1Char('k')) + QStringLiteral("\": 1}")));
    EXPECT_EQ(longKey, wrapped(QStringLiteral("색 '") + QString(16, QLatin1Char('k')) + QStringLiteral("'가 #RRGGBB 형식이 아니에요")));
    // The line feed and the U+202E direction control in the key each appear as a single space in
    // the message.
    const std::string message = failureOf(document(QStringLiteral(R"({"o": "#000000", "x\ny\u202Ez": "#FFFFFF"})")));
    EXPECT_EQ(message, wrapped(QStringLiteral("색 'x y z'가 #RRGGBB 형식이 아니에요")));
}

TEST(FrameArt, FramesAreNormalisedToTheCanvas)
{
    // 18 rows: two transparent rows on top; 31-character rows padded; 36 cut.
    QStringList eighteen(18, QString(31, QLatin1Char('.')));
    // The 31-character rows are padded on the right with dots up to 34, so the ink at column 30
    // stays in place.
    eighteen[17][30] = QLatin1Char('o');
    // The 36-character top row is cut to its first 34 characters, which drops the "o" at the end.
    // Two blank rows are then added on top, so this row becomes row 2.
    eighteen[0] = QString(35, QLatin1Char('a')) + QStringLiteral("o");
    // 22 rows with blank first and last rows: both trimmed, the top first.
    QStringList padded(22, kDot);
    // The inked rows are 1 and 20; removing the blank top row and then the blank bottom row moves
    // them to 0 and 19.
    padded[1][0] = QLatin1Char('a');
    padded[20][0] = QLatin1Char('o');
    // One string with line feeds; spaces and unknown letters become dots.
    QStringList asText = frameWithDot(3, 19);
    // The space and the unknown letters z and q become dots, so this row turns into kDot and the
    // frame equals frameWithDot(3, 19).
    asText[10] = QStringLiteral(" zq") + QString(31, QLatin1Char('.'));

    // The sprint value mixes both frame forms, one string with JSON \n escapes followed by an
    // array of rows, and both must come out identical.
    const FrameArt art = FrameArt::parse(document({}, {
        {QStringLiteral("walk"), framesOf(eighteen)},
        {QStringLiteral("run"), framesOf(padded)},
        {QStringLiteral("sprint"), QStringLiteral("[\"") + asText.join(QStringLiteral("\\n")) + QStringLiteral("\", ") + jsonRows(asText) + QStringLiteral("]")},
    }).toUtf8());

    const QStringList walk = art.poses.at(QStringLiteral("walk")).at(0);
    ASSERT_EQ(walk.size(), 20);
    EXPECT_EQ(walk[0], kDot);
    EXPECT_EQ(walk[1], kDot);
    EXPECT_EQ(walk[2], QString(34, QLatin1Char('a')));
    QString last = kDot;
    last[30] = QLatin1Char('o');
    EXPECT_EQ(walk[19], last);

    const QStringList run = art.poses.at(QStringLiteral("run")).at(0);
    ASSERT_EQ(run.size(), 20);
    EXPECT_EQ(run[0][0], QLatin1Char('a'));
    EXPECT_EQ(run[19][0], QLatin1Char('o'));

    const auto& sprint = art.poses.at(QStringLiteral("sprint"));
    EXPECT_EQ(sprint.at(0), frameWithDot(3, 19));
    EXPECT_EQ(sprint.at(1), frameWithDot(3, 19));
}

TEST(FrameArt, TrailingLineFeedRules)
{
    // Drawing in the top row: the empty piece after the final line feed is trimmed.
    QStringList drawnTop = frameWithDot();
    drawnTop[0][0] = QLatin1Char('o');
    // Twenty rows plus a final line feed split into 21 pieces, the last one empty. Because row 0
    // is drawn, only that empty last piece can be trimmed, which leaves 20 rows.
    const QString withTop = QStringLiteral("[\"") + drawnTop.join(QStringLiteral("\\n")) + QStringLiteral("\\n\"]");
    EXPECT_EQ(failureOf(document({}, {{QStringLiteral("lying"), withTop}})), "<parsed>");
    // A blank top row is trimmed first, which leaves the empty last piece to fail the row length.
    const QString blankTop = QStringLiteral("[\"") + frameWithDot().join(QStringLiteral("\\n")) + QStringLiteral("\\n\"]");
    EXPECT_EQ(failureOf(document({}, {{QStringLiteral("lying"), blankTop}})), wrapped(QStringLiteral("'lying' 그림이 20줄 × 34칸이 아니에요")));
}

TEST(FrameArt, NativeFramesAndMirroring)
{
    // lying gets one frame with its dot at (0, 4). nativeFrames indexes poses by rawValue, so
    // plain[0] below is lying.
    const FrameArt art = FrameArt::parse(document(QStringLiteral(R"({"o": "#102030", "a": "#FFCC00"})"),
                                                  {{QStringLiteral("lying"), framesOf(frameWithDot(0, 4), 1)}})
                                             .toUtf8());
    const auto plain = art.nativeFrames(false);
    const auto mirrored = art.nativeFrames(true);
    ASSERT_EQ(plain.size(), 7u);
    ASSERT_EQ(plain[0].size(), 1u);
    // 2720 bytes is 34 x 20 pixels at 4 RGBA bytes each.
    ASSERT_EQ(plain[0][0].size(), 2720u);
    auto pixel = [](const std::vector<uint8_t>& f, int x, int y) {
        // Byte offset of pixel (x, y) in a row-major RGBA frame; for example, (0, 4) starts at (4
        // * 34 + 0) * 4 = 544.
        const size_t i = size_t(y * 34 + x) * 4;
        return std::vector<uint8_t>(f.begin() + i, f.begin() + i + 4);
    };
    EXPECT_EQ(pixel(plain[0][0], 0, 4), (std::vector<uint8_t>{0x10, 0x20, 0x30, 255}));
    EXPECT_EQ(pixel(plain[0][0], 33, 4), (std::vector<uint8_t>{0, 0, 0, 0}));
    // Mirroring flips each row, so column 0 moves to column 34 - 1 - 0 = 33.
    EXPECT_EQ(pixel(mirrored[0][0], 33, 4), (std::vector<uint8_t>{0x10, 0x20, 0x30, 255}));
    EXPECT_EQ(pixel(mirrored[0][0], 0, 4), (std::vector<uint8_t>{0, 0, 0, 0}));
    // Counts the bytes with nonzero alpha. Dots stay fully transparent, so the single ink pixel is
    // the only opaque one.
    int opaque = 0;
    for (size_t i = 3; i < plain[0][0].size(); i += 4)
        opaque += plain[0][0][i] != 0;
    EXPECT_EQ(opaque, 1);

    // A pose without frames gives an empty list.
    FrameArt partial = art;
    // Erasing run leaves an empty list at run's index instead of shifting the other poses down.
    partial.poses.erase(QStringLiteral("run"));
    EXPECT_TRUE(partial.nativeFrames(false)[DogPose::run].empty());
}

TEST(FrameArt, FromFramesAssignsLettersInOrderMet)
{
    // A blank RGBA frame. from takes frames nested by pose in rawValue order, so {{f}} fills only
    // lying and no other pose appears.
    std::vector<uint8_t> f(2720, 0);
    auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        uint8_t* p = f.data() + (y * 34 + x) * 4;
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    };
    put(2, 0, 0, 0, 0, 255);
    // The first opaque colour met is named "o".
    auto black = FrameArt::from({{f}});
    ASSERT_TRUE(black);
    EXPECT_EQ(black->palette, (std::map<QString, QString>{{QStringLiteral("o"), QStringLiteral("#000000")}}));
    EXPECT_EQ(black->poses.size(), 1u);
    EXPECT_EQ(black->poses.at(QStringLiteral("lying"))[0][0], QStringLiteral("..o") + QString(31, QLatin1Char('.')));

    // Alpha is ignored once non-zero; the second colour met gets "a".
    put(3, 0, 0, 0, 0, 7);
    put(4, 0, 255, 1, 2, 255);
    auto two = FrameArt::from({{f}, {f, f}});
    ASSERT_TRUE(two);
    EXPECT_EQ(two->palette.at(QStringLiteral("a")), QStringLiteral("#FF0102"));
    // Pixel 3 has alpha 7 but the same RGB as pixel 2, so it shares "o". Pixel 4 is the second
    // colour met and becomes "a"; the second list fills slowWalk.
    EXPECT_EQ(two->poses.at(QStringLiteral("slowWalk"))[1][0].left(6), QStringLiteral("..ooa."));

    std::fill(f.begin(), f.end(), 0);
    // Seventeen distinct opaque reds in row 5 exceed the sixteen-colour limit, so from returns
    // nothing.
    for (int i = 0; i < 17; ++i)
        put(i, 5, uint8_t(i * 10), 0, 0, 255);
    EXPECT_FALSE(FrameArt::from({{f}}));
    // Zero alpha makes a pixel transparent whatever its RGB, which leaves sixteen colours and lets
    // from succeed.
    f[(5 * 34 + 16) * 4 + 3] = 0;
    EXPECT_TRUE(FrameArt::from({{f}}));
}

TEST(FrameArt, WrittenFormIsPrettySortedAndReadsBack)
{
    const FrameArt art = FrameArt::parse(document().toUtf8());
    // json writes two-space indents, " : " separators and sorted keys, so "a" precedes "o" and the
    // first pose key is "exhausted".
    const QByteArray written = art.json();
    ASSERT_FALSE(written.isEmpty());
    EXPECT_TRUE(written.startsWith("{\n  \"palette\" : {\n    \"a\" : \"#FFCC00\",\n    \"o\" : \"#101010\"\n  },\n  \"poses\" : {\n    \"exhausted\""))
        << written.left(200).toStdString();
    // Reading the written form back, through either parse or fromJson, must give an equal
    // FrameArt.
    EXPECT_EQ(FrameArt::parse(written), art);
    const auto decoded = FrameArt::fromJson(*Json::parse(written.toStdString()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, art);
    // fromJson returns nothing, rather than throwing, for a non-string colour or a missing poses
    // member.
    EXPECT_FALSE(FrameArt::fromJson(*Json::parse(R"({"palette": {"o": 1}, "poses": {}})")));
    EXPECT_FALSE(FrameArt::fromJson(*Json::parse(R"({"palette": {}})")));

    // Round trip through RGBA frames keeps the drawing.
    const auto back = FrameArt::from(art.nativeFrames(false));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->nativeFrames(false), art.nativeFrames(false));
}

TEST(FrameArt, MessagesFollowTheLanguage)
{
    // setOverride(true) gives the English message here. The override is cleared before the
    // expectation runs, so later tests see the default language.
    Lang::setOverride(true);
    const std::string message = failureOf(document({}, {}, {QStringLiteral("run")}));
    Lang::setOverride(std::nullopt);
    EXPECT_EQ(message, std::string("Claude's drawing doesn't follow the rules ('run' has the wrong number of frames). Please draw it again."));
}
