/*
 * Keeps one domain's settings as key-value rows in a SQLite file under the defaults folder, each
 * value stored as a binary property list built with libplist. Writes go through write or erase:
 * write encodes the QVariant with toPlist and upserts a row in table kv, while erase deletes one.
 * Reads go through object, which decodes a row back with fromPlist, and the typed getters then
 * coerce that variant the way the text-to-number helpers below do. Each store lazily opens one
 * connection, guarded by the Impl mutex; reads never create the file, while the first write
 * creates it, switches it to WAL and creates the table. A value that cannot be encoded is logged
 * and not stored, and one that cannot be decoded reads as absent.
 */
#include "Models/DefaultsStore.h"

#include "KivoCore/NumberFormat.h"
#include "KivoCore/Paths.h"
#include "KivoCore/Text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <plist/plist.h>
#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>

namespace kivo {

Q_LOGGING_CATEGORY(lcDefaults, "kivo.defaults")

namespace {

// Deeper values come only from damaged or hostile files; stop before the stack does.
constexpr int kMaxDepth = 256;
// Milliseconds between 1970-01-01 and 2001-01-01, the epoch of property-list dates.
constexpr qint64 kReferenceOffsetMs = 978307200000LL;
// Used both as SQLite's busy timeout on every connection and as the limit of execPatiently's own
// retry loop, so both give up after about the same time.
constexpr int kBusyTimeoutMs = 5000;

// ---- property-list values ------------------------------------------------

struct PlistFree {
    // Lets a unique_ptr own a plist tree, so an early return in toPlist, encode or decode frees a
    // partly built tree together with the children already attached.
    void operator()(void* p) const
    {
        if (p)
            plist_free(static_cast<plist_t>(p));
    }
};
using Plist = std::unique_ptr<void, PlistFree>;

// Makes a date node from a time, or null for an invalid time or one whose seconds do not fit in 32
// bits; toPlist then refuses the whole value.
plist_t dateNode(const QDateTime& when)
{
    if (!when.isValid())
        return nullptr;
    // Shifts from the Unix epoch to the property-list epoch: a time 1.25 s after the latter gives
    // 1250 ms.
    const qint64 ms = when.toMSecsSinceEpoch() - kReferenceOffsetMs;
    qint64 sec = ms / 1000;
    qint64 msRest = ms % 1000;
    // C++ division truncates toward zero, so a negative time is moved to a floor split whose
    // fraction is never negative: -1500 ms first gives -1 s and -500 ms, then -2 s and 500 ms,
    // which still sum to -1.5 s.
    if (msRest < 0) {
        sec -= 1;
        msRest += 1000;
    }
    // The library reads a date back by truncating toward zero and dropping the
    // sign of the fraction, so the one second before the epoch cannot keep its
    // fraction: round it to a whole second rather than read back a wrong time.
    if (sec == -1 && msRest != 0) {
        // Here the time lies strictly between -1 s and 0: -300 ms arrives as sec -1, msRest 700
        // and rounds to 0, while -800 ms (msRest 200) stays at -1.
        sec = msRest >= 500 ? 0 : -1;
        msRest = 0;
    }
    // The library keeps whole seconds in 32 bits (1932 to 2069).
    if (sec < std::numeric_limits<int32_t>::min() || sec > std::numeric_limits<int32_t>::max())
        return nullptr;
    // The library takes the fraction in microseconds, hence the factor of 1000.
    return plist_new_date(static_cast<int32_t>(sec), static_cast<int32_t>(msRest * 1000));
}

// Turns a date node back into a UTC time counted from the Unix epoch. A stored -1.5 s comes back
// from the library as sec -1 and usec 500000, so the fraction is subtracted: -1000 - 500 = -1500
// ms.
QDateTime dateValue(plist_t node)
{
    int32_t sec = 0;
    int32_t usec = 0;
    plist_get_date_val(node, &sec, &usec);
    // Rounds microseconds to the nearest millisecond, the finest unit QDateTime keeps.
    const qint64 msFraction = std::llround(usec / 1000.0);
    // Seconds are truncated toward zero and the fraction carries no sign.
    const qint64 ms = sec < 0 ? qint64(sec) * 1000 - msFraction : qint64(sec) * 1000 + msFraction;
    return QDateTime::fromMSecsSinceEpoch(ms + kReferenceOffsetMs, Qt::UTC);
}

plist_t stringNode(const QString& text)
{
    // The library's strings end at the first NUL; refuse rather than cut.
    if (text.contains(QChar(0)))
        return nullptr;
    return plist_new_string(text.toUtf8().constData());
}

// Builds a plist tree for a QVariant, recursing into lists and maps with depth counted from the
// root. An unsupported type, a NUL in any string or key, an out-of-range date or too deep nesting
// anywhere makes the whole call return null, so no part of such a value is stored. The caller owns
// a non-null result.
plist_t toPlist(const QVariant& value, int depth)
{
    if (depth > kMaxDepth)
        return nullptr;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return plist_new_bool(value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        // Every smaller integer kind is widened through qlonglong and its bits are handed to the
        // unsigned node unchanged; fromPlist casts them back to signed.
        return plist_new_uint(static_cast<uint64_t>(value.toLongLong()));
    case QMetaType::ULongLong: {
        // Integers are read back as signed 64-bit; a larger one would come back negative.
        const qulonglong u = value.toULongLong();
        if (u > qulonglong(std::numeric_limits<qint64>::max()))
            return nullptr;
        return plist_new_uint(static_cast<uint64_t>(u));
    }
    case QMetaType::Double:
        return plist_new_real(value.toDouble());
    case QMetaType::Float:
        // Floats are widened, so they read back as double.
        return plist_new_real(double(value.toFloat()));
    case QMetaType::QString:
        return stringNode(value.toString());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return plist_new_data(bytes.constData(), uint64_t(bytes.size()));
    }
    case QMetaType::QDateTime:
        return dateNode(value.toDateTime());
    case QMetaType::QVariantList:
    // A QStringList goes through toList, so each item is a QString variant and is checked for NUL
    // like any other string.
    case QMetaType::QStringList: {
        Plist array(plist_new_array());
        for (const QVariant& item : value.toList()) {
            plist_t node = toPlist(item, depth + 1);
            if (!node)
                return nullptr;
            plist_array_append_item(array.get(), node);
        }
        // release hands the finished array to the caller; an earlier return lets the Plist free it
        // along with the items already appended.
        return array.release();
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        Plist dict(plist_new_dict());
        // A hash is first copied into a QVariantMap, so both kinds are written the same way, in
        // the map's sorted key order.
        const QVariantMap map = value.metaType().id() == QMetaType::QVariantMap
            ? value.toMap()
            : [&] {
                  QVariantMap m;
                  const QVariantHash h = value.toHash();
                  for (auto it = h.begin(); it != h.end(); ++it)
                      m.insert(it.key(), it.value());
                  return m;
              }();
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it.key().contains(QChar(0)))
                return nullptr;
            plist_t node = toPlist(it.value(), depth + 1);
            if (!node)
                return nullptr;
            plist_dict_set_item(dict.get(), it.key().toUtf8().constData(), node);
        }
        return dict.release();
    }
    default:
        return nullptr;
    }
}

