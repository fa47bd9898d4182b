/*
 * Exercises DefaultsStore, a key-value store kept per domain as an SQLite table whose values are
 * binary property lists. The tests cover exact round trips of every value kind, widening of
 * narrower kinds, the conversions of the typed reads, removal, lazy file creation, domain-name
 * rules, refused values, date precision, URLs, damaged rows, and concurrent writers in threads and
 * in two processes. sameExactly compares kind as well as value, recursively, so a test fails when
 * an integer comes back as a real. The two-process test coordinates with its child through marker
 * files in a shared folder.
 */
#include "KivoCore/Paths.h"
#include "Models/ChildRun.h"
#include "Models/DefaultsStore.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QThread>
#include <QTimeZone>
#include <QUrl>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

using namespace kivo;
using kivo::test::TempHome;

namespace {

class DefaultsStoreTest : public ::testing::Test {
protected:
    // Pointing the process's folders into the temporary home keeps every store file inside it.
    void SetUp() override { home.applyToThisProcess(); }

    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
    // callers get nullptr on failure.
    std::shared_ptr<DefaultsStore> open(const QString& domain = QStringLiteral("test.domain"))
    {
        auto s = DefaultsStore::open(domain);
        EXPECT_TRUE(s);
        return s;
    }

    TempHome home;
};

// Same value and the same kind all the way down (QVariant's == would call 1 and 1.0 equal).
::testing::AssertionResult sameExactly(const QVariant& a, const QVariant& b, const QString& path = {})
{
    // Kinds are compared first, so 1 as qlonglong and 1.0 as double fail here before any value
    // comparison.
    if (a.metaType() != b.metaType())
        return ::testing::AssertionFailure() << "kind differs at '" << path.toStdString() << "': "
                                             << a.metaType().name() << " vs " << b.metaType().name();
    // Lists are compared element by element, and the path grows by "[i]" so a failure names the
    // exact element.
    if (a.metaType().id() == QMetaType::QVariantList) {
        const QVariantList la = a.toList(), lb = b.toList();
        if (la.size() != lb.size())
            return ::testing::AssertionFailure() << "length differs at '" << path.toStdString() << "'";
        for (qsizetype i = 0; i < la.size(); ++i)
            if (auto r = sameExactly(la[i], lb[i], path + QStringLiteral("[%1]").arg(i)); !r)
                return r;
        return ::testing::AssertionSuccess();
    }
    if (a.metaType().id() == QMetaType::QVariantMap) {
        const QVariantMap ma = a.toMap(), mb = b.toMap();
        // QVariantMap keeps its keys sorted, so comparing the key lists checks the same key set
        // regardless of insertion order.
        if (ma.keys() != mb.keys())
            return ::testing::AssertionFailure() << "keys differ at '" << path.toStdString() << "'";
        for (auto it = ma.begin(); it != ma.end(); ++it)
            if (auto r = sameExactly(it.value(), mb.value(it.key()), path + QLatin1Char('.') + it.key()); !r)
                return r;
        return ::testing::AssertionSuccess();
    }
    // The sign check tells -0.0 from 0.0, which == treats as equal, and two NaNs count as equal,
    // which == would reject.
    if (a.metaType().id() == QMetaType::Double) {
        const double x = a.toDouble(), y = b.toDouble();
        if (std::signbit(x) == std::signbit(y) && (x == y || (std::isnan(x) && std::isnan(y))))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "real differs at '" << path.toStdString() << "': " << x << " vs " << y;
    }
    // Plain QVariant equality is reliable here because both sides already have the same kind.
    if (a != b)
        return ::testing::AssertionFailure() << "value differs at '" << path.toStdString() << "': "
                                             << a.toString().toStdString() << " vs " << b.toString().toStdString();
    return ::testing::AssertionSuccess();
}

// Parses ISO text with milliseconds and converts it to UTC, so expected values carry the UTC spec
// the store reads back.
QDateTime utc(const char* iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toUTC(); }

// Builds bytes from integers; values above 127 are narrowed to char, so 0xff is appended as the
// single byte 0xff.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (int b : list)
        out.append(char(b));
    return out;
}

} // namespace

