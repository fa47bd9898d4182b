#include "KivoCore/Fmt.h"
#include "KivoCore/Localization.h"
#include "KivoCore/NumberFormat.h"

#include <cmath>
#include <limits>

namespace kivo::Fmt {

QString mem(uint64_t bytes)
{
    const double x = double(bytes);
    const double gib = std::ldexp(x, -30);
    if (gib >= 1)
        return qformat("%.1f GB", gib);
    return qformat("%.0f MB", std::ldexp(x, -20));
}

QString disk(uint64_t bytes)
{
    // The unit follows the unrounded quotient: just under 1 TB shows "1000.0 GB".
    const double g = double(bytes) / 1e9;
    if (g >= 1000)
        return qformat("%.2f TB", g / 1000);
    return qformat("%.1f GB", g);
}

QString rate(double value)
{
    if (!(value >= 0))
        return QStringLiteral("0.0 kB/s");
    if (value >= 1e9)
        return qformat("%.1f GB/s", value / 1e9);
    if (value >= 1e6)
        return qformat("%.1f MB/s", value / 1e6);
    return qformat("%.1f kB/s", value / 1000);
}

QString uptime(double seconds)
{
    // Truncated toward zero; the system's uptime is finite and not negative.
    // Clamped before the cast: a double at or past 2^63 has no long long value.
    const double whole = std::isfinite(seconds) ? std::trunc(seconds) : 0;
    const long long s = whole >= 9.2233720368547758e18 ? std::numeric_limits<long long>::max()
                        : whole <= -9.2233720368547758e18 ? std::numeric_limits<long long>::min()
                                                          : (long long)whole;
    const long long totalMinutes = s / 60;
    const long long days = s / 86400;
    const long long minutesOfDay = totalMinutes - days * 1440;
    const long long hoursOfDay = minutesOfDay / 60;
    if (s < 86400) {
        if (minutesOfDay < 60)
            return L(QStringLiteral("%1분"), totalMinutes);
        return L(QStringLiteral("%1시간 %2분"), hoursOfDay, totalMinutes - (s / 3600) * 60);
    }
    if (minutesOfDay < 60)
        return L(QStringLiteral("%1일"), days);
    return L(QStringLiteral("%1일 %2시간"), days, hoursOfDay);
}

} // namespace kivo::Fmt
