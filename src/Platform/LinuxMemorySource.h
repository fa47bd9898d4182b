#pragma once
#include "Platform/MemorySource.h"

#include <string>
#include <string_view>

namespace kivo {

// <procRoot>/meminfo and <procRoot>/pressure/memory. Both files stay open and
// are re-read with pread into a buffer on the stack, so any thread may read.
class LinuxMemorySource final : public MemorySource {
public:
    explicit LinuxMemorySource(const std::string& procRoot = "/proc");
    ~LinuxMemorySource() override;
    LinuxMemorySource(const LinuxMemorySource&) = delete;
    LinuxMemorySource& operator=(const LinuxMemorySource&) = delete;

    MemoryReading read() const override;

    static std::optional<MemInfo> parseMeminfo(std::string_view text);
    static std::optional<MemoryStall> parsePressure(std::string_view text);

private:
    std::string meminfoPath_;
    std::string pressurePath_;
    int meminfoFd_ = -1;
    int pressureFd_ = -1;
};

} // namespace kivo
