#include "FakeSources.h"
#include "Metrics/NetworkSampler.h"
#include "Platform/LinuxNetworkSource.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <net/if.h>

using namespace kivo;
using namespace kivo::test;

namespace {

std::vector<LinkEntry> fixtureLinks()
{
    return {
        {"lo", 1, IFF_UP | IFF_LOOPBACK, "127.0.0.1"},
        {"enp3s0", 2, IFF_UP | IFF_RUNNING, "10.0.0.5"},
        {"wlp2s0", 3, IFF_UP | IFF_RUNNING, "192.168.1.23"},
        {"wlan1", 4, 0, std::nullopt}, // down
        {"docker0", 5, IFF_UP, "172.17.0.1"},
        {"veth1a2b3c", 6, IFF_UP, std::nullopt},
        {"ifb0", 7, IFF_UP, std::nullopt},
        {"wg0", 8, IFF_UP, "10.8.0.2"},
    };
}

std::shared_ptr<LinuxNetworkSource> fixtureSource(const QString& root)
{
    return std::make_shared<LinuxNetworkSource>((root + "/proc").toStdString(), (root + "/sys").toStdString(),
                                                [] { return std::optional(fixtureLinks()); });
}

std::vector<QString> names(const NetworkStats& s)
{
    std::vector<QString> out;
    for (const auto& i : s.interfaces)
        out.push_back(i.bsdName);
    return out;
}

struct Sampled {
    std::shared_ptr<FakeNetwork> net = std::make_shared<FakeNetwork>();
    FakeClock clock;
    std::unique_ptr<NetworkSampler> sampler;
    explicit Sampled(std::vector<InterfaceCounters> start, double maxGap = 10,
                     std::map<std::string, std::string> known = {})
    {
        net->counters = std::move(start);
        net->names = std::move(known);
        sampler = std::make_unique<NetworkSampler>(maxGap, net, clock);
    }
};

} // namespace

TEST(LinuxNetworkSource, ReadsCountersRoutesAndNames)
{
    const QString root = fixture("net");
    const auto owned = fixtureSource(root);
    LinuxNetworkSource& source = *owned;

    const auto counters = source.readCounters();
    ASSERT_TRUE(counters);
    // Up and no loopback, in index order; the down wlan1 and lo are left out.
    std::vector<std::string> seen;
    for (const auto& c : *counters)
        seen.push_back(c.name);
    EXPECT_EQ(seen, (std::vector<std::string>{"enp3s0", "wlp2s0", "docker0", "veth1a2b3c", "ifb0", "wg0"}));
    EXPECT_EQ((*counters)[0].rx, 18446744073709551000ull); // 64-bit counters survive
    EXPECT_EQ((*counters)[0].tx, 5000000000ull);
    EXPECT_EQ((*counters)[1], (InterfaceCounters{"wlp2s0", 1500000000, 300000000}));

    // Two default routes: the lower metric wins; a route that is not up never does.
    EXPECT_EQ(source.primaryInterface(), "enp3s0");

    const auto display = source.displayNames();
    ASSERT_TRUE(display);
    EXPECT_EQ(*display, (std::map<std::string, std::string>{{"enp3s0", "Ethernet"}, {"wlan1", "Wi-Fi"}, {"wlp2s0", "Wi-Fi"}}));

    EXPECT_EQ(source.ipv4Addresses().at("wlp2s0"), "192.168.1.23");

    LinuxNetworkSource missing("/nonexistent-proc", "/nonexistent-sys", [] { return std::optional(fixtureLinks()); });
    EXPECT_FALSE(missing.readCounters());
    EXPECT_FALSE(missing.primaryInterface());
    EXPECT_FALSE(missing.displayNames());
}

TEST(LinuxNetworkSource, NoDefaultRoute)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.path() + "/net/route",
                          "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
                          "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"));
    EXPECT_FALSE(LinuxNetworkSource(dir.path().toStdString(), "/sys").primaryInterface());
}

