#include "Metrics/SpeedMeasurer.h"

#include "KivoCore/Json.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace kivo {

namespace {

int toMs(double seconds)
{
    if (!(seconds > 0))
        return 0;
    return int(std::min(seconds, 3600.0) * 1000.0);
}

// What a server may send back for one upload; more is not a speed-test server.
constexpr qint64 kMostAnswer = 1 << 20;

QUrl endpoint(const QUrl& base, const QString& name)
{
    QUrl url = base;
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QLatin1Char('/') + name);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

bool answeredWell(QNetworkReply* reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int code = status.isValid() ? status.toInt() : 0;
    return code >= 200 && code < 300;
}

// One direction of the measurement: a few parallel streams of requests for a
// fixed time. A stream whose request ends well starts the next one; a stream
// whose request fails stays down, so an unreachable server ends the phase at
// once instead of being retried until the time is up.
class Phase {
public:
    enum Direction { download, upload };

    Phase(QNetworkAccessManager& nam, const SpeedMeasurer::Config& config, Direction direction,
          std::function<void()> done)
        : nam_(nam), config_(config), direction_(direction), done_(std::move(done)),
          streams_(size_t(std::clamp(config.streams, 1, 16)))
    {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { end(); });
        if (direction_ == upload)
            body_ = QByteArray(qsizetype(std::max<qint64>(config_.uploadMost, 1)), 'x');
    }

    ~Phase() { halt(); }

    void start()
    {
        running_ = true;
        clock_.start();
        timer_.start(toMs(direction_ == download ? config_.downloadSeconds : config_.uploadSeconds));
        for (Stream& s : streams_) {
            s.size = direction_ == upload ? std::clamp<qint64>(config_.uploadFirst, 1, body_.size()) : 0;
            launch(s);
        }
    }

    // Throughput in bits per second; 0 when nothing moved.
    double bitsPerSecond() const
    {
        if (direction_ == download)
            return endedAt_ > 0 ? double(downloaded_) * 8.0 / endedAt_ : 0.0;
        // Uploads count only bodies the server has taken in full, each stream
        // over its own time up to its last completion: bytes still sitting in
        // socket buffers would make the rate look higher than it is.
        double total = 0;
        for (const Stream& s : streams_)
            if (s.lastCompletion > 0)
                total += double(s.completed) * 8.0 / s.lastCompletion;
        return total;
    }

    // Aborts whatever is still in flight; the replies belong to the manager.
    void halt()
    {
        running_ = false;
        timer_.stop();
        for (Stream& s : streams_)
            drop(s);
    }

private:
    struct Stream {
        QNetworkReply* reply = nullptr;
        qint64 size = 0;     // upload body size of the current request
        qint64 read = 0;     // bytes read from the current reply
        double startedAt = 0;
        qint64 completed = 0;      // upload bytes of finished requests
        double lastCompletion = 0; // seconds from the phase start
    };

    double elapsed() const { return double(clock_.nsecsElapsed()) / 1e9; }

