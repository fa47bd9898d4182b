/*
 * Keeps secrets in a map keyed by the (service, account) pair and guarded by one mutex, so every
 * call, the const ones included, takes the same lock before touching the map. Storing under an
 * existing key replaces both its label and its secret. Store and remove report success without
 * condition, because nothing in memory can make them fail.
 */
#include "Platform/MemoryKeychain.h"

namespace kivo {

std::optional<QByteArray> MemoryKeychain::read(const QString& service, const QString& account)
{
    std::lock_guard lock(mutex_);
    const auto it = items_.constFind({service, account});
    if (it == items_.constEnd())
        return std::nullopt;
    return it->secret;
}

bool MemoryKeychain::store(const QString& service, const QString& account, const QString& label,
                           const QByteArray& secret)
{
    std::lock_guard lock(mutex_);
    items_.insert({service, account}, Item{label, secret});
    return true;
}

bool MemoryKeychain::exists(const QString& service, const QString& account)
{
    std::lock_guard lock(mutex_);
    return items_.contains({service, account});
}

bool MemoryKeychain::remove(const QString& service, const QString& account)
{
    std::lock_guard lock(mutex_);
    // Returns true even when no item existed, so a caller cannot tell a removal from a no-op.
    items_.remove({service, account});
    return true;
}

std::optional<QString> MemoryKeychain::label(const QString& service, const QString& account) const
{
    std::lock_guard lock(mutex_);
    const auto it = items_.constFind({service, account});
    if (it == items_.constEnd())
        return std::nullopt;
    return it->label;
}

int MemoryKeychain::count() const
{
    std::lock_guard lock(mutex_);
    return int(items_.size());
}

} // namespace kivo