TEST_F(DefaultsStoreTest, EveryKindRoundTripsExactlyAndPersists)
{
    // The inner map mixes a non-ASCII key, a 64-bit integer, a real that equals an integer, a
    // Boolean and an empty list.
    QVariantMap inner{{QStringLiteral("이름"), QStringLiteral("보리 🐶")},
                      {QStringLiteral("count"), QVariant(qlonglong(3))},
                      {QStringLiteral("ratio"), QVariant(1.0)},
                      {QStringLiteral("on"), QVariant(false)},
                      {QStringLiteral("empty"), QVariantList{}}};
    // The nested list holds binary data, the inner map, and a list containing one empty map, so
    // empty containers appear at depth.
    const QVariantList nested{QStringLiteral("한글"), QVariant(qlonglong(-1)), QVariant(true),
                              QVariant(bytes({0, 1, 0xff})), inner, QVariantList{QVariantMap{}}};
    // The cases cover both 64-bit integer limits, negative zero, NaN, a huge real, empty text and
    // empty data, and dates before the epoch and on the reference date.
    const std::vector<std::pair<const char*, QVariant>> cases = {
        {"bool.true", QVariant(true)},
        {"bool.false", QVariant(false)},
        {"int.zero", QVariant(qlonglong(0))},
        {"int.one", QVariant(qlonglong(1))},
        {"int.negative", QVariant(qlonglong(-300))},
        {"int.max", QVariant(qlonglong(std::numeric_limits<qint64>::max()))},
        {"int.min", QVariant(qlonglong(std::numeric_limits<qint64>::min()))},
        {"real.one", QVariant(1.0)},
        {"real.tenth", QVariant(0.1)},
        {"real.negative-zero", QVariant(-0.0)},
        {"real.huge", QVariant(1e300)},
        {"real.nan", QVariant(std::numeric_limits<double>::quiet_NaN())},
        {"string.korean", QVariant(QStringLiteral("안녕하세요, 키보메이트 👋🏽"))},
        {"string.empty", QVariant(QString())},
        {"data.binary", QVariant(bytes({0, 0xff, 0x80, 0, 'a'}))},
        {"data.empty", QVariant(QByteArray())},
        {"date.now", QVariant(utc("2024-05-06T07:08:09.123Z"))},
        {"date.before-epoch", QVariant(utc("1999-12-31T23:00:00.250Z"))},
        {"date.reference", QVariant(utc("2001-01-01T00:00:00.000Z"))},
        {"array.nested", QVariant(nested)},
        {"dict.nested", QVariant(QVariantMap{{QStringLiteral("list"), nested}, {QStringLiteral("inner"), inner}})},
        {"dict.empty", QVariant(QVariantMap{})},
    };
    {
        // The first store object is destroyed at the end of this block, before the second one
        // opens the file.
        auto store = open();
        for (const auto& [key, value] : cases)
            store->setObject(QString::fromLatin1(key), value);
        for (const auto& [key, value] : cases) {
            auto got = store->object(QString::fromLatin1(key));
            // ASSERT stops at the first missing key, since the comparison below would dereference
            // an empty optional.
            ASSERT_TRUE(got) << key;
            EXPECT_TRUE(sameExactly(value, *got)) << key;
        }
    }
    // A new store object (as another process would have) reads the same from disk.
    auto again = open();
    for (const auto& [key, value] : cases) {
        auto got = again->object(QString::fromLatin1(key));
        ASSERT_TRUE(got) << key;
        EXPECT_TRUE(sameExactly(value, *got)) << key;
    }
    // A date given in another time zone is the same instant, kept in UTC.
    const QDateTime seoul(QDate(2024, 1, 2), QTime(9, 0), QTimeZone("Asia/Seoul"));
    again->setObject(QStringLiteral("date.zone"), QVariant(seoul));
    const QDateTime back = again->object(QStringLiteral("date.zone"))->toDateTime();
    // The instant is unchanged and the spec is UTC, so the original zone is not kept.
    EXPECT_EQ(back.toMSecsSinceEpoch(), seoul.toMSecsSinceEpoch());
    EXPECT_EQ(back.timeSpec(), Qt::UTC);
}

