/*
 * Runs a speed measurement on the global thread pool, turns the measurer's JSON into a Reading,
 * and keeps the last good one in the defaults store. run() marks the test running and clears
 * failure. The watcher's finished handler runs on this object's thread and calls finish().
 * finish() either sets failed or saves the reading and signals the pet.
 */
#include "Metrics/SpeedTest.h"

#include "KivoCore/Clock.h"
#include "KivoCore/Json.h"
#include "KivoCore/Localization.h"
#include "Metrics/SpeedMeasurer.h"
#include "Models/AppDefaults.h"
#include "Models/DefaultsStore.h"
#include "Pet/PetSignals.h"

#include <QFutureWatcher>
#include <QtConcurrent>

namespace kivo {

namespace {
// Key under which the constructor reads and save() writes the stored reading.
const QString kKey = QStringLiteral("speedTest");
}

QByteArray SpeedTest::Reading::toJson() const
{
    Json::Value out = Json::Value::object();
    out["downMbps"] = downMbps;
    out["upMbps"] = upMbps;
    out["date"] = date;
    return QByteArray::fromStdString(Json::write(out));
}

std::optional<SpeedTest::Reading> SpeedTest::Reading::fromJson(const QByteArray& data)
{
    const auto value = Json::parse(std::string_view(data.constData(), size_t(data.size())));
    if (!value || !value->is_object())
        return std::nullopt;
    const auto down = Json::number(*value, "downMbps");
    const auto up = Json::number(*value, "upMbps");
    const auto date = Json::number(*value, "date");
    if (!down || !up || !date)
        return std::nullopt;
    return Reading{*down, *up, *date};
}

// An unreadable stored value leaves last_ empty.
SpeedTest::SpeedTest(DefaultsStore& store, Measure measure, QObject* parent)
    : QObject(parent), store_(store), measure_(std::move(measure))
{
    // Data that does not read as a reading stays where it is until the next
    // good test overwrites it.
    if (const auto data = store_.data(kKey))
        last_ = Reading::fromJson(*data);
}

SpeedTest::~SpeedTest() = default;

SpeedTest& SpeedTest::shared()
{
    // Never deleted, so the instance lives until the process exits.
    static SpeedTest* instance = new SpeedTest(AppDefaults::store());
    return *instance;
}

void SpeedTest::run()
{
    // A request made while a measurement is pending is ignored, not queued.
    if (isRunning_)
        return;
    setRunning(true);
    // Clears an earlier failure so it does not show during the new run.
    setFailed(false);
    // The watcher belongs to this object, so a result that comes back after it
    // is gone goes nowhere; the measurement itself ends by its own deadline.
    auto* watcher = new QFutureWatcher<std::optional<Reading>>(this);
    // With this as the context object, the handler runs on this object's thread, not the pool's.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        // The future has finished, so result() returns without waiting.
        finish(watcher->future().result());
    });
    // Runs the blocking measurer off this thread, so this object's event loop keeps running.
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), measure_));
}

void SpeedTest::finish(const std::optional<Reading>& reading)
{
    setRunning(false);
    // A failed run keeps the previous reading in last().
    if (!reading) {
        setFailed(true);
        return;
    }
    save(*reading);
    PetSignals::shared().send(PetSignal::speedTest);
}

void SpeedTest::save(const Reading& reading)
{
    last_ = reading;
    emit lastChanged();
    store_.setData(kKey, reading.toJson());
}

void SpeedTest::setRunning(bool running)
{
    isRunning_ = running;
    // The change signals fire even when the value is unchanged.
    emit isRunningChanged();
}

void SpeedTest::setFailed(bool failed)
{
    failed_ = failed;
    emit failedChanged();
}

const QString& SpeedTest::helpText()
{
    static const QString text =
        L(QStringLiteral("인터넷 속도 측정 서버로 약 15초 동안 다운로드·업로드 속도를 잽니다. 데이터를 꽤 씁니다."));
    return text;
}

std::optional<SpeedTest::Reading> SpeedTest::measure()
{
    const QByteArray output = SpeedMeasurer::run(SpeedMeasurer::Config::fromEnvironment());
    return parse(output, Clock::system().sinceReferenceDate());
}

std::optional<SpeedTest::Reading> SpeedTest::parse(const QByteArray& output, double date)
{
    const auto value = Json::parse(std::string_view(output.constData(), size_t(output.size())));
    if (!value || !value->is_object())
        return std::nullopt;
    const auto down = Json::number(*value, "dl_throughput");
    const auto up = Json::number(*value, "ul_throughput");
    if (!down || !up)
        return std::nullopt;
    // Only a run where both directions are 0 or NaN is rejected. Example: dl 0 and ul 2000000 give
    // Reading{0, 2, date}.
    if (!(*down > 0) && !(*up > 0))
        return std::nullopt;
    // Example: 93500000 bit/s becomes 93.5 Mbit/s.
    return Reading{*down / 1'000'000.0, *up / 1'000'000.0, date};
}

} // namespace kivo
