/*
 * Tests the autostart entry that starts the app at login. The cases cover how the executable path
 * is quoted for the desktop file's Exec key, that enabling writes the entry and disabling removes
 * it, that a switch-off made on the desktop counts as off, and that an executable other users
 * could replace is refused. Tests that need an accepted executable make one in a private folder
 * beside the test binary, and they skip when even that folder is refused.
 */
#include "App/LoginItem.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace kivo;

namespace {

// A folder beside the built binary: a place no other user can change, unless
// the build tree itself sits in one.
std::unique_ptr<QTemporaryDir> safeFolder()
{
    auto dir = std::make_unique<QTemporaryDir>(QFileInfo(test::binaryPath()).path() + QStringLiteral("/login-item-XXXXXX"));
    if (!dir->isValid())
        return nullptr;
    // The owner gets full rights and others may only read and enter. With no group or other write
    // bit, only the owner can replace what the folder holds.
    QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                           | QFileDevice::ReadOther | QFileDevice::ExeOther);
    return dir;
}

QString makeExecutable(const QString& path)
{
    // A shell header is enough, as these tests never run the file.
    test::writeFile(path, "#!/bin/sh\n");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

} // namespace

TEST(LoginItem, ExecValueQuotesThePathForTheDesktopEntry)
{
    struct Case {
        const char* path;
        const char* exec;
    };
    const Case cases[] = {
        {"/usr/bin/pomibar", R"("/usr/bin/pomibar")"},
        {"/opt/my apps/pomibar", R"("/opt/my apps/pomibar")"},
        {"/opt/a\"b/pomibar", R"("/opt/a\\"b/pomibar")"},
        {"/opt/a$b/pomibar", R"("/opt/a\\$b/pomibar")"},
        {"/opt/a`b/pomibar", R"("/opt/a\\`b/pomibar")"},
        {"/opt/a\\b/pomibar", R"("/opt/a\\\\b/pomibar")"},
        {"/opt/100%/pomibar", R"("/opt/100%%/pomibar")"},
        {"/opt/키보/pomibar", R"("/opt/키보/pomibar")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoginItem::execValue(QString::fromUtf8(c.path)), QString::fromUtf8(c.exec)) << c.path;
}

TEST(LoginItem, EnableWritesTheAutostartEntryAndDisableRemovesIt)
{
    auto dir = safeFolder();
    ASSERT_TRUE(dir);
    const QString exe = makeExecutable(dir->path() + QStringLiteral("/bin dir/pomibar"));
    // A throwaway item with no entry path only asks whether the executable is accepted.
    if (LoginItem(exe, {}).refusalReason())
        GTEST_SKIP() << "the build tree is in a place other users can change";
    test::TempHome home;
    const QString entry = home.configHome() + QStringLiteral("/autostart/kivomate.desktop");
    LoginItem item(exe, entry);

    EXPECT_EQ(item.status(), LoginItem::Status::notRegistered);
    EXPECT_EQ(item.statusText(), QStringLiteral("등록 안 됨"));
    item.setEnabled(true);
    EXPECT_EQ(item.status(), LoginItem::Status::enabled);
    EXPECT_TRUE(item.isEnabled());
    EXPECT_EQ(item.statusText(), QStringLiteral("켜짐"));
    const QString text = QString::fromUtf8(test::readFile(entry));
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n")));
    // Exec holds the canonical path, so links are resolved before the path is quoted.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"") + QFileInfo(exe).canonicalFilePath() + QStringLiteral("\"\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nX-GNOME-Autostart-enabled=true\n")));

    // Enabling twice keeps one entry.
    item.setEnabled(true);
    // A second enable rewrites the same file and does not add another entry.
    EXPECT_EQ(QDir(QFileInfo(entry).path()).entryList(QDir::Files), QStringList{QStringLiteral("kivomate.desktop")});

    item.setEnabled(false);
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_EQ(item.status(), LoginItem::Status::notRegistered);
    item.setEnabled(false); // nothing to remove is fine
}

// Hidden=true or X-GNOME-Autostart-enabled=false in the [Desktop Entry] group turns the entry off,
// while the same key under another group does not.
TEST(LoginItem, AnEntrySwitchedOffByTheDesktopIsNotEnabled)
{
    auto dir = safeFolder();
    ASSERT_TRUE(dir);
    const QString exe = makeExecutable(dir->path() + QStringLiteral("/pomibar"));
    if (LoginItem(exe, {}).refusalReason())
        GTEST_SKIP() << "the build tree is in a place other users can change";
    test::TempHome home;
    const QString entry = home.configHome() + QStringLiteral("/autostart/kivomate.desktop");
    LoginItem item(exe, entry);
    const QByteArray head = "[Desktop Entry]\nType=Application\nExec=pomibar\n";
    test::writeFile(entry, head + "Hidden=true\n");
    EXPECT_EQ(item.status(), LoginItem::Status::notRegistered);
    test::writeFile(entry, head + "X-GNOME-Autostart-enabled=false\n");
    EXPECT_EQ(item.status(), LoginItem::Status::notRegistered);
    // Keys of other groups do not count.
    test::writeFile(entry, head + "[Desktop Action x]\nHidden=true\n");
    EXPECT_EQ(item.status(), LoginItem::Status::enabled);
}

// Three paths are refused: one in a folder anyone can write, one that does not exist and a
// relative one. Each reads as not found, and enabling throws without writing the entry.
TEST(LoginItem, RefusesAnExecutableOthersCanReplace)
{
    test::TempHome home;
    const QString entry = home.configHome() + QStringLiteral("/autostart/kivomate.desktop");
    const QString open = home.path() + QStringLiteral("/shared");
    QDir().mkpath(open);
    QFile::setPermissions(open, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    const QString exe = makeExecutable(open + QStringLiteral("/pomibar"));

    for (const QString& path : {exe, home.path() + QStringLiteral("/missing/pomibar"), QStringLiteral("relative/pomibar")}) {
        LoginItem item(path, entry);
        EXPECT_TRUE(item.refusalReason()) << path.toStdString();
        EXPECT_EQ(item.status(), LoginItem::Status::notFound);
        EXPECT_EQ(item.statusText(), QStringLiteral("찾지 못함 (설치된 실행 파일에서 실행해 주세요)"));
        EXPECT_THROW(item.setEnabled(true), LoginItemError);
        EXPECT_FALSE(QFile::exists(entry));
    }
}

TEST(LoginItem, FailureToWriteCarriesTheReason)
{
    auto dir = safeFolder();
    ASSERT_TRUE(dir);
    const QString exe = makeExecutable(dir->path() + QStringLiteral("/pomibar"));
    if (LoginItem(exe, {}).refusalReason())
        GTEST_SKIP() << "the build tree is in a place other users can change";
    test::TempHome home;
    // A file where the autostart folder should be.
    test::writeFile(home.configHome() + QStringLiteral("/autostart"), "x");
    LoginItem item(exe, home.configHome() + QStringLiteral("/autostart/kivomate.desktop"));
    try {
        item.setEnabled(true);
        FAIL() << "no error";
    } catch (const LoginItemError& e) {
        EXPECT_FALSE(e.description().isEmpty());
    }
    EXPECT_EQ(item.status(), LoginItem::Status::notRegistered);
}

TEST(LoginItem, TheEntryLivesInTheConfigHomesAutostartFolder)
{
    test::TempHome home;
    home.applyToThisProcess();
    // An absolute XDG_CONFIG_HOME decides where the entry goes.
    EXPECT_EQ(LoginItem::defaultEntryPath(), home.configHome() + QStringLiteral("/autostart/kivomate.desktop"));
    // A relative config home is not one; the default under the home folder is.
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(LoginItem::defaultEntryPath(), home.home() + QStringLiteral("/.config/autostart/kivomate.desktop"));
}
