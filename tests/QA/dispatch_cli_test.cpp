// The command-line dispatch, through the built binary.
#include "App/LoginItem.h"
#include "Models/AppDefaults.h"
#include "Models/DefaultsStore.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivo;

namespace {

// The stderr text of every mode this build does not carry; these modes exit with 1.
const QString notBuilt = QStringLiteral("실패: 이 빌드에는 아직 이 기능이 없어요.\n");

// The folder-taking modes of the runner.
const QStringList runnerFlags = {
    "--render-sticky", "--render-sprites", "--render-hotspot", "--render-fortune", "--export-web-sprites",
    "--export-setup", "--render-dashboard", "--render-season", "--render-lunch", "--render-meet",
    "--render-drift", "--render-day", "--render-hotkeys", "--render-draw", "--render-throw",
    "--render-remote", "--render-edges", "--render-play", "--render-photo", "--render-friend-notes"};

// The runner modes with a throw-away settings suite.
const QList<QPair<QString, QString>> suiteModes = {
    {"--render-sticky", "qa.pomibar.sticky"},     {"--render-hotspot", "qa.pomibar.hotspot"},
    {"--render-dashboard", "qa.pomibar.snapshot"}, {"--render-season", "qa.pomibar.season"},
    {"--render-lunch", "qa.pomibar.lunch"},       {"--render-meet", "qa.pomibar.meet"},
    {"--render-drift", "qa.pomibar.drift"},       {"--render-day", "qa.pomibar.day"},
    {"--render-hotkeys", "qa.pomibar.hotkeys"},   {"--render-draw", "qa.pomibar.draw"},
    {"--render-throw", "qa.pomibar.throw"},       {"--render-remote", "qa.pomibar.remote"},
    {"--render-edges", "qa.pomibar.edges"},       {"--render-play", "qa.pomibar.play"}};

// Joins arguments with spaces for failure messages.
QString show(const QStringList& args) { return args.join(QLatin1Char(' ')); }

// A temporary home with a working folder the runs start in.
class Cli : public ::testing::Test {
protected:
    // Each test gets a fresh temporary home and a work folder inside it; env carries that home to
    // the child processes.
    void SetUp() override
    {
        work = home.path() + QStringLiteral("/work");
        QDir().mkpath(work);
        env = home.environment();
    }
    // Runs the built binary with the test's environment, starting in the work folder so relative
    // paths land there.
    test::RunResult run(const QStringList& args) { return test::runPomibar(args, env, work); }
    QStringList workEntries() const
    {
        // Hidden entries are included, so even a dot file counts when a test checks that nothing
        // was created.
        return QDir(work).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    }
    bool isFolder(const QString& relative) const { return QFileInfo(work + QLatin1Char('/') + relative).isDir(); }
    // Keys of a defaults domain as another process left them.
    QStringList keysOf(const QString& domain)
    {
        auto store = DefaultsStore::open(domain);
        // A store that cannot be opened reports a marker entry, so an emptiness check fails
        // instead of passing.
        return store ? store->keys() : QStringList{QStringLiteral("<cannot open>")};
    }
    // Writes two keys, so a test can confirm that a run removed both. A failed ASSERT_TRUE here
    // ends only this helper, and the caller carries on.
    void fill(const QString& domain)
    {
        auto store = DefaultsStore::open(domain);
        ASSERT_TRUE(store);
        store->setString(QStringLiteral("left.behind"), QStringLiteral("stale"));
        store->setBool(QStringLiteral("flag"), true);
    }

    test::TempHome home;
    QString work;
    QProcessEnvironment env;
};

} // namespace

TEST_F(Cli, RunnerFlagAsLastArgumentPrintsItsUsage)
{
    for (const QString& flag : runnerFlags) {
        // Each flag is tried alone and after a flag that is no mode.
        for (const QStringList& args : {QStringList{flag}, QStringList{QStringLiteral("--verbose"), flag}}) {
            const auto r = run(args);
            // Exit code 2 marks a usage error, apart from the 1 used for failures.
            EXPECT_EQ(r.exitCode, 2) << show(args).toStdString();
            EXPECT_EQ(r.errText(), QStringLiteral("사용법: Pomibar ") + flag + QStringLiteral(" <폴더>\n"));
            EXPECT_TRUE(r.out.isEmpty());
        }
    }
    // A runner flag without a folder creates nothing in the work folder.
    EXPECT_TRUE(workEntries().isEmpty());
}

