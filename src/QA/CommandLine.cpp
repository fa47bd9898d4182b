/*
 * Parses the process's arguments and hands them to one command-line mode. runModes walks a fixed
 * table of rows in order, and the first row whose flag is present runs and ends the process, so
 * any later mode flag is ignored. A row's kind decides which values are read after the flag,
 * whether the Qt application object is made first, and whether a throw-away settings suite is
 * switched in and emptied afterwards. Each handler starts as one that reports the feature is not
 * in this build. Failures go to stderr with status 1, usage errors with status 2, and exitProcess
 * ends the process without running static destructors.
 */
#include "QA/CommandLine.h"

#include "App/LoginItem.h"
#include "KivoCore/Clock.h"
#include "KivoCore/Localization.h"
#include "Metrics/MetricsCLI.h"
#include "Metrics/SpeedRow.h"
#include "Metrics/SpeedTest.h"
#include "Models/AppDefaults.h"
#include "KivoCore/PackArt.h"
#include "QA/SpritePreview.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QStyleFactory>
#include <QThread>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace kivo::CommandLine {

// ---------------------------------------------------------------- arguments

bool present(const QStringList& args, const QString& flag) { return args.contains(flag); }

std::optional<qsizetype> firstIndex(const QStringList& args, const QString& flag)
{
    const qsizetype i = args.indexOf(flag);
    if (i < 0)
        return std::nullopt;
    return i;
}

// Takes the n-th argument after the first occurrence of the flag, where n=1 is the one right after
// it. For [app, --render-pack, p, out.png] with n=2 this gives out.png. It gives nothing when the
// flag is absent, when n<1, or when the list ends too soon, and the value may itself be another
// flag.
std::optional<QString> firstValueAfter(const QStringList& args, const QString& flag, int n)
{
    const auto i = firstIndex(args, flag);
    if (!i || n < 1 || *i + n >= args.size())
        return std::nullopt;
    return args.at(*i + n);
}

// Every argument from the n-th one after the flag to the end. For [app, --make-character, dir,
// a.jpg, b.jpg] with n=2 this is [a.jpg, b.jpg]. It is empty in the same cases where
// firstValueAfter gives nothing.
QStringList valuesAfter(const QStringList& args, const QString& flag, int n)
{
    const auto i = firstIndex(args, flag);
    if (!i || n < 1 || *i + n >= args.size())
        return {};
    return args.mid(*i + n);
}

// Only the first occurrence of the option is taken, and it is removed together with its value.
// When the option is absent, or is last with no value after it, the list comes back unchanged and
// without a value.
Extracted extractOption(const QStringList& list, const QString& option)
{
    Extracted out{std::nullopt, list};
    const qsizetype i = list.indexOf(option);
    if (i < 0 || i + 1 >= list.size())
        return out;
    out.value = list.at(i + 1);
    out.rest.remove(i, 2);
    return out;
}

// Keeps at most the first three photos; any more are dropped without a message.
QStringList photosFrom(const QStringList& list) { return list.mid(0, 3); }

// The optional path of a check mode. It is nothing when the next argument is missing, starts with
// "--", is empty or names no existing path; otherwise it is made absolute.
std::optional<QString> checkFolder(const QStringList& args, const QString& flag)
{
    const auto value = firstValueAfter(args, flag);
    if (!value || value->startsWith(QLatin1String("--")))
        return std::nullopt;
    const QFileInfo info(*value);
    if (value->isEmpty() || !info.exists())
        return std::nullopt;
    return info.absoluteFilePath();
}

namespace {
// A decimal number as a person types it ("30", "1.5", "+4", "2e1"); nothing
// that is not finite.
std::optional<double> parseDecimal(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    // from_chars accepts a leading minus but no plus, so one plus is skipped by hand. "+-4" is
    // then refused rather than read as -4.
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin == end || *begin == '-')
            return std::nullopt;
    }
    double value = 0;
    // The general format takes both "1.5" and "2e1". The next != end test refuses trailing text
    // such as "30s", and isfinite refuses the "inf" and "nan" that from_chars would accept.
    const auto [next, error] = std::from_chars(begin, end, value, std::chars_format::general);
    if (error != std::errc() || next != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}
} // namespace

