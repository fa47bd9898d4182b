#pragma once
#include "Platform/Keychain.h"

#include <QMap>
#include <QPair>

#include <mutex>

namespace kivo {

// A keychain that lives only in this process: for tests and render modes,
// which must never touch the user's real secrets.
class MemoryKeychain final : public Keychain {
public:
    std::optional<QByteArray> read(const QString& service, const QString& account) override;
    bool store(const QString& service, const QString& account, const QString& label,
               const QByteArray& secret) override;
    bool exists(const QString& service, const QString& account) override;
    bool remove(const QString& service, const QString& account) override;

    // The label of an item, for tests; nullopt when there is no item.
    std::optional<QString> label(const QString& service, const QString& account) const;
    int count() const;

private:
    struct Item {
        QString label;
        QByteArray secret;
    };
    mutable std::mutex mutex_;
    QMap<QPair<QString, QString>, Item> items_;
};

} // namespace kivo
