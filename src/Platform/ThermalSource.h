#pragma once
#include <optional>
#include <string>
#include <vector>

namespace kivo {

// One thermal zone: its temperature now and its trip points, in °C.
struct ThermalZone {
    std::string name;
    double celsius = 0;
    std::optional<double> passive;  // the kernel starts throttling here
    std::optional<double> hot;
    std::optional<double> critical; // the machine shuts down here

    bool operator==(const ThermalZone&) const = default;
};

class ThermalSource {
public:
    virtual ~ThermalSource() = default;
    // The zones that could be read now; empty when the machine has none.
    virtual std::vector<ThermalZone> read() = 0;
};

} // namespace kivo