TEST_F(DefaultsStoreTest, TypedWritesAndNarrowerKindsWidenToTheStoredKinds)
{
    auto store = open();
    store->setInteger(QStringLiteral("i"), 42);
    // The float is widened to double(0.1f), which differs from the double 0.1; floatValue still
    // returns exactly 0.1f.
    store->setFloat(QStringLiteral("f"), 0.1f);
    store->setDouble(QStringLiteral("d"), 2.0);
    store->setBool(QStringLiteral("b"), true);
    store->setString(QStringLiteral("s"), QStringLiteral("값"));
    store->setData(QStringLiteral("x"), QByteArray("\0z", 2));
    // A 32-bit int and an unsigned int are both stored as 64-bit signed integers.
    store->setObject(QStringLiteral("int32"), QVariant(int(-5)));
    store->setObject(QStringLiteral("uint"), QVariant(uint(7)));
    store->setObject(QStringLiteral("float"), QVariant(1.5f));
    // A QStringList comes back as a plain QVariantList and a QVariantHash as a QVariantMap.
    store->setObject(QStringLiteral("strings"), QVariant(QStringList{QStringLiteral("a"), QStringLiteral("나")}));
    store->setObject(QStringLiteral("hash"), QVariant(QVariantHash{{QStringLiteral("k"), QVariant(true)}}));

    EXPECT_TRUE(sameExactly(*store->object(QStringLiteral("i")), QVariant(qlonglong(42))));
    // A float is kept as a real, with the float's own value.
    EXPECT_TRUE(sameExactly(*store->object(QStringLiteral("f")), QVariant(double(0.1f))));
    EXPECT_EQ(store->floatValue(QStringLiteral("f")), 0.1f);
    EXPECT_TRUE(sameExactly(*store->object(QStringLiteral("d")), QVariant(2.0)));
    EXPECT_TRUE(sameExactly(*store->object(QStringLiteral("b")), QVariant(true)));
    EXPECT_TRUE(sameExactly(*store->object(QStringLiteral("s")), QVariant(QStringLiteral("값"))));
    EXPECT_TRUE(sameExactly(*store->object(QStringLiteral("x")), QVariant(QByteArray("\0z", 2))));
    EXPECT_TRUE(sameExactly(*store->object(QStringLiteral("int32")), QVariant(qlonglong(-5))));
    EXPECT_TRUE(sameExactly(*store->object(QStringLiteral("uint")), QVariant(qlonglong(7))));
    EXPECT_TRUE(sameExactly(*store->object(QStringLiteral("float")), QVariant(1.5)));
    EXPECT_TRUE(sameExactly(*store->object(QStringLiteral("strings")),
                            QVariant(QVariantList{QStringLiteral("a"), QStringLiteral("나")})));
    EXPECT_TRUE(sameExactly(*store->object(QStringLiteral("hash")),
                            QVariant(QVariantMap{{QStringLiteral("k"), QVariant(true)}})));
}

