#pragma once
#include "Platform/LinuxSourceFile.h"
#include "Platform/NetworkSource.h"

#include <functional>

namespace kivo {

// One interface as the address list shows it.
struct LinkEntry {
    std::string name;
    unsigned index = 0;
    unsigned flags = 0; // IFF_* flags
    std::optional<std::string> ipv4;

    bool operator==(const LinkEntry&) const = default;
};

// Counters from <procRoot>/net/dev (64-bit, unlike the address list's
// link statistics), flags, order and addresses from getifaddrs, the default
// route from <procRoot>/net/route and display names from <sysRoot>/class/net.
class LinuxNetworkSource final : public NetworkSource {
public:
    using LinkLister = std::function<std::optional<std::vector<LinkEntry>>()>;

    explicit LinuxNetworkSource(const std::string& procRoot = "/proc", const std::string& sysRoot = "/sys",
                                LinkLister links = systemLinks);

    std::optional<std::vector<InterfaceCounters>> readCounters() override;
    std::map<std::string, std::string> ipv4Addresses() override;
    std::optional<std::string> primaryInterface() override;
    std::optional<std::map<std::string, std::string>> displayNames() override;

    // The machine's interfaces through getifaddrs, sorted by index.
    static std::optional<std::vector<LinkEntry>> systemLinks();

private:
    std::string procRoot_;
    std::string sysRoot_;
    LinkLister links_;
    LinuxSourceFile dev_;
};

} // namespace kivo
