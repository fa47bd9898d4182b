#pragma once
#include <QString>
#include <cmath>
#include <fmt/printf.h>
#include <string>

namespace kivo {

// printf-style formatting that ignores the process locale (Qt sets LC_ALL from
// the environment, which would turn "0.5" into "0,5").
template <class... Args> std::string cformat(const char* format, const Args&... args)
{
    return fmt::sprintf(format, args...);
}

template <class... Args> QString qformat(const char* format, const Args&... args)
{
    return QString::fromStdString(fmt::sprintf(format, args...));
}

// Rounds half away from zero, as the user texts ask for (printf's %.0f rounds ties to even).
inline double roundHalfAway(double x) { return std::round(x); }

// Rounds to an integer half away from zero, clamping to the range of long long.
long long roundToInt(double x);

// Shortest text that reads back as the same double ("0.1", "1", "1e+300").
std::string shortestDouble(double x);

} // namespace kivo
