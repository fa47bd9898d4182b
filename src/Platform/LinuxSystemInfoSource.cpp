#include "Platform/LinuxSystemInfoSource.h"
#include "Platform/LinuxSourceFile.h"

#include <climits>
#include <time.h>
#include <unistd.h>

namespace kivo {

using namespace SourceText;

namespace {

// "key : value" lines of cpuinfo; the first non-empty value given for the key.
std::optional<std::string> cpuinfoValue(std::string_view text, std::string_view key)
{
    std::optional<std::string> found;
    forEachLine(text, [&](std::string_view line) {
        if (found)
            return;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || trim(line.substr(0, colon)) != key)
            return;
        if (const std::string_view value = trim(line.substr(colon + 1)); !value.empty())
            found = std::string(value);
    });
    return found;
}

// A value of os-release, which may be quoted in the shell's way.
std::string unquoted(std::string_view raw)
{
    const std::string_view value = trim(raw);
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
        return std::string(value.substr(1, value.size() - 2));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        const std::string_view inner = value.substr(1, value.size() - 2);
        std::string out;
        for (size_t i = 0; i < inner.size(); ++i) {
            if (inner[i] == '\\' && i + 1 < inner.size())
                ++i;
            out += inner[i];
        }
        return out;
    }
    return std::string(value);
}

} // namespace

LinuxSystemInfoSource::LinuxSystemInfoSource(std::string procRoot, std::string osRoot)
    : procRoot_(std::move(procRoot)), osRoot_(std::move(osRoot))
{
    while (!osRoot_.empty() && osRoot_.back() == '/')
        osRoot_.pop_back();
}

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

std::optional<std::string> LinuxSystemInfoSource::processorName() const
{
    const auto text = readSmallFile(procRoot_ + "/cpuinfo");
    if (!text)
        return std::nullopt;
    // x86 names the processor per core; ARM kernels name the board instead.
    for (const std::string_view key : {"model name", "Hardware", "Model"})
        if (auto value = cpuinfoValue(*text, key))
            return value;
    return std::nullopt;
}

std::optional<std::string> LinuxSystemInfoSource::osPrettyName() const
{
    // The distribution's own file wins over the vendor default beneath /usr;
    // when it exists, it alone speaks.
    for (const char* relative : {"/etc/os-release", "/usr/lib/os-release"}) {
        const auto text = readSmallFile(osRoot_ + relative);
        if (!text)
            continue;
        std::optional<std::string> name;
        forEachLine(*text, [&](std::string_view line) {
            constexpr std::string_view kKey = "PRETTY_NAME=";
            line = trim(line);
            if (name || line.substr(0, kKey.size()) != kKey)
                return;
            if (std::string value = unquoted(line.substr(kKey.size())); !value.empty())
                name = std::move(value);
        });
        return name;
    }
    return std::nullopt;
}

std::optional<std::string> LinuxSystemInfoSource::kernelRelease() const
{
    auto release = readLine(procRoot_ + "/sys/kernel/osrelease");
    if (!release || release->empty())
        return std::nullopt;
    return release;
}

} // namespace kivo
