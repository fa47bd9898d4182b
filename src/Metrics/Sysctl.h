#pragma once

namespace kivo::Sysctl {

// Seconds since the system booted, sleep included. Any thread.
double uptime();

} // namespace kivo::Sysctl
