#pragma once
#include <QByteArray>
#include <QUrl>
#include <QtGlobal>

namespace kivo {

// Measures internet download and upload throughput over HTTP(S) against a
// speed-test server, and writes the result in the JSON form the speed test
// reads: {"dl_throughput": bits/s, "ul_throughput": bits/s}.
//
// The server answers two requests, relative to its base URL:
//   GET  <base>/__down?bytes=N   N bytes of body
//   POST <base>/__up             takes a body of any size, answers 2xx
// The default server is Cloudflare's public speed test, which serves exactly
// these: https://speed.cloudflare.com/__down?bytes=25000000 and
// https://speed.cloudflare.com/__up.
class SpeedMeasurer {
public:
    struct Config {
        QUrl base = defaultBase();
        double downloadSeconds = 7.0;
        double uploadSeconds = 7.0;
        int streams = 4;            // parallel connections per direction
        double stallSeconds = 5.0;  // a request that moves no byte for this long is dropped
        double deadlineSeconds = 25.0; // the whole measurement ends by then, with no result
        qint64 downloadChunk = 25'000'000; // bytes asked per GET, and the most read from one
        qint64 uploadFirst = 128 * 1024;   // first body size of each upload stream
        qint64 uploadMost = 25'000'000;    // largest body sent

        // The defaults, with the base URL taken from POMIBAR_SPEED_TEST_URL when
        // it holds an http or https URL with a host.
        static Config fromEnvironment();
    };

    static QUrl defaultBase();

    // Runs download then upload, blocking the calling thread inside its own
    // event loop (the thread needs a QCoreApplication to exist). Returns the
    // JSON text, with 0 for a direction that moved nothing; empty when the
    // deadline cut the measurement short or Qt networking is not available.
    static QByteArray run(const Config& config);
};

} // namespace kivo
