#pragma once
#include "Platform/SystemInfoSource.h"

namespace kivo {

// <procRoot>/uptime and <procRoot>/<pid>/exe.
class LinuxSystemInfoSource final : public SystemInfoSource {
public:
    explicit LinuxSystemInfoSource(std::string procRoot = "/proc");
    double uptime() const override;
    std::optional<std::string> executablePath(pid_t pid) const override;

private:
    std::string procRoot_;
};

} // namespace kivo