TEST(NetworkSampler, ListsThePrimaryFirstWithNamesAndAddresses)
{
    auto source = fixtureSource(fixture("net"));
    FakeClock clock;
    NetworkSampler sampler(10, source, clock);
    const NetworkStats s = sampler.stats();
    // docker0, veth and wg0 are never measured; ifb0 has no address and no traffic.
    ASSERT_EQ(names(s), (std::vector<QString>{"enp3s0", "wlp2s0"}));
    EXPECT_EQ(s.interfaces[0].displayName, "Ethernet");
    EXPECT_EQ(s.interfaces[0].ipv4, "10.0.0.5");
    EXPECT_EQ(s.interfaces[0].totalReceived, 18446744073709551000ull);
    EXPECT_EQ(s.interfaces[1].displayName, "Wi-Fi");
    EXPECT_EQ(s.downloadBytesPerSec, 0.0); // the first read has no rates
}

TEST(NetworkSampler, SkipsTunnelsBridgesAndVirtualLinks)
{
    for (const char* name : {"lo0", "utun3", "awdl0", "llw0", "bridge0", "anpi0", "ap1", "bridge100", "gif0", "stf0",
                             "vmenet0", "ipsec0", "ppp0", "veth9f8e", "docker0", "virbr0", "br-1a2b", "vnet3", "tun0",
                             "tap0", "wg0"})
        EXPECT_TRUE(NetworkSampler::isSkipped(name)) << name;
    for (const char* name : {"en0", "en5", "eth0", "enp3s0", "wlp2s0", "wlan0", "br0", "usb0"})
        EXPECT_FALSE(NetworkSampler::isSkipped(name)) << name;
}

TEST(NetworkSampler, RatesBetweenReads)
{
    Sampled t({{"en0", 1000, 500}, {"utun3", 0, 0}});
    EXPECT_EQ(t.net->counterReads, 1);
    EXPECT_EQ(t.sampler->downloadBytesPerSec(), 0.0);

    t.net->add("en0", 3000, 300);
    t.net->add("utun3", 100000, 100000);
    t.clock.advance(2.0);
    t.sampler->update();
    EXPECT_DOUBLE_EQ(t.sampler->downloadBytesPerSec(), 1500.0);
    EXPECT_DOUBLE_EQ(t.sampler->uploadBytesPerSec(), 150.0);

    // 0.1 s later nothing changes, not even the list.
    t.net->counters->push_back({"en5", 1, 1});
    t.clock.advance(0.1);
    t.sampler->update();
    EXPECT_EQ(t.net->counterReads, 2);
    EXPECT_EQ(names(t.sampler->stats()), (std::vector<QString>{"en0"}));

    // An interface that came up reports 0 until its second read; keeps fractions.
    t.net->add("en0", 1, 0);
    t.clock.advance(0.9);
    t.sampler->update();
    EXPECT_DOUBLE_EQ(t.sampler->downloadBytesPerSec(), 1.0);
    t.net->add("en5", 2, 0);
    t.clock.advance(4.0);
    t.sampler->update();
    EXPECT_DOUBLE_EQ(t.sampler->downloadBytesPerSec(), 0.5);
    const NetworkStats s = t.sampler->stats();
    ASSERT_EQ(names(s), (std::vector<QString>{"en5", "en0"})); // the busier first
    EXPECT_DOUBLE_EQ(s.interfaces[0].downloadBytesPerSec, 0.5);
}

