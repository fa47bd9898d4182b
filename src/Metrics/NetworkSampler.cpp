/*
 * Turns the cumulative per-interface byte counters of a NetworkSource into rates and a display
 * list. update() takes a reading at most once per kSpacing seconds, drops skipped interfaces, and
 * computes rates against the previous list only when the gap is within maxGap. stats() filters
 * that list, names it and sorts it on request. Display names are cached, merged and refetched only
 * when a listed interface has none and the cache is over kNamesRefresh seconds old.
 */
#include "Metrics/NetworkSampler.h"

#include <algorithm>
#include <array>

namespace kivo {

namespace {
constexpr std::array<std::string_view, 20> kSkipped = {
    "lo", "gif", "stf", "utun", "awdl", "llw", "anpi", "ap", "bridge", "vmenet", "ipsec", "ppp",
    "veth", "docker", "virbr", "br-", "vnet", "tun", "tap", "wg",
};
} // namespace

bool NetworkSampler::isSkipped(std::string_view name)
{
    // Matches on prefix, so "utun3" and "br-1a2b" are skipped; an empty name matches no prefix and
    // is kept.
    return std::any_of(kSkipped.begin(), kSkipped.end(),
                       [&](std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; });
}

NetworkSampler::NetworkSampler(double maxGap, std::shared_ptr<NetworkSource> source, const Clock& clock)
    : source_(std::move(source)), clock_(clock), maxGap_(maxGap)
{
    // The constructor's read becomes the baseline, so rates can appear from the next accepted
    // update().
    update();
    refreshDisplayNamesIfNeeded(ifaces_);
}

void NetworkSampler::update()
{
    const double now = clock_.monotonic();
    const bool hadRead = prevTime_.has_value();
    // dt is 0 on the very first read, which never yields rates.
    const double dt = hadRead ? now - *prevTime_ : 0.0;
    // A stamp in the future is stale, not fresh.
    if (hadRead && dt >= 0 && dt < kSpacing)
        return;

    // A failed read keeps the old list, rates and prevTime_, so the next call tries again without
    // waiting.
    auto counters = source_->readCounters();
    if (!counters)
        return;

    // With maxGap 10 and dt 12, or a clock that went back, the read is accepted but every rate is
    // 0.
    const bool withRates = hadRead && dt > 0 && dt <= maxGap_;
    std::vector<Iface> list;
    list.reserve(counters->size());
    double downSum = 0, upSum = 0;
    for (InterfaceCounters& c : *counters) {
        if (isSkipped(c.name))
            continue;
        Iface i{std::move(c.name), c.rx, c.tx, 0, 0};
        if (withRates) {
            // An interface with no previous entry, for example one that just appeared, shows 0 for
            // this read.
            const auto prev = std::find_if(ifaces_.begin(), ifaces_.end(), [&](const Iface& p) { return p.name == i.name; });
            if (prev != ifaces_.end()) {
                // A counter that went back (the interface restarted) shows 0 for one read.
                i.down = i.rx >= prev->rx ? double(i.rx - prev->rx) / dt : 0.0;
                i.up = i.tx >= prev->tx ? double(i.tx - prev->tx) / dt : 0.0;
            }
        }
        downSum += i.down;
        upSum += i.up;
        list.push_back(std::move(i));
    }
    downloadBytesPerSec_ = downSum;
    uploadBytesPerSec_ = upSum;
    ifaces_ = std::move(list);
    // Only an accepted read moves the stamp that throttles and times the next one.
    prevTime_ = now;
}

void NetworkSampler::refreshDisplayNamesIfNeeded(const std::vector<Iface>& list)
{
    const bool missing = std::any_of(list.begin(), list.end(), [&](const Iface& i) { return !displayNames_.count(i.name); });
    const double now = clock_.monotonic();
    if (displayNamesAt_) {
        const double age = now - *displayNamesAt_;
        // A negative age counts as stale.
        const bool fresh = age >= 0 && age <= kNamesRefresh;
        // The first call always fetches. After that, a fetch at t=0 with a missing name at t=10
        // waits until past t=30.
        if (!missing || fresh)
            return;
    }
    // The stamp is set before fetching, so a failed displayNames() also waits out the refresh
    // period.
    displayNamesAt_ = now;
    if (const auto names = source_->displayNames())
        for (const auto& [name, display] : *names)
            displayNames_[name] = display;
}

NetworkStats NetworkSampler::stats()
{
    // Addresses and the primary interface are read anew on every call.
    const auto addresses = source_->ipv4Addresses();
    const auto primary = source_->primaryInterface();

    std::vector<Iface> kept;
    for (const Iface& i : ifaces_)
        if (addresses.count(i.name) || i.rx != 0 || i.tx != 0)
            kept.push_back(i);
    refreshDisplayNamesIfNeeded(kept);

    std::vector<NetworkInterfaceStats> out;
    out.reserve(kept.size());
    for (const Iface& i : kept) {
        NetworkInterfaceStats s;
        s.bsdName = QString::fromStdString(i.name);
        const auto name = displayNames_.find(i.name);
        // Falls back to the interface's own name when no display name is known.
        s.displayName = name != displayNames_.end() ? QString::fromStdString(name->second) : s.bsdName;
        if (const auto a = addresses.find(i.name); a != addresses.end())
            s.ipv4 = QString::fromStdString(a->second);
        s.uploadBytesPerSec = i.up;
        s.downloadBytesPerSec = i.down;
        s.totalSent = i.tx;
        s.totalReceived = i.rx;
        out.push_back(std::move(s));
    }

    const QString primaryName = primary ? QString::fromStdString(*primary) : QString();
    // Sort order: the primary interface first, then higher up plus down rate first, then by name.
    // stable_sort keeps the input order for exact ties.
    std::stable_sort(out.begin(), out.end(), [&](const NetworkInterfaceStats& a, const NetworkInterfaceStats& b) {
        if (primary) {
            const bool ap = a.bsdName == primaryName, bp = b.bsdName == primaryName;
            if (ap != bp)
                return ap;
        }
        const double ra = a.uploadBytesPerSec + a.downloadBytesPerSec;
        const double rb = b.uploadBytesPerSec + b.downloadBytesPerSec;
        if (ra != rb)
            return ra > rb;
        // Compares the UTF-8 bytes, so the order is by byte value, not by locale.
        return a.bsdName.toStdString() < b.bsdName.toStdString();
    });

    return NetworkStats{std::move(out), uploadBytesPerSec_, downloadBytesPerSec_};
}

} // namespace kivo