// A value below 2 seconds, or one that does not parse, gives nothing. The second figure is a fifth
// of the first with a floor of 1, so 30 gives {30, 6} and 3 gives {3, 1}.
std::optional<DriftBlock> qaDriftBlock(const QStringList& args)
{
    const auto value = firstValueAfter(args, QStringLiteral("--qa-drift-block"));
    if (!value)
        return std::nullopt;
    const auto seconds = parseDecimal(*value);
    if (!seconds || *seconds < 2)
        return std::nullopt;
    return DriftBlock{*seconds, std::max(*seconds / 5, 1.0)};
}

// ---------------------------------------------------------------- texts

QString runnerUsage(const QString& flag)
{
    return QStringLiteral("사용법: Pomibar ") + flag + QStringLiteral(" <폴더>");
}

QString notBuiltText() { return L(QStringLiteral("이 빌드에는 아직 이 기능이 없어요.")); }

// Builds one line such as "id · name · a 4 b 6 · special [2, 3]". Poses appear in poseFrames'
// iteration order.
QString petImportLine(const PetImportSummary& summary)
{
    QStringList poses;
    for (const auto& [pose, frames] : summary.poseFrames)
        poses << pose + QLatin1Char(' ') + QString::number(frames);
    QStringList special;
    for (int frames : summary.specialFrames)
        special << QString::number(frames);
    return summary.id + QStringLiteral(" · ") + summary.displayName + QStringLiteral(" · ") + poses.join(QLatin1Char(' '))
           + QStringLiteral(" · special [") + special.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString setupExportLine(const SetupExportCounts& c)
{
    return QStringLiteral("팩 ") + QString::number(c.packs) + QStringLiteral(" · 캐릭터 ") + QString::number(c.characters)
           + QStringLiteral(" · 설정 ") + QString::number(c.settings) + QStringLiteral(" · 못 담은 것 ")
           + QString::number(c.skipped);
}

// ---------------------------------------------------------------- errors and output

Failure::Failure(const QString& description)
    : std::runtime_error(description.toStdString()), description_(description)
{
}

// Failure and LoginItemError carry their own description, which is used in place of what(). Any
// other exception falls back to what(), read as UTF-8.
QString describe(const std::exception& error)
{
    if (const auto* failure = dynamic_cast<const Failure*>(&error))
        return failure->description();
    if (const auto* login = dynamic_cast<const LoginItemError*>(&error))
        return login->description();
    return QString::fromUtf8(error.what());
}

namespace {
void writeLine(std::FILE* stream, const QString& line)
{
    // The newline is appended before encoding, so the line and its end go out in a single fwrite.
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

[[noreturn]] void fail(const QString& description)
{
    // Status 1 means a failed run while usage exits with 2, so scripts can tell a bad command line
    // from a run that failed.
    writeErr(QStringLiteral("실패: ") + description);
    exitProcess(1);
}

[[noreturn]] void usage(const QString& text)
{
    writeErr(text);
    exitProcess(2);
}

// Names from the command line go into messages; control characters could
// rewrite the terminal, so they are shown as "?".
QString printable(const QString& text)
{
    QString out = text;
    // Replaces C0 controls, DEL and the C1 range 0x80–0x9f; all other text, other non-ASCII text
    // included, passes through unchanged.
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || (c.unicode() >= 0x80 && c.unicode() < 0xa0))
            c = QLatin1Char('?');
    return out;
}
} // namespace

void writeOut(const QString& line) { writeLine(stdout, line); }
void writeErr(const QString& line) { writeLine(stderr, line); }

void exitProcess(int status)
{
    // The stdio buffers are flushed by hand because _Exit skips the flushing that exit would do.
    std::fflush(stdout);
    std::fflush(stderr);
    // No static destructors: worker threads and Qt objects may still be alive,
    // and every write that matters (files, the defaults store) is done.
    std::_Exit(status);
}

// ---------------------------------------------------------------- application object

namespace {
// Qt keeps referring to the argc and argv given to QApplication, so both must live as long as the
// process; that is why they are globals.
int g_argc = 0;
char** g_argv = nullptr;
// A writable array, because QApplication takes char** and the fallback argv must not point into a
// string literal.
char g_programName[] = "pomibar";
char* g_fallbackArgv[] = {g_programName, nullptr};
} // namespace

// Must be called with main's arguments before ensureApplication so that Qt sees them; otherwise
// only the fallback program name is passed.
void setProcessArguments(int argc, char** argv)
{
    g_argc = argc;
    g_argv = argv;
}

// Decoded with the local 8-bit encoding. The list is empty if setProcessArguments was never
// called.
QStringList processArguments()
{
    QStringList args;
    for (int i = 0; i < g_argc; ++i)
        args << QString::fromLocal8Bit(g_argv[i]);
    return args;
}

void ensureApplication(bool headless)
{
    // A second call returns at once, so its headless argument then has no effect.
    if (QCoreApplication::instance())
        return;
    // An explicit QT_QPA_PLATFORM always wins. Otherwise offscreen is chosen for headless callers,
    // and also when no DISPLAY is set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        && (headless || qEnvironmentVariableIsEmpty("DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!g_argv) {
        g_argc = 1;
        g_argv = g_fallbackArgv;
    }
    // Lives until the process ends; never run.
    new QApplication(g_argc, g_argv);
    QApplication::setApplicationName(QStringLiteral("Pomibar"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font = QApplication::font();
    // The family list makes Korean text and emoji use these fonts where they are installed.
    font.setFamilies({QStringLiteral("Noto Sans CJK KR"), QStringLiteral("Noto Color Emoji")});
    QApplication::setFont(font);
}

// ---------------------------------------------------------------- runners

namespace {

// mkdir -p that keeps the system's reason when a step fails (a file in the way,
// no permission).
std::optional<QString> createFolder(const QString& absolute)
{
    QString current;
    // Skipping empty parts means "//a///b" builds "/a" and then "/a/b". The path must already be
    // absolute, because each step is rebuilt from the root.
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        current += QLatin1Char('/') + part;
        const QByteArray path = QFile::encodeName(current);
        // The requested 0777 is narrowed by the process umask.
        if (::mkdir(path.constData(), 0777) == 0)
            continue;
        // errno is saved first because the stat call below can overwrite it.
        int error = errno;
        struct stat st {};
        // A failed mkdir is accepted when a directory already stands there. Anything else at that
        // path is reported as EEXIST; if nothing is there, the mkdir error itself is reported, for
        // example EACCES.
        if (::stat(path.constData(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                continue;
            error = EEXIST;
        }
        return L(QStringLiteral("폴더를 만들지 못했어요: %1 (%2)"), absolute,
                 QString::fromLocal8Bit(std::strerror(error)));
    }
    return std::nullopt;
}

QString absoluteFolder(const QString& value)
{
    // A relative value is joined to the current directory without normalising, so "../out" stays
    // "/cwd/../out" until runFolder resolves it.
    if (value.startsWith(QLatin1Char('/')))
        return value;
    return QDir::currentPath() + QLatin1Char('/') + value;
}

void emptySuite(const QString& name)
{
    // Reuses the open store when its domain is the suite, and otherwise opens the suite by name.
    // Nothing happens when neither gives a store.
    auto suite = AppDefaults::storePtr();
    if (!suite || suite->domain() != name)
        suite = AppDefaults::openSuite(name);
    if (suite)
        suite->removePersistentDomain();
}

// The runner from step 2 on, with the folder value already found.
[[noreturn]] void runFolder(const QString& value, const FolderBody& body, const QString& suite)
{
    const QString absolute = absoluteFolder(value);
    if (const auto error = createFolder(absolute))
        fail(*error);
    // canonicalFilePath is empty when the path cannot be resolved, and the absolute path is used
    // instead.
    const QString canonical = QFileInfo(absolute).canonicalFilePath();
    const QString folder = canonical.isEmpty() ? absolute : canonical;
    // The application object is made only after the folder exists, so a folder that cannot be
    // created fails before Qt starts.
    ensureApplication();
    std::optional<QString> failure;
    // The error is caught rather than failed on at once, so the suite is still emptied before the
    // process exits.
    try {
        body(folder);
    } catch (const std::exception& error) {
        failure = describe(error);
    } catch (...) {
        failure = L(QStringLiteral("알 수 없는 오류가 났어요."));
    }
    // The suite is emptied after success and failure alike.
    if (!suite.isEmpty())
        emptySuite(suite);
    if (failure)
        fail(*failure);
    exitProcess(0);
}

// The throw-away suite of a render mode: in place of the store before
// anything reads settings, and emptied so a run never starts from what an
// interrupted one left.
void prepareSuite(const QString& name)
{
    if (!AppDefaults::useSuite(name, /*clear*/ true))
        // Going on would render with the user's own settings.
        fail(L(QStringLiteral("\"%1\" 설정 묶음을 열지 못했어요."), name));
}

} // namespace

void runCLI(const QStringList& args, const QString& flag, const FolderBody& body, const QString& suite)
{
    // The suite is switched in before any other step, so nothing later reads the user's settings.
    // A missing folder then exits with the generic runner usage and status 2.
    if (!suite.isEmpty())
        prepareSuite(suite);
    const auto value = firstValueAfter(args, flag);
    if (!value)
        usage(runnerUsage(flag));
    runFolder(*value, body, suite);
}

// ---------------------------------------------------------------- scripted run

ScriptedRunHooks& scriptedRunHooks()
{
    // A function-local static built on first use. A hook has an effect only if it was set before
    // applyQADefaults runs, and unset hooks are skipped.
    static ScriptedRunHooks hooks;
    return hooks;
}

void applyQADefaults(const QStringList& args)
{
    // Without --qa-defaults nothing is set up at all: no drift timing, no hotspot log and no
    // social run.
    const auto name = firstValueAfter(args, QStringLiteral("--qa-defaults"));
    if (!name)
        return;
    // A scripted run must never fall back to the user's own settings.
    if (!AppDefaults::useSuite(*name, /*clear*/ false))
        fail(L(QStringLiteral("\"%1\" 설정 묶음은 쓸 수 없어요. 앱 자신의 설정이 아닌, 영문·숫자·점·밑줄·하이픈으로 된 이름을 주세요."),
               printable(*name)));
    ScriptedRunHooks& hooks = scriptedRunHooks();
    // A drift block is applied only when its value parses; a bad value is ignored rather than
    // failing the run.
    if (const auto block = qaDriftBlock(args); block && hooks.setDriftTiming)
        hooks.setDriftTiming(*block);
    if (hooks.setHotspotLog)
        hooks.setHotspotLog([](const QString& line) { writeErr(QStringLiteral("QA ") + line); });
    // The scripted social run forces network features on and confirms
    // pairings by itself: only for a QA environment that asks for it.
    if (hooks.startSocialQA && qgetenv("POMIBAR_QA") == "1")
        hooks.startSocialQA(args);
}

// ---------------------------------------------------------------- the mode table

namespace {

enum class Kind {
    whole,         // the handler takes all arguments and decides the exit status
    check,         // a manifest check on a worker thread, optional folder
    bridge,        // one value, the socket path
    renderPack,    // pack folder, output file
    importPet,     // source, pack root
    exportPet,     // pet id, output folder
    renderStyle,   // output file
    runner,        // the folder runner
    setupExport,   // the folder runner writing the settings file
    makeCharacter, // folder, photos, optional tool option
};

// Reports the same not-built failure line with status 1, as any failed run does.
int notBuiltWhole(const QStringList&)
{
    writeErr(QStringLiteral("실패: ") + notBuiltText());
    return 1;
}

int notBuiltCheck(const std::optional<QString>&)
{
    writeErr(QStringLiteral("실패: ") + notBuiltText());
    return 1;
}

// One row of the dispatch. Every handler starts as the "not built" one; a
// feature wires its row by setting the matching member.
struct Row {
    QString flag{};
    Kind kind = Kind::whole;
    QString suite{};        // the throw-away settings suite of a runner mode
    QString usage{};        // the mode's own usage text
    QString option{};       // the character maker's tool option
    bool application = false;    // create the application object before the handler
    bool desktopSession = false; // the handler needs the desktop session, not offscreen
    bool mainActor = false;      // the body must run on the main thread

    WholeHandler whole = notBuiltWhole;
    CheckHandler check = notBuiltCheck;
    // Bridge rows reuse the whole-mode message and status.
    BridgeHandler bridge = [](const QString&) { return notBuiltWhole({}); };
    RenderPackHandler renderPack = [](const QString&, const QString&) { throw Failure(notBuiltText()); };
    ImportPetHandler importPet = [](const QString&, const QString&) -> PetImportSummary {
        throw Failure(notBuiltText());
    };
    // An unwired export row lists no ids, so it always ends at the usage text with an empty id
    // list.
    ExportPetHandler exportPet = {[] { return QStringList(); },
                                  [](const QString&, const QString&) -> QString { throw Failure(notBuiltText()); }};
    RenderStyleHandler renderStyle = [](const QString&) { throw Failure(notBuiltText()); };
    FolderBody body = [](const QString&) { throw Failure(notBuiltText()); };
    SetupExportHandler setupExport = [](const QString&, DefaultsStore&, double, qint64) -> SetupExportCounts {
        throw Failure(notBuiltText());
    };
    MakeCharacterHandler makeCharacter = [](const MakeCharacterRequest&) { throw Failure(notBuiltText()); };
};

int loginItemMode(const QStringList&);
int speedTestMode(const QStringList&);

// The pack reader's refusal is the failure line as it stands.
void renderPackMode(const QString& packFolder, const QString& outputFile)
{
    try {
        SpritePreview::renderPack(packFolder, outputFile);
    } catch (const PackArt::Invalid& invalid) {
        throw Failure(invalid.description);
    }
}

int metricsDumpMode(const QStringList&)
{
    MetricsCLI::run(writeOut);
    return 0;
}

QString makeCharacterUsage(const QString& flag, const QString& option)
{
    QString text = QStringLiteral("사용법: Pomibar ") + flag + QStringLiteral(" <폴더> <쉴 때> [평소] [바쁠 때]");
    if (!option.isEmpty())
        text += QStringLiteral(" [") + option + QStringLiteral(" <경로>]");
    return text + QStringLiteral(" (하나면 평소)");
}

// Without a suite, the runner neither switches the settings store nor empties it.
Row runnerRow(const char* flag, const char* suite = nullptr)
{
    Row row{.flag = QString::fromLatin1(flag), .kind = Kind::runner};
    if (suite)
        row.suite = QString::fromLatin1(suite);
    return row;
}

// An empty option means no tool option is taken out of the arguments, and the usage text shows no
// option part.
Row makeCharacterRow(const char* flag, const char* option)
{
    Row row{.flag = QString::fromLatin1(flag), .kind = Kind::makeCharacter};
    row.option = QString::fromLatin1(option);
    row.usage = makeCharacterUsage(row.flag, row.option);
    return row;
}

const std::vector<Row>& rows()
{
    // Built once and never changed. Order matters because runModes runs the first listed flag that
    // is present, so with both --render-pack and --render-style given, the pack render runs.
    static const std::vector<Row> table = [] {
        std::vector<Row> t;
        t.push_back({.flag = QStringLiteral("--metrics-dump"), .whole = metricsDumpMode});
        // Designated initializers must follow Row's member order, so .application has to come
        // before .whole.
        t.push_back({.flag = QStringLiteral("--speed-test"), .application = true, .whole = speedTestMode});
        t.push_back({.flag = QStringLiteral("--check-update"), .kind = Kind::check});
        t.push_back({.flag = QStringLiteral("--check-sponsors"), .kind = Kind::check});
        t.push_back({.flag = QStringLiteral("--check-season"), .kind = Kind::check});
        t.push_back({.flag = QStringLiteral("--enable-login-item"), .whole = loginItemMode});
        // A row with only a flag is a whole mode that keeps the not-built handler.
        t.push_back({.flag = QStringLiteral("--cleaner-dry-run")});
        t.push_back({.flag = QStringLiteral("--security-scan")});
        t.push_back({.flag = QStringLiteral("--assistant-ask")});
        t.push_back({.flag = QStringLiteral("--agent-bridge"), .kind = Kind::bridge,
                     .usage = QStringLiteral("사용법: Pomibar --agent-bridge <소켓>")});
        t.push_back({.flag = QStringLiteral("--agent-plan")});
        t.push_back({.flag = QStringLiteral("--agent-browse")});
        t.push_back({.flag = QStringLiteral("--agent-run")});
        t.push_back({.flag = QStringLiteral("--render-pack"), .kind = Kind::renderPack,
                     .usage = QStringLiteral("사용법: Pomibar --render-pack <팩 폴더> <출력.png>"), .application = true,
                     .renderPack = renderPackMode});
        t.push_back({.flag = QStringLiteral("--import-gpt-pet"), .kind = Kind::importPet,
                     .usage = QStringLiteral("사용법: Pomibar --import-gpt-pet <시트|펫 폴더|zip> <팩 폴더>"),
                     .application = true});
        t.push_back({.flag = QStringLiteral("--export-gpt-pet"), .kind = Kind::exportPet,
                     .usage = QStringLiteral("사용법: Pomibar --export-gpt-pet <id> <폴더>")});
        t.push_back({.flag = QStringLiteral("--render-style"), .kind = Kind::renderStyle,
                     .usage = QStringLiteral("사용법: Pomibar --render-style <출력.png>"), .application = true,
                     .renderStyle = [](const QString& output) { SpritePreview::renderStyles(output); }});
        t.push_back(runnerRow("--render-sticky", "qa.pomibar.sticky"));
        {
            Row sprites = runnerRow("--render-sprites");
            sprites.body = [](const QString& folder) { SpritePreview::renderAll(folder); };
            t.push_back(sprites);
        }
        {
            Row hotspot = runnerRow("--render-hotspot", "qa.pomibar.hotspot");
            hotspot.mainActor = true;
            t.push_back(hotspot);
        }
        t.push_back(runnerRow("--render-fortune"));
        t.push_back(runnerRow("--export-web-sprites"));
        t.push_back({.flag = QStringLiteral("--export-setup"), .kind = Kind::setupExport});
        t.push_back(makeCharacterRow("--make-character", ""));
        t.push_back(makeCharacterRow("--make-character-chatgpt", "--codex"));
        t.push_back(makeCharacterRow("--make-character-claude", "--claude"));
        t.push_back(runnerRow("--render-dashboard", "qa.pomibar.snapshot"));
        t.push_back(runnerRow("--render-season", "qa.pomibar.season"));
        // The lunch render empties its suite itself as well; emptying it again
        // here costs nothing and keeps every suite mode alike.
        t.push_back(runnerRow("--render-lunch", "qa.pomibar.lunch"));
        t.push_back(runnerRow("--render-meet", "qa.pomibar.meet"));
        t.push_back(runnerRow("--render-drift", "qa.pomibar.drift"));
        t.push_back(runnerRow("--render-day", "qa.pomibar.day"));
        // The drift handler sets the tracker's dry-run switch before its check.
        t.push_back({.flag = QStringLiteral("--drift-dry-run"), .application = true, .desktopSession = true});
        t.push_back({.flag = QStringLiteral("--drift-qa-terminate"), .application = true, .desktopSession = true});
        t.push_back(runnerRow("--render-hotkeys", "qa.pomibar.hotkeys"));
        t.push_back(runnerRow("--render-draw", "qa.pomibar.draw"));
        t.push_back(runnerRow("--render-throw", "qa.pomibar.throw"));
        t.push_back(runnerRow("--render-remote", "qa.pomibar.remote"));
        t.push_back(runnerRow("--render-edges", "qa.pomibar.edges"));
        t.push_back(runnerRow("--render-play", "qa.pomibar.play"));
        t.push_back(runnerRow("--render-photo"));
        t.push_back(runnerRow("--render-friend-notes"));
        return t;
    }();
    return table;
}

// ---- the modes with their own steps

int loginItemMode(const QStringList&)
{
    LoginItem item;
    // Only an installed executable that no other user can replace may start at login.
    if (const auto reason = item.refusalReason()) {
        writeOut(L(QStringLiteral("설치된 실행 파일로 실행해 주세요.")) + QLatin1Char(' ') + *reason);
        return 2;
    }
    try {
        // A LoginItemError is reported but does not stop the mode; the status line and the exit
        // code come from the item's state afterwards.
        item.setEnabled(true);
    } catch (const LoginItemError& error) {
        writeOut(L(QStringLiteral("등록하지 못했어요: ")) + error.description());
    }
    writeOut(L(QStringLiteral("로그인 시 자동 실행: ")) + item.statusText());
    // Exits 0 when the item is enabled and 1 when it is not; 2 is kept for the refused executable
    // above.
    return item.isEnabled() ? 0 : 1;
}

// Measures on this thread (its own event loop, bounded by the measurer's
// deadline) and keeps the reading, so the app shows it when it next starts.
int speedTestMode(const QStringList&)
{
    const auto reading = SpeedTest::measure();
    if (!reading) {
        writeErr(QStringLiteral("측정 실패"));
        return 1;
    }
    SpeedTest::shared().save(*reading);
    writeOut(QStringLiteral("다운로드 ") + SpeedRow::number(reading->downMbps) + QStringLiteral(" Mbps")
             + QStringLiteral(" · 업로드 ") + SpeedRow::number(reading->upMbps) + QStringLiteral(" Mbps"));
    return 0;
}

// A manifest check runs on a worker thread while the main thread serves its
// event loop; the worker hands the status back and the main thread ends the process.
[[noreturn]] void runCheck(const Row& row, const QStringList& args)
{
    // The path is optional: checkFolder gives nothing rather than failing on a bad value.
    const std::optional<QString> folder = checkFolder(args, row.flag);
    ensureApplication();
    std::thread([check = row.check, folder] {
        int status = 1;
        try {
            status = check(folder);
        } catch (const std::exception& error) {
            writeErr(QStringLiteral("실패: ") + describe(error));
        } catch (...) {
            writeErr(QStringLiteral("실패: ") + L(QStringLiteral("알 수 없는 오류가 났어요.")));
        }
        // The exit is queued onto the main thread's event loop, so exitProcess runs there and not
        // on the worker. The status stays 1 if the check threw.
        QMetaObject::invokeMethod(qApp, [status] { exitProcess(status); }, Qt::QueuedConnection);
    }).detach();
    // exec returns only if the loop quits some other way, and that counts as a failure.
    QCoreApplication::exec();
    exitProcess(1);
}

// A handler's result; whatever it throws ends the process with the failure
// line instead of escaping the dispatch.
template <class F> auto guarded(F&& work) -> decltype(work())
{
    try {
        return work();
    } catch (const std::exception& error) {
        fail(describe(error));
    } catch (...) {
        fail(L(QStringLiteral("알 수 없는 오류가 났어요.")));
    }
}

template <class F> [[noreturn]] void runAndExit(F&& work)
{
    // The status is 0 only when work returns normally; any throw exits with 1 through guarded.
    guarded(std::forward<F>(work));
    exitProcess(0);
}

[[noreturn]] void runRow(const Row& row, const QStringList& args)
{
    switch (row.kind) {
    case Kind::whole: {
        // When desktopSession is false the application is headless, which means offscreen unless
        // QT_QPA_PLATFORM says otherwise.
        if (row.application)
            ensureApplication(!row.desktopSession);
        // The handler's return value becomes the exit status.
        exitProcess(guarded([&] { return row.whole(args); }));
    }
    case Kind::check:
        runCheck(row, args);
    case Kind::bridge: {
        const auto socket = firstValueAfter(args, row.flag);
        if (!socket)
            usage(row.usage);
        exitProcess(guarded([&] { return row.bridge(*socket); }));
    }
    case Kind::renderPack: {
        // Values are counted from the flag: 1 is the pack folder and 2 is the output file.
        const auto pack = firstValueAfter(args, row.flag, 1);
        const auto output = firstValueAfter(args, row.flag, 2);
        if (!pack || !output)
            usage(row.usage);
        // The application is made only after the arguments check out, so usage errors never start
        // Qt.
        ensureApplication();
        runAndExit([&] { row.renderPack(*pack, *output); });
    }
    case Kind::importPet: {
        const auto source = firstValueAfter(args, row.flag, 1);
        const auto root = firstValueAfter(args, row.flag, 2);
        if (!source || !root)
            usage(row.usage);
        ensureApplication();
        runAndExit([&] { writeOut(petImportLine(row.importPet(*source, *root))); });
    }
    case Kind::exportPet: {
        const auto id = firstValueAfter(args, row.flag, 1);
        const auto folder = firstValueAfter(args, row.flag, 2);
        // The exportable ids are fetched first so the usage text can list them; an unknown id
        // counts as a usage error, with status 2.
        const QStringList ids = guarded([&] { return row.exportPet.exportables(); });
        if (!id || !folder || !ids.contains(*id))
            usage(row.usage + QStringLiteral("\nid: ") + ids.join(QLatin1Char(' ')));
        // Goes through runFolder with no suite, so the output folder is created and resolved the
        // same way as a runner's.
        runFolder(*folder, [&](const QString& out) { writeOut(row.exportPet.exportTo(*id, out)); }, {});
    }
    case Kind::renderStyle: {
        const auto output = firstValueAfter(args, row.flag);
        if (!output)
            usage(row.usage);
        ensureApplication();
        runAndExit([&] { row.renderStyle(*output); });
    }
    case Kind::runner: {
        FolderBody body = row.body;
        // For main-thread rows, the body is wrapped in an assertion, active only in debug builds,
        // that it runs on the application's thread.
        if (row.mainActor)
            body = [inner = row.body](const QString& folder) {
                Q_ASSERT(QThread::currentThread() == qApp->thread());
                inner(folder);
            };
        runCLI(args, row.flag, body, row.suite);
    }
    case Kind::setupExport:
        runCLI(args, row.flag, [&](const QString& folder) {
            // 300 MiB: beyond this the settings file leaves packs out.
            constexpr qint64 limit = 314572800;
            // The file always lands in the chosen folder under a fixed name, and the handler
            // receives the current time and the size limit.
            const SetupExportCounts counts = row.setupExport(folder + QStringLiteral("/내 설정.kivomate"),
                                                             AppDefaults::store(), Clock::system().now(), limit);
            writeOut(setupExportLine(counts));
        });
    case Kind::makeCharacter: {
        MakeCharacterRequest request;
        // Photos start at the second value after the flag, because the first value is the folder,
        // which runCLI reads later.
        QStringList rest = valuesAfter(args, row.flag, 2);
        // The tool option and its path may sit anywhere among the photos and are taken out before
        // the photos are counted. For example, [a.jpg, --codex, /x, b.jpg] gives the photos
        // [a.jpg, b.jpg].
        if (!row.option.isEmpty()) {
            Extracted taken = extractOption(rest, row.option);
            request.toolPath = taken.value;
            rest = taken.rest;
        }
        request.photos = photosFrom(rest);
        // This check comes before runCLI, so a missing folder, which also leaves no photos, shows
        // this mode's own usage text.
        if (request.photos.isEmpty())
            usage(row.usage);
        // Set only for the row whose option is --claude, and only when the environment variable is
        // exactly "1".
        request.claudeCLILogin = row.option == QLatin1String("--claude") && qgetenv("BRAMBLE_CLAUDE_CLI_LOGIN") == "1";
        // request is captured by reference, which holds up because runCLI never returns while it
        // is alive.
        runCLI(args, row.flag, [&](const QString& folder) {
            request.folder = folder;
            row.makeCharacter(request);
        });
    }
    }
    exitProcess(1);
}

} // namespace

// Returns normally only when no mode flag is present, letting the caller go on. A match never
// returns.
void runModes(const QStringList& args)
{
    for (const Row& row : rows()) {
        if (present(args, row.flag))
            runRow(row, args);
    }
}

// Lists the flags in table order, including modes whose handler reports that they are not built.
QStringList modeFlags()
{
    QStringList flags;
    for (const Row& row : rows())
        flags << row.flag;
    return flags;
}

} // namespace kivo::CommandLine
