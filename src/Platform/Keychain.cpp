/*
 * Holds the process-wide keychain behind one mutex, creating the Secret Service keychain on first
 * use. setShared moves the old keychain into retired instead of destroying it, so references
 * handed out earlier stay valid for the whole process.
 */
#include "Platform/Keychain.h"

#include "Platform/LinuxKeychain.h"

#include <mutex>
#include <vector>

namespace kivo {

namespace {
struct Shared {
    std::mutex mutex;
    std::unique_ptr<Keychain> current;
    // Replaced keychains stay alive: a reference from shared() must not dangle.
    std::vector<std::unique_ptr<Keychain>> retired;
};

Shared& shared()
{
    static Shared s;
    return s;
}
} // namespace

Keychain& Keychain::shared()
{
    Shared& s = kivo::shared();
    std::lock_guard lock(s.mutex);
    if (!s.current)
        s.current = std::make_unique<LinuxKeychain>();
    return *s.current;
}

void Keychain::setShared(std::unique_ptr<Keychain> keychain)
{
    // A null replacement is ignored, leaving the current keychain in place.
    if (!keychain)
        return;
    Shared& s = kivo::shared();
    std::lock_guard lock(s.mutex);
    if (s.current)
        s.retired.push_back(std::move(s.current));
    s.current = std::move(keychain);
}

} // namespace kivo
