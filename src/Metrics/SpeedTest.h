#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace kivo {

class DefaultsStore;

// The internet speed test: download and upload throughput, measured on the
// user's request. Keeps the last good reading in the defaults store so it
// survives restarts; the dashboard's speed row observes it.
class SpeedTest : public QObject {
    Q_OBJECT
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

    using Measure = std::function<std::optional<Reading>()>;

    // Loads the stored reading from the store; tests pass their own measurer.
    explicit SpeedTest(DefaultsStore& store, Measure measure = &SpeedTest::measure, QObject* parent = nullptr);
    ~SpeedTest() override;

    // Over AppDefaults::store(); created on first use, on the main thread.
    static SpeedTest& shared();

    // The explanation the speed row shows beside its button.
    static const QString& helpText();

    // Measures for about 15 s, blocking the calling thread (see SpeedMeasurer);
    // nothing when no server could be measured.
    static std::optional<Reading> measure();

    // Reads the measurer's JSON output ("dl_throughput" and "ul_throughput" in
    // bit/s) into a reading stamped with the date; nothing when it is not a JSON
    // object, either value is missing or not a number, or neither is above 0.
    static std::optional<Reading> parse(const QByteArray& output, double date);

    const std::optional<Reading>& last() const { return last_; }
    bool isRunning() const { return isRunning_; }
    bool failed() const { return failed_; }

    // Starts one measurement in the background unless one is running; returns
    // at once. The result arrives on this object's thread: a reading is saved
    // and told to the pet, no reading sets failed() and keeps last().
    void run();

    // Makes the reading last() and stores it under "speedTest".
    void save(const Reading& reading);

signals:
    void lastChanged();
    void isRunningChanged();
    void failedChanged();

private:
    void finish(const std::optional<Reading>& reading);
    void setRunning(bool running);
    void setFailed(bool failed);

    DefaultsStore& store_;
    Measure measure_;
    std::optional<Reading> last_;
    bool isRunning_ = false;
    bool failed_ = false;
};

} // namespace kivo
