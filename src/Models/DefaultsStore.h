#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>
#include <optional>

namespace kivo {

// One defaults domain: typed settings kept by key.
//
// Each domain is one SQLite file, $XDG_CONFIG_HOME/Pomibar/defaults/<domain>.sqlite,
// with a table kv(key TEXT PRIMARY KEY, value BLOB) whose values are one-value
// binary property lists, so every kind survives exactly (bool stays bool, 1.0
// stays a real). Every write is one autocommit statement in WAL mode, so a
// command-line run and the running app never lose each other's keys, and there
// is nothing to flush before the process ends. There is no read cache: a read
// always sees what another process has just written. Safe to use from any thread.
//
// Values are QVariants holding bool, qlonglong (integer), double (real),
// QString, QByteArray (data), QDateTime (date, kept in UTC with millisecond
// precision), QVariantList (array) or QVariantMap (dictionary), nested freely.
// Other integer and float types are accepted on writes and read back as
// qlonglong and double. Anything else is not a settings value and its write is
// dropped (with a warning naming the key).
class DefaultsStore {
public:
    // The store of a domain, or nullptr when the name is not a valid domain name.
    // Opening creates nothing on disk; the file appears with the first write.
    static std::shared_ptr<DefaultsStore> open(const QString& domain);
    // Letters, digits, '.', '_' and '-', starting with a letter or digit, no "..",
    // at most 200 characters: a name that is always one plain file name.
    static bool isValidDomainName(const QString& name);

    virtual ~DefaultsStore();
    DefaultsStore(const DefaultsStore&) = delete;
    DefaultsStore& operator=(const DefaultsStore&) = delete;

    QString domain() const;
    // Where the domain lives on disk (it may not exist yet).
    QString filePath() const;

    // The stored value with its exact kind, or nullopt when the key is absent.
    std::optional<QVariant> object(const QString& key) const;

    // Typed reads convert as the platform's defaults do:
    // bool: true for a true Boolean, a non-zero number, or a string that
    //   starts (after white space) with Y, y, T, t or a digit 1-9 (signs and
    //   leading zeros skipped); false for anything else and when absent.
    bool boolValue(const QString& key) const;
    // integer: a Boolean is 0 or 1, a real is truncated toward zero (saturating),
    //   a string gives its leading decimal integer ("12abc" is 12); else 0.
    qint64 integer(const QString& key) const;
    // double/float: a Boolean is 0 or 1, an integer converts, a string gives its
    //   leading decimal number ("1.5e3x" is 1500); else 0.
    double doubleValue(const QString& key) const;
    float floatValue(const QString& key) const;
    // string: a string, or the text of a number (a Boolean is "1" or "0",
    //   a real its shortest exact form); nullopt for other kinds.
    std::optional<QString> string(const QString& key) const;
    // Only values of exactly that kind; nullopt otherwise.
    std::optional<QByteArray> data(const QString& key) const;
    std::optional<QVariantList> array(const QString& key) const;
    std::optional<QVariantMap> dictionary(const QString& key) const;
    // A URL stored by setURL, or a file URL for a stored path string
    // ("~" expands to the home folder, a relative path resolves against the
    // current folder); nullopt otherwise.
    std::optional<QUrl> url(const QString& key) const;

    QStringList keys() const;
    QVariantMap dictionaryRepresentation() const;

    // The write operations. A subclass may override them (the app's own domain
    // refuses writes after a settings import); setString and setData end in
    // setObject.
    // nullopt (or an invalid QVariant) removes the key.
    virtual void setObject(const QString& key, const std::optional<QVariant>& value);
    virtual void setInteger(const QString& key, qint64 value);
    // Stored as a real.
    virtual void setFloat(const QString& key, float value);
    virtual void setDouble(const QString& key, double value);
    virtual void setBool(const QString& key, bool value);
    // A file URL is stored as its path string, with the home folder written as
    // "~" so it follows the user to another home; any other URL is stored as
    // data holding its encoded text. nullopt or an empty URL removes the key.
    virtual void setURL(const QString& key, const std::optional<QUrl>& value);
    virtual void removeObject(const QString& key);

    void setString(const QString& key, const QString& value);
    void setData(const QString& key, const QByteArray& value);

    // Deletes every key of the domain.
    void removePersistentDomain();

protected:
    explicit DefaultsStore(const QString& domain);

private:
    void write(const QString& key, const QVariant& value);
    void erase(const QString& key);

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kivo
