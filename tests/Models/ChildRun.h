#pragma once
// Runs one test of the current test executable in a fresh process. Tests that
// change process-wide state (the app's defaults store, the import guard, the
// D-Bus address) do so only in such a child, so they never leak into other
// tests, however the executable is run.
#include "TestSupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace kivo::test {

inline constexpr const char* kChildRoleVariable = "KIVO_CHILD_ROLE";

// True inside a child started for this role; the child's test body returns
// at once (skipped) in a normal run.
inline bool isChild(const char* role) { return qgetenv(kChildRoleVariable) == role; }

// Runs the test named by filter with the role set; the result's exitCode is 0
// and passed() is true only when that one test ran and passed.
struct ChildResult : RunResult {
    bool passed() const
    {
        return exitCode == 0 && !crashed && !timedOut && out.contains("[  PASSED  ] 1 test")
            && !out.contains("[  SKIPPED ]");
    }
};

// Starts the child without waiting for it (for tests that work alongside it).
inline std::unique_ptr<QProcess> startChild(const char* role, const QString& filter, QProcessEnvironment env)
{
    env.insert(QString::fromLatin1(kChildRoleVariable), QString::fromLatin1(role));
    return startProgram(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter}, env);
}

inline ChildResult finishChild(QProcess& p, int timeoutMs = 120000)
{
    return ChildResult{finishProgram(p, timeoutMs)};
}

inline ChildResult runChild(const char* role, const QString& filter, const QProcessEnvironment& env,
                            int timeoutMs = 120000)
{
    auto p = startChild(role, filter, env);
    return finishChild(*p, timeoutMs);
}

} // namespace kivo::test
