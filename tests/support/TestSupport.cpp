/*
 * Creates throwaway home directories and runs programs for tests. TempHome makes a home and a
 * runtime folder inside a QTemporaryDir, builds an environment pointing HOME and the XDG variables
 * there, and can apply those paths to the current process, restoring the saved values when
 * destroyed. startProgram and finishProgram separate launching from waiting, and runProgram and
 * runPomibar combine the two.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kivo::test {

TempHome::TempHome()
{
    QDir().mkpath(home());
    QDir().mkpath(runtimeDir());
    // The XDG base directory spec requires the runtime folder to be accessible only by its owner.
    QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TempHome::~TempHome()
{
    // Without applyToThisProcess nothing was saved, so the environment is left untouched.
    if (!applied_)
        return;
    for (const auto& [name, value] : saved_) {
        // A null saved value marks a variable that was unset before, so it is removed rather than
        // set to empty.
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }
}

QProcessEnvironment TempHome::environment() const
{
    // Starting from the current environment lets every variable not overridden below pass through
    // to the child.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home());
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
    env.insert(QStringLiteral("LANG"), QStringLiteral("ko_KR.UTF-8"));
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("ko"));
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    // Child processes always run offscreen, even when the test itself uses xcb.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

void TempHome::applyToThisProcess()
{
    const QProcessEnvironment env = environment();
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        saved_.append({QByteArray(name), qgetenv(name)});
        // Unset variables are stored as a null array so the destructor unsets them again.
        if (!qEnvironmentVariableIsSet(name))
            saved_.last().second = QByteArray();
        qputenv(name, env.value(QString::fromLatin1(name)).toLocal8Bit());
    }
    applied_ = true;
}

std::unique_ptr<QProcess> startProgram(const QString& program, const QStringList& args,
                                       const QProcessEnvironment& env, const QString& workingDir)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    if (!workingDir.isEmpty())
        p->setWorkingDirectory(workingDir);
    p->start(program, args);
    // Closing input makes a program that reads it see end of file instead of waiting forever.
    p->closeWriteChannel();
    return p;
}

RunResult finishProgram(QProcess& p, int timeoutMs)
{
    RunResult r;
    // A program that never starts gives the defaults: exitCode -1, neither crashed nor timed out.
    if (!p.waitForStarted(10000))
        return r;
    if (!p.waitForFinished(timeoutMs)) {
        r.timedOut = true;
        p.kill();
        // The killed process gets up to five seconds to end, so its exit status and output are
        // still read below.
        p.waitForFinished(5000);
    }
    r.crashed = p.exitStatus() == QProcess::CrashExit;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

RunResult runProgram(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                     const QString& workingDir, int timeoutMs)
{
    const auto p = startProgram(program, args, env, workingDir);
    return finishProgram(*p, timeoutMs);
}

RunResult runPomibar(const QStringList& args, const QProcessEnvironment& env, const QString& workingDir, int timeoutMs)
{
    return runProgram(binaryPath(), args, env, workingDir, timeoutMs);
}

QString binaryPath() { return QStringLiteral(KIVO_BINARY); }
QString sourceDir() { return QStringLiteral(KIVO_SOURCE_DIR); }

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as failure.
    return f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file yields an empty array, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace kivo::test