TEST_F(DefaultsStoreTest, TypedReadsConvertAsThePlatformDoes)
{
    struct Case {
        const char* name;
        std::optional<QVariant> value; // nullopt: absent
        bool asBool;
        qint64 asInteger;
        double asDouble;
        std::optional<QString> asString;
    };
    const qint64 maxInt = std::numeric_limits<qint64>::max();
    const qint64 minInt = std::numeric_limits<qint64>::min();
    const auto s = [](const char* t) { return std::optional<QString>(QString::fromUtf8(t)); };
    const auto str = [](const char* t) { return std::optional<QVariant>(QVariant(QString::fromUtf8(t))); };
    // Reals convert to integers by cutting toward zero, so 2.9 gives 2 and -2.9 gives -2, and
    // out-of-range values clamp to the 64-bit limits. Texts such as "YES", "true" or "T" read as
    // true but as integer 0. Text parsing reads a leading number and stops at the first bad
    // character, so "1.5e3x" gives integer 1 and real 1500. Data, dates, arrays and dictionaries
    // read as false and zero, with no text.
    const std::vector<Case> cases = {
        {"absent", std::nullopt, false, 0, 0.0, std::nullopt},
        {"true", QVariant(true), true, 1, 1.0, s("1")},
        {"false", QVariant(false), false, 0, 0.0, s("0")},
        {"int 12", QVariant(qlonglong(12)), true, 12, 12.0, s("12")},
        {"int 0", QVariant(qlonglong(0)), false, 0, 0.0, s("0")},
        {"int -3", QVariant(qlonglong(-3)), true, -3, -3.0, s("-3")},
        {"real 2.9", QVariant(2.9), true, 2, 2.9, s("2.9")},
        {"real -2.9", QVariant(-2.9), true, -2, -2.9, s("-2.9")},
        {"real 0.5", QVariant(0.5), true, 0, 0.5, s("0.5")},
        {"real 0", QVariant(0.0), false, 0, 0.0, s("0")},
        {"real 1", QVariant(1.0), true, 1, 1.0, s("1")},
        {"real 1e300", QVariant(1e300), true, maxInt, 1e300, s("1e+300")},
        {"real -1e300", QVariant(-1e300), true, minInt, -1e300, s("-1e+300")},
        {"real nan", QVariant(std::nan("")), true, 0, std::nan(""), s("nan")},
        {"string 12", str("12"), true, 12, 12.0, s("12")},
        {"string padded", str(" \t12abc"), true, 12, 12.0, s(" \t12abc")},
        {"string YES", str("YES"), true, 0, 0.0, s("YES")},
        {"string yes", str("yes"), true, 0, 0.0, s("yes")},
        {"string true", str("true"), true, 0, 0.0, s("true")},
        {"string T", str("T"), true, 0, 0.0, s("T")},
        {"string no", str("no"), false, 0, 0.0, s("no")},
        {"string false", str("false"), false, 0, 0.0, s("false")},
        {"string 0", str("0"), false, 0, 0.0, s("0")},
        {"string 007", str("007"), true, 7, 7.0, s("007")},
        {"string -7", str("-7"), true, -7, -7.0, s("-7")},
        {"string +8", str("+8"), true, 8, 8.0, s("+8")},
        {"string 1.5e3x", str("1.5e3x"), true, 1, 1500.0, s("1.5e3x")},
        {"string .5", str(".5"), false, 0, 0.5, s(".5")},
        {"string 3.", str("3."), true, 3, 3.0, s("3.")},
        {"string 2e", str("2e"), true, 2, 2.0, s("2e")},
        {"string huge", str("99999999999999999999"), true, maxInt, 1e20, s("99999999999999999999")},
        {"string -huge", str("-99999999999999999999"), true, minInt, -1e20, s("-99999999999999999999")},
        {"string 1e999", str("1e999"), true, 1, std::numeric_limits<double>::infinity(), s("1e999")},
        {"string 1e-999", str("1e-999"), true, 1, 0.0, s("1e-999")},
        {"string abc", str("abc"), false, 0, 0.0, s("abc")},
        {"string empty", str(""), false, 0, 0.0, s("")},
        {"string full-width digits", str("１２"), false, 0, 0.0, s("１２")},
        {"data", QVariant(QByteArray("1")), false, 0, 0.0, std::nullopt},
        {"date", QVariant(utc("2024-01-01T00:00:00.000Z")), false, 0, 0.0, std::nullopt},
        {"array", QVariant(QVariantList{QVariant(true)}), false, 0, 0.0, std::nullopt},
        {"dict", QVariant(QVariantMap{{QStringLiteral("a"), QVariant(true)}}), false, 0, 0.0, std::nullopt},
    };
    auto store = open();
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.name);
        // A nullopt value removes the key, which is what makes the "absent" row absent.
        store->setObject(key, c.value);
        EXPECT_EQ(store->boolValue(key), c.asBool) << c.name;
        EXPECT_EQ(store->integer(key), c.asInteger) << c.name;
        // NaN never equals itself, so that row is checked with isnan.
        if (std::isnan(c.asDouble)) {
            EXPECT_TRUE(std::isnan(store->doubleValue(key))) << c.name;
        } else {
            EXPECT_EQ(store->doubleValue(key), c.asDouble) << c.name;
            // floatValue is expected to be exactly the float narrowing of doubleValue.
            EXPECT_EQ(store->floatValue(key), float(c.asDouble)) << c.name;
        }
        EXPECT_EQ(store->string(key), c.asString) << c.name;
    }
}

TEST_F(DefaultsStoreTest, KindReadsAnswerOnlyForTheirOwnKind)
{
    auto store = open();
    store->setData(QStringLiteral("data"), QByteArray("abc"));
    store->setString(QStringLiteral("text"), QStringLiteral("abc"));
    store->setObject(QStringLiteral("list"), QVariant(QVariantList{QVariant(qlonglong(1))}));
    store->setObject(QStringLiteral("map"), QVariant(QVariantMap{{QStringLiteral("k"), QVariant(2.5)}}));

    EXPECT_EQ(store->data(QStringLiteral("data")), QByteArray("abc"));
    // data() and string() do not convert between text and bytes; each answers only for its own
    // kind.
    EXPECT_FALSE(store->data(QStringLiteral("text")));
    EXPECT_FALSE(store->string(QStringLiteral("data")));
    EXPECT_EQ(store->array(QStringLiteral("list")), (QVariantList{QVariant(qlonglong(1))}));
    EXPECT_FALSE(store->array(QStringLiteral("map")));
    EXPECT_FALSE(store->array(QStringLiteral("text")));
    EXPECT_EQ(store->dictionary(QStringLiteral("map"))->value(QStringLiteral("k")).toDouble(), 2.5);
    EXPECT_FALSE(store->dictionary(QStringLiteral("list")));
    // url() gives none for lists, maps and absent keys.
    EXPECT_FALSE(store->url(QStringLiteral("list")));
    EXPECT_FALSE(store->url(QStringLiteral("map")));
    EXPECT_FALSE(store->url(QStringLiteral("absent")));
}

