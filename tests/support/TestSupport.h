#pragma once
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace kivo::test {

// A temporary home with its own XDG folders, removed at the end of the test.
class TempHome {
public:
    TempHome();
    QString path() const { return dir_.path(); }
    QString home() const { return dir_.path() + QStringLiteral("/home"); }
    QString dataHome() const { return home() + QStringLiteral("/.local/share"); }
    QString configHome() const { return home() + QStringLiteral("/.config"); }
    QString cacheHome() const { return home() + QStringLiteral("/.cache"); }
    QString runtimeDir() const { return dir_.path() + QStringLiteral("/run"); }
    // The environment of a process that lives in this home (LANG pinned to Korean).
    QProcessEnvironment environment() const;
    // Points this process's HOME and XDG variables at the home until destroyed.
    void applyToThisProcess();
    ~TempHome();

private:
    QTemporaryDir dir_;
    QList<QPair<QByteArray, QByteArray>> saved_;
    bool applied_ = false;
};

struct RunResult {
    int exitCode = -1;
    bool crashed = false;
    bool timedOut = false;
    QByteArray out;
    QByteArray err;
    QString outText() const { return QString::fromUtf8(out); }
    QString errText() const { return QString::fromUtf8(err); }
};

// Starts a program with the arguments in the given environment, its input
// closed, without waiting for it (for tests that work alongside it).
std::unique_ptr<QProcess> startProgram(const QString& program, const QStringList& args,
                                       const QProcessEnvironment& env, const QString& workingDir = {});
// Waits for a started program; one still running after timeoutMs is killed
// and reported as timed out.
RunResult finishProgram(QProcess& process, int timeoutMs = 60000);
// Starts a program and waits for it.
RunResult runProgram(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                     const QString& workingDir = {}, int timeoutMs = 60000);

// Runs the built pomibar binary with the arguments in the given environment.
RunResult runPomibar(const QStringList& args, const QProcessEnvironment& env,
                     const QString& workingDir = {}, int timeoutMs = 60000);

QString binaryPath();
QString sourceDir();
#ifdef KIVO_FIXTURES
// The fixtures folder beside the test's sources.
inline QString fixturesDir() { return QStringLiteral(KIVO_FIXTURES); }
#endif

// Writes bytes to a file, creating its folder.
bool writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

} // namespace kivo::test
