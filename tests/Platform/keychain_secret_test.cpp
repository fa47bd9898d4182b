// Runs against the Secret Service of the private session that the test runner
// starts (gnome-keyring with a throw-away keyring).
#include "KivoCore/Uuid.h"
#include "Platform/LinuxKeychain.h"
#include "TestSupport.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace kivo;

namespace {

class LinuxKeychainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Never write into a real user's keyring.
        if (qgetenv("KIVO_TEST_KEYRING") != "1")
            GTEST_SKIP() << "needs the private keyring session of ./kivo test";
    }
    void TearDown() override
    {
        if (!IsSkipped())
            keychain.remove(service, account);
    }

    // What the keyring holds for these attributes, as a second client sees it.
    QString search() const
    {
        QProcess p;
        // The tool reads its arguments in the locale's charset; Korean needs UTF-8.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("secret-tool"), {QStringLiteral("search"), QStringLiteral("--all"),
                                                QStringLiteral("service"), service, QStringLiteral("account"),
                                                account});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    }

    LinuxKeychain keychain;
    // Unique per run, as tests run in parallel against one keyring.
    const QString service = QStringLiteral("app.kivomate.test.") + Uuid::make();
    const QString account = QStringLiteral("보리@example.com");
};

} // namespace

TEST_F(LinuxKeychainTest, StoringTwiceReplacesTheOneItemInPlace)
{
    ASSERT_TRUE(keychain.store(service, account, QStringLiteral("첫 번째"), QByteArray("first")));
    ASSERT_TRUE(keychain.store(service, account, QStringLiteral("키보메이트 메일 암호"), QByteArray("second")));
    EXPECT_EQ(keychain.read(service, account), QByteArray("second"));

    const QString items = search();
    EXPECT_EQ(items.count(QRegularExpression(QStringLiteral("^\\[/"), QRegularExpression::MultilineOption)), 1)
        << items.toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("label = 키보메이트 메일 암호"))) << items.toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("schema = app.kivomate.Password"))) << items.toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("attribute.account = 보리@example.com"))) << items.toStdString();
}

TEST_F(LinuxKeychainTest, ExistsWithoutReadingAndRemovingTwiceIsHarmless)
{
    EXPECT_FALSE(keychain.exists(service, account));
    EXPECT_FALSE(keychain.read(service, account));
    EXPECT_TRUE(keychain.remove(service, account));

    ASSERT_TRUE(keychain.store(service, account, QStringLiteral("label"), QByteArray("pw")));
    EXPECT_TRUE(keychain.exists(service, account));
    // Another account of the same service is a different item.
    EXPECT_FALSE(keychain.exists(service, QStringLiteral("someone-else")));
    EXPECT_FALSE(keychain.read(service, QStringLiteral("someone-else")));

    EXPECT_TRUE(keychain.remove(service, account));
    EXPECT_FALSE(keychain.exists(service, account));
    EXPECT_FALSE(keychain.read(service, account));
    EXPECT_TRUE(keychain.remove(service, account));
    EXPECT_TRUE(search().trimmed().isEmpty());
}

TEST_F(LinuxKeychainTest, SecretsAreBinarySafe)
{
    static const char mixed[] = "\0\x01\xff\xfe\x80 한글 🐶\0";
    const QByteArray cases[] = {
        QByteArray(mixed, sizeof mixed),
        QByteArray(4096, '\xaa'),
        QByteArray("x"),
    };
    for (const QByteArray& secret : cases) {
        ASSERT_TRUE(keychain.store(service, account, QStringLiteral("바이너리"), secret));
        EXPECT_EQ(keychain.read(service, account), secret) << secret.toHex().toStdString();
    }
}
