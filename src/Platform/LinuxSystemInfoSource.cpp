#include "Platform/LinuxSystemInfoSource.h"
#include "Platform/LinuxSourceFile.h"

#include <climits>
#include <time.h>
#include <unistd.h>

namespace kivo {

using namespace SourceText;

LinuxSystemInfoSource::LinuxSystemInfoSource(std::string procRoot) : procRoot_(std::move(procRoot)) {}

double LinuxSystemInfoSource::uptime() const
{
    if (const auto text = readSmallFile(procRoot_ + "/uptime")) {
        std::string_view rest = *text;
        if (const auto seconds = parseNumber<double>(nextField(rest)); seconds && *seconds >= 0)
            return *seconds;
    }
    // The boot clock counts the same seconds, sleep included.
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

std::optional<std::string> LinuxSystemInfoSource::executablePath(pid_t pid) const
{
    if (pid <= 0)
        return std::nullopt;
    const std::string link = procRoot_ + "/" + std::to_string(pid) + "/exe";
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
    if (n < 1 || size_t(n) >= sizeof buffer)
        return std::nullopt;
    std::string path(buffer, size_t(n));
    // A replaced or removed binary still names its old path, with this mark.
    constexpr std::string_view kDeleted = " (deleted)";
    if (path.size() > kDeleted.size() && path.compare(path.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0)
        path.resize(path.size() - kDeleted.size());
    return path;
}

} // namespace kivo
