#pragma once
#include "Models/MetricRecords.h"
#include "Platform/SystemInfoSource.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <sys/types.h>
#include <vector>

// Plain Korean facts about a snapshot for the assistant's prompts: what the
// numbers are, what is wrong and what is fine, and which apps burn CPU now.
// The texts are fixed, not localised: they are read by a language model.
namespace kivo::SystemSnapshotText {

// The fact lines. Busy-app names: nothing means unknown (no line), an empty
// list means no app is busy.
QStringList lines(const SystemSnapshot& snapshot, const std::optional<QStringList>& busyApps);
// Problems first, then fine points.
QStringList verdicts(const SystemSnapshot& snapshot);

// One process as the busy-app ranking sees it: its name, its executable's
// full path when known, and its CPU use in cores (1.0 is one full core).
struct ProcessEntry {
    QString name;
    std::optional<QString> path;
    double cpu = 0;
};
// The application a process belongs to, from its executable's path: a bundle
// ("X.app"), or the folder of an application installed whole (/opt/X,
// /usr/lib/X, /snap/X, an AppImage's mount); nothing for a lone program.
std::optional<QString> applicationOf(const QString& path);
// At most three names whose summed use is at least a tenth of a core; the
// processes of one application count together under its name. Largest first,
// ties by name.
QStringList topNames(const std::vector<ProcessEntry>& entries);

// A process's cumulative CPU seconds at the start and end of the watched window.
struct CPUWindow {
    pid_t pid = 0;
    QString name;
    double firstT = 0;
    double firstCPU = 0;
    double lastT = 0;
    double lastCPU = 0;
};
// The busy apps from the runaway-process watcher's windows; nothing when no
// window spans any time.
std::optional<QStringList> busyApps(const std::vector<CPUWindow>& windows, const SystemInfoSource& system);

} // namespace kivo::SystemSnapshotText
