/*
 * Samples the kernel's memory totals and memory-pressure stall averages from two proc files that
 * are opened once, at construction, and re-read from offset zero on every read. read fills a
 * MemoryReading whose info and psi are each left empty when their file could not be opened or
 * read, or when its text lacks the line the parser needs. parseMeminfo and parsePressure are
 * static and take text directly, so they can be run without any file. Both reads share one stack
 * buffer in turn, so the meminfo text is fully parsed before the pressure read overwrites it.
 */
#include "Platform/LinuxMemorySource.h"
#include "Platform/LinuxSourceFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kivo {

using namespace SourceText;

namespace {
// meminfo is about 1.5 KB and the stall file under 200 bytes.
constexpr size_t kBufferSize = 8192;

// Reads by offset, so no file position is shared and concurrent callers do not disturb each other.
// Reading stops once the buffer is full, so any text past kBufferSize bytes is dropped without
// notice. A negative descriptor, left by a failed open, yields nothing.
std::optional<std::string_view> preadAll(int fd, char* buffer, size_t size)
{
    if (fd < 0)
        return std::nullopt;
    size_t used = 0;
    while (used < size) {
        const ssize_t n = ::pread(fd, buffer + used, size - used, off_t(used));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (n == 0)
            break;
        used += size_t(n);
    }
    return std::string_view(buffer, used);
}

int openFile(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }
} // namespace

LinuxMemorySource::LinuxMemorySource(const std::string& procRoot)
    : meminfoPath_(procRoot + "/meminfo"), pressurePath_(procRoot + "/pressure/memory")
{
    // A failed open leaves -1 for good: this class never reopens, so that half of every later
    // reading stays empty.
    meminfoFd_ = openFile(meminfoPath_);
    pressureFd_ = openFile(pressurePath_);
}

LinuxMemorySource::~LinuxMemorySource()
{
    if (meminfoFd_ >= 0)
        ::close(meminfoFd_);
    if (pressureFd_ >= 0)
        ::close(pressureFd_);
}

MemoryReading LinuxMemorySource::read() const
{
    char buffer[kBufferSize];
    MemoryReading r;
    // The view points into buffer and must be consumed here, before the next preadAll reuses the
    // same storage.
    if (const auto text = preadAll(meminfoFd_, buffer, sizeof buffer))
        r.info = parseMeminfo(*text);
    if (const auto text = preadAll(pressureFd_, buffer, sizeof buffer))
        r.psi = parsePressure(*text);
    return r;
}

std::optional<MemInfo> LinuxMemorySource::parseMeminfo(std::string_view text)
{
    MemInfo m;
    bool sawTotal = false;
    forEachLine(text, [&](std::string_view line) {
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return;
        const std::string_view key = line.substr(0, colon);
        std::string_view rest = line.substr(colon + 1);
        // Only the first field after the colon is parsed; the unit field that follows it is
        // ignored. Lines whose first field is not an unsigned integer are skipped. For example,
        // "MemTotal: 16384 kB" gives 16384 << 10 = 16777216 bytes.
        const auto value = parseNumber<uint64_t>(nextField(rest));
        if (!value)
            return;
        // Values are in KiB ("kB" in the file); saturate rather than wrap.
        const uint64_t bytes = *value > (UINT64_MAX >> 10) ? UINT64_MAX : *value << 10;
        // A repeated key overwrites the earlier value. Keys that are not listed here are ignored.
        if (key == "MemTotal") {
            m.total = bytes;
            sawTotal = true;
        } else if (key == "MemFree")
            m.free = bytes;
        else if (key == "MemAvailable")
            m.available = bytes;
        else if (key == "Buffers")
            m.buffers = bytes;
        else if (key == "Cached")
            m.cached = bytes;
        else if (key == "AnonPages")
            m.anonPages = bytes;
        else if (key == "Shmem")
            m.shmem = bytes;
        else if (key == "SReclaimable")
            m.sReclaimable = bytes;
        else if (key == "SUnreclaim")
            m.sUnreclaim = bytes;
        else if (key == "KernelStack")
            m.kernelStack = bytes;
        else if (key == "PageTables")
            m.pageTables = bytes;
        else if (key == "Zswap")
            m.zswap = bytes;
        else if (key == "SwapTotal")
            m.swapTotal = bytes;
        else if (key == "SwapFree")
            m.swapFree = bytes;
    });
    // MemTotal alone is required. Any other key that was not seen keeps MemInfo's default value.
    if (!sawTotal)
        return std::nullopt;
    return m;
}

std::optional<MemoryStall> LinuxMemorySource::parsePressure(std::string_view text)
{
    MemoryStall s;
    bool sawSome = false;
    forEachLine(text, [&](std::string_view line) {
        std::string_view rest = line;
        const std::string_view kind = nextField(rest);
        if (kind != "some" && kind != "full")
            return;
        // Walks the fields after the kind and picks out avg10. For example, "some avg10=1.50
        // avg60=0.80 ..." sets someAvg10 to 1.5. A malformed avg10 value abandons only that line.
        for (std::string_view f = nextField(rest); !f.empty(); f = nextField(rest)) {
            if (f.substr(0, 6) != "avg10=")
                continue;
            const auto v = parseNumber<double>(f.substr(6));
            if (!v)
                return;
            if (kind == "some") {
                s.someAvg10 = *v;
                sawSome = true;
            } else {
                s.fullAvg10 = *v;
            }
        }
    });
    // A "full" line is optional; without a valid "some" line, the whole stall reading is absent.
    if (!sawSome)
        return std::nullopt;
    return s;
}

} // namespace kivo

