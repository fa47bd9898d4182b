#pragma once
#include "Platform/SystemInfoSource.h"

namespace kivo {

// <procRoot>/uptime, <procRoot>/<pid>/exe, <procRoot>/cpuinfo and
// <procRoot>/sys/kernel/osrelease; the distribution's name from
// <osRoot>/etc/os-release, else <osRoot>/usr/lib/os-release.
class LinuxSystemInfoSource final : public SystemInfoSource {
public:
    explicit LinuxSystemInfoSource(std::string procRoot = "/proc", std::string osRoot = "/");
    double uptime() const override;
    std::optional<std::string> executablePath(pid_t pid) const override;
    std::optional<std::string> processorName() const override;
    std::optional<std::string> osPrettyName() const override;
    std::optional<std::string> kernelRelease() const override;

private:
    std::string procRoot_;
    std::string osRoot_; // without a trailing slash, so "/" is ""
};

} // namespace kivo
