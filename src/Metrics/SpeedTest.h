#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace kivo {

// The internet speed test: download and upload throughput, measured on request.
class SpeedTest {
public:
    struct Reading {
        double downMbps = 0; // megabits per second (bit/s ÷ 1,000,000)
        double upMbps = 0;
        double date = 0;     // when the measurement finished, seconds since 2001-01-01 UTC

        bool operator==(const Reading&) const = default;

        // {"downMbps": n, "upMbps": n, "date": seconds since 2001}
        QByteArray toJson() const;
        // Keys in any order; all three must be numbers.
        static std::optional<Reading> fromJson(const QByteArray& data);
    };

    // The explanation the speed row shows beside its button.
    static const QString& helpText();

    // Measures for about 15 s, blocking the calling thread (see SpeedMeasurer);
    // nothing when no server could be measured.
    static std::optional<Reading> measure();

    // Reads the measurer's JSON output ("dl_throughput" and "ul_throughput" in
    // bit/s) into a reading stamped with the date; nothing when it is not a JSON
    // object, either value is missing or not a number, or neither is above 0.
    static std::optional<Reading> parse(const QByteArray& output, double date);
};

} // namespace kivo