TEST_F(DefaultsStoreTest, RemovingKeysAndTheWholeDomain)
{
    auto store = open();
    auto other = open(QStringLiteral("other.domain"));
    other->setBool(QStringLiteral("keep"), true);
    for (const char* key : {"a", "b", "c", "d"})
        store->setInteger(QString::fromLatin1(key), 1);

    // Four ways to remove: removeObject, setting nullopt, setting an invalid QVariant, and
    // removing a key that was never there, which is not an error.
    store->removeObject(QStringLiteral("a"));
    store->setObject(QStringLiteral("b"), std::nullopt);
    store->setObject(QStringLiteral("c"), QVariant());
    store->removeObject(QStringLiteral("never-there"));
    EXPECT_EQ(store->keys(), QStringList{QStringLiteral("d")});
    EXPECT_FALSE(store->object(QStringLiteral("a")));
    EXPECT_EQ(store->dictionaryRepresentation(), (QVariantMap{{QStringLiteral("d"), QVariant(qlonglong(1))}}));

    // Every write lands, even the same value again.
    store->setInteger(QStringLiteral("d"), 1);
    store->setInteger(QStringLiteral("d"), 2);
    EXPECT_EQ(store->integer(QStringLiteral("d")), 2);

    // Only this domain is cleared; the other domain's key survives.
    store->removePersistentDomain();
    EXPECT_TRUE(store->keys().isEmpty());
    EXPECT_TRUE(store->dictionaryRepresentation().isEmpty());
    EXPECT_TRUE(other->boolValue(QStringLiteral("keep")));
    // The domain stays usable.
    store->setBool(QStringLiteral("again"), true);
    EXPECT_TRUE(store->boolValue(QStringLiteral("again")));
}

TEST_F(DefaultsStoreTest, ReadingAMissingDomainCreatesNothingAndTheFirstWriteCreatesTheFile)
{
    auto store = open(QStringLiteral("fresh.domain"));
    const QString dir = Paths::defaultsDir();
    // Each domain maps to one file named after it with a .sqlite suffix in the defaults folder.
    EXPECT_EQ(store->filePath(), dir + QStringLiteral("/fresh.domain.sqlite"));
    EXPECT_TRUE(dir.startsWith(home.configHome() + QStringLiteral("/Pomibar/")));

    // None of these reads or removals on a missing domain may create the folder or the file.
    EXPECT_FALSE(store->object(QStringLiteral("k")));
    EXPECT_FALSE(store->boolValue(QStringLiteral("k")));
    EXPECT_TRUE(store->keys().isEmpty());
    EXPECT_TRUE(store->dictionaryRepresentation().isEmpty());
    store->removeObject(QStringLiteral("k"));
    store->setObject(QStringLiteral("k"), std::nullopt);
    store->removePersistentDomain();
    EXPECT_FALSE(QFileInfo::exists(dir));

    store->setBool(QStringLiteral("k"), true);
    ASSERT_TRUE(QFileInfo::exists(store->filePath()));
    // The folder is created without group or other read permission.
    EXPECT_EQ(QFileInfo(dir).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    // The file is a plain SQLite table of binary property lists, in WAL mode.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(store->filePath()).constData(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "k");
    const QByteArray blob(static_cast<const char*>(sqlite3_column_blob(st, 1)), sqlite3_column_bytes(st, 1));
    EXPECT_TRUE(blob.startsWith("bplist00")) << blob.toHex().toStdString();
    sqlite3_finalize(st);
    // The journal mode is read back to confirm the file is in WAL mode.
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(DefaultsStoreTest, DomainNamesThatAreNotOnePlainFileNameAreRefused)
{
    // 200 characters is the longest accepted name; one more is refused.
    const QString longest(200, QLatin1Char('a'));
    // Refused: empty, dot-only names, path separators, a leading dash, underscore or dot, doubled
    // dots, spaces, non-ASCII, backslash, newline and NUL.
    for (const QString& bad : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"),
                               QStringLiteral("../x"), QStringLiteral("-x"), QStringLiteral("_x"),
                               QStringLiteral(".hidden"), QStringLiteral("a..b"), QStringLiteral("a b"),
                               QStringLiteral("한글"), QStringLiteral("a\\b"), QStringLiteral("a\nb"),
                               QString(QStringLiteral("a") + QChar(0)), longest + QLatin1Char('a')}) {
        EXPECT_FALSE(DefaultsStore::isValidDomainName(bad)) << bad.toStdString();
        EXPECT_EQ(DefaultsStore::open(bad), nullptr) << bad.toStdString();
    }
    // A trailing dot, digits, underscores and dashes are all allowed.
    for (const QString& good : {QStringLiteral("a"), QStringLiteral("9"), QStringLiteral("app.kivomate.Pomibar"),
                                QStringLiteral("qa_suite-1.x"), QStringLiteral("a."), longest}) {
        EXPECT_TRUE(DefaultsStore::isValidDomainName(good)) << good.toStdString();
        auto store = DefaultsStore::open(good);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->domain(), good);
    }
    // Opening valid names creates no folder; files appear only on the first write.
    EXPECT_FALSE(QFileInfo::exists(Paths::defaultsDir()));
}

