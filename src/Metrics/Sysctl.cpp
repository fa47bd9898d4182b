/*
 * Reports system uptime from one lazily built, shared Linux source.
 */
#include "Metrics/Sysctl.h"
#include "Platform/LinuxSystemInfoSource.h"

namespace kivo::Sysctl {

double uptime()
{
    static const LinuxSystemInfoSource source;
    return source.uptime();
}

} // namespace kivo::Sysctl
