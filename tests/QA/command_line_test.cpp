/*
 * Unit-tests the command-line helpers directly, without starting the binary: flag lookup, option
 * extraction, drift-block parsing, folder checks, summary texts, the mode table order, and how
 * runCLI handles a settings suite. The helper args puts a fixed program path first, so each list
 * looks like a real argv and the indexes count from that element at 0. Most tests loop over tables
 * of inputs and expected results. The runner test goes through a death test, so runCLI can exit
 * its process without ending the test binary.
 */
#include "QA/CommandLine.h"

#include "Models/AppDefaults.h"
#include "Models/DefaultsStore.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::CommandLine;

namespace {
// Holds index 0 of every list built by args, so the first user argument sits at index 1.
const QStringList argv0{QStringLiteral("/usr/bin/pomibar")};
// Builds a full argument list from C strings, decoding each one as UTF-8.
QStringList args(std::initializer_list<const char*> rest)
{
    QStringList out = argv0;
    for (const char* a : rest)
        out << QString::fromUtf8(a);
    return out;
}
} // namespace

TEST(CommandLineArgs, FlagsMatchExactlyAndValuesFollowTheFirstOccurrence)
{
    // The flag appears twice, so the tests can see which occurrence the value lookups use.
    const QStringList a = args({"--render-sprites", "one", "--render-sprites", "two"});
    EXPECT_TRUE(present(a, QStringLiteral("--render-sprites")));
    // present matches whole arguments with the same case only: a "=value" form, another case or a
    // shorter prefix does not count.
    EXPECT_FALSE(present(args({"--render-sprites=out"}), QStringLiteral("--render-sprites")));
    EXPECT_FALSE(present(args({"--Render-Sprites"}), QStringLiteral("--render-sprites")));
    EXPECT_FALSE(present(args({"--render-sprite"}), QStringLiteral("--render-sprites")));
    // The result is 1 because argv0 takes index 0.
    EXPECT_EQ(firstIndex(a, QStringLiteral("--render-sprites")), 1);
    EXPECT_EQ(firstValueAfter(a, QStringLiteral("--render-sprites")), QStringLiteral("one"));
    // The last argument is a distance from the first occurrence, 1 by default: 1 + 2 = 3 is the
    // second flag, 1 + 3 = 4 is "two", and 1 + 4 = 5 is past the end, which gives nullopt.
    EXPECT_EQ(firstValueAfter(a, QStringLiteral("--render-sprites"), 2), QStringLiteral("--render-sprites"));
    EXPECT_EQ(firstValueAfter(a, QStringLiteral("--render-sprites"), 3), QStringLiteral("two"));
    EXPECT_EQ(firstValueAfter(a, QStringLiteral("--render-sprites"), 4), std::nullopt);
    EXPECT_EQ(firstValueAfter(args({"--render-pack"}), QStringLiteral("--render-pack")), std::nullopt);
    EXPECT_EQ(firstValueAfter(args({}), QStringLiteral("--render-pack")), std::nullopt);
    // A value may begin with "--".
    EXPECT_EQ(firstValueAfter(args({"--agent-bridge", "--sock"}), QStringLiteral("--agent-bridge")), QStringLiteral("--sock"));
    // Collects everything from the first occurrence plus the distance to the end: 1 + 2 = 3, so
    // "a" and "b"; with only "out" after the flag nothing is left.
    EXPECT_EQ(valuesAfter(args({"--make-character", "out", "a", "b"}), QStringLiteral("--make-character"), 2),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(valuesAfter(args({"--make-character", "out"}), QStringLiteral("--make-character"), 2).isEmpty());
}

TEST(CommandLineArgs, ToolOptionIsTakenOutOnlyWithAValue)
{
    const QString codex = QStringLiteral("--codex");
    struct Case {
        QStringList list;
        std::optional<QString> value;
        QStringList rest;
    };
    // Each case gives the input (with no argv0), the expected option value and the list left after
    // the pair is taken out.
    const std::vector<Case> cases = {
        {{"a.jpg", "--codex", "/opt/codex", "b.jpg"}, QStringLiteral("/opt/codex"), {"a.jpg", "b.jpg"}},
        {{"--codex", "/opt/codex", "a.jpg"}, QStringLiteral("/opt/codex"), {"a.jpg"}},
        // Only the first pair counts; a later one stays as pictures.
        {{"--codex", "/one", "--codex", "/two"}, QStringLiteral("/one"), {"--codex", "/two"}},
        // An option that is the last argument stays in the list.
        {{"a.jpg", "--codex"}, std::nullopt, {"a.jpg", "--codex"}},
        {{"a.jpg"}, std::nullopt, {"a.jpg"}},
        {{}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const Extracted e = extractOption(c.list, codex);
        // The joined input is streamed so a failing case names itself.
        EXPECT_EQ(e.value, c.value) << c.list.join(' ').toStdString();
        EXPECT_EQ(e.rest, c.rest) << c.list.join(' ').toStdString();
    }
    // Four entries give the first three; one and none are kept as they are.
    EXPECT_EQ(photosFrom({"1", "2", "3", "4"}), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(photosFrom({"1"}), (QStringList{"1"}));
    EXPECT_TRUE(photosFrom({}).isEmpty());
}

TEST(CommandLineArgs, DriftBlockOfAScriptedRun)
{
    // Each call places the value after --qa-drift-block in a full scripted-run line that also has
    // --qa-defaults.
    const auto block = [](const char* value) {
        return qaDriftBlock(args({"--qa-defaults", "qa.x", "--qa-drift-block", value}));
    };
    // The second field is one fifth of the first but not below 1: 30 gives 6 and 12.5 gives 2.5,
    // while 4 gives 1 and not 0.8.
    EXPECT_EQ(block("30"), (DriftBlock{30, 6}));
    EXPECT_EQ(block("4"), (DriftBlock{4, 1}));
    EXPECT_EQ(block("2"), (DriftBlock{2, 1}));
    EXPECT_EQ(block("12.5"), (DriftBlock{12.5, 2.5}));
    EXPECT_EQ(block("+10"), (DriftBlock{10, 2}));
    EXPECT_EQ(block("1e1"), (DriftBlock{10, 2}));
    // Refused: anything below 2 ("1.999" fails while "2" passes), signs other than a single "+",
    // non-numbers, units, leading spaces, infinities, NaN, exponents that overflow, and hex.
    for (const char* kept : {"1.5", "1.999", "0", "-30", "", "abc", "30s", " 30", "inf", "nan", "1e999", "+-5", "0x20"})
        EXPECT_EQ(block(kept), std::nullopt) << kept;
    // A flag as the last argument, or no flag at all, gives no block.
    EXPECT_EQ(qaDriftBlock(args({"--qa-defaults", "qa.x", "--qa-drift-block"})), std::nullopt);
    EXPECT_EQ(qaDriftBlock(args({"--qa-defaults", "qa.x"})), std::nullopt);
}

TEST(CommandLineArgs, CheckFolderOnlyWhenItExists)
{
    QTemporaryDir dir;
    // The working directory belongs to the whole process, so it is saved here and put back at the
    // end for the tests that follow.
    const QString saved = QDir::currentPath();
    QDir().mkpath(dir.path() + QStringLiteral("/manifests"));
    // Relative folder names below resolve against the temporary directory.
    QDir::setCurrent(dir.path());
    const QString flag = QStringLiteral("--check-update");
    // A relative name comes back as the absolute path of the existing folder.
    EXPECT_EQ(checkFolder(args({"--check-update", "manifests"}), flag), dir.path() + QStringLiteral("/manifests"));
    EXPECT_EQ(checkFolder(args({"--check-update", "missing"}), flag), std::nullopt);
    EXPECT_EQ(checkFolder(args({"--check-update", "--manifests"}), flag), std::nullopt);
    EXPECT_EQ(checkFolder(args({"--check-update"}), flag), std::nullopt);
    QDir().mkpath(dir.path() + QStringLiteral("/--odd"));
    // Even an existing folder named like a flag is no folder for a check.
    EXPECT_EQ(checkFolder(args({"--check-update", "--odd"}), flag), std::nullopt);
    QDir::setCurrent(saved);
}

TEST(CommandLineTexts, SummaryLines)
{
    // Fields: the id, the display name, per-pose frame counts in the order given, and the indexes
    // of the special frames.
    PetImportSummary s{QStringLiteral("gpt-mochi"), QStringLiteral("모찌"),
                       {{"lying", 2}, {"slowWalk", 4}, {"walk", 4}, {"fastWalk", 4}, {"run", 6}, {"sprint", 6}, {"exhausted", 0}},
                       {3, 4}};
    // The parts are joined with " · ", the counts keep their given order, and the special indexes
    // are listed in brackets.
    EXPECT_EQ(petImportLine(s), QStringLiteral("gpt-mochi · 모찌 · lying 2 slowWalk 4 walk 4 fastWalk 4 run 6 sprint 6 "
                                               "exhausted 0 · special [3, 4]"));
    // An empty special list still prints as empty brackets.
    s.specialFrames.clear();
    EXPECT_TRUE(petImportLine(s).endsWith(QStringLiteral("exhausted 0 · special []")));
    EXPECT_EQ(setupExportLine({3, 2, 41, 1}), QStringLiteral("팩 3 · 캐릭터 2 · 설정 41 · 못 담은 것 1"));
    EXPECT_EQ(runnerUsage(QStringLiteral("--render-drift")), QStringLiteral("사용법: Pomibar --render-drift <폴더>"));
}

TEST(CommandLineTable, FlagsInTestingOrder)
{
    const QStringList expected = {
        "--metrics-dump", "--speed-test", "--check-update", "--check-sponsors", "--check-season",
        "--enable-login-item", "--cleaner-dry-run", "--security-scan", "--assistant-ask", "--agent-bridge",
        "--agent-plan", "--agent-browse", "--agent-run", "--render-pack", "--import-gpt-pet",
        "--export-gpt-pet", "--render-style", "--render-sticky", "--render-sprites", "--render-hotspot",
        "--render-fortune", "--export-web-sprites", "--export-setup", "--make-character",
        "--make-character-chatgpt", "--make-character-claude", "--render-dashboard", "--render-season",
        "--render-lunch", "--render-meet", "--render-drift", "--render-day", "--drift-dry-run",
        "--drift-qa-terminate", "--render-hotkeys", "--render-draw", "--render-throw", "--render-remote",
        "--render-edges", "--render-play", "--render-photo", "--render-friend-notes"};
    // The order matters: when several mode flags are given, the one earlier in this table wins, as
    // the dispatch tests check.
    EXPECT_EQ(modeFlags(), expected);
}

TEST(CommandLineRunner, TheSuiteIsInForceForTheBodyAndEmptiedAfterIt)
{
    // Forked, so the child runs in this test's temporary home.
    GTEST_FLAG_SET(death_test_style, "fast");
    test::TempHome home;
    // Points this process at the temporary home, so DefaultsStore opens suites there in the parent
    // and in the forked child.
    home.applyToThisProcess();
    const QString suite = QStringLiteral("qa.pomibar.sticky");
    const QString out = home.path() + QStringLiteral("/out");
    // Runs once with a body that returns normally and once with a body that throws.
    for (const bool throws : {false, true}) {
        // Seeds the suite as if an interrupted run had left a key; runCLI must clear it before the
        // body runs.
        DefaultsStore::open(suite)->setString(QStringLiteral("stale"), QStringLiteral("from an interrupted run"));
        const auto body = [&](const QString& folder) {
            // The stale key is gone before the body runs; what it writes goes to the suite.
            writeErr(QStringLiteral("keys ") + AppDefaults::store().keys().join(QLatin1Char(',')));
            AppDefaults::store().setString(QStringLiteral("written"), folder);
            // The domain shows that AppDefaults::store points at the suite while the body runs.
            writeErr(QStringLiteral("store ") + AppDefaults::store().domain());
            if (throws)
                throw Failure(QStringLiteral("그림을 쓰지 못했어요"));
        };
        // A body that returns exits with 0; a thrown Failure exits with 1 after its message is
        // printed behind the failure prefix.
        EXPECT_EXIT(runCLI(args({"--render-sticky", out.toUtf8().constData()}), QStringLiteral("--render-sticky"), body, suite),
                    ::testing::ExitedWithCode(throws ? 1 : 0),
                    throws ? "keys \nstore qa.pomibar.sticky\n실패: 그림을 쓰지 못했어요\n" : "keys \nstore qa.pomibar.sticky\n");
        // Back in the parent, once the child has exited, the suite is empty, including the key the
        // body wrote.
        EXPECT_TRUE(DefaultsStore::open(suite)->keys().isEmpty());
        // The output folder exists in both cases, so it was made whether or not the body threw.
        EXPECT_TRUE(QFileInfo(out).isDir());
    }
}
