#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace kivo {

struct DiskReading {
    std::string name; // the volume's label; empty when it has none
    uint64_t total = 0;
    uint64_t available = 0; // bytes an ordinary user may still write

    bool operator==(const DiskReading&) const = default;
};

// Called on a worker thread; may block on the file system.
class DiskSource {
public:
    virtual ~DiskSource() = default;
    virtual std::optional<DiskReading> read() = 0;
};

} // namespace kivo
