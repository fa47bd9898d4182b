#pragma once
// Plain value records that describe the machine at one moment. They hold
// numbers only: no formatting, no history, no behaviour beyond equality.
#include <QString>
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace kivo {

// CPU use over the interval since the previous reading; shares from 0 to 1.
struct CPUStats {
    double user = 0;   // user mode, nice time included
    double system = 0; // kernel mode
    double idle = 0;
    std::vector<double> perCore; // busy share per logical core, in the system's core order

    bool operator==(const CPUStats&) const = default;
};

class MemoryPressureLevel {
public:
    enum Value { normal = 0, warning, critical };

    constexpr MemoryPressureLevel(Value v = normal) : v_(v) {}
    constexpr operator Value() const { return v_; }

    static constexpr std::array<MemoryPressureLevel, 3> allCases() { return {normal, warning, critical}; }
    // Exact raw text only: "Warning" is not a level.
    static std::optional<MemoryPressureLevel> fromRaw(const QString& raw);
    QString rawValue() const;

private:
    Value v_;
};

// Encodes as its raw text; decoding an unknown text throws nlohmann's type error.
void to_json(nlohmann::json& j, const MemoryPressureLevel& level);
void from_json(const nlohmann::json& j, MemoryPressureLevel& level);
void to_json(nlohmann::ordered_json& j, const MemoryPressureLevel& level);
void from_json(const nlohmann::ordered_json& j, MemoryPressureLevel& level);

// Physical memory; sizes in bytes. "Used" memory is app + wired + compressed.
struct MemoryStats {
    uint64_t total = 0;
    uint64_t app = 0;
    uint64_t wired = 0;
    uint64_t compressed = 0;
    uint64_t cachedFiles = 0;
    uint64_t free = 0;
    uint64_t swapUsed = 0;
    double pressure = 0; // 0 (none) to 1
    MemoryPressureLevel pressureLevel = MemoryPressureLevel::normal;

    bool operator==(const MemoryStats&) const = default;
};

// The start-up volume.
struct DiskStats {
    QString volumeName;
    uint64_t total = 0;
    uint64_t available = 0;

    bool operator==(const DiskStats&) const = default;
};

// The internal battery.
struct BatteryStats {
    int percent = 0;
    bool isCharging = false;
    bool isPluggedIn = false;
    bool isCharged = false;
    std::optional<int> minutesRemaining;
    std::optional<int> cycleCount;
    std::optional<int> healthPercent;
    std::optional<double> levelPrecise;
    std::optional<double> healthPrecise;
    std::optional<double> temperatureCelsius;

    bool operator==(const BatteryStats&) const = default;
};

struct NetworkInterfaceStats {
    QString bsdName; // the kernel's interface name, also its identity
    QString displayName;
    std::optional<QString> ipv4;
    double uploadBytesPerSec = 0;
    double downloadBytesPerSec = 0;
    uint64_t totalSent = 0;
    uint64_t totalReceived = 0;

    const QString& id() const { return bsdName; }
    bool operator==(const NetworkInterfaceStats&) const = default;
};

struct NetworkStats {
    std::vector<NetworkInterfaceStats> interfaces;
    double uploadBytesPerSec = 0;
    double downloadBytesPerSec = 0;

    bool operator==(const NetworkStats&) const = default;
};

// How hot the machine runs, in the four steps the rest of the system reasons in.
class ThermalState {
public:
    enum Value { nominal = 0, fair, serious, critical };

    constexpr ThermalState(Value v = nominal) : v_(v) {}
    constexpr operator Value() const { return v_; }

    static constexpr std::array<ThermalState, 4> allCases() { return {nominal, fair, serious, critical}; }
    QString name() const;

private:
    Value v_;
};

// Everything the dashboard shows at one moment.
struct SystemSnapshot {
    double timestamp = 0; // wall time, seconds since 1970-01-01 UTC
    CPUStats cpu;
    MemoryStats memory;
    std::optional<DiskStats> disk;
    std::optional<BatteryStats> battery;
    NetworkStats network;
    double uptime = 0; // seconds since boot
    ThermalState thermalState = ThermalState::nominal;

    bool operator==(const SystemSnapshot&) const = default;
};

} // namespace kivo
