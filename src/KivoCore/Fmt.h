#pragma once
#include <QString>
#include <cstdint>

// The short texts every place uses for the same quantity: sizes, rates, uptimes.
// The unit formats ignore the user's language and region ("." always, no
// grouping); the uptime goes through the localisation table.
namespace kivo::Fmt {

// Memory in powers of two under the usual names: "%.1f GB" from 2^30 bytes, else "%.0f MB".
QString mem(uint64_t bytes);
// Disk capacity in powers of ten: "%.2f TB" from 10^12 bytes, else "%.1f GB".
QString disk(uint64_t bytes);
// Transfer rate in powers of ten: "%.1f GB/s", "%.1f MB/s" or "%.1f kB/s";
// negative or undefined shows 0.0 kB/s.
QString rate(double bytesPerSecond);
// Time since start-up: minutes under an hour, hours and minutes under a day,
// then days and whole hours.
QString uptime(double seconds);

} // namespace kivo::Fmt