    void launch(Stream& s)
    {
        QNetworkRequest request;
        // Identity encoding: a compressed body of zeros would count as far more
        // than what crossed the network.
        request.setRawHeader("Accept-Encoding", "identity");
        request.setRawHeader("User-Agent", "Pomibar");
        // Separate connections per stream rather than one multiplexed one.
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setTransferTimeout(std::max(toMs(config_.stallSeconds), 1));
        s.read = 0;
        s.startedAt = elapsed();
        QNetworkReply* reply;
        if (direction_ == download) {
            QUrl url = endpoint(config_.base, QStringLiteral("__down"));
            QUrlQuery query;
            query.addQueryItem(QStringLiteral("bytes"), QString::number(std::max<qint64>(config_.downloadChunk, 1)));
            url.setQuery(query);
            request.setUrl(url);
            reply = nam_.get(request);
        } else {
            request.setUrl(endpoint(config_.base, QStringLiteral("__up")));
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
            // The body stays alive in the phase for as long as any request runs.
            reply = nam_.post(request, QByteArray::fromRawData(body_.constData(), qsizetype(s.size)));
        }
        s.reply = reply;
        reply->setReadBufferSize(256 * 1024);
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [this, &s, reply] { readable(s, reply); });
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, &s, reply] { finished(s, reply); });
    }

    void readable(Stream& s, QNetworkReply* reply)
    {
        if (s.reply != reply)
            return;
        if (!answeredWell(reply)) {
            // An error page is not test data.
            fail(s);
            return;
        }
        const qint64 most = direction_ == download ? std::max<qint64>(config_.downloadChunk, 1) : kMostAnswer;
        char buffer[64 * 1024];
        qint64 n;
        while ((n = reply->read(buffer, sizeof buffer)) > 0) {
            const qint64 counted = std::min(n, most - s.read);
            s.read += counted;
            if (direction_ == download && running_)
                downloaded_ += counted;
            if (s.read >= most && counted < n) {
                // More than was asked for: not a server to measure against.
                fail(s);
                return;
            }
        }
    }

    void finished(Stream& s, QNetworkReply* reply)
    {
        if (s.reply != reply)
            return;
        readable(s, reply);
        if (s.reply != reply)
            return;
        s.reply = nullptr;
        reply->deleteLater();
        const bool good = reply->error() == QNetworkReply::NoError && answeredWell(reply);
        if (!good || !running_) {
            streamEnded();
            return;
        }
        if (direction_ == upload) {
            const double now = elapsed();
            s.completed += s.size;
            s.lastCompletion = now;
            // Bodies grow while they go by quickly, so a fast line is measured
            // with large transfers and a slow one still completes a few.
            if (now - s.startedAt < config_.uploadSeconds / 4)
                s.size = std::min<qint64>(s.size * 2, body_.size());
        }
        launch(s);
    }

    void fail(Stream& s)
    {
        drop(s);
        streamEnded();
    }

    void drop(Stream& s)
    {
        QNetworkReply* reply = s.reply;
        if (!reply)
            return;
        s.reply = nullptr; // first, so the signals abort() sends are ignored
        reply->abort();
        reply->deleteLater();
    }

    void streamEnded()
    {
        if (!running_)
            return;
        for (const Stream& s : streams_)
            if (s.reply)
                return;
        end();
    }

    void end()
    {
        if (!running_)
            return;
        endedAt_ = elapsed();
        halt();
        // Always later, so the caller's loop is running when it hears of it;
        // tied to this phase so nothing fires once the measurement is gone.
        QTimer::singleShot(0, &timer_, [done = done_] { done(); });
    }

    QNetworkAccessManager& nam_;
    const SpeedMeasurer::Config& config_;
    Direction direction_;
    std::function<void()> done_;
    std::vector<Stream> streams_; // never resized: the connections hold references
    QTimer timer_;
    QElapsedTimer clock_;
    QByteArray body_;
    bool running_ = false;
    double endedAt_ = 0;
    qint64 downloaded_ = 0;
};

} // namespace

QUrl SpeedMeasurer::defaultBase() { return QUrl(QStringLiteral("https://speed.cloudflare.com")); }

SpeedMeasurer::Config SpeedMeasurer::Config::fromEnvironment()
{
    Config config;
    const QString text = qEnvironmentVariable("POMIBAR_SPEED_TEST_URL").trimmed();
    if (!text.isEmpty()) {
        const QUrl url(text, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) &&
            !url.host().isEmpty())
            config.base = url;
    }
    return config;
}

QByteArray SpeedMeasurer::run(const Config& config)
{
    if (!QCoreApplication::instance())
        return {};

    QNetworkAccessManager nam;
    nam.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    QEventLoop loop;
    bool cutShort = false;

    // The hard limit: whatever hangs, the measurement ends by the deadline.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &loop, [&] {
        cutShort = true;
        loop.quit();
    });

    Phase up(nam, config, Phase::upload, [&] { loop.quit(); });
    Phase down(nam, config, Phase::download, [&] { up.start(); });

    watchdog.start(std::max(toMs(config.deadlineSeconds), 1));
    QTimer::singleShot(0, &loop, [&] { down.start(); });
    loop.exec();
    watchdog.stop();
    down.halt();
    up.halt();
    if (cutShort)
        return {};

    Json::Value out = Json::Value::object();
    out["dl_throughput"] = down.bitsPerSecond();
    out["ul_throughput"] = up.bitsPerSecond();
    return QByteArray::fromStdString(Json::write(out));
}

} // namespace kivo
