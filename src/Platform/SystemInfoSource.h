#pragma once
#include <optional>
#include <string>
#include <sys/types.h>

namespace kivo {

// Process and boot facts of the running system.
class SystemInfoSource {
public:
    virtual ~SystemInfoSource() = default;
    // Seconds since boot, sleep included.
    virtual double uptime() const = 0;
    // The full path of a process's executable; nothing when it cannot be seen
    // (another user's process, a process that has ended).
    virtual std::optional<std::string> executablePath(pid_t pid) const = 0;
};

} // namespace kivo