// Maps a plist tree back to bool, qlonglong, double, QString, QByteArray, UTC QDateTime,
// QVariantList or QVariantMap. A null node, too deep nesting, any other node type or a failed
// child makes the whole result nothing, so a damaged blob reads as an absent key rather than as
// part of a value.
std::optional<QVariant> fromPlist(plist_t node, int depth)
{
    if (!node || depth > kMaxDepth)
        return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return QVariant(b != 0);
    }
    case PLIST_UINT: {
        uint64_t u = 0;
        plist_get_uint_val(node, &u);
        // Every integer comes back as a signed qlonglong, the one integer type that isInteger
        // accepts.
        return QVariant(qlonglong(static_cast<int64_t>(u)));
    }
    case PLIST_REAL: {
        double r = 0;
        plist_get_real_val(node, &r);
        return QVariant(r);
    }
    case PLIST_STRING: {
        char* s = nullptr;
        plist_get_string_val(node, &s);
        // A null string from the library reads as empty text; the library's copy is freed once
        // converted.
        QString text = QString::fromUtf8(s ? s : "");
        std::free(s);
        return QVariant(text);
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        // A null pointer gives an empty array whatever length was reported.
        QByteArray data(bytes ? bytes : "", bytes ? qsizetype(length) : 0);
        std::free(bytes);
        return QVariant(data);
    }
    case PLIST_DATE:
        return QVariant(dateValue(node));
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t n = plist_array_get_size(node);
        list.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            auto item = fromPlist(plist_array_get_item(node, i), depth + 1);
            if (!item)
                return std::nullopt;
            list.append(*item);
        }
        return QVariant(list);
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        bool ok = iter != nullptr;
        while (ok) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iter, &key, &item);
            // The loop ends when no item is returned; a key that came without an item is still
            // freed.
            if (!item) {
                std::free(key);
                break;
            }
            auto value = fromPlist(item, depth + 1);
            // A child that fails to convert, or a missing key, stops the loop and fails the whole
            // dictionary.
            if (value && key)
                map.insert(QString::fromUtf8(key), *value);
            else
                ok = false;
            std::free(key);
        }
        // Freed once the loop ends, whether it succeeded or failed.
        std::free(iter);
        if (!ok)
            return std::nullopt;
        return QVariant(map);
    }
    default:
        return std::nullopt;
    }
}

