/*
 * Formats byte counts by dividing repeatedly by the step and rounding to a precision that depends
 * on the unit. The rounded text is parsed back, so that a value which rounds up to a full step
 * moves on to the next unit.
 */
#include "Metrics/ByteCount.h"
#include "KivoCore/NumberFormat.h"

#include <array>
#include <charconv>

namespace kivo::ByteCount {

namespace {
constexpr std::array<const char*, 6> kUnits = {"KB", "MB", "GB", "TB", "PB", "EB"};

// Kilobytes whole, megabytes to a tenth, larger units to a hundredth.
int digitsFor(size_t unit) { return unit == 0 ? 0 : unit == 1 ? 1 : 2; }

std::string trimZeros(std::string text)
{
    if (text.find('.') == std::string::npos)
        return text;
    // The dot check keeps whole numbers such as "100" from losing their zeros.
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}
} // namespace

QString format(int64_t bytes, Style style)
{
    if (bytes < 0) {
        // Works on the magnitude without negating INT64_MIN directly; for INT64_MIN it is 2^63,
        // which is then clamped to INT64_MAX.
        const uint64_t magnitude = uint64_t(-(bytes + 1)) + 1;
        return QStringLiteral("-") + format(int64_t(magnitude > uint64_t(INT64_MAX) ? INT64_MAX : magnitude), style);
    }
    if (bytes == 0)
        return QStringLiteral("Zero KB");
    if (bytes == 1)
        return QStringLiteral("1 byte");
    const double step = style == Style::file ? 1000.0 : 1024.0;
    if (double(bytes) < step)
        return qformat("%lld bytes", (long long)bytes);

    size_t unit = 0;
    double value = double(bytes) / step;
    // Example, file style: 1,500,000 bytes → 1500 KB → 1.5 MB, shown with a tenth as "1.5 MB". At
    // EB the loop stops, however large the value.
    while (value >= step && unit + 1 < kUnits.size()) {
        value /= step;
        ++unit;
    }
    std::string number = cformat("%.*f", digitsFor(unit), value);
    // 999.7 KB shows as 1 MB, not as 1000 KB.
    double shown = 0;
    std::from_chars(number.data(), number.data() + number.size(), shown);
    // Example: 999,700 bytes (file) rounds to "1000" KB, so it becomes 0.9997 MB, printed as "1.0"
    // and trimmed to "1 MB".
    if (shown >= step && unit + 1 < kUnits.size()) {
        value /= step;
        ++unit;
        number = cformat("%.*f", digitsFor(unit), value);
    }
    return QString::fromStdString(trimZeros(number) + " " + kUnits[unit]);
}

} // namespace kivo::ByteCount
