/*
 * Rounds reals to integers with clamping, and writes reals as their shortest text that reads back
 * exactly.
 */
#include "KivoCore/NumberFormat.h"

#include <charconv>
#include <limits>

namespace kivo {

long long roundToInt(double x)
{
    if (std::isnan(x))
        return 0;
    const double r = std::round(x);
    // NaN gives 0, and results at or beyond about ±9.22e18 clamp, so 1e19 gives the largest long
    // long.
    if (r >= 9.2233720368547758e18)
        return std::numeric_limits<long long>::max();
    if (r <= -9.2233720368547758e18)
        return std::numeric_limits<long long>::min();
    return (long long)r;
}

std::string shortestDouble(double x)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, res.ptr);
}

} // namespace kivo
