#pragma once
#include "Models/MetricRecords.h"

#include <QString>
#include <QStringList>
#include <functional>

// "--metrics-dump": one full sample from a private monitor, printed as a
// fixed-layout report with what a sample cost.
namespace kivo::MetricsCLI {

// Samples (blocking about 1.3 s) and prints each line through `print`.
void run(const std::function<void(const QString&)>& print);

// The report of a snapshot, without the cost line.
QStringList report(const SystemSnapshot& snapshot);
// The cost line, from the two samples' durations in nanoseconds.
QString costLine(double firstNanoseconds, double nextNanoseconds);
// A rate as "<bytes>/s", the fraction dropped.
QString rate(double bytesPerSecond);

} // namespace kivo::MetricsCLI
