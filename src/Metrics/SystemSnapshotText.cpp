/*
 * Turns a system snapshot into fixed Korean text lines for a language model's prompt, and ranks
 * which applications are using the most CPU right now. lines and verdicts read only the snapshot
 * and the busy-app names they are given. busyApps builds those names from CPU windows: it turns
 * each window into a ProcessEntry with its rate in cores, groups processes under their application
 * through applicationOf, and keeps the top three through topNames. The gap between no list and an
 * empty list runs from busyApps into lines: nothing means no window could be measured, and empty
 * means no application reached a tenth of a core.
 */
#include "Metrics/SystemSnapshotText.h"
#include "KivoCore/Fmt.h"
#include "KivoCore/NumberFormat.h"
#include "Metrics/CPUSampler.h"
#include "Metrics/MemorySampler.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kivo::SystemSnapshotText {

namespace {

// Takes a fraction, not a percentage: 0.1234 becomes "12.3%".
QString percent(double share) { return qformat("%.1f%%", share * 100); }

QString levelWord(MemoryPressureLevel level)
{
    switch (level) {
    case MemoryPressureLevel::normal: return QStringLiteral("보통");
    case MemoryPressureLevel::warning: return QStringLiteral("높음");
    case MemoryPressureLevel::critical: return QStringLiteral("매우 높음");
    }
    return {};
}

QString thermalWord(ThermalState state)
{
    switch (state) {
    case ThermalState::nominal: return QStringLiteral("보통");
    case ThermalState::fair: return QStringLiteral("조금 따뜻함");
    case ThermalState::serious: return QStringLiteral("뜨거움");
    case ThermalState::critical: return QStringLiteral("아주 뜨거움");
    }
    return QStringLiteral("알 수 없음");
}

} // namespace

QStringList lines(const SystemSnapshot& s, const std::optional<QStringList>& busyApps)
{
    QStringList out;
    out << QStringLiteral("CPU: ") + percent(CPUSampler::busyShare(s.cpu));

    const uint64_t used = MemorySampler::used(s.memory);
    // The share is 0 when total is 0, so there is no division by zero, and it is capped at 1, so a
    // used figure above total prints as 100.0%.
    const double usedShare = s.memory.total == 0 ? 0.0 : std::min(double(used) / double(s.memory.total), 1.0);
    out << QStringLiteral("메모리: ") + percent(usedShare) + QStringLiteral(" (") + Fmt::mem(used) + QStringLiteral(" / ") +
               Fmt::mem(s.memory.total) + QStringLiteral(", 압력 ") + levelWord(s.memory.pressureLevel) +
               QStringLiteral(")");

    if (s.disk)
        out << QStringLiteral("저장 공간: ") + Fmt::disk(s.disk->available) + QStringLiteral(" 남음 (전체 ") +
                   Fmt::disk(s.disk->total) + QStringLiteral(")");

    if (s.battery) {
        // Charging wins over plugged in; a battery that is neither gets no suffix.
        QString line = QStringLiteral("배터리: ") + QString::number(s.battery->percent) + QStringLiteral("%");
        if (s.battery->isCharging)
            line += QStringLiteral(" (충전 중)");
        else if (s.battery->isPluggedIn)
            line += QStringLiteral(" (전원 연결)");
        out << line;
    }

    out << QStringLiteral("발열: ") + thermalWord(s.thermalState);
    out << QStringLiteral("네트워크: 다운로드 ") + Fmt::rate(s.network.downloadBytesPerSec) + QStringLiteral(", 업로드 ") +
               Fmt::rate(s.network.uploadBytesPerSec);
    out << QStringLiteral("켜진 지: ") + Fmt::uptime(s.uptime);

    // No list means unknown and leaves the line out; an empty list prints the word for none; a
    // longer list is cut to its first three names.
    if (busyApps)
        out << QStringLiteral("바쁜 앱: ") +
                   (busyApps->isEmpty() ? QStringLiteral("없음") : busyApps->mid(0, 3).join(QStringLiteral(", ")));
    return out;
}

QStringList verdicts(const SystemSnapshot& s)
{
    QStringList problems, fine;

    // Limiting the share changes no verdict: above 1 is still busy, below 0
    // or not a number still idle.
    const double x = CPUSampler::busyShare(s.cpu);
    // A share of 0.7 or more is busy and 0.3 or more is a little busy; 0.45, for example, lands
    // among the fine points.
    if (x >= 0.7)
        problems << QStringLiteral("CPU가 많이 바쁨, 느린 이유일 수 있음");
    else if (x >= 0.3)
        fine << QStringLiteral("CPU는 조금 바쁘지만 괜찮음");
    else
        fine << QStringLiteral("CPU 여유 있음");

    switch (s.memory.pressureLevel) {
    case MemoryPressureLevel::normal: fine << QStringLiteral("메모리 넉넉함"); break;
    case MemoryPressureLevel::warning: problems << QStringLiteral("메모리가 부족해지는 중, 느린 이유일 수 있음"); break;
    case MemoryPressureLevel::critical: problems << QStringLiteral("메모리가 아주 부족함, 느린 가장 큰 이유"); break;
    }

    // A disk with zero total gives no verdict either way; less than a tenth free, such as 9 of 100
    // units, is a problem.
    if (s.disk && s.disk->total != 0) {
        if (double(s.disk->available) / double(s.disk->total) < 0.1)
            problems << QStringLiteral("저장 공간이 거의 참, 정리 필요");
        else
            fine << QStringLiteral("저장 공간 넉넉함");
    }

    if (s.thermalState == ThermalState::serious || s.thermalState == ThermalState::critical)
        problems << QStringLiteral("맥이 뜨거워서 스스로 속도를 낮추는 중");

    // Only a battery at or below 20 percent that is not charging counts; being plugged in without
    // charging does not clear it.
    if (s.battery && s.battery->percent <= 20 && !s.battery->isCharging)
        problems << QStringLiteral("배터리 부족, 충전 필요");

    if (s.uptime > 604800)
        fine << QStringLiteral("오래 켜 둠, 재시동하면 나아질 수 있음");

    // When nothing is wrong, one no-clear-reason line takes the problems' place, so the result
    // always opens with a line from the problem slot.
    if (problems.isEmpty())
        problems << QStringLiteral("지금 숫자로는 느릴 뚜렷한 이유 없음");
    return problems + fine;
}