TEST_F(DefaultsStoreTest, ValuesThatCannotBeKeptExactlyAreNotStored)
{
    auto store = open();
    const QString key = QStringLiteral("k");
    store->setString(key, QStringLiteral("before"));
    // Each of these must leave the earlier text value untouched, so a refused write does not
    // delete the key either.
    const std::vector<std::pair<const char*, QVariant>> refused = {
        {"url object", QVariant(QUrl(QStringLiteral("https://example.com")))},
        {"point", QVariant(QPoint(1, 2))},
        {"point inside a list", QVariant(QVariantList{QVariant(true), QVariant(QPoint(1, 2))})},
        {"null inside a map", QVariant(QVariantMap{{QStringLiteral("x"), QVariant()}})},
        {"string with NUL", QVariant(QStringLiteral("a") + QChar(0) + QStringLiteral("b"))},
        {"map key with NUL", QVariant(QVariantMap{{QStringLiteral("a") + QChar(0), QVariant(true)}})},
        {"unsigned beyond signed", QVariant(qulonglong(std::numeric_limits<qint64>::max()) + 1)},
        {"invalid date", QVariant(QDateTime())},
        {"date after 2069", QVariant(utc("2100-01-01T00:00:00.000Z"))},
        {"date before 1932", QVariant(utc("1900-01-01T00:00:00.000Z"))},
    };
    for (const auto& [name, value] : refused) {
        store->setObject(key, value);
        EXPECT_EQ(store->string(key), QStringLiteral("before")) << name;
    }
    // Nesting as deep as a settings value can sensibly be is fine.
    QVariant deep(qlonglong(1));
    // One hundred levels of nested lists are still stored and read back exactly.
    for (int i = 0; i < 100; ++i)
        deep = QVariant(QVariantList{deep});
    store->setObject(key, deep);
    EXPECT_TRUE(sameExactly(*store->object(key), deep));
}

TEST_F(DefaultsStoreTest, DatesKeepMillisecondsOnBothSidesOfTheReferenceDate)
{
    auto store = open();
    // Milliseconds survive on both sides of the reference date and at both ends of the supported
    // date range.
    for (const char* iso : {"2001-01-01T00:00:00.001Z", "2001-01-01T00:00:00.999Z", "2000-12-31T23:59:58.999Z",
                            "2000-12-31T23:59:58.001Z", "1970-01-01T00:00:00.000Z", "1933-01-01T00:00:00.500Z",
                            "2068-12-31T23:59:59.999Z"}) {
        const QDateTime when = utc(iso);
        store->setObject(QStringLiteral("d"), QVariant(when));
        EXPECT_EQ(store->object(QStringLiteral("d"))->toDateTime(), when) << iso;
    }
    // Within the one second before the reference date the fraction cannot be
    // kept by the format library; the time is rounded to a whole second.
    store->setObject(QStringLiteral("d"), QVariant(utc("2000-12-31T23:59:59.750Z")));
    // A fraction of .750 rounds up to the next whole second, while .250 rounds down.
    EXPECT_EQ(store->object(QStringLiteral("d"))->toDateTime(), utc("2001-01-01T00:00:00.000Z"));
    store->setObject(QStringLiteral("d"), QVariant(utc("2000-12-31T23:59:59.250Z")));
    EXPECT_EQ(store->object(QStringLiteral("d"))->toDateTime(), utc("2000-12-31T23:59:59.000Z"));
}