// Serialises a value as a binary plist, or gives nothing when toPlist refuses it or the library
// produces no bytes. The bytes are copied into the QByteArray before the library's buffer is
// freed.
std::optional<QByteArray> encode(const QVariant& value)
{
    Plist root(toPlist(value, 0));
    if (!root)
        return std::nullopt;
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &bytes, &length);
    if (!bytes)
        return std::nullopt;
    QByteArray out(bytes, qsizetype(length));
    plist_to_bin_free(bytes);
    return out;
}

// A null or empty blob, such as a NULL column, reads as nothing.
std::optional<QVariant> decode(const void* blob, int size)
{
    if (!blob || size <= 0)
        return std::nullopt;
    // raw starts null, so when the library produces no tree, fromPlist returns nothing.
    plist_t raw = nullptr;
    plist_from_bin(static_cast<const char*>(blob), uint32_t(size), &raw);
    Plist root(raw);
    return fromPlist(root.get(), 0);
}

// ---- the platform's text-to-number readings ---------------------------------

// Index of the first character after leading white space.
qsizetype skipSpace(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && Text::isWhitespace(text.at(i).unicode()))
        ++i;
    return i;
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Reads text as true when, after space, an optional sign and any leading zeros, the next character
// is Y, y, T, t or a digit 1 to 9. Only that character counts: '  -007', 'yes' and '1abc' are
// true, while '0', '000', 'no' and empty text are false.
bool stringBool(const QString& text)
{
    qsizetype i = skipSpace(text);
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    while (i < text.size() && text.at(i) == QLatin1Char('0'))
        ++i;
    if (i >= text.size())
        return false;
    const QChar c = text.at(i);
    return c == QLatin1Char('Y') || c == QLatin1Char('y') || c == QLatin1Char('T') || c == QLatin1Char('t')
        || (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
}

// Parses an optional sign and the leading run of ASCII digits and ignores the rest; text without
// digits gives 0, and out-of-range values saturate to the 64-bit limits.
qint64 stringInteger(const QString& text)
{
    qsizetype i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    // Accumulate as a negative number so the minimum fits; saturate on overflow.
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    qint64 acc = 0;
    bool overflow = false;
    for (; i < text.size() && isDigit(text.at(i)); ++i) {
        const int digit = text.at(i).unicode() - '0';
        // Checks, before multiplying, that acc * 10 - digit stays at or above the minimum. For
        // '9223372036854775808' the last step lands exactly on the minimum, which a missing minus
        // sign then turns into the maximum below. Digits after an overflow are still consumed.
        if (acc < (kMin + digit) / 10) {
            overflow = true;
            continue;
        }
        acc = acc * 10 - digit;
    }
    if (overflow)
        return negative ? kMin : std::numeric_limits<qint64>::max();
    if (negative)
        return acc;
    return acc == kMin ? std::numeric_limits<qint64>::max() : -acc;
}

// Converts the longest numeric prefix with std::from_chars after space and a sign. For '
// -2.5e3xyz' the prefix is '2.5e3' and the result -2500; text with no digit before the exponent
// gives 0.
double stringDouble(const QString& text)
{
    qsizetype i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    // The longest prefix of the form digits[.digits][e[+-]digits].
    std::string number;
    int intDigits = 0; // integer digits after leading zeros, for the size of an out-of-range value
    bool anyDigit = false;
    for (; i < text.size() && isDigit(text.at(i)); ++i) {
        number += char(text.at(i).unicode());
        anyDigit = true;
        if (intDigits > 0 || text.at(i) != QLatin1Char('0'))
            ++intDigits;
    }
    // A dot counts only with a digit on at least one side: '5.' and '.5' are taken, while '.' and
    // '.e5' give 0.
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        std::string fraction;
        qsizetype j = i + 1;
        for (; j < text.size() && isDigit(text.at(j)); ++j)
            fraction += char(text.at(j).unicode());
        if (anyDigit || !fraction.empty()) {
            number += '.';
            number += fraction;
            anyDigit = true;
            i = j;
        }
    }
    if (!anyDigit)
        return 0.0;
    long long exponent = 0;
    if (i < text.size() && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        bool expNegative = false;
        if (j < text.size() && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-'))) {
            expNegative = text.at(j) == QLatin1Char('-');
            ++j;
        }
        std::string digits;
        for (; j < text.size() && isDigit(text.at(j)); ++j)
            digits += char(text.at(j).unicode());
        // An 'e' without digits is left out, so '3e' reads as 3.
        if (!digits.empty()) {
            number += 'e';
            if (expNegative)
                number += '-';
            number += digits;
            for (char c : digits)
                exponent = std::min<long long>(exponent * 10 + (c - '0'), 100000);
            if (expNegative)
                exponent = -exponent;
        }
    }
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars reports out of range for magnitudes that are too large and for ones that are too
    // small. intDigits plus exponent tells them apart: '1e400' gives 1 + 400 > 0 and becomes
    // infinity, while '1e-400' gives -399 and becomes 0.
    if (ec == std::errc::result_out_of_range)
        value = intDigits + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    else if (ec != std::errc())
        value = 0.0;
    return negative ? -value : value;
}

