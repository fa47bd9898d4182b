#pragma once
#include <QString>

namespace kivo {

// Pure formatting of the speed-test row; the view itself comes later.
namespace SpeedRow {

// A speed in Mbit/s without its unit: one decimal below 10, none from 10 up,
// printf rounding and always "." as the separator (9.96 → "10.0", 123.4 → "123").
QString number(double mbps);

} // namespace SpeedRow

} // namespace kivo
