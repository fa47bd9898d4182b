/*
 * Tests the Linux system-information source and the re-readable file helper. It uses fake proc and
 * os trees, either in temporary folders or in the fixtures directory, and compares against the
 * live system where that is possible. Each source takes its roots at construction, so a test can
 * point it at a fixture or at the real system. An absent file or value gives an empty optional,
 * which the tables write as "-".
 */
#include "Platform/LinuxSourceFile.h"
#include "Platform/LinuxSystemInfoSource.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace kivo;
using namespace kivo::test;

TEST(LinuxSystemInfoSource, UptimeFromTheProcFile)
{
    QTemporaryDir proc;
    // The first field is seconds since boot: 90061.42 is one day, one hour, one minute and 1.42
    // seconds.
    ASSERT_TRUE(writeFile(proc.path() + "/uptime", "90061.42 712345.10\n"));
    EXPECT_DOUBLE_EQ(LinuxSystemInfoSource(proc.path().toStdString()).uptime(), 90061.42);

    // Without the file the boot clock answers.
    const double fallback = LinuxSystemInfoSource("/nonexistent-proc").uptime();
    const double real = LinuxSystemInfoSource().uptime();
    EXPECT_GT(fallback, 0.0);
    // The two clocks are read a moment apart, hence the five-second tolerance.
    EXPECT_NEAR(fallback, real, 5.0);
}

TEST(LinuxSystemInfoSource, ExecutablePaths)
{
    LinuxSystemInfoSource real;
    const auto self = real.executablePath(::getpid());
    ASSERT_TRUE(self);
    EXPECT_EQ(QString::fromStdString(*self), QFileInfo(QString::fromLocal8Bit("/proc/self/exe")).canonicalFilePath());
    // Pid 0 and negative pids give no path.
    EXPECT_FALSE(real.executablePath(0));
    EXPECT_FALSE(real.executablePath(-5));

    // A binary replaced while it runs still names its path, marked as deleted.
    QTemporaryDir proc;
    QDir().mkpath(proc.path() + "/4242");
    // The link target carries the " (deleted)" suffix, and the expected result drops it.
    ASSERT_TRUE(QFile::link("/usr/lib/firefox/firefox-bin (deleted)", proc.path() + "/4242/exe"));
    EXPECT_EQ(LinuxSystemInfoSource(proc.path().toStdString()).executablePath(4242), "/usr/lib/firefox/firefox-bin");
    // There is no 4243 folder, so there is no path.
    EXPECT_FALSE(LinuxSystemInfoSource(proc.path().toStdString()).executablePath(4243));
}

TEST(LinuxSystemInfoSource, ProcessorIsTheFirstProcessorOrTheBoard)
{
    const struct {
        const char* root;
        const char* name;
    } cases[] = {
        {"proc-x86", "AMD EPYC 7B13 64-Core Processor"},
        {"proc-arm-pi", "BCM2835"},
        {"proc-arm64-bare", "-"},
        {"no-such-folder", "-"},
    };
    for (const auto& c : cases) {
        const LinuxSystemInfoSource source((fixturesDir() + QLatin1Char('/') + QLatin1String(c.root)).toStdString());
        // The cases cover an x86 model name, an ARM fixture that yields a board name, a bare arm64
        // fixture with neither, and a missing folder.
        EXPECT_EQ(source.processorName().value_or("-"), c.name) << c.root;
    }
}

TEST(LinuxSystemInfoSource, DistributionAndKernel)
{
    const struct {
        const char* proc;
        const char* os;
        const char* prettyName;
        const char* kernel;
    } cases[] = {
        {"proc-x86", "os-debian", "Debian GNU/Linux 12 \"bookworm\"", "6.1.0-18-amd64"},
        {"proc-arm-pi", "os-vendor", "Fedora Linux 39 (Workstation Edition)", "-"},
        {"none", "os-empty", "-", "-"},
    };
    const QString f = fixturesDir() + QLatin1Char('/');
    for (const auto& c : cases) {
        // Each case pairs a proc root, which gives the kernel release, with an os root, which
        // gives the pretty name. The last case yields neither.
        const LinuxSystemInfoSource source((f + QLatin1String(c.proc)).toStdString(),
                                           (f + QLatin1String(c.os)).toStdString());
        EXPECT_EQ(source.osPrettyName().value_or("-"), c.prettyName) << c.os;
        EXPECT_EQ(source.kernelRelease().value_or("-"), c.kernel) << c.proc;
    }
}

TEST(LinuxSourceFile, RereadsInPlaceAndGrowsItsBuffer)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/data";
    ASSERT_TRUE(writeFile(path, "short\n"));
    // The buffer starts at 16 bytes. That fits "short\n" (6 bytes) but not the 790 bytes written
    // next, so the second read must grow it.
    LinuxSourceFile file(path.toStdString(), 16);
    EXPECT_EQ(file.read(), "short\n");

    QByteArray longer;
    for (int i = 0; i < 100; ++i)
        longer += "line " + QByteArray::number(i) + "\n";
    ASSERT_TRUE(writeFile(path, longer));
    // The same object reads the file again from the start and returns the new content.
    EXPECT_EQ(file.read(), longer.toStdString());

    // Stops early once the caller has what it needs.
    LinuxSourceFile fresh(path.toStdString(), 16);
    const auto head = fresh.readUntil([](std::string_view text) { return text.find("line 3\n") != std::string_view::npos; });
    ASSERT_TRUE(head);
    EXPECT_LT(head->size(), size_t(longer.size()));
    EXPECT_EQ(head->substr(0, 7), "line 0\n");

    // A file that cannot be opened reads as an empty optional.
    EXPECT_FALSE(LinuxSourceFile("/nonexistent/file").read());
}
