#pragma once
#include "Platform/Keychain.h"

#include <mutex>

namespace kivo {

// Generic passwords in the desktop's Secret Service (gnome-keyring, KWallet's
// bridge, ...) under our own schema "app.kivomate.Password", whose items carry
// the string attributes "service" and "account" and go to the default
// collection. There is no fallback of any kind: without a Secret Service,
// nothing is stored and nothing is read.
//
// The calls are synchronous D-Bus round trips and block the caller; when the
// keyring is locked the service may ask the user to unlock it, and the call
// waits for that answer.
class LinuxKeychain final : public Keychain {
public:
    std::optional<QByteArray> read(const QString& service, const QString& account) override;
    bool store(const QString& service, const QString& account, const QString& label,
               const QByteArray& secret) override;
    bool exists(const QString& service, const QString& account) override;
    bool remove(const QString& service, const QString& account) override;

private:
    std::mutex mutex_;
};

} // namespace kivo