TEST_F(DefaultsStoreTest, URLs)
{
    auto store = open();
    const QString homePath = Paths::home();

    const QUrl inHome = QUrl::fromLocalFile(homePath + QStringLiteral("/사진/보리 1.png"));
    // A file under the home folder is stored as text, not as URL data.
    store->setURL(QStringLiteral("file"), inHome);
    // A file under the home folder is kept as a "~" path, so it follows the user.
    EXPECT_EQ(store->string(QStringLiteral("file")), QStringLiteral("~/사진/보리 1.png"));
    EXPECT_EQ(store->url(QStringLiteral("file")), inHome);

    const QUrl outside = QUrl::fromLocalFile(QStringLiteral("/usr/share/pomibar/bramble.jpg"));
    store->setURL(QStringLiteral("outside"), outside);
    // A file outside home is stored as its absolute path text.
    EXPECT_EQ(store->string(QStringLiteral("outside")), QStringLiteral("/usr/share/pomibar/bramble.jpg"));
    EXPECT_EQ(store->url(QStringLiteral("outside")), outside);

    const QUrl web(QStringLiteral("https://example.com/a b?q=한#x"));
    store->setURL(QStringLiteral("web"), web);
    // A non-file URL is stored as data and reads back equal, including the space, query and
    // fragment.
    EXPECT_TRUE(store->data(QStringLiteral("web")));
    EXPECT_EQ(store->url(QStringLiteral("web")), web);

    // A plain path string reads as a file URL.
    store->setString(QStringLiteral("tilde"), QStringLiteral("~/notes.txt"));
    // Plain "~" text reads as a file URL under the home folder.
    EXPECT_EQ(store->url(QStringLiteral("tilde")), QUrl::fromLocalFile(homePath + QStringLiteral("/notes.txt")));
    store->setString(QStringLiteral("relative"), QStringLiteral("rel/x.txt"));
    // A relative path is resolved against the current folder at read time.
    EXPECT_EQ(store->url(QStringLiteral("relative")),
              QUrl::fromLocalFile(QDir::currentPath() + QStringLiteral("/rel/x.txt")));
    store->setString(QStringLiteral("empty"), QString());
    EXPECT_FALSE(store->url(QStringLiteral("empty")));
    store->setBool(QStringLiteral("bool"), true);
    EXPECT_FALSE(store->url(QStringLiteral("bool")));
    store->setData(QStringLiteral("junk"), QByteArray("\x01\x02 not a url"));
    EXPECT_FALSE(store->url(QStringLiteral("junk")));

    // Both nullopt and an empty QUrl remove the key.
    store->setURL(QStringLiteral("file"), std::nullopt);
    EXPECT_FALSE(store->object(QStringLiteral("file")));
    store->setURL(QStringLiteral("web"), QUrl());
    EXPECT_FALSE(store->object(QStringLiteral("web")));
}

TEST_F(DefaultsStoreTest, ADamagedValueReadsAsAbsentAndCanBeOverwritten)
{
    auto store = open();
    store->setBool(QStringLiteral("good"), true);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(store->filePath()).constData(), &db), SQLITE_OK);
        // Four rows are inserted directly with SQLite, none of them a value the store itself
        // wrote: bad blob bytes, a text value, NULL and an empty blob.
        const char* sql = "INSERT INTO kv(key, value) VALUES('bad1', x'62706c6973743030ff'),"
                          "('bad2', 'plain text'), ('bad3', NULL), ('bad4', x'')";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    for (const char* key : {"bad1", "bad2", "bad3", "bad4"}) {
        const QString k = QString::fromLatin1(key);
        EXPECT_FALSE(store->object(k)) << key;
        EXPECT_FALSE(store->boolValue(k)) << key;
        EXPECT_FALSE(store->string(k)) << key;
    }
    // The bad rows are also left out of the dictionary view, which keeps only the readable key.
    EXPECT_EQ(store->dictionaryRepresentation().keys(), QStringList{QStringLiteral("good")});
    // A damaged key can still be overwritten with a good value.
    store->setInteger(QStringLiteral("bad1"), 5);
    EXPECT_EQ(store->integer(QStringLiteral("bad1")), 5);
}