TEST(NetworkSampler, NoRatesAcrossALongGapOrARestartedCounter)
{
    Sampled t({{"en0", 1000, 1000}}, 10);
    t.net->add("en0", 11000, 0);
    t.clock.advance(11.0); // longer than the gap: a sleep or a pause
    t.sampler->update();
    EXPECT_EQ(t.sampler->downloadBytesPerSec(), 0.0);

    t.net->add("en0", 500, 0);
    t.clock.advance(10.0); // exactly the gap still measures
    t.sampler->update();
    EXPECT_DOUBLE_EQ(t.sampler->downloadBytesPerSec(), 50.0);

    // The interface restarted: receive shows 0 for one read, send measures on.
    (*t.net->counters)[0].rx = 10;
    t.net->add("en0", 0, 100);
    t.clock.advance(1.0);
    t.sampler->update();
    EXPECT_EQ(t.sampler->downloadBytesPerSec(), 0.0);
    EXPECT_DOUBLE_EQ(t.sampler->uploadBytesPerSec(), 100.0);

    // A stamp in the future reads, but measures nothing.
    t.net->add("en0", 100, 0);
    t.clock.setMonotonic(t.clock.monotonic() - 50);
    t.sampler->update();
    EXPECT_EQ(t.net->counterReads, 5);
    EXPECT_EQ(t.sampler->downloadBytesPerSec(), 0.0);

    // A failed read keeps everything.
    t.net->counters.reset();
    t.clock.advance(1.0);
    t.sampler->update();
    EXPECT_EQ(t.sampler->stats().interfaces.size(), 1u);
}

TEST(NetworkSampler, ListingAndOrder)
{
    Sampled t({{"en1", 0, 0}, {"en0", 0, 0}, {"en2", 0, 0}, {"en3", 5, 0}});
    t.net->addresses = {{"en0", "192.168.0.2"}, {"en1", "10.0.0.2"}};
    // en2 is up without address and traffic: left out of the list, yet read.
    EXPECT_EQ(names(t.sampler->stats()), (std::vector<QString>{"en0", "en1", "en3"}));

    t.net->add("en0", 1000, 0);
    t.net->add("en2", 0, 4000);
    t.clock.advance(1.0);
    t.sampler->update();
    EXPECT_EQ(names(t.sampler->stats()), (std::vector<QString>{"en2", "en0", "en1", "en3"}));
    EXPECT_DOUBLE_EQ(t.sampler->stats().uploadBytesPerSec, 4000.0);

    t.net->primary = "en1";
    EXPECT_EQ(names(t.sampler->stats()), (std::vector<QString>{"en1", "en2", "en0", "en3"}));
    const NetworkStats s = t.sampler->stats();
    EXPECT_EQ(s.interfaces[0].ipv4, "10.0.0.2");
    EXPECT_EQ(s.interfaces[1].ipv4, std::nullopt);
    EXPECT_EQ(s.interfaces[0].displayName, "en1"); // no known name: the interface's own
}

TEST(NetworkSampler, DisplayNamesLoadAtStartAndOnlyWhenMissingAfter30s)
{
    Sampled t({{"en0", 1, 1}}, 10, {{"en0", "Ethernet"}});
    // Loaded at construction even though nothing was known to be missing.
    EXPECT_EQ(t.net->nameReads, 1);

    // Nothing missing: no reload however long it has been.
    t.clock.advance(100);
    t.sampler->stats();
    EXPECT_EQ(t.net->nameReads, 1);

    // en1 appears later, without a known name.
    t.net->names = std::map<std::string, std::string>{{"en1", "Wi-Fi"}};
    t.net->counters->push_back({"en1", 5, 5});
    t.sampler->update();
    t.sampler->stats(); // missing, and 100 s since the load: reload
    EXPECT_EQ(t.net->nameReads, 2);
    t.clock.advance(30);
    t.sampler->stats();
    EXPECT_EQ(t.net->nameReads, 2); // names now known
    t.net->names = std::map<std::string, std::string>{};
    t.net->counters->push_back({"en7", 5, 5});
    t.clock.advance(1);
    t.sampler->update();
    t.sampler->stats();
    EXPECT_EQ(t.net->nameReads, 3); // 31 s since the last load
    t.clock.advance(29.5);
    t.sampler->stats();
    EXPECT_EQ(t.net->nameReads, 3); // still missing, but within 30 s
    t.clock.advance(1);
    const NetworkStats s = t.sampler->stats();
    EXPECT_EQ(t.net->nameReads, 4);
    // Entries are kept once learnt.
    EXPECT_EQ(s.interfaces[0].displayName, "Ethernet");
}
