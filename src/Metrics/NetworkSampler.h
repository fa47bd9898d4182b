#pragma once
#include "KivoCore/Clock.h"
#include "Models/MetricRecords.h"
#include "Platform/NetworkSource.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivo {

// Traffic per interface: byte counters turned into rates between reads, and
// on request the list the dashboard shows. Main thread only.
class NetworkSampler {
public:
    // Rates are computed only across gaps of at most maxGap seconds, so the
    // first read after a sleep or a pause shows 0 rather than an average.
    NetworkSampler(double maxGap, std::shared_ptr<NetworkSource> source, const Clock& clock = Clock::system());

    // Refreshes the interfaces, rates and totals; does nothing within 0.25 s
    // of the last accepted read or when the counters cannot be read.
    void update();
    // The interfaces worth listing (with an address or any traffic), the
    // primary one first, then the busier, then by name.
    NetworkStats stats();

    double downloadBytesPerSec() const { return downloadBytesPerSec_; }
    double uploadBytesPerSec() const { return uploadBytesPerSec_; }

    // Never measured: loopback, tunnels, bridges, virtual machine and
    // container links. The Linux virtual kinds (veth, docker, virbr, br-,
    // vnet, tun, tap, wg) join the list for the same reason.
    static bool isSkipped(std::string_view name);

    static constexpr double kSpacing = 0.25;      // seconds
    static constexpr double kNamesRefresh = 30.0; // seconds

private:
    struct Iface {
        std::string name;
        uint64_t rx = 0;
        uint64_t tx = 0;
        double down = 0;
        double up = 0;
    };

    void refreshDisplayNamesIfNeeded(const std::vector<Iface>& list);

    std::shared_ptr<NetworkSource> source_;
    const Clock& clock_;
    double maxGap_;
    std::vector<Iface> ifaces_;
    std::optional<double> prevTime_;
    std::map<std::string, std::string> displayNames_;
    std::optional<double> displayNamesAt_;
    double downloadBytesPerSec_ = 0;
    double uploadBytesPerSec_ = 0;
};

} // namespace kivo
