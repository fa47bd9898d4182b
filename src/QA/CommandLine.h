#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

namespace kivo {
class DefaultsStore;
}

namespace kivo::CommandLine {

// ---- Finding flags and their values. Flags match by exact, case-sensitive
// equality; the argument list includes the program path at index 0.

// The flag occurs anywhere in the list.
bool present(const QStringList& args, const QString& flag);
// The position of the flag's first occurrence.
std::optional<qsizetype> firstIndex(const QStringList& args, const QString& flag);
// Value n after the flag's first occurrence (1 = the next argument). A value
// may itself begin with "--".
std::optional<QString> firstValueAfter(const QStringList& args, const QString& flag, int n = 1);
// Every argument after the flag's first occurrence, from value n on.
QStringList valuesAfter(const QStringList& args, const QString& flag, int n);

// Takes the first "option value" pair out of a list. An option with nothing
// after it stays in the list and gives no value.
struct Extracted {
    std::optional<QString> value;
    QStringList rest;
    bool operator==(const Extracted&) const = default;
};
Extracted extractOption(const QStringList& list, const QString& option);
// The photos of the character makers: the first three arguments of the list.
QStringList photosFrom(const QStringList& list);

// The folder of a manifest check: value 1, but only when it exists and does
// not begin with "--"; as an absolute path.
std::optional<QString> checkFolder(const QStringList& args, const QString& flag);

// Timing of the drift tracker for a scripted run, from "--qa-drift-block".
struct DriftBlock {
    double blockSeconds = 0;
    double sampleEvery = 0;
    bool operator==(const DriftBlock&) const = default;
};
// nullopt keeps the defaults: no value, not a decimal number, or below 2 s.
std::optional<DriftBlock> qaDriftBlock(const QStringList& args);

// ---- Texts.

QString runnerUsage(const QString& flag);
QString notBuiltText();

struct PetImportSummary {
    QString id;
    QString displayName;
    // Frame counts per pose, in pose order, by the pose's case name.
    QList<QPair<QString, int>> poseFrames;
    // Frame counts of the variants of the special extra motion.
    QList<int> specialFrames;
};
QString petImportLine(const PetImportSummary& summary);

struct SetupExportCounts {
    int packs = 0;
    int characters = 0;
    int settings = 0;
    int skipped = 0;
};
QString setupExportLine(const SetupExportCounts& counts);

// ---- Errors, output and the end of the process.

// A mode's failure with its description, printed after "실패: ".
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString& description);
    QString description() const { return description_; }

private:
    QString description_;
};
// The description of any error a mode body throws.
QString describe(const std::exception& error);

// Writes a line (a line break is added) to standard output / standard error.
void writeOut(const QString& line);
void writeErr(const QString& line);
// Flushes both streams and ends the process. The one way a mode ends; safe to
// reach from a worker thread only through the background-check path, which
// hands the status to the main thread first.
[[noreturn]] void exitProcess(int status);

// Creates the shared application object once, without running it: the
// offscreen platform unless QT_QPA_PLATFORM is set, the Fusion style, the
// Noto fonts. `headless` false lets a mode that needs the desktop session
// (the drift checks) use the display when there is one.
void ensureApplication(bool headless = true);
// The process's argc/argv, kept for the application object.
void setProcessArguments(int argc, char** argv);
QStringList processArguments();

// ---- Handler types of the mode table.

// The mode's own handling of the whole argument list; its result is the exit status.
using WholeHandler = std::function<int(const QStringList& args)>;
// A runner body: fills the output folder, throws on failure.
using FolderBody = std::function<void(const QString& folder)>;
// A manifest check, run on a worker thread; its result is the exit status.
using CheckHandler = std::function<int(const std::optional<QString>& folder)>;
using BridgeHandler = std::function<int(const QString& socketPath)>;
using RenderPackHandler = std::function<void(const QString& packFolder, const QString& outputFile)>;
using RenderStyleHandler = std::function<void(const QString& outputFile)>;
using ImportPetHandler = std::function<PetImportSummary(const QString& source, const QString& packRoot)>;
struct ExportPetHandler {
    // The ids of the characters that can be exported.
    std::function<QStringList()> exportables;
    // Exports one into the folder and gives the path of the written pet folder.
    std::function<QString(const QString& id, const QString& folder)> exportTo;
};
using SetupExportHandler = std::function<SetupExportCounts(const QString& file, DefaultsStore& store,
                                                           double now, qint64 limit)>;
struct MakeCharacterRequest {
    QStringList photos;
    QString folder;
    // From "--codex" / "--claude"; none for the local maker.
    std::optional<QString> toolPath;
    // The Claude maker logs in through its command-line tool.
    bool claudeCLILogin = false;
    // Time-outs of the ChatGPT tool.
    double loginTimeout = 15;
    double drawTimeout = 180;
};
using MakeCharacterHandler = std::function<void(const MakeCharacterRequest& request)>;

// Hooks of the scripted run ("--qa-defaults"). Their owners are not in this
// build yet; each one installs its function here when it lands.
struct ScriptedRunHooks {
    // Sets the drift rules' block length and sampling interval.
    std::function<void(const DriftBlock&)> setDriftTiming;
    // Installs the hotspot panels' QA log.
    std::function<void(std::function<void(const QString&)>)> setHotspotLog;
    // Starts the scripted social run with all arguments.
    std::function<void(const QStringList&)> startSocialQA;
};
ScriptedRunHooks& scriptedRunHooks();

// ---- Entry points.

// The folder runner: finds the flag, creates value 1 as a folder (with its
// parents), creates the application object and runs the body. With a suite
// name, empties the suite after the body, whatever the outcome.
[[noreturn]] void runCLI(const QStringList& args, const QString& flag, const FolderBody& body,
                         const QString& suite = {});

// Runs the first mode whose flag is in the list; never returns then.
// Returns when the list has no mode flag.
void runModes(const QStringList& args);
// "--qa-defaults <suite>": puts the suite in place of the store and prepares
// the scripted run. Ends the process when the suite cannot be used.
void applyQADefaults(const QStringList& args);

// The flags of the table, in the order they are tested.
QStringList modeFlags();

} // namespace kivo::CommandLine