std::optional<QString> applicationOf(const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A bundle anywhere in the path wins over every later rule, and size above 4 skips a part that
    // is only ".app"; "/Applications/X.app/Contents/MacOS/X" gives "X".
    for (const QString& part : parts)
        if (part.endsWith(QLatin1String(".app")) && part.size() > 4)
            return part.chopped(4);
    // Linux applications that run as many processes keep them in one folder:
    // /opt/<app>/..., /usr/lib/<app>/... (browsers and their helpers),
    // /snap/<app>/<revision>/... and an AppImage's /tmp/.mount_<App>XXXXXX/...
    if (parts.size() >= 3) {
        // The three-part minimum means the application folder must have something under it:
        // "/opt/x/bin" gives "x", but "/opt/x" gives nothing from this rule.
        const QString& top = parts[0];
        if (top == QLatin1String("opt") || top == QLatin1String("snap"))
            return parts[1];
        if (top == QLatin1String("usr") && parts.size() >= 4
            && (parts[1] == QLatin1String("lib") || parts[1] == QLatin1String("lib64")
                || parts[1] == QLatin1String("libexec"))) {
            // Multi-arch systems put the platform's folder ("x86_64-linux-gnu"),
            // and often a libexec folder under it, before the application's own;
            // neither names an application.
            qsizetype i = 2;
            // Example: "/usr/lib/x86_64-linux-gnu/libexec/x/x-helper" moves i from 2 past the
            // platform and libexec folders to 4, giving "x".
            if (parts[i].contains(QLatin1String("-linux-"))) {
                ++i;
                if (parts[i] == QLatin1String("libexec"))
                    ++i;
            }
            // The candidate must not be the executable itself: "/usr/lib/x86_64-linux-gnu/tool"
            // moves i to 3, the last part, so nothing is returned.
            if (i < parts.size() - 1)
                return parts[i];
        }
    }
    // Checked after the top-folder rules; size above 13 leaves at least one name character between
    // the 7-character prefix and the 6-character suffix, so ".mount_Editor1a2b3c" gives "Editor".
    for (const QString& part : parts)
        if (part.startsWith(QLatin1String(".mount_")) && part.size() > 13)
            return part.mid(7).chopped(6); // the mount point ends in six random characters
    return std::nullopt;
}

QStringList topNames(const std::vector<ProcessEntry>& entries)
{
    std::map<QString, double> sums;
    for (const ProcessEntry& e : entries) {
        QString name = e.name;
        if (e.path)
            if (const auto app = applicationOf(*e.path))
                name = *app;
        // Keyed by name, so a process's own name and an application name that happen to match are
        // summed together.
        sums[name] += e.cpu;
    }
    std::vector<std::pair<QString, double>> kept;
    // The floor applies to the sum: two helpers at 0.06 each make 0.12 and are kept, though
    // neither would be kept alone.
    for (const auto& [name, sum] : sums)
        if (sum >= 0.1)
            kept.emplace_back(name, sum);
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        if (a.second != b.second)
            return a.second > b.second;
        return a.first < b.first;
    });
    QStringList out;
    for (size_t i = 0; i < kept.size() && i < 3; ++i)
        out << kept[i].first;
    return out;
}

std::optional<QStringList> busyApps(const std::vector<CPUWindow>& windows, const SystemInfoSource& system)
{
    std::vector<ProcessEntry> entries;
    for (const CPUWindow& w : windows) {
        // A window whose end time is not after its start, NaN times included, is skipped; this
        // also keeps the division below off a zero or negative span.
        if (!(w.firstT < w.lastT))
            continue;
        std::optional<QString> path;
        if (const auto p = system.executablePath(w.pid))
            path = QString::fromUtf8(p->data(), qsizetype(p->size())); // invalid bytes become U+FFFD
        // CPU seconds gained over wall seconds elapsed gives cores: 3 CPU seconds over 2 seconds
        // is 1.5.
        entries.push_back({w.name, path, (w.lastCPU - w.firstCPU) / (w.lastT - w.firstT)});
    }
    // With no measurable window the answer is unknown, which is kept apart from an empty ranking
    // in which nothing crossed the floor.
    if (entries.empty())
        return std::nullopt;
    return topNames(entries);
}

} // namespace kivo::SystemSnapshotText