TEST_F(Cli, ModesWithTheirOwnUsage)
{
    const QString pack = QStringLiteral("사용법: Pomibar --render-pack <팩 폴더> <출력.png>\n");
    const QString style = QStringLiteral("사용법: Pomibar --render-style <출력.png>\n");
    const QString import = QStringLiteral("사용법: Pomibar --import-gpt-pet <시트|펫 폴더|zip> <팩 폴더>\n");
    // No character can be exported yet, so the id list is empty.
    const QString exportPet = QStringLiteral("사용법: Pomibar --export-gpt-pet <id> <폴더>\nid: \n");
    const QString make = QStringLiteral("사용법: Pomibar --make-character <폴더> <쉴 때> [평소] [바쁠 때] (하나면 평소)\n");
    const QString chatgpt = QStringLiteral(
        "사용법: Pomibar --make-character-chatgpt <폴더> <쉴 때> [평소] [바쁠 때] [--codex <경로>] (하나면 평소)\n");
    const QString claude = QStringLiteral(
        "사용법: Pomibar --make-character-claude <폴더> <쉴 때> [평소] [바쁠 때] [--claude <경로>] (하나면 평소)\n");
    // Each case gives too few arguments for its mode.
    const QList<QPair<QStringList, QString>> cases = {
        {{"--agent-bridge"}, QStringLiteral("사용법: Pomibar --agent-bridge <소켓>\n")},
        {{"--render-pack"}, pack},
        {{"--render-pack", "packs"}, pack},
        {{"--render-style"}, style},
        {{"--import-gpt-pet"}, import},
        {{"--import-gpt-pet", "pet.zip"}, import},
        {{"--export-gpt-pet"}, exportPet},
        {{"--export-gpt-pet", "mochi"}, exportPet},
        {{"--export-gpt-pet", "mochi", "out"}, exportPet},
        {{"--make-character"}, make},
        {{"--make-character", "out"}, make},
        {{"--make-character-chatgpt", "out"}, chatgpt},
        // The tool pair leaves the list, and no photo is left.
        {{"--make-character-chatgpt", "out", "--codex", "/usr/bin/true"}, chatgpt},
        {{"--make-character-claude", "out", "--claude", "/usr/bin/true"}, claude},
    };
    for (const auto& [args, text] : cases) {
        const auto r = run(args);
        EXPECT_EQ(r.exitCode, 2) << show(args).toStdString();
        EXPECT_EQ(r.errText(), text) << show(args).toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // Nothing is created on a usage error.
    EXPECT_TRUE(workEntries().isEmpty());
}

TEST_F(Cli, ModesNotInThisBuildFailHonestly)
{
    // The folder exists, so --check-update gets a real folder and still reports that the mode is
    // not built.
    QDir().mkpath(work + QStringLiteral("/manifests"));
    const QList<QStringList> cases = {
        {"--check-update"},
        {"--check-update", "manifests"},
        {"--check-sponsors", "--offline"},
        {"--check-season", "missing"},
        {"--cleaner-dry-run"},
        {"--security-scan"},
        {"--assistant-ask", "안녕"},
        {"--agent-bridge", "agent.sock"},
        {"--agent-plan", "x"},
        {"--agent-browse"},
        {"--agent-run"},
        {"--import-gpt-pet", "pet.zip", "packs"},
        {"--drift-dry-run", "--tabs"},
        {"--drift-qa-terminate", "qa.kivomate.helper"},
    };
    for (const QStringList& args : cases) {
        const auto r = run(args);
        EXPECT_EQ(r.exitCode, 1) << show(args).toStdString();
        // These modes fail with exit code 1 and do not crash.
        EXPECT_FALSE(r.crashed);
        EXPECT_EQ(r.errText(), notBuilt) << show(args).toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // Only the folder made for the check is there: these modes create nothing.
    EXPECT_EQ(workEntries(), QStringList{QStringLiteral("manifests")});
}

TEST_F(Cli, RunnerCreatesTheFolderWithItsParents)
{
    // A relative path with parents: the runner makes all of it before reporting that the mode is
    // not built.
    auto r = run({"--render-fortune", "a/b/c"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.errText(), notBuilt);
    EXPECT_TRUE(isFolder(QStringLiteral("a/b/c")));

    // An absolute path outside the work folder is made as well.
    const QString absolute = home.path() + QStringLiteral("/elsewhere/deep/out");
    r = run({"--render-photo", absolute});
    EXPECT_EQ(r.errText(), notBuilt);
    EXPECT_TRUE(QFileInfo(absolute).isDir());

    // An existing folder is kept with what it holds.
    ASSERT_TRUE(test::writeFile(work + QStringLiteral("/kept/old.png"), "old"));
    // An existing folder is reused, and the file already in it stays as it was.
    r = run({"--render-fortune", "kept"});
    EXPECT_EQ(r.errText(), notBuilt);
    EXPECT_EQ(test::readFile(work + QStringLiteral("/kept/old.png")), QByteArray("old"));
}

TEST_F(Cli, RunnerWorksWithoutADisplaySetting)
{
    // With no platform or display variables the runner must still start, make its folder and fail
    // only because the mode is not built.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const auto r = run({"--render-photo", "out"});
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.errText(), notBuilt);
    EXPECT_TRUE(isFolder(QStringLiteral("out")));
}

TEST_F(Cli, AFileWhereTheFolderShouldBeFails)
{
    // A plain file sits where the folder should be; the name itself and a path below it both fail.
    ASSERT_TRUE(test::writeFile(work + QStringLiteral("/out"), "a file"));
    for (const QString& target : {QStringLiteral("out"), QStringLiteral("out/inner")}) {
        const auto r = run({"--render-sprites", target});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.errText().startsWith(QStringLiteral("실패: "))) << r.errText().toStdString();
        // The message names the full path under the work folder.
        EXPECT_TRUE(r.errText().contains(work + QStringLiteral("/") + target)) << r.errText().toStdString();
        // The failure comes from the folder and not from the not-built text.
        EXPECT_NE(r.errText(), notBuilt);
    }
    // The file in the way is left untouched.
    EXPECT_EQ(test::readFile(work + QStringLiteral("/out")), QByteArray("a file"));
}

TEST_F(Cli, TheFirstFlagOfTheTableDecides)
{
    // Points this process at the child's home, so fill and keysOf reach the same stores the child
    // uses.
    home.applyToThisProcess();
    // Seeded here so the runs below can show that the hotspot suite is never touched.
    fill(QStringLiteral("qa.pomibar.hotspot"));

    // A mode earlier in the table wins over a runner or a later mode: no folder is made.
    for (const QStringList& args : {QStringList{"--render-sticky", "out", "--metrics-dump"},
                                    QStringList{"--speed-test", "--metrics-dump"}}) {
        const auto r = run(args);
        // --metrics-dump comes before --render-sticky and --speed-test in the table, so it runs:
        // exit code 0 and its report on stdout.
        EXPECT_EQ(r.exitCode, 0) << show(args).toStdString();
        EXPECT_TRUE(r.outText().startsWith(QStringLiteral("키보메이트 · metrics dump  "))) << show(args).toStdString();
    }
    {
        // --cleaner-dry-run comes before --render-drift; it is not built, so the run exits with 1
        // and no drift folder is made.
        const auto r = run({"--render-drift", "out", "--cleaner-dry-run"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.errText(), notBuilt);
    }
    EXPECT_TRUE(workEntries().isEmpty());

    // Sticky comes before sprites whatever the order on the line.
    fill(QStringLiteral("qa.pomibar.sticky"));
    auto r = run({"--render-sprites", "sprites", "--render-sticky", "sticky"});
    EXPECT_EQ(r.errText(), notBuilt);
    EXPECT_TRUE(isFolder(QStringLiteral("sticky")));
    EXPECT_FALSE(isFolder(QStringLiteral("sprites")));
    // The sticky run emptied the suite that was seeded just before it.
    EXPECT_TRUE(keysOf(QStringLiteral("qa.pomibar.sticky")).isEmpty());

    // A flag given twice: the value after its first occurrence is the folder,
    // and a value may begin with "--": the hotspot render does not run.
    r = run({"--render-sticky", "--render-hotspot", "--render-sticky", "second"});
    EXPECT_EQ(r.errText(), notBuilt);
    EXPECT_TRUE(isFolder(QStringLiteral("--render-hotspot")));
    EXPECT_FALSE(isFolder(QStringLiteral("second")));
    // The hotspot suite still has the two keys from fill, so no hotspot render ran.
    EXPECT_EQ(keysOf(QStringLiteral("qa.pomibar.hotspot")).size(), 2);

    // Exact names: the ChatGPT maker is not the local one.
    r = run({"--make-character-chatgpt", "maker"});
    EXPECT_TRUE(r.errText().contains(QStringLiteral("--make-character-chatgpt <폴더>")));
}

TEST_F(Cli, SuitesAreEmptyAfterEveryRun)
{
    home.applyToThisProcess();
    // appDomain is the user's own settings domain, seeded to prove that the suite runs leave it
    // alone.
    const QString own = AppDefaults::appDomain();
    fill(own);
    // A file named "blocked" makes the second case fail when it tries to make the folder.
    ASSERT_TRUE(test::writeFile(work + QStringLiteral("/blocked"), "a file"));
    // n gives each first case a fresh folder name: out-0, out-1 and so on.
    int n = 0;
    for (const auto& [flag, suite] : suiteModes) {
        // The body fails, the folder cannot be made, or the flag has no value:
        // whatever the outcome, nothing of the suite is left.
        for (const QStringList& args : {QStringList{flag, QStringLiteral("out-%1").arg(n++)},
                                        QStringList{flag, QStringLiteral("blocked")}, QStringList{flag}}) {
            fill(suite);
            ASSERT_EQ(keysOf(suite).size(), 2);
            const auto r = run(args);
            // No run succeeds: failures give 1 and a missing value gives 2.
            EXPECT_NE(r.exitCode, 0) << show(args).toStdString();
            EXPECT_TRUE(keysOf(suite).isEmpty()) << show(args).toStdString();
        }
    }
    // The user's own settings are never touched.
    EXPECT_EQ(keysOf(own), (QStringList{QStringLiteral("flag"), QStringLiteral("left.behind")}));
}

TEST_F(Cli, CharacterMakersPassTheirUsageCheckWithPhotos)
{
    // Each case gets past the usage check because at least one photo is left once the tool pair is
    // taken out.
    const QList<QStringList> cases = {
        {"--make-character", "one", "a.jpg", "b.jpg", "c.jpg", "d.jpg"},
        {"--make-character-chatgpt", "two", "a.jpg", "--codex", "/usr/bin/true", "b.jpg"},
        // A trailing option is no option: it stays as a photo, so this is no usage error.
        {"--make-character-chatgpt", "three", "--codex"},
        {"--make-character-claude", "four", "--claude", "/usr/bin/true", "a.jpg"},
    };
    for (const QStringList& args : cases) {
        const auto r = run(args);
        // Exit code 1 and a made folder show that the usage check passed.
        EXPECT_EQ(r.exitCode, 1) << show(args).toStdString();
        EXPECT_EQ(r.errText(), notBuilt);
        EXPECT_TRUE(isFolder(args.at(1)));
    }
}

TEST_F(Cli, QaDefaultsRefusesASuiteItCannotUse)
{
    // Refused names: the app's own domain, a path with ".." and slashes, an empty name, a leading
    // dot and a space.
    for (const QString& name : {AppDefaults::appDomain(), QStringLiteral("../../autostart/x"), QStringLiteral(""),
                                QStringLiteral(".hidden"), QStringLiteral("a b")}) {
        const auto r = run({"--qa-defaults", name});
        EXPECT_EQ(r.exitCode, 1) << name.toStdString();
        EXPECT_TRUE(r.errText().startsWith(QStringLiteral("실패: \"") + name + QStringLiteral("\" 설정 묶음은 쓸 수 없어요.")))
            << r.errText().toStdString();
    }
    // The path-like name did not make an autostart folder under the config home.
    EXPECT_FALSE(QFileInfo::exists(home.configHome() + QStringLiteral("/autostart")));
    // A control character in the name is not sent to the terminal.
    const auto r = run({"--qa-defaults", QStringLiteral("bad\x1b]0;x\x07")});
    EXPECT_EQ(r.exitCode, 1);
    // Only the escape byte is checked; it must not reach stderr.
    EXPECT_FALSE(r.err.contains('\x1b'));
}

namespace {
// Starts the application and tells whether it is still running after a second.
bool keepsRunning(const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(test::binaryPath(), args);
    // A process that does not start counts as not running.
    if (!p.waitForStarted(10000))
        return false;
    // Waits one second; a process that finished within it exited early.
    const bool ended = p.waitForFinished(1000);
    const bool running = !ended && p.state() == QProcess::Running;
    // Killed and waited for, so no application outlives the test.
    p.kill();
    p.waitForFinished(5000);
    return running;
}
} // namespace

TEST_F(Cli, WithoutAModeTheApplicationStarts)
{
    EXPECT_TRUE(keepsRunning({}, env));
    // "--qa-defaults" without a value, and flags that are no mode, leave a normal start.
    EXPECT_TRUE(keepsRunning({"--open-dashboard"}, env));
    // --qa-defaults without a value is no QA run, so the application starts normally.
    EXPECT_TRUE(keepsRunning({"--qa-defaults"}, env));
}

TEST_F(Cli, QaDefaultsStartsTheApplicationOnTheSuiteWithoutEmptyingIt)
{
    home.applyToThisProcess();
    fill(QStringLiteral("qa.script.host"));
    // With a drift block too, the application starts on the named suite and keeps running.
    EXPECT_TRUE(keepsRunning({"--qa-defaults", "qa.script.host", "--qa-drift-block", "30"}, env));
    // What the script put there is still there (the settings may add their own keys).
    const QStringList keys = keysOf(QStringLiteral("qa.script.host"));
    EXPECT_TRUE(keys.contains(QStringLiteral("left.behind")));
    EXPECT_TRUE(keys.contains(QStringLiteral("flag")));
}

namespace {
// A copy of the binary in a folder beside the build, which no other user can change.
struct InstalledCopy {
    // The QTemporaryDir template's trailing XXXXXX is replaced with random characters, and the
    // folder sits beside the built binary. The owner gets read, write and execute, others read and
    // execute, and others also get write when worldWritable is set; the group gets nothing.
    InstalledCopy(bool worldWritable)
        : dir(QFileInfo(test::binaryPath()).path() + QStringLiteral("/cli-login-XXXXXX"))
    {
        auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                     | QFileDevice::ExeOther;
        if (worldWritable)
            perms |= QFileDevice::WriteOther;
        // The permissions are set on the folder, not on the copied binary.
        QFile::setPermissions(dir.path(), perms);
        path = dir.path() + QStringLiteral("/pomibar");
        QFile::copy(test::binaryPath(), path);
    }
    QTemporaryDir dir;
    QString path;
};

// Like run, but for any binary and with no working folder; a run that does not start, or takes
// longer than 60 seconds, returns a default RunResult.
test::RunResult runCopy(const QString& binary, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(binary, args);
    test::RunResult r;
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}
} // namespace

TEST_F(Cli, LoginItemRegistersAnInstalledExecutable)
{
    InstalledCopy copy(false);
    // If LoginItem refuses even this copy, in a folder only its owner can write, the folders above
    // it are writable by others, so the test cannot show a success.
    if (LoginItem(copy.path, {}).refusalReason())
        GTEST_SKIP() << "the build tree is in a place other users can change";
    const QString entry = home.configHome() + QStringLiteral("/autostart/kivomate.desktop");
    const auto r = runCopy(copy.path, {"--enable-login-item"}, env);
    EXPECT_EQ(r.exitCode, 0) << r.outText().toStdString();
    EXPECT_EQ(r.outText(), QStringLiteral("로그인 시 자동 실행: 켜짐\n"));
    // The Exec line quotes the copy's canonical path.
    EXPECT_TRUE(QString::fromUtf8(test::readFile(entry))
                    .contains(QStringLiteral("\nExec=\"") + QFileInfo(copy.path).canonicalFilePath() + QStringLiteral("\"\n")));

    // The autostart folder cannot be made: the error, then the status.
    QFile::remove(entry);
    QDir(home.configHome() + QStringLiteral("/autostart")).removeRecursively();
    // A plain file at the autostart path makes creating the folder fail.
    ASSERT_TRUE(test::writeFile(home.configHome() + QStringLiteral("/autostart"), "x"));
    const auto failed = runCopy(copy.path, {"--enable-login-item"}, env);
    EXPECT_EQ(failed.exitCode, 1);
    const QStringList lines = failed.outText().split(QLatin1Char('\n'));
    // The output ends with a newline, so splitting gives the error line, the status line and an
    // empty tail.
    ASSERT_EQ(lines.size(), 3) << failed.outText().toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("등록하지 못했어요: ")));
    EXPECT_EQ(lines[1], QStringLiteral("로그인 시 자동 실행: 등록 안 됨"));
}

TEST_F(Cli, LoginItemRefusesAnExecutableOthersCanReplace)
{
    InstalledCopy copy(true);
    const auto r = runCopy(copy.path, {"--enable-login-item"}, env);
    // Exit code 2 with a request to run the installed executable, and no autostart entry is
    // written.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.outText().startsWith(QStringLiteral("설치된 실행 파일로 실행해 주세요."))) << r.outText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(home.configHome() + QStringLiteral("/autostart/kivomate.desktop")));
}
