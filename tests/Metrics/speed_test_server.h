/*
 * Runs the speed-test peer on a dedicated thread with its own event loop. SpeedServer starts the
 * thread, blocks on a promise for the bound port, and creates one SpeedPeer per accepted socket.
 * Each peer runs a small state machine over its socket: it parses a header, then sends or reads a
 * counted body, then returns for the next request, paced by a byte budget that a 10 ms timer
 * refills. The request counter is an atomic, written by peers on the server thread and read by the
 * test thread.
 */
#pragma once
// A small HTTP/1.1 speed-test peer on 127.0.0.1, run in its own thread:
//   GET  /__down?bytes=N  answers N bytes
//   POST /__up            reads the whole body, answers 200 with no body
// Each connection sends and reads at most `rate` bytes per second (0: no
// limit). A stalling server takes connections and requests and never answers
// nor reads bodies.
#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <atomic>
#include <future>

namespace kivo::test {

class SpeedPeer : public QObject {
public:
    // The peer takes the socket as a child, is owned by owner, and deletes itself on disconnect.
    // With a positive rate the budget starts at zero, so nothing moves until the first tick; with
    // a zero rate the timer never starts.
    SpeedPeer(QTcpSocket* socket, qint64 rate, bool stall, std::atomic<int>& requests, QObject* owner)
        : QObject(owner), socket_(socket), rate_(rate), stall_(stall), requests_(requests)
    {
        socket_->setParent(this);
        // Small buffers, so a paced reader really holds the sender back.
        socket_->setReadBufferSize(64 * 1024);
        socket_->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 64 * 1024);
        connect(socket_, &QTcpSocket::readyRead, this, [this] { pump(); });
        connect(socket_, &QTcpSocket::bytesWritten, this, [this] { pump(); });
        connect(socket_, &QTcpSocket::disconnected, this, [this] { deleteLater(); });
        tick_.setInterval(10);
        tick_.setTimerType(Qt::PreciseTimer);
        connect(&tick_, &QTimer::timeout, this, [this] {
            // Earned by the time that really passed, at most 50 ms worth, so
            // late ticks neither lose nor bunch up much of the rate.
            const double seconds = double(clock_.restart()) / 1000.0;
            // At 1,000,000 B/s a 10 ms tick adds 10000 bytes, and the cap of rate/20 holds the
            // budget at 50000 however late the tick comes.
            budget_ = std::min(budget_ + qint64(double(rate_) * seconds), rate_ / 20);
            pump();
        });
        if (rate_ > 0) {
            clock_.start();
            tick_.start();
        }
        pump();
    }

private:
    enum State { header, sending, reading, stalled };

    // Without a rate, each step may move up to 1 MiB before the 64 KiB chunk limit applies.
    qint64 allowance() const { return rate_ > 0 ? budget_ : (1 << 20); }

    // Loops until nothing can advance, whether for lack of header bytes, room in the output queue,
    // budget or incoming body. It runs on every read, every write completion, every tick and once
    // at construction, so any of these can resume a stopped transfer.
    void pump()
    {
        for (;;) {
            if (state_ == stalled)
                return;
            if (state_ == header) {
                const qsizetype end = head_.indexOf("\r\n\r\n");
                if (end < 0) {
                    if (socket_->bytesAvailable() == 0)
                        return;
                    head_ += socket_->read(4096);
                    continue;
                }
                const QByteArray request = head_.left(end);
                const QByteArray rest = head_.mid(end + 4);
                head_.clear();
                begin(request, rest);
                continue;
            }
            if (state_ == sending) {
                if (left_ == 0) {
                    state_ = header;
                    continue;
                }
                // More than 256 KiB still queued means the client is reading slowly; the
                // bytesWritten signal resumes the loop later.
                if (socket_->bytesToWrite() > 256 * 1024)
                    return;
                const qint64 n = std::min({left_, allowance(), qint64(64 * 1024)});
                if (n <= 0)
                    return;
                socket_->write(QByteArray(qsizetype(n), '\0'));
                left_ -= n;
                if (rate_ > 0)
                    budget_ -= n;
                continue;
            }
            if (state_ == reading) {
                if (left_ == 0) {
                    socket_->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
                    state_ = header;
                    continue;
                }
                // Body bytes are skipped rather than kept, limited by what has arrived and by the
                // budget.
                const qint64 n = std::min({left_, allowance(), socket_->bytesAvailable()});
                if (n <= 0)
                    return;
                left_ -= socket_->skip(n);
                if (rate_ > 0)
                    budget_ -= n;
                continue;
            }
        }
    }

    // Parses only the method, the target and a Content-Length header, matched case-insensitively;
    // a missing length counts as zero. The request is counted even when the peer stalls.
    void begin(const QByteArray& request, const QByteArray& rest)
    {
        ++requests_;
        const QList<QByteArray> lines = request.split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        const QByteArray method = first.value(0);
        const QUrl target(QString::fromLatin1(first.value(1)));
        qint64 length = 0;
        for (const QByteArray& line : lines)
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (stall_) {
            state_ = stalled;
            return;
        }
        if (method == "GET" && target.path() == QLatin1String("/__down")) {
            left_ = QUrlQuery(target).queryItemValue(QStringLiteral("bytes")).toLongLong();
            socket_->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                           QByteArray::number(left_) + "\r\n\r\n");
            state_ = sending;
        } else if (method == "POST" && target.path() == QLatin1String("/__up")) {
            // Body bytes that arrived with the header are deducted from the length, and the min
            // keeps left_ from going negative.
            left_ = length - std::min<qint64>(rest.size(), length);
            state_ = reading;
        } else {
            socket_->write("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot here\n");
            state_ = header;
        }
        // Body bytes that came with the header belong to an upload.
        if (state_ == header)
            head_ = rest;
    }

    QTcpSocket* socket_;
    qint64 rate_;
    bool stall_;
    std::atomic<int>& requests_;
    QTimer tick_;
    QElapsedTimer clock_;
    qint64 budget_ = 0;
    State state_ = header;
    QByteArray head_;
    qint64 left_ = 0;
};

class SpeedServer {
public:
    struct Options {
        qint64 rate = 0; // bytes per second per connection, 0 unlimited
        bool stall = false;
    };

    explicit SpeedServer(Options options) : options_(options)
    {
        std::promise<quint16> ready;
        auto port = ready.get_future();
        thread_ = QThread::create([this, &ready] {
            // Peers are children of this object, so they are deleted when the thread function
            // returns.
            QObject peers; // every connection ends with the thread
            QTcpServer server;
            server.listen(QHostAddress::LocalHost, 0);
            QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
                while (QTcpSocket* socket = server.nextPendingConnection())
                    new SpeedPeer(socket, options_.rate, options_.stall, requests_, &peers);
            });
            // Port 0 lets the system pick a free port; the constructor blocks on the future until
            // the port is known.
            ready.set_value(server.serverPort());
            QEventLoop loop; // ended by QThread::quit()
            loop.exec();
        });
        thread_->start();
        port_ = port.get();
    }

    // quit ends the event loop, and wait lets the thread function return and destroy its locals,
    // every peer included, before the thread object is deleted.
    ~SpeedServer()
    {
        thread_->quit();
        thread_->wait();
        delete thread_;
    }

    quint16 port() const { return port_; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    int requests() const { return requests_.load(); }

private:
    Options options_;
    QThread* thread_ = nullptr;
    quint16 port_ = 0;
    std::atomic<int> requests_{0};
};

// A loopback port with nothing listening on it.
inline quint16 closedPort()
{
    // Binds to a free port chosen by the system, then closes it so that nothing listens there.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace kivo::test
