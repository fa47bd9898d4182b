/*
 * Checks the keychain layer without a real keyring: the in-memory keychain is tested directly, the
 * shared instance is swapped, and the Linux keychain runs in a child process whose session bus
 * address points at a path where nothing listens. The child test skips unless it was started as
 * that child. The parent builds the environment, runs the child and then searches the child's
 * output for the secret.
 */
#include "Models/ChildRun.h"
#include "Platform/Keychain.h"
#include "Platform/LinuxKeychain.h"
#include "Platform/MemoryKeychain.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace kivo;

TEST(MemoryKeychain, StoresReplacesAndRemovesLikeAKeyring)
{
    MemoryKeychain keychain;
    const QString service = QStringLiteral("app.kivomate.mail");
    // Six bytes: a NUL, two high bytes and the three UTF-8 bytes of one Hangul syllable. The
    // explicit length keeps the leading NUL from cutting the array short.
    const QByteArray binary("\0\xff\x80한", 6);

    EXPECT_FALSE(keychain.exists(service, QStringLiteral("me")));
    EXPECT_FALSE(keychain.read(service, QStringLiteral("me")));
    // Removing an item that was never stored still reports success.
    EXPECT_TRUE(keychain.remove(service, QStringLiteral("me")));

    EXPECT_TRUE(keychain.store(service, QStringLiteral("me"), QStringLiteral("첫 이름"), QByteArray("one")));
    EXPECT_TRUE(keychain.store(service, QStringLiteral("me"), QStringLiteral("메일 암호"), binary));
    // An empty secret still counts as a stored item.
    EXPECT_TRUE(keychain.store(service, QStringLiteral("you"), QStringLiteral("x"), QByteArray()));
    EXPECT_TRUE(keychain.store(QStringLiteral("other"), QStringLiteral("me"), QStringLiteral("y"), QByteArray("o")));
    // There are three items because the second store under service/me replaced the first, while
    // the same account under another service is a separate item.
    EXPECT_EQ(keychain.count(), 3);
    EXPECT_EQ(keychain.read(service, QStringLiteral("me")), binary);
    // The label follows the latest store, not the first one.
    EXPECT_EQ(keychain.label(service, QStringLiteral("me")), QStringLiteral("메일 암호"));
    EXPECT_EQ(keychain.read(service, QStringLiteral("you")), QByteArray());
    EXPECT_EQ(keychain.read(QStringLiteral("other"), QStringLiteral("me")), QByteArray("o"));

    EXPECT_TRUE(keychain.remove(service, QStringLiteral("me")));
    EXPECT_TRUE(keychain.remove(service, QStringLiteral("me")));
    EXPECT_FALSE(keychain.exists(service, QStringLiteral("me")));
    EXPECT_TRUE(keychain.exists(service, QStringLiteral("you")));
    EXPECT_EQ(keychain.count(), 2);
}

TEST(Keychain, SharedCanBeReplacedAndOldReferencesStayValid)
{
    Keychain& before = Keychain::shared();
    auto memory = std::make_unique<MemoryKeychain>();
    MemoryKeychain* raw = memory.get();
    Keychain::setShared(std::move(memory));
    EXPECT_EQ(&Keychain::shared(), raw);
    Keychain::setShared(nullptr);
    // Passing nullptr leaves the current instance in place rather than clearing it.
    EXPECT_EQ(&Keychain::shared(), raw);
    EXPECT_NE(&before, raw);
}

TEST(LinuxKeychainChild, FailsQuietlyWithoutASecretService)
{
    if (!kivo::test::isChild("no-secret-service"))
        GTEST_SKIP() << "runs only as the child of LinuxKeychain.FailsQuietlyWithoutASecretService";
    LinuxKeychain keychain;
    const QString s = QStringLiteral("app.kivomate.test");
    const QString a = QStringLiteral("nobody");
    // The secret is distinctive so the parent can search the child's output for it.
    EXPECT_FALSE(keychain.store(s, a, QStringLiteral("label"), QByteArray("s3cr3t-VALUE-42")));
    EXPECT_FALSE(keychain.read(s, a));
    EXPECT_FALSE(keychain.exists(s, a));
    EXPECT_FALSE(keychain.remove(s, a));
}

TEST(LinuxKeychain, FailsQuietlyWithoutASecretService)
{
    kivo::test::TempHome home;
    QProcessEnvironment env = home.environment();
    // A bus address where nothing listens: every call fails at once.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + home.path() + "/no-bus");
    env.remove(QStringLiteral("DISPLAY"));
    const auto r = kivo::test::runChild("no-secret-service",
                                        QStringLiteral("LinuxKeychainChild.FailsQuietlyWithoutASecretService"), env);
    EXPECT_TRUE(r.passed()) << r.out.toStdString() << r.err.toStdString();
    // The secret must not appear in the child's stderr or stdout, even when every call fails.
    EXPECT_FALSE(r.err.contains("s3cr3t-VALUE-42")) << "a secret is never logged";
    EXPECT_FALSE(r.out.contains("s3cr3t-VALUE-42"));
}
