/*
 * Gathers per-interface traffic counters and labels for interfaces that are up and not loopback.
 * The interface list comes from the injected LinkLister, which is systemLinks by default, and is
 * fetched anew on every call. Counters come from net/dev through a LinuxSourceFile that stays
 * open. The default route is parsed from net/route on each call, and the Wi-Fi or Ethernet labels
 * come from sysfs. readCounters keeps only the net/dev rows that match an eligible link and emits
 * them in the link list's order.
 */
#include "Platform/LinuxNetworkSource.h"

#include <algorithm>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace kivo {

using namespace SourceText;

// dev_ starts with a 4096-byte buffer and grows on its own if net/dev is longer.
LinuxNetworkSource::LinuxNetworkSource(const std::string& procRoot, const std::string& sysRoot, LinkLister links)
    : procRoot_(procRoot), sysRoot_(sysRoot), links_(std::move(links)), dev_(procRoot + "/net/dev", 4096)
{
}

std::optional<std::vector<LinkEntry>> LinuxNetworkSource::systemLinks()
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return std::nullopt;
    std::vector<LinkEntry> out;
    // getifaddrs gives one entry per address family per interface; this merges them by name. The
    // returned reference can be invalidated by a later push_back, so each reference is used only
    // until the next entryFor call.
    auto entryFor = [&out](const char* name) -> LinkEntry& {
        for (LinkEntry& e : out)
            if (e.name == name)
                return e;
        LinkEntry e;
        e.name = name;
        out.push_back(std::move(e));
        return out.back();
    };
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name)
            continue;
        LinkEntry& e = entryFor(a->ifa_name);
        // Flags are ORed across all of an interface's entries, so one entry that reports IFF_UP is
        // enough.
        e.flags |= a->ifa_flags;
        if (!a->ifa_addr)
            continue;
        if (a->ifa_addr->sa_family == AF_PACKET) {
            e.index = unsigned(reinterpret_cast<const sockaddr_ll*>(a->ifa_addr)->sll_ifindex);
        } else if (a->ifa_addr->sa_family == AF_INET && !e.ipv4) {
            char text[INET_ADDRSTRLEN] = {};
            const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
            if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
                e.ipv4 = std::string(text);
        }
    }
    ::freeifaddrs(list);
    // Interfaces that had no AF_PACKET entry get their index by name instead; if_nametoindex
    // returns 0 when the name is unknown.
    for (LinkEntry& e : out)
        if (e.index == 0)
            e.index = ::if_nametoindex(e.name.c_str());
    // A stable sort keeps getifaddrs order among interfaces that share an index, including those
    // left at 0.
    std::stable_sort(out.begin(), out.end(), [](const LinkEntry& a, const LinkEntry& b) { return a.index < b.index; });
    return out;
}

std::optional<std::vector<InterfaceCounters>> LinuxNetworkSource::readCounters()
{
    const auto links = links_();
    if (!links)
        return std::nullopt;
    const auto text = dev_.read();
    if (!text)
        return std::nullopt;

    // "  eth0: rx_bytes rx_packets ... (8 receive columns) tx_bytes ..."
    std::vector<InterfaceCounters> counters;
    // A line without a colon, or whose first nine fields after it are not all unsigned numbers, is
    // skipped.
    forEachLine(*text, [&](std::string_view line) {
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return;
        const std::string_view name = trim(line.substr(0, colon));
        std::string_view rest = line.substr(colon + 1);
        // Field 0 is received bytes and field 8 is transmitted bytes. For example, "eth0: 100 2 0
        // 0 0 0 0 0 500 ..." gives rx 100 and tx 500.
        uint64_t fields[9] = {};
        for (uint64_t& f : fields) {
            const auto v = parseNumber<uint64_t>(nextField(rest));
            if (!v)
                return;
            f = *v;
        }
        counters.push_back({std::string(name), fields[0], fields[8]});
    });

    std::vector<InterfaceCounters> out;
    // Output follows the link order, not net/dev order. An interface that appears in only one of
    // the two sources is dropped.
    for (const LinkEntry& link : *links) {
        if (!(link.flags & IFF_UP) || (link.flags & IFF_LOOPBACK))
            continue;
        const auto it = std::find_if(counters.begin(), counters.end(),
                                     [&](const InterfaceCounters& c) { return c.name == link.name; });
        if (it != counters.end())
            out.push_back(*it);
    }
    return out;
}

std::map<std::string, std::string> LinuxNetworkSource::ipv4Addresses()
{
    std::map<std::string, std::string> out;
    // A failed listing gives an empty map rather than nothing, unlike readCounters. On a duplicate
    // name, emplace keeps the first address.
    if (const auto links = links_())
        for (const LinkEntry& link : *links)
            if (link.ipv4)
                out.emplace(link.name, *link.ipv4);
    return out;
}

std::optional<std::string> LinuxNetworkSource::primaryInterface()
{
    const auto text = readSmallFile(procRoot_ + "/net/route");
    if (!text)
        return std::nullopt;
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ...; the default
    // route has destination and mask 0. With several, the lowest metric wins,
    // as it does for the kernel; the first listed wins a tie.
    constexpr unsigned kRouteUp = 0x1;
    std::optional<std::string> best;
    uint64_t bestMetric = 0;
    // The first line of net/route is the column header and is skipped.
    bool header = true;
    forEachLine(*text, [&](std::string_view line) {
        if (header) {
            header = false;
            return;
        }
        std::string_view rest = line;
        const std::string_view iface = nextField(rest);
        // Destination, flags and mask are hexadecimal and the metric is decimal. For example, with
        // destination 00000000, flags 0003, metric 100 and mask 00000000, the line passes both
        // checks and becomes a candidate with metric 100.
        const auto dest = parseNumber<uint32_t>(nextField(rest), 16);
        nextField(rest); // gateway
        const auto flags = parseNumber<uint32_t>(nextField(rest), 16);
        nextField(rest); // refcnt
        nextField(rest); // use
        const auto metric = parseNumber<uint64_t>(nextField(rest));
        const auto mask = parseNumber<uint32_t>(nextField(rest), 16);
        if (iface.empty() || !dest || !flags || !metric || !mask)
            return;
        if (*dest != 0 || *mask != 0 || !(*flags & kRouteUp))
            return;
        // The strict less-than comparison is what lets the first-listed route win a tie.
        if (!best || *metric < bestMetric) {
            best = std::string(iface);
            bestMetric = *metric;
        }
    });
    return best;
}

std::optional<std::map<std::string, std::string>> LinuxNetworkSource::displayNames()
{
    const std::string base = sysRoot_ + "/class/net";
    const auto names = listDir(base);
    if (!names)
        return std::nullopt;
    std::map<std::string, std::string> out;
    for (const std::string& name : *names) {
        const std::string dir = base + "/" + name;
        // An interface that matches neither test is left out of the map entirely, and so has no
        // display name.
        if (exists(dir + "/wireless") || exists(dir + "/phy80211"))
            out.emplace(name, "Wi-Fi");
        else if (readInt(dir + "/type") == 1 && exists(dir + "/device"))
            out.emplace(name, "Ethernet"); // ARPHRD_ETHER backed by hardware
    }
    return out;
}

} // namespace kivo
