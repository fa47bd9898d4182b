/*
 * Reads per-processor tick counters from the stat file. read() takes text only until the cpu lines
 * are complete, then parse() keeps the numbered cpuN lines and folds their columns into four
 * states. One malformed cpuN line fails the whole read, so callers never get a partial list.
 */
#include "Platform/LinuxCpuSource.h"

namespace kivo {

using namespace SourceText;

LinuxCpuSource::LinuxCpuSource(const std::string& procRoot) : file_(procRoot + "/stat", 16384) {}

namespace {
// The cpu lines come first; once a later line has started they are all in.
bool hasAllCpuLines(std::string_view text)
{
    // Complete once a newline is followed by a non-"cpu" line: "cpu …\ncpu0 …\nintr" is done at
    // "intr". Text ending right after a newline is not yet complete, since the next line may still
    // be a cpu line.
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos)
            return false;
        if (nl + 1 < text.size() && text.compare(nl + 1, 3, "cpu") != 0)
            return true;
        pos = nl + 1;
    }
    return false;
}
} // namespace

std::optional<std::vector<CpuTicks>> LinuxCpuSource::read()
{
    const auto text = file_.readUntil(hasAllCpuLines);
    if (!text)
        return std::nullopt;
    return parse(*text);
}

std::optional<std::vector<CpuTicks>> LinuxCpuSource::parse(std::string_view text)
{
    std::vector<CpuTicks> out;
    bool sawAggregate = false;
    bool malformed = false;
    forEachLine(text, [&](std::string_view line) {
        // Lines such as intr or ctxt are ignored, and once a line is malformed every later line is
        // skipped.
        if (malformed || line.substr(0, 3) != "cpu")
            return;
        std::string_view rest = line;
        const std::string_view name = nextField(rest);
        if (name == "cpu") {
            sawAggregate = true;
            return;
        }
        if (!parseNumber<unsigned>(name.substr(3))) // not "cpuN"
            return;
        // user nice system idle iowait irq softirq steal [guest guest_nice]
        uint64_t v[8] = {};
        // Only eight columns are read. Missing trailing ones stay 0, so a four-column line gives
        // zero iowait, irq, softirq and steal.
        for (int i = 0; i < 8; ++i) {
            const std::string_view f = nextField(rest);
            if (f.empty()) {
                // Old kernels stop after fewer columns; at least four are needed.
                if (i < 4)
                    malformed = true;
                break;
            }
            const auto n = parseNumber<uint64_t>(f);
            if (!n) {
                malformed = true;
                return;
            }
            v[i] = *n;
        }
        if (malformed)
            return;
        CpuTicks t;
        t.user = v[0];
        t.nice = v[1];
        t.system = v[2] + v[5] + v[6] + v[7];
        t.idle = v[3] + v[4];
        out.push_back(t);
    });
    // Text holding only the aggregate line gives an empty list, not nullopt; text with neither the
    // aggregate line nor any cpuN line fails.
    if (malformed || (!sawAggregate && out.empty()))
        return std::nullopt;
    return out;
}

} // namespace kivo