// NaN gives 0 and values at or beyond 2^63 in either direction saturate, so the cast never sees a
// value it cannot hold; 2.9 and -2.9 become 2 and -2.
qint64 realToInteger(double r)
{
    if (std::isnan(r))
        return 0;
    if (r >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    if (r <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(r); // truncates toward zero
}

// Exact type tests; since fromPlist returns integers only as qlonglong and reals only as double,
// they match every number a read can return.
bool isInteger(const QVariant& v) { return v.metaType().id() == QMetaType::LongLong; }
bool isReal(const QVariant& v) { return v.metaType().id() == QMetaType::Double; }
bool isBool(const QVariant& v) { return v.metaType().id() == QMetaType::Bool; }
bool isString(const QVariant& v) { return v.metaType().id() == QMetaType::QString; }

// ---- SQLite ---------------------------------------------------------------

class Statement {
public:
    // Owns one prepared statement. A null db or a failed prepare, such as one naming a kv table
    // that does not exist yet, leaves it empty, and operator bool reports that.
    Statement(sqlite3* db, const char* sql)
    {
        if (db && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            // Finalize also accepts a null handle, so whatever prepare left is released in either
            // case.
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    void bind(int index, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed
        // when bind returns.
        sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, const QByteArray& blob)
    {
        sqlite3_bind_blob(stmt_, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Takes the text before the byte count, the order SQLite requires for the count to describe the
// UTF-8 form, and reads a NULL column as empty text.
QString columnText(sqlite3_stmt* stmt, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return QString::fromUtf8(text ? text : "", sqlite3_column_bytes(stmt, column));
}

// Rewrites a path inside the home folder with a leading '~': with home '/home/u',
// '/home/u/Pictures/a.jpg' becomes '~/Pictures/a.jpg'. Because the match requires the following
// slash, '/home/u2' is left unchanged. An empty or root home is skipped, since every absolute path
// would otherwise match.
QString homeAbbreviated(const QString& path)
{
    const QString home = QDir::cleanPath(Paths::home());
    if (home.isEmpty() || home == QLatin1String("/"))
        return path;
    if (path == home)
        return QStringLiteral("~");
    if (path.startsWith(home + QLatin1Char('/')))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
}

// Reverses homeAbbreviated for '~' and '~/...'; other forms such as '~other/x' stay as written.
QString homeExpanded(const QString& path)
{
    if (path == QLatin1String("~"))
        return Paths::home();
    if (path.startsWith(QLatin1String("~/")))
        return Paths::home() + path.mid(1);
    return path;
}

} // namespace

// Holds a store's single connection. Its members are mutable so that const reads can open the
// connection lazily, and db is only touched while mutex is held.
struct DefaultsStore::Impl {
    QString domain;
    QString path;
    mutable std::mutex mutex;
    mutable sqlite3* db = nullptr;
    // Set once WAL mode and the table are in place, so later writes skip those statements; reads
    // never set it.
    mutable bool schemaReady = false;

    ~Impl()
    {
        if (db)
            sqlite3_close_v2(db);
    }

    // Opens the file once and keeps the handle. With create false, a missing file means nothing is
    // stored and no file is made; with create true, the folder and the file are created.
    bool openConnection(bool create) const
    {
        if (db)
            return true;
        if (!create && !QFileInfo::exists(path))
            return false;
        if (create && !Paths::ensureDir(QFileInfo(path).absolutePath(), true)) {
            qCWarning(lcDefaults) << "cannot create the defaults folder for" << domain;
            return false;
        }
        const QByteArray file = QFile::encodeName(path);
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
        sqlite3* handle = nullptr;
        if (sqlite3_open_v2(file.constData(), &handle, flags, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(handle);
            handle = nullptr;
            // A file we may read but not write still answers reads.
            if (!create
                && sqlite3_open_v2(file.constData(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr)
                    != SQLITE_OK) {
                sqlite3_close_v2(handle);
                handle = nullptr;
            }
        }
        if (!handle) {
            qCWarning(lcDefaults) << "cannot open the defaults of" << domain;
            return false;
        }
        // Every later statement waits up to kBusyTimeoutMs for another process's lock instead of
        // failing at once.
        sqlite3_busy_timeout(handle, kBusyTimeoutMs);
        sqlite3_exec(handle, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        // The handle is kept only once set up, so a failed attempt is tried again on the next
        // call.
        db = handle;
        return true;
    }

    // SQLite answers "busy" at once, without its busy handler, when two
    // processes switch a new file to WAL together; wait as the handler would.
    int execPatiently(const char* sql) const
    {
        int rc = SQLITE_BUSY;
        // Retries every 5 ms until about kBusyTimeoutMs have passed and returns the last code,
        // which is still busy or locked if time ran out.
        for (int waited = 0; waited <= kBusyTimeoutMs; waited += 5) {
            rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
            if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
                break;
            sqlite3_sleep(5);
        }
        return rc;
    }

    // The connection ready for writing: file, WAL mode and table in place.
    bool writable()
    {
        if (!openConnection(true))
            return false;
        if (schemaReady)
            return true;
        // WAL lets readers and a writer in another process work at once.
        if (execPatiently("PRAGMA journal_mode=WAL") != SQLITE_OK
            || execPatiently("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value BLOB)") != SQLITE_OK) {
            qCWarning(lcDefaults) << "cannot prepare the defaults of" << domain << sqlite3_errmsg(db);
            return false;
        }
        schemaReady = true;
        return true;
    }

    // Gives nothing for a missing file, table or key and for an undecodable value alike, so
    // callers cannot tell these cases apart.
    std::optional<QVariant> read(const QString& key) const
    {
        std::lock_guard lock(mutex);
        if (!openConnection(false))
            return std::nullopt;
        Statement st(db, "SELECT value FROM kv WHERE key = ?1");
        if (!st)
            return std::nullopt; // no table yet: nothing was ever written
        st.bind(1, key);
        if (sqlite3_step(st.get()) != SQLITE_ROW)
            return std::nullopt;
        return decode(sqlite3_column_blob(st.get(), 0), sqlite3_column_bytes(st.get(), 0));
    }

    // Runs one write statement, binding the key as ?1 and the blob as ?2 when given. Each call
    // first ensures the file, WAL mode and table exist. A failure is logged and returned as false,
    // which the callers below ignore.
    bool run(const char* sql, const QString* key, const QByteArray* blob)
    {
        std::lock_guard lock(mutex);
        if (!writable())
            return false;
        Statement st(db, sql);
        if (!st)
            return false;
        if (key)
            st.bind(1, *key);
        if (blob)
            st.bind(2, *blob);
        const int rc = sqlite3_step(st.get());
        if (rc != SQLITE_DONE) {
            qCWarning(lcDefaults) << "a defaults write failed in" << domain << sqlite3_errstr(rc);
            return false;
        }
        return true;
    }
};

// Only names that pass isValidDomainName get a store, because the name becomes part of a file
// name; the file is not touched until the first read or write.
std::shared_ptr<DefaultsStore> DefaultsStore::open(const QString& domain)
{
    if (!isValidDomainName(domain))
        return nullptr;
    return std::shared_ptr<DefaultsStore>(new DefaultsStore(domain));
}

bool DefaultsStore::isValidDomainName(const QString& name)
{
    // A valid name has 1 to 200 characters and no '..'; its first character is an ASCII letter or
    // digit, and the rest are ASCII letters, digits, '.', '_' or '-'. 'my-app_2.test' passes,
    // while '.hidden', 'a/b' and 'a..b' fail.
    if (name.isEmpty() || name.size() > 200 || name.contains(QLatin1String("..")))
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        const bool alnum = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!alnum && (i == 0 || (c != u'.' && c != u'_' && c != u'-')))
            return false;
    }
    return true;
}

DefaultsStore::DefaultsStore(const QString& domain) : d(std::make_unique<Impl>())
{
    d->domain = domain;
    // Every store for the same domain, in this process or another, uses this same file.
    d->path = Paths::defaultsDir() + QLatin1Char('/') + domain + QStringLiteral(".sqlite");
}

DefaultsStore::~DefaultsStore() = default;

QString DefaultsStore::domain() const { return d->domain; }
QString DefaultsStore::filePath() const { return d->path; }

std::optional<QVariant> DefaultsStore::object(const QString& key) const { return d->read(key); }

// A missing value, or a data, date, list or map value, is false. A number is true when non-zero,
// and text follows stringBool, so a stored '0' is false and 'YES' true.
bool DefaultsStore::boolValue(const QString& key) const
{
    const auto v = object(key);
    if (!v)
        return false;
    if (isBool(*v))
        return v->toBool();
    if (isInteger(*v))
        return v->toLongLong() != 0;
    if (isReal(*v))
        return v->toDouble() != 0.0;
    if (isString(*v))
        return stringBool(v->toString());
    return false;
}

// A real is truncated by realToInteger (3.9 gives 3) and text is parsed by stringInteger; anything
// missing or non-scalar gives 0.
qint64 DefaultsStore::integer(const QString& key) const
{
    const auto v = object(key);
    if (!v)
        return 0;
    if (isBool(*v))
        return v->toBool() ? 1 : 0;
    if (isInteger(*v))
        return v->toLongLong();
    if (isReal(*v))
        return realToInteger(v->toDouble());
    if (isString(*v))
        return stringInteger(v->toString());
    return 0;
}

double DefaultsStore::doubleValue(const QString& key) const
{
    const auto v = object(key);
    if (!v)
        return 0.0;
    if (isBool(*v))
        return v->toBool() ? 1.0 : 0.0;
    if (isInteger(*v))
        return double(v->toLongLong());
    if (isReal(*v))
        return v->toDouble();
    if (isString(*v))
        return stringDouble(v->toString());
    return 0.0;
}

float DefaultsStore::floatValue(const QString& key) const { return float(doubleValue(key)); }

// Booleans become '1' or '0', and integers and reals become text, reals in the shortest form
// shortestDouble gives; data, dates, lists and maps give nothing.
std::optional<QString> DefaultsStore::string(const QString& key) const
{
    const auto v = object(key);
    if (!v)
        return std::nullopt;
    if (isString(*v))
        return v->toString();
    if (isBool(*v))
        return v->toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (isInteger(*v))
        return QString::number(v->toLongLong());
    if (isReal(*v))
        return QString::fromStdString(shortestDouble(v->toDouble()));
    return std::nullopt;
}

std::optional<QByteArray> DefaultsStore::data(const QString& key) const
{
    const auto v = object(key);
    if (!v || v->metaType().id() != QMetaType::QByteArray)
        return std::nullopt;
    return v->toByteArray();
}

// A QStringList written earlier comes back here as a QVariantList, because fromPlist rebuilds
// every array that way.
std::optional<QVariantList> DefaultsStore::array(const QString& key) const
{
    const auto v = object(key);
    if (!v || v->metaType().id() != QMetaType::QVariantList)
        return std::nullopt;
    return v->toList();
}

// A QVariantHash written earlier comes back here as a QVariantMap.
std::optional<QVariantMap> DefaultsStore::dictionary(const QString& key) const
{
    const auto v = object(key);
    if (!v || v->metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    return v->toMap();
}

// Accepts the two forms setURL stores: bytes holding an encoded URL that must parse strictly, and
// text holding a local path, with '~' expanded and a relative path made absolute against the
// current directory.
std::optional<QUrl> DefaultsStore::url(const QString& key) const
{
    const auto v = object(key);
    if (!v)
        return std::nullopt;
    if (v->metaType().id() == QMetaType::QByteArray) {
        const QUrl u = QUrl::fromEncoded(v->toByteArray(), QUrl::StrictMode);
        if (u.isValid() && !u.isEmpty())
            return u;
        return std::nullopt;
    }
    if (isString(*v)) {
        const QString path = homeExpanded(v->toString());
        if (path.isEmpty())
            return std::nullopt;
        return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    }
    return std::nullopt;
}

QStringList DefaultsStore::keys() const
{
    std::lock_guard lock(d->mutex);
    QStringList out;
    if (!d->openConnection(false))
        return out;
    Statement st(d->db, "SELECT key FROM kv ORDER BY key");
    if (!st)
        return out;
    while (sqlite3_step(st.get()) == SQLITE_ROW)
        out.append(columnText(st.get(), 0));
    return out;
}

// A row whose value cannot be decoded is left out rather than failing the whole map.
QVariantMap DefaultsStore::dictionaryRepresentation() const
{
    std::lock_guard lock(d->mutex);
    QVariantMap out;
    if (!d->openConnection(false))
        return out;
    Statement st(d->db, "SELECT key, value FROM kv");
    if (!st)
        return out;
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        auto value = decode(sqlite3_column_blob(st.get(), 1), sqlite3_column_bytes(st.get(), 1));
        if (value)
            out.insert(columnText(st.get(), 0), *value);
    }
    return out;
}

// Encodes first, so a value toPlist refuses leaves any stored value for the key unchanged.
void DefaultsStore::write(const QString& key, const QVariant& value)
{
    const auto blob = encode(value);
    if (!blob) {
        qCWarning(lcDefaults) << "not a settings value, not stored:" << key;
        return;
    }
    // Upsert: a new key gets a row, and an existing key keeps its row with the new value.
    d->run("INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value", &key,
           &*blob);
}

void DefaultsStore::erase(const QString& key)
{
    // Removing from a domain that was never written leaves nothing to do, and
    // must not create the file.
    {
        std::lock_guard lock(d->mutex);
        // The lock is released before run takes it again, because std::mutex is not recursive.
        if (!d->openConnection(false))
            return;
    }
    d->run("DELETE FROM kv WHERE key = ?1", &key, nullptr);
}

// An empty optional or an invalid QVariant removes the key instead of storing anything.
void DefaultsStore::setObject(const QString& key, const std::optional<QVariant>& value)
{
    if (!value || !value->isValid())
        erase(key);
    else
        write(key, *value);
}

// Numbers are stored as qlonglong or double, the types the getters read back.
void DefaultsStore::setInteger(const QString& key, qint64 value) { write(key, QVariant(qlonglong(value))); }
void DefaultsStore::setFloat(const QString& key, float value) { write(key, QVariant(double(value))); }
void DefaultsStore::setDouble(const QString& key, double value) { write(key, QVariant(value)); }
void DefaultsStore::setBool(const QString& key, bool value) { write(key, QVariant(value)); }

// An empty or invalid URL removes the key. A local file is stored as text with the home folder
// abbreviated and any other URL as fully encoded bytes; url() tells the two apart by that type.
void DefaultsStore::setURL(const QString& key, const std::optional<QUrl>& value)
{
    if (!value || value->isEmpty() || !value->isValid()) {
        erase(key);
        return;
    }
    if (value->isLocalFile())
        write(key, QVariant(homeAbbreviated(value->toLocalFile())));
    else
        write(key, QVariant(value->toEncoded(QUrl::FullyEncoded)));
}

void DefaultsStore::removeObject(const QString& key) { erase(key); }

void DefaultsStore::setString(const QString& key, const QString& value) { setObject(key, QVariant(value)); }
void DefaultsStore::setData(const QString& key, const QByteArray& value) { setObject(key, QVariant(value)); }

// Deletes every row but keeps the file and the table; a domain that was never written stays
// without a file.
void DefaultsStore::removePersistentDomain()
{
    {
        std::lock_guard lock(d->mutex);
        if (!d->openConnection(false))
            return;
    }
    d->run("DELETE FROM kv", nullptr, nullptr);
}

} // namespace kivo
