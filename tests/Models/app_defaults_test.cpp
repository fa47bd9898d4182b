// The app's store is process-wide and the import guard never reopens, so each
// scenario runs in a child process of its own with a fresh home.
#include "KivoCore/SetupFile.h"
#include "Models/AppDefaults.h"
#include "Models/ChildRun.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace kivo;
using kivo::test::TempHome;

namespace {

void runScenario(const char* role, const char* test)
{
    TempHome home;
    const auto result = kivo::test::runChild(role, QStringLiteral("AppDefaultsChild.") + QLatin1String(test),
                                             home.environment());
    EXPECT_TRUE(result.passed()) << result.out.toStdString() << result.err.toStdString();
}

// Fresh store over the app's domain, reading what is really on disk.
std::shared_ptr<DefaultsStore> onDisk() { return DefaultsStore::open(AppDefaults::appDomain()); }

} // namespace

TEST(AppDefaultsChild, OwnerAndSuites)
{
    if (!kivo::test::isChild("app-defaults"))
        GTEST_SKIP() << "runs only as a child of AppDefaults.OwnerAndSuites";

    // The first read of store brings owner into being; they are one object.
    DefaultsStore& first = AppDefaults::store();
    EXPECT_EQ(&first, &AppDefaults::owner());
    EXPECT_FALSE(AppDefaults::suiteInForce());
    EXPECT_EQ(AppDefaults::owner().domain(), AppDefaults::appDomain());

    // Before an import every write operation changes the store.
    DefaultsStore& s = AppDefaults::store();
    s.setBool(QStringLiteral("b"), true);
    s.setInteger(QStringLiteral("i"), 7);
    s.setDouble(QStringLiteral("d"), 0.25);
    s.setFloat(QStringLiteral("f"), 1.5f);
    s.setURL(QStringLiteral("u"), QUrl(QStringLiteral("https://example.com/")));
    s.setObject(QStringLiteral("o"), QVariant(QStringLiteral("값")));
    s.setObject(QStringLiteral("gone"), QVariant(true));
    s.setObject(QStringLiteral("gone"), std::nullopt);
    s.setObject(QStringLiteral("removed"), QVariant(true));
    s.removeObject(QStringLiteral("removed"));
    auto disk = onDisk();
    EXPECT_TRUE(disk->boolValue(QStringLiteral("b")));
    EXPECT_EQ(disk->integer(QStringLiteral("i")), 7);
    EXPECT_EQ(disk->doubleValue(QStringLiteral("d")), 0.25);
    EXPECT_EQ(disk->doubleValue(QStringLiteral("f")), 1.5);
    EXPECT_EQ(disk->url(QStringLiteral("u")), QUrl(QStringLiteral("https://example.com/")));
    EXPECT_EQ(disk->string(QStringLiteral("o")), QStringLiteral("값"));
    EXPECT_FALSE(disk->object(QStringLiteral("gone")));
    EXPECT_FALSE(disk->object(QStringLiteral("removed")));

    // Refused suites leave the store as it was.
    for (const QString& bad : {AppDefaults::appDomain(), QStringLiteral("../x"), QString(), QStringLiteral("a/b")}) {
        EXPECT_EQ(AppDefaults::openSuite(bad), nullptr) << bad.toStdString();
        EXPECT_FALSE(AppDefaults::useSuite(bad, true)) << bad.toStdString();
        EXPECT_EQ(&AppDefaults::store(), &AppDefaults::owner());
    }
    EXPECT_TRUE(disk->boolValue(QStringLiteral("b")));

    // A suite left from an earlier run: switching without clearing keeps it ...
    DefaultsStore::open(QStringLiteral("qa.keep"))->setString(QStringLiteral("left"), QStringLiteral("over"));
    ASSERT_TRUE(AppDefaults::useSuite(QStringLiteral("qa.keep"), false));
    EXPECT_TRUE(AppDefaults::suiteInForce());
    EXPECT_EQ(AppDefaults::store().domain(), QStringLiteral("qa.keep"));
    EXPECT_EQ(AppDefaults::store().string(QStringLiteral("left")), QStringLiteral("over"));

    // ... and with clearing starts from nothing.
    DefaultsStore::open(QStringLiteral("qa.render"))->setString(QStringLiteral("left"), QStringLiteral("over"));
    ASSERT_TRUE(AppDefaults::useSuite(QStringLiteral("qa.render"), true));
    EXPECT_EQ(AppDefaults::store().domain(), QStringLiteral("qa.render"));
    EXPECT_TRUE(AppDefaults::store().keys().isEmpty());

    // Components created now read and write the suite; the owner is untouched.
    AppDefaults::store().setBool(QStringLiteral("b"), false);
    AppDefaults::store().setInteger(QStringLiteral("suiteOnly"), 1);
    EXPECT_FALSE(AppDefaults::store().boolValue(QStringLiteral("b")));
    EXPECT_TRUE(AppDefaults::owner().boolValue(QStringLiteral("b")));
    EXPECT_FALSE(disk->object(QStringLiteral("suiteOnly")));
    EXPECT_EQ(AppDefaults::owner().domain(), AppDefaults::appDomain());

    // A reference taken before a replacement stays usable.
    DefaultsStore& before = AppDefaults::store();
    AppDefaults::setStore(AppDefaults::openSuite(QStringLiteral("qa.third")));
    before.setBool(QStringLiteral("stillAlive"), true);
    EXPECT_TRUE(DefaultsStore::open(QStringLiteral("qa.render"))->boolValue(QStringLiteral("stillAlive")));
}

