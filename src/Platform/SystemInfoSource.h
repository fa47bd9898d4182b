#pragma once
#include <optional>
#include <string>
#include <sys/types.h>

namespace kivo {

// Process, boot and machine facts of the running system.
class SystemInfoSource {
public:
    virtual ~SystemInfoSource() = default;
    // Seconds since boot, sleep included.
    virtual double uptime() const = 0;
    // The full path of a process's executable; nothing when it cannot be seen
    // (another user's process, a process that has ended).
    virtual std::optional<std::string> executablePath(pid_t pid) const = 0;
    // The processor's name; on boards whose kernel names no processor, the board's.
    virtual std::optional<std::string> processorName() const = 0;
    // The distribution's display name ("Debian GNU/Linux 12 (bookworm)").
    virtual std::optional<std::string> osPrettyName() const = 0;
    // The running kernel's release, as uname reports it.
    virtual std::optional<std::string> kernelRelease() const = 0;
};

} // namespace kivo
