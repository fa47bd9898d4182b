#pragma once
#include "Platform/CpuSource.h"
#include "Platform/LinuxSourceFile.h"

#include <string>
#include <string_view>

namespace kivo {

// Per-processor ticks from <procRoot>/stat, whose "cpuN" lines list the
// online processors. user = user (guest time is already inside), nice = nice,
// system = system + irq + softirq + steal, idle = idle + iowait.
class LinuxCpuSource final : public CpuSource {
public:
    explicit LinuxCpuSource(const std::string& procRoot = "/proc");
    std::optional<std::vector<CpuTicks>> read() override;

    // The parser alone, for text already in hand.
    static std::optional<std::vector<CpuTicks>> parse(std::string_view text);

private:
    LinuxSourceFile file_;
};

} // namespace kivo
