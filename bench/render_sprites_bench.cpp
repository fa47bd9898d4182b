// End-to-end time of "--render-sprites": start the program, draw every review
// sheet and icon, encode and write the PNG files, and exit.
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The program sits one folder above the benchmarks in the build tree.
QString program()
{
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(self).absolutePath() + QStringLiteral("/../pomibar");
}

void renderSprites(benchmark::State& state)
{
    QTemporaryDir out;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), out.path());
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program(), {QStringLiteral("--render-sprites"), out.path() + QStringLiteral("/sprites")});
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            state.SkipWithError("the render did not finish cleanly");
            break;
        }
    }
}

} // namespace

BENCHMARK(renderSprites)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

BENCHMARK_MAIN();