TEST_F(DefaultsStoreTest, ThreadsWritingOneStoreLoseNothing)
{
    auto store = open();
    constexpr int kThreads = 4;
    constexpr int kKeys = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&store, t] {
            for (int i = 0; i < kKeys; ++i) {
                store->setInteger(QStringLiteral("t%1.%2").arg(t).arg(i), i);
                (void)store->integer(QStringLiteral("t%1.%2").arg((t + 1) % kThreads).arg(i));
            }
        });
    for (auto& th : threads)
        th.join();
    // All 400 keys must be present, so no write was lost to a race.
    EXPECT_EQ(store->keys().size(), kThreads * kKeys);
    EXPECT_EQ(store->integer(QStringLiteral("t3.99")), 99);
}

// ---- two processes ----------------------------------------------------------

namespace {
// Keys each process writes; the shared domain should end with twice this many.
constexpr int kProcessKeys = 400;

bool waitForFile(const QString& path, int timeoutMs)
{
    // Polls every 5 ms until the file appears, and gives false once the timeout is used up.
    for (int waited = 0; waited < timeoutMs; waited += 5) {
        if (QFileInfo::exists(path))
            return true;
        QThread::msleep(5);
    }
    return false;
}

// Writes its keys as soon as the other side is ready, through its own store.
void writeKeys(const QString& prefix)
{
    // Each caller opens its own store object, so the two processes share only the file.
    auto store = DefaultsStore::open(QStringLiteral("shared.domain"));
    ASSERT_TRUE(store);
    for (int i = 0; i < kProcessKeys; ++i) {
        store->setInteger(prefix + QString::number(i), i);
        // Every 50th write also lists the keys, mixing reads into the writes.
        if (i % 50 == 0)
            (void)store->keys();
    }
}
} // namespace

TEST(DefaultsStoreChild, WritesItsKeys)
{
    if (!kivo::test::isChild("defaults-writer"))
        GTEST_SKIP() << "runs only as the child of TwoProcessesWritingAtOnceLoseNoKeys";
    const QString sync = qEnvironmentVariable("KIVO_SYNC_DIR");
    // Signals ready, then waits up to 30 seconds for the parent's go file before writing.
    kivo::test::writeFile(sync + QStringLiteral("/ready"), "1");
    ASSERT_TRUE(waitForFile(sync + QStringLiteral("/go"), 30000));
    writeKeys(QStringLiteral("child."));
}

TEST_F(DefaultsStoreTest, TwoProcessesWritingAtOnceLoseNoKeys)
{
    // The sync folder sits inside the temporary home, and its path reaches the child through an
    // environment variable.
    const QString sync = home.path() + QStringLiteral("/sync");
    QDir().mkpath(sync);
    QProcessEnvironment env = home.environment();
    env.insert(QStringLiteral("KIVO_SYNC_DIR"), sync);
    auto child = kivo::test::startChild("defaults-writer", QStringLiteral("DefaultsStoreChild.WritesItsKeys"), env);
    // Waiting for the child's ready file before writing go makes both processes start writing at
    // nearly the same moment; the child's output is printed on a timeout.
    ASSERT_TRUE(waitForFile(sync + QStringLiteral("/ready"), 30000)) << child->readAllStandardOutput().toStdString();
    // Both sides start at once on a domain that does not exist yet.
    kivo::test::writeFile(sync + QStringLiteral("/go"), "1");
    writeKeys(QStringLiteral("parent."));
    // Waits for the child to end before counting keys, so its writes are complete.
    const auto result = kivo::test::finishChild(*child);
    ASSERT_TRUE(result.passed()) << result.out.toStdString() << result.err.toStdString();

    auto store = open(QStringLiteral("shared.domain"));
    const QStringList keys = store->keys();
    // Both processes' 400 keys must be present, 800 in all, each holding its own index.
    EXPECT_EQ(keys.size(), 2 * kProcessKeys);
    for (int i = 0; i < kProcessKeys; ++i) {
        EXPECT_EQ(store->integer(QStringLiteral("child.%1").arg(i)), i);
        EXPECT_EQ(store->integer(QStringLiteral("parent.%1").arg(i)), i);
    }
}
