/*
 * Formats a speed-test value in Mbit/s for display.
 */
#include "Metrics/SpeedRow.h"

#include "KivoCore/NumberFormat.h"

namespace kivo::SpeedRow {

QString number(double mbps)
{
    return mbps < 10 ? qformat("%.1f", mbps) : qformat("%.0f", mbps);
}

} // namespace kivo::SpeedRow