TEST(AppDefaults, OwnerAndSuites) { runScenario("app-defaults", "OwnerAndSuites"); }

TEST(AppDefaultsChild, GuardAfterImport)
{
    if (!kivo::test::isChild("app-defaults-guard"))
        GTEST_SKIP() << "runs only as a child of AppDefaults.GuardAfterImport";

    // The import writes through the open guard, then closes it.
    DefaultsStore& s = AppDefaults::store();
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1700000000123LL, Qt::UTC);
    s.setBool(QStringLiteral("b"), true);
    s.setInteger(QStringLiteral("i"), 7);
    s.setDouble(QStringLiteral("d"), 0.25);
    s.setFloat(QStringLiteral("f"), 1.5f);
    s.setURL(QStringLiteral("u"), QUrl(QStringLiteral("https://example.com/")));
    s.setObject(QStringLiteral("o"), QVariant(when));
    s.setString(QStringLiteral("s"), QStringLiteral("가져온 값"));
    s.setData(QStringLiteral("x"), QByteArray("data"));
    EXPECT_FALSE(SetupFile::replaced());
    SetupFile::setReplaced();
    ASSERT_TRUE(SetupFile::replaced());

    const QVariantMap imported = onDisk()->dictionaryRepresentation();
    ASSERT_EQ(imported.size(), 8);

    // Every write and removal is now dropped without a word.
    s.setBool(QStringLiteral("b"), false);
    s.setInteger(QStringLiteral("i"), 8);
    s.setDouble(QStringLiteral("d"), 0.5);
    s.setFloat(QStringLiteral("f"), 2.5f);
    s.setURL(QStringLiteral("u"), QUrl(QStringLiteral("https://example.org/")));
    s.setURL(QStringLiteral("u"), std::nullopt);
    s.setObject(QStringLiteral("o"), QVariant(QStringLiteral("new")));
    s.setObject(QStringLiteral("o"), std::nullopt);
    s.setString(QStringLiteral("s"), QStringLiteral("new"));
    s.setData(QStringLiteral("x"), QByteArray("new"));
    s.removeObject(QStringLiteral("b"));
    s.setBool(QStringLiteral("brand-new"), true);

    // Reads still work and give the imported values, in memory and on disk.
    EXPECT_TRUE(s.boolValue(QStringLiteral("b")));
    EXPECT_EQ(s.integer(QStringLiteral("i")), 7);
    EXPECT_EQ(s.doubleValue(QStringLiteral("d")), 0.25);
    EXPECT_EQ(s.floatValue(QStringLiteral("f")), 1.5f);
    EXPECT_EQ(s.url(QStringLiteral("u")), QUrl(QStringLiteral("https://example.com/")));
    EXPECT_EQ(s.object(QStringLiteral("o"))->toDateTime(), when);
    EXPECT_EQ(s.string(QStringLiteral("s")), QStringLiteral("가져온 값"));
    EXPECT_FALSE(s.object(QStringLiteral("brand-new")));
    EXPECT_EQ(onDisk()->dictionaryRepresentation(), imported);

    // A suite is a plain store: never refused, even after an import.
    auto suite = AppDefaults::openSuite(QStringLiteral("qa.after-import"));
    ASSERT_TRUE(suite);
    suite->setBool(QStringLiteral("b"), true);
    suite->removeObject(QStringLiteral("b"));
    suite->setInteger(QStringLiteral("i"), 3);
    EXPECT_FALSE(suite->object(QStringLiteral("b")));
    EXPECT_EQ(suite->integer(QStringLiteral("i")), 3);
    ASSERT_TRUE(AppDefaults::useSuite(QStringLiteral("qa.after-import"), false));
    AppDefaults::store().setString(QStringLiteral("s"), QStringLiteral("suite"));
    EXPECT_EQ(AppDefaults::store().string(QStringLiteral("s")), QStringLiteral("suite"));
    EXPECT_EQ(onDisk()->dictionaryRepresentation(), imported);
}

TEST(AppDefaults, GuardAfterImport) { runScenario("app-defaults-guard", "GuardAfterImport"); }
