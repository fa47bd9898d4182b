#pragma once
#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace kivo {

// Generic passwords kept by (service, account), each with a label the user
// sees in the keyring manager. Secrets are never logged.
class Keychain {
public:
    virtual ~Keychain() = default;

    // The secret, or nullopt when there is none or the keyring cannot be reached.
    virtual std::optional<QByteArray> read(const QString& service, const QString& account) = 0;
    // Stores the secret, replacing an existing item of the same service and
    // account in place. False when it could not be stored.
    virtual bool store(const QString& service, const QString& account, const QString& label,
                       const QByteArray& secret) = 0;
    // Whether an item exists, without reading (or unlocking) its secret.
    virtual bool exists(const QString& service, const QString& account) = 0;
    // Removes the item; removing one that does not exist is harmless and true.
    // False only when the keyring could not be reached.
    virtual bool remove(const QString& service, const QString& account) = 0;

    // The process-wide keychain: the desktop's Secret Service unless replaced
    // (tests and render modes install an in-memory one at start-up).
    static Keychain& shared();
    static void setShared(std::unique_ptr<Keychain> keychain);
};

} // namespace kivo
