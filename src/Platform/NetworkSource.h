#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kivo {

// Cumulative byte counters of one interface since it came up (usually boot).
struct InterfaceCounters {
    std::string name;
    uint64_t rx = 0;
    uint64_t tx = 0;

    bool operator==(const InterfaceCounters&) const = default;
};

class NetworkSource {
public:
    virtual ~NetworkSource() = default;
    // Every interface that is up and no loopback, in the kernel's index order;
    // nothing when the counters cannot be read.
    virtual std::optional<std::vector<InterfaceCounters>> readCounters() = 0;
    // Interface name → its first IPv4 address in dotted form.
    virtual std::map<std::string, std::string> ipv4Addresses() = 0;
    // The interface of the default route, when there is one.
    virtual std::optional<std::string> primaryInterface() = 0;
    // Interface name → the name people know it by, for the interfaces that have
    // one; nothing when the list cannot be read.
    virtual std::optional<std::map<std::string, std::string>> displayNames() = 0;
};

} // namespace kivo
