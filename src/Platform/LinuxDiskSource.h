#pragma once
#include "Platform/DiskSource.h"

namespace kivo {

// statvfs of the root folder; the label of the file system mounted there.
class LinuxDiskSource final : public DiskSource {
public:
    explicit LinuxDiskSource(std::string root = "/");
    std::optional<DiskReading> read() override;

private:
    std::string root_;
};

} // namespace kivo
