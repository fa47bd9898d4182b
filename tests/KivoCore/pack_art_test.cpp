/*
 * Tests PackArt, which reads a character pack folder (a pack.json manifest plus a frames folder of
 * image files) into RGBA frames for poses, extras and extra takes, along with names, timings,
 * voice and density. A bad pack is refused by throwing PackArt::Invalid with a description. Packs
 * builds pack folders in a temporary root from a default manifest, writing one encoded box image
 * for every frame the manifest counts, and refusal turns a read into its message. Other helpers
 * make frames as PNG, BMP, indexed PNG, a hand-built GIF and a PNG whose header claims a huge
 * size. The tests cover texts, refusals in check order, ids, pixel decoding, smooth high-density
 * art, key sets and loadAll.
 */
#include "KivoCore/PackArt.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <iostream>
#include <sstream>

using namespace kivo;

namespace {

// Two distinct opaque colours, so the tests can tell outline pixels from fill pixels when reading
// frames back.
constexpr QRgb kOutline = qRgb(10, 20, 30);
constexpr QRgb kFill = qRgb(200, 100, 50);

// A frame of the given size: a filled box with a one-pixel outline.
QImage boxImage(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    // For 68 by 40 the box spans rows 10 to 38 and columns 17 to 50, outlined on those four lines;
    // row 39 and the canvas corners stay clear.
    for (int y = h / 4; y < h - 1; ++y)
        for (int x = w / 4; x < w - w / 4; ++x) {
            const bool edge = y == h / 4 || y == h - 2 || x == w / 4 || x == w - w / 4 - 1;
            img.setPixel(x, y, edge ? kOutline : kFill);
        }
    return img;
}

QByteArray encode(const QImage& img, const char* format = "png")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A failed write is recorded as a non-fatal failure, and the bytes written so far are
    // returned.
    EXPECT_TRUE(writer.write(img)) << writer.errorString().toStdString();
    return bytes;
}

// Big-endian 32-bit.
QByteArray be32(uint32_t v)
{
    QByteArray b(4, 0);
    // Most significant byte first, e.g. 68 gives 00 00 00 44.
    b[0] = char(v >> 24), b[1] = char(v >> 16), b[2] = char(v >> 8), b[3] = char(v);
    return b;
}

QByteArray pngChunk(const char* type, const QByteArray& data)
{
    // A PNG chunk is its data length, type, data and a CRC-32 over type and data; zlib's crc32
    // seeded with 0 gives that CRC.
    QByteArray typed = QByteArray(type) + data;
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size())));
    return be32(uint32_t(data.size())) + typed + be32(crc);
}

// A tiny PNG whose header claims a huge image.
QByteArray hugeHeaderPng(uint32_t w, uint32_t h)
{
    QByteArray ihdr = be32(w) + be32(h);
    // The 13-byte IHDR: width, height, bit depth 8, colour type 6 (RGBA), then compression, filter
    // and interlace methods 0.
    ihdr += char(8), ihdr += char(6), ihdr += char(0), ihdr += char(0), ihdr += char(0);
    // Only 1024 zero bytes of image data are compressed, so the file stays small whatever size the
    // header claims.
    QByteArray raw(1024, 0);
    // compressBound sizes the buffer for the worst case; compress updates len, and z is cut to it.
    uLongf len = compressBound(uLong(raw.size()));
    QByteArray z(int(len), 0);
    compress(reinterpret_cast<Bytef*>(z.data()), &len, reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()));
    z.truncate(int(len));
    // The eight-byte PNG signature, then IHDR, IDAT and an empty IEND.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", z) + pngChunk("IEND", {});
}

// A GIF of the image, colours indexed exactly (at most three opaque colours, the
// transparent index 0). Qt reads GIF but does not write it; LZW codes are kept
// 3 bits wide by a clear code after every two pixels.
QByteArray gifOf(const QImage& img)
{
    // Index 0 is the transparent entry; every pixel with alpha 0 maps to it regardless of its
    // colour bits.
    QList<QRgb> colours{0};
    QByteArray indices;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            const QRgb key = qAlpha(px) == 0 ? 0 : px;
            if (!colours.contains(key))
                colours << key;
            indices += char(colours.indexOf(key));
        }
    // The two-bit colour table has four entries; unused ones are padded with black.
    EXPECT_LE(colours.size(), 4);
    while (colours.size() < 4)
        colours << qRgb(0, 0, 0);
    auto le16 = [](int v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char(v >> 8)); };
    QByteArray gif("GIF89a");
    gif += le16(img.width()) + le16(img.height());
    // 0x91 sets the global colour table flag, colour resolution 1 and a table of 2^(1+1) = 4
    // entries; then background index 0 and no aspect ratio.
    gif += char(0x91), gif += char(0), gif += char(0);
    for (QRgb c : colours)
        gif += char(qRed(c)), gif += char(qGreen(c)), gif += char(qBlue(c));
    // Graphic control extension: packed flag 0x01 marks index 0 as the transparent colour, with no
    // delay.
    gif += QByteArray("\x21\xF9\x04\x01\x00\x00\x00\x00", 8);
    // Image descriptor covering the whole canvas from 0,0, with no local colour table.
    gif += char(0x2C) + le16(0) + le16(0) + le16(img.width()) + le16(img.height()) + char(0);
    // LZW minimum code size 2: clear code 4, end code 5, first codes 3 bits wide.
    gif += char(2);
    QByteArray data;
    uint32_t acc = 0;
    int bits = 0;
    // Packs each 3-bit code least significant bit first into bytes, as GIF's LZW stream requires.
    auto put = [&](int code) {
        acc |= uint32_t(code) << bits;
        bits += 3;
        while (bits >= 8) {
            data += char(acc & 0xFF);
            acc >>= 8;
            bits -= 8;
        }
    };
    // After a clear, the first index adds no table entry and the second adds entry 6, so the next
    // free code never reaches 8, where codes would widen to 4 bits.
    for (int i = 0; i < indices.size(); ++i) {
        if (i % 2 == 0)
            put(4);
        put(indices[i]);
    }
    put(5);
    // Flushes the final partial byte.
    if (bits > 0)
        data += char(acc & 0xFF);
    // Image data goes out in sub-blocks of at most 255 bytes, each led by its length, then a
    // zero-length block and the 0x3B trailer.
    for (int i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        gif += char(block.size()) + block;
    }
    gif += char(0);
    gif += char(0x3B);
    return gif;
}

// The image as a palette image with exact colours (transparent index 0);
// Qt's own conversion would snap to a colour cube.
QImage indexedOf(const QImage& img)
{
    QImage out(img.size(), QImage::Format_Indexed8);
    QList<QRgb> table{qRgba(0, 0, 0, 0)};
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            // All fully transparent pixels share index 0, whatever their colour bits.
            const QRgb key = qAlpha(px) == 0 ? qRgba(0, 0, 0, 0) : px;
            if (!table.contains(key))
                table << key;
            // The table grows before setPixel, so the index written always lies inside it.
            out.setColorTable(table);
            out.setPixel(x, y, uint(table.indexOf(key)));
        }
    return out;
}

// Builds pack folders in a temporary packs root.
class Packs {
public:
    Packs() { EXPECT_TRUE(dir_.isValid()); }
    QString root() const { return dir_.path(); }
    QString folder(const QString& name) const { return root() + QLatin1Char('/') + name; }

    // The default manifest: every pose with its fewest frames.
    static Json::Value manifest(const QString& id)
    {
        // Version 1, the given id, a name, and frame counts of 1 for lying and 2 for every other
        // pose.
        Json::Value m = Json::Value::object();
        m["version"] = 1;
        m["id"] = id.toStdString();
        m["name"] = "Test Pup";
        Json::Value frames = Json::Value::object();
        for (DogPose p : DogPose::allCases())
            frames[p.name().toStdString()] = p == DogPose::lying ? 1 : 2;
        m["frames"] = frames;
        return m;
    }

    // Writes the manifest and a frame file for every frame it names.
    void write(const QString& name, const Json::Value& m, int density = 2)
    {
        const QString dir = folder(name);
        QDir().mkpath(dir + QStringLiteral("/frames"));
        test::writeFile(dir + QStringLiteral("/pack.json"), QByteArray::fromStdString(m.dump()));
        // One PNG of 34*density by 20*density serves every frame; density must match the
        // manifest's for the size check to pass.
        const QByteArray png = encode(boxImage(34 * density, 20 * density));
        // Non-integer counts write no files, so manifests with broken counts can still be written;
        // at most 20 files are written per key.
        if (m.contains("frames") && m["frames"].is_object())
            for (auto it = m["frames"].begin(); it != m["frames"].end(); ++it)
                if (it->is_number_integer())
                    for (int i = 0; i < it->get<int>() && i < 20; ++i)
                        test::writeFile(frame(name, QString::fromStdString(it.key()), i), png);
    }
    QString frame(const QString& name, const QString& key, int i) const
    {
        // e.g. frames/special.2-0.png for the first frame of the take special.2.
        return folder(name) + QStringLiteral("/frames/") + key + QLatin1Char('-') + QString::number(i) + QStringLiteral(".png");
    }

private:
    // The temporary root and everything in it are removed when the Packs object is destroyed.
    QTemporaryDir dir_;
};

QString refusal(const QString& folder, const PackArt::Keys& keys = std::nullopt)
{
    // Returns the description of PackArt::Invalid, or "<read>" when the folder reads; any other
    // exception escapes. Without keys, the default std::nullopt is passed.
    try {
        PackArt::fromFolder(folder, keys);
    } catch (const PackArt::Invalid& e) {
        return e.description;
    }
    return QStringLiteral("<read>");
}

std::vector<uint8_t> pixel(const PackArt::Frame& f, int width, int x, int y)
{
    // Pack frames scale with density, so the row width is passed in.
    const size_t i = size_t(y * width + x) * 4;
    return {f[i], f[i + 1], f[i + 2], f[i + 3]};
}

// Captures what is written to std::cerr.
class ErrCapture {
public:
    // buf_ is declared before old_, so it is already built when old_'s initializer hands its
    // buffer to std::cerr.
    ErrCapture() : old_(std::cerr.rdbuf(buf_.rdbuf())) {}
    // Restores the old buffer in the destructor body, which runs before buf_ itself is destroyed.
    ~ErrCapture() { std::cerr.rdbuf(old_); }
    std::string text() const { return buf_.str(); }

private:
    std::ostringstream buf_;
    std::streambuf* old_;
};

} // namespace

TEST(PackArt, ReadsAFullPack)
{
    Packs packs;
    Json::Value m = Packs::manifest(QStringLiteral("pack-pup"));
    // Whitespace around the name, line feed included, is trimmed to "Test Pup".
    m["name"] = "  \n Test Pup\t ";
    // 45 characters are clipped to the first 40 for specialTitle.
    m["special"] = std::string(45, 's');
    m["blurb"] = "A pup.";
    // hungry gets two frames and special three; eat gets none, so only two extras are read.
    m["frames"]["hungry"] = 2;
    m["frames"]["special"] = 3;
    // special.2 is a second take of special, listed in takeRGBA rather than extraRGBA.
    m["frames"]["special.2"] = 2;
    m["seconds"] = {{"walk", 0.05}, {"special", 1.0}, {"eat", 0.3}};
    m["persona"] = "shy";
    // Entries are trimmed, blank ones dropped, and the 13-character "too long cry!" dropped rather
    // than clipped, leaving one cry.
    m["cries"] = {"  왈 ", "", "too long cry!"};
    // Per key, lines are trimmed with the line feed turned into a space, blanks dropped and the 70
    // x's clipped to 60; hungry's lines are all blank, so hungry has no entry.
    m["say"] = {{"special", {"  one\nline ", "", std::string(70, 'x')}}, {"hungry", {" ", "\t"}}, {"special.2", {"b"}}};
    m["unknown"] = {{"ignored", true}};
    packs.write(QStringLiteral("pack-pup"), m);

    const PackArt art = PackArt::fromFolder(packs.folder(QStringLiteral("pack-pup")));
    EXPECT_EQ(art.id, QStringLiteral("pack-pup"));
    EXPECT_EQ(art.displayName, QStringLiteral("Test Pup"));
    EXPECT_EQ(art.specialTitle, QString(40, QLatin1Char('s')));
    EXPECT_EQ(art.previewBlurb, QStringLiteral("A pup."));
    EXPECT_EQ(art.frameSeconds, (std::map<QString, double>{{QStringLiteral("walk"), 0.05}, {QStringLiteral("special"), 1.0}, {QStringLiteral("eat"), 0.3}}));
    EXPECT_EQ(art.voice, PersonaStyle(PersonaStyle::shy));
    EXPECT_EQ(art.cries, QStringList{QStringLiteral("왈")});
    EXPECT_EQ(art.sayLines, (std::map<QString, QStringList>{
                                {QStringLiteral("special"), {QStringLiteral("one line"), QString(60, QLatin1Char('x'))}},
                                {QStringLiteral("special.2"), {QStringLiteral("b")}}}));
    // Take index 1 is special.2; take 2 would be special.3, which this pack lacks.
    EXPECT_EQ(art.lines(ExtraMotion::special, 1), QStringList{QStringLiteral("b")});
    EXPECT_TRUE(art.lines(ExtraMotion::special, 2).isEmpty());
    EXPECT_TRUE(art.lines(ExtraMotion::hungry, 0).isEmpty());
    EXPECT_EQ(art.density, 2);
    EXPECT_FALSE(art.smooth);
    // 68 = 34 * 2 and 40 = 20 * 2 at density 2.
    EXPECT_EQ(art.pixelWidth(), 68);
    EXPECT_EQ(art.pixelHeight(), 40);

    ASSERT_EQ(art.poseRGBA.size(), 7u);
    EXPECT_EQ(art.poseRGBA[DogPose::lying].size(), 1u);
    EXPECT_EQ(art.poseRGBA[DogPose::exhausted].size(), 2u);
    EXPECT_EQ(art.extraRGBA.size(), 2u);
    EXPECT_EQ(art.extraRGBA.at(ExtraMotion::special).size(), 3u);
    EXPECT_EQ(art.extraRGBA.at(ExtraMotion::hungry).size(), 2u);
    ASSERT_EQ(art.takeRGBA.size(), 1u);
    ASSERT_EQ(art.takeRGBA.at(ExtraMotion::special).size(), 1u);
    // The one extra take, special.2, with its two frames.
    EXPECT_EQ(art.takeRGBA.at(ExtraMotion::special)[0].size(), 2u);

    const PackArt::Frame& walk = art.poseRGBA[DogPose::walk][0];
    ASSERT_EQ(walk.size(), 68u * 40u * 4u);
    EXPECT_EQ(pixel(walk, 68, 0, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
    // (17,10) is the box's top-left outline corner and (30,20) lies inside the fill; the corner
    // (0,0) is transparent.
    EXPECT_EQ(pixel(walk, 68, 17, 10), (std::vector<uint8_t>{10, 20, 30, 255}));
    EXPECT_EQ(pixel(walk, 68, 30, 20), (std::vector<uint8_t>{200, 100, 50, 255}));
    EXPECT_EQ(art.outline, PixelColor(10, 20, 30));
}

TEST(PackArt, RefusalsInCheckOrder)
{
    using Edit = std::function<void(Packs&, Json::Value&, const QString&)>;
    // A null value erases the key from frames; any other value sets its count.
    const auto setFrames = [](const char* key, Json::Value v) {
        return [key, v](Packs&, Json::Value& m, const QString&) {
            if (v.is_null())
                m["frames"].erase(key);
            else
                m["frames"][key] = v;
        };
    };
    const auto set = [](const char* key, Json::Value v) {
        return [key, v](Packs&, Json::Value& m, const QString&) { m[key] = v; };
    };
    const struct {
        const char* what;
        Edit edit;                   // changes the manifest before writing
        Edit after;                  // changes files after writing
        QString message;
    } cases[] = {
        {"valid", nullptr, nullptr, QStringLiteral("<read>")},
        {"no manifest", nullptr, [](Packs& p, Json::Value&, const QString& n) { QFile::remove(p.folder(n) + "/pack.json"); },
         QStringLiteral("pack.json: missing, a link, or over 16384 bytes")},
        {"manifest is a link", nullptr,
         [](Packs& p, Json::Value&, const QString& n) {
             QFile::rename(p.folder(n) + "/pack.json", p.folder(n) + "/real.json");
             QFile::link(p.folder(n) + "/real.json", p.folder(n) + "/pack.json");
         },
         QStringLiteral("pack.json: missing, a link, or over 16384 bytes")},
        {"manifest 16385 bytes", nullptr,
         [](Packs& p, Json::Value& m, const QString& n) {
             // Spaces pad the manifest to exactly 16385 bytes, one over the limit; trailing
             // whitespace leaves the JSON itself valid.
             QByteArray b = QByteArray::fromStdString(m.dump());
             b += QByteArray(16385 - b.size(), ' ');
             test::writeFile(p.folder(n) + "/pack.json", b);
         },
         QStringLiteral("pack.json: missing, a link, or over 16384 bytes")},
        {"manifest 16384 bytes", nullptr,
         [](Packs& p, Json::Value& m, const QString& n) {
             QByteArray b = QByteArray::fromStdString(m.dump());
             // Exactly 16384 bytes is still read, so the limit is inclusive.
             b += QByteArray(16384 - b.size(), ' ');
             test::writeFile(p.folder(n) + "/pack.json", b);
         },
         QStringLiteral("<read>")},
        {"not json", nullptr, [](Packs& p, Json::Value&, const QString& n) { test::writeFile(p.folder(n) + "/pack.json", "{\"version\": 1,"); },
         QStringLiteral("pack-t: pack.json unreadable")},
        {"version as text", set("version", "1"), nullptr, QStringLiteral("pack-t: pack.json unreadable")},
        {"cries not a list", set("cries", "woof"), nullptr, QStringLiteral("pack-t: pack.json unreadable")},
        {"fractional count", setFrames("run", 2.5), nullptr, QStringLiteral("pack-t: pack.json unreadable")},
        {"smooth as number", set("smooth", 1), nullptr, QStringLiteral("pack-t: pack.json unreadable")},
        {"no name", [](Packs&, Json::Value& m, const QString&) { m.erase("name"); }, nullptr, QStringLiteral("pack-t: pack.json unreadable")},
        {"version 2", set("version", 2), nullptr, QStringLiteral("pack-t: version 2")},
        {"version 1.0", set("version", 1.0), nullptr, QStringLiteral("<read>")},
        {"id differs", set("id", "pack-other"), nullptr, QStringLiteral("pack-t: id must be pack-<slug> and match the folder")},
        {"density 3 pixel art", set("density", 3), nullptr, QStringLiteral("pack-t: density 3: pixel art 1...2")},
        {"density 9 smooth", [](Packs&, Json::Value& m, const QString&) { m["density"] = 9, m["smooth"] = true; }, nullptr,
         QStringLiteral("pack-t: density 9: smooth 1...8")},
        {"density 0", set("density", 0), nullptr, QStringLiteral("pack-t: density 0: pixel art 1...2")},
        {"blank name", set("name", " \n\t "), nullptr, QStringLiteral("pack-t: name")},
        {"41-character name", set("name", std::string(41, 'n')), nullptr, QStringLiteral("pack-t: name")},
        {"invalid UTF-8", nullptr,
         [](Packs& p, Json::Value&, const QString& n) {
             QByteArray b = QByteArray::fromStdString(Packs::manifest(n).dump());
             // 0xC3 opens a two-byte UTF-8 sequence but 0x28 is not a continuation byte, so the
             // name is invalid UTF-8.
             b.replace("Test Pup", "Test \xC3\x28");
             test::writeFile(p.folder(n) + "/pack.json", b);
         },
         QStringLiteral("pack-t: pack.json unreadable")},
        {"unknown frame key", setFrames("jump", 2), nullptr, QStringLiteral("pack-t: unknown frame key")},
        {"seconds of a take", set("seconds", Json::Value{{"special.2", 0.5}}), nullptr, QStringLiteral("pack-t: seconds: known keys, 0.05...1.0")},
        {"seconds too short", set("seconds", Json::Value{{"walk", 0.04}}), nullptr, QStringLiteral("pack-t: seconds: known keys, 0.05...1.0")},
        {"seconds too long", set("seconds", Json::Value{{"walk", 1.5}}), nullptr, QStringLiteral("pack-t: seconds: known keys, 0.05...1.0")},
        {"seconds for an extra it lacks", set("seconds", Json::Value{{"eat", 0.2}}), nullptr, QStringLiteral("<read>")},
        {"no frames folder", nullptr, [](Packs& p, Json::Value&, const QString& n) { QDir(p.folder(n) + "/frames").removeRecursively(); },
         QStringLiteral("frames: not a folder")},
        {"frames folder is a link", nullptr,
         [](Packs& p, Json::Value&, const QString& n) {
             // The real folder stays, but frames is now a symbolic link to it.
             QFile::rename(p.folder(n) + "/frames", p.folder(n) + "/real");
             QFile::link(p.folder(n) + "/real", p.folder(n) + "/frames");
         },
         QStringLiteral("frames: not a folder")},
        {"walk with one frame", setFrames("walk", 1), nullptr, QStringLiteral("pack-t: 'walk' needs 2...12 frames")},
        {"lying with none", setFrames("lying", 0), nullptr, QStringLiteral("pack-t: 'lying' needs 1...12 frames")},
        {"run with 13", setFrames("run", 13), nullptr, QStringLiteral("pack-t: 'run' needs 2...12 frames")},
        {"missing exhausted", setFrames("exhausted", Json::Value()), nullptr, QStringLiteral("pack-t: 'exhausted' needs 2...12 frames")},
        {"missing exhausted after a broken sprint frame", setFrames("exhausted", Json::Value()),
         [](Packs& p, Json::Value&, const QString& n) { QFile::remove(p.frame(n, "sprint", 1)); },
         QStringLiteral("sprint-1.png: missing, a link, or over 65536 bytes")},
        {"special with one frame", setFrames("special", 1), nullptr, QStringLiteral("pack-t: 'special' needs 2...16 frames")},
        {"take with 17", [](Packs&, Json::Value& m, const QString&) { m["frames"]["eat"] = 2, m["frames"]["eat.2"] = 17; }, nullptr,
         QStringLiteral("pack-t: 'eat.2' needs 2...16 frames")},
        {"special.3 without special.2", [](Packs&, Json::Value& m, const QString&) { m["frames"]["special"] = 2, m["frames"]["special.3"] = 2; },
         nullptr, QStringLiteral("pack-t: takes go special, special.2, special.3 in order")},
        {"eat.2 without eat", setFrames("eat.2", 2), nullptr, QStringLiteral("pack-t: takes go special, special.2, special.3 in order")},
        {"say for a missing extra, lines blank", set("say", Json::Value{{"special", {" ", ""}}}), nullptr,
         QStringLiteral("pack-t: say: keys of the extras this pack has")},
        {"say for a pose", set("say", Json::Value{{"walk", {"hi"}}}), nullptr, QStringLiteral("pack-t: say: keys of the extras this pack has")},
        {"frame is a link", nullptr,
         [](Packs& p, Json::Value&, const QString& n) {
             QFile::rename(p.frame(n, "walk", 0), p.folder(n) + "/elsewhere.png");
             QFile::link(p.folder(n) + "/elsewhere.png", p.frame(n, "walk", 0));
         },
         QStringLiteral("walk-0.png: missing, a link, or over 65536 bytes")},
        {"frame over the limit", nullptr,
         [](Packs& p, Json::Value&, const QString& n) {
             // A valid 68 by 40 PNG followed by 65536 zero bytes goes past the 65536-byte limit.
             test::writeFile(p.frame(n, "run", 1), encode(boxImage(68, 40)) + QByteArray(65536, '\0'));
         },
         QStringLiteral("run-1.png: missing, a link, or over 65536 bytes")},
        {"frame of the wrong size", nullptr, [](Packs& p, Json::Value&, const QString& n) { test::writeFile(p.frame(n, "walk", 1), encode(boxImage(34, 20))); },
         QStringLiteral("walk-1.png: not a 68x40 PNG")},
        {"frame header claims 20000x20000", nullptr,
         [](Packs& p, Json::Value&, const QString& n) { test::writeFile(p.frame(n, "walk", 1), hugeHeaderPng(20000, 20000)); },
         QStringLiteral("walk-1.png: not a 68x40 PNG")},
        {"frame not an image", nullptr, [](Packs& p, Json::Value&, const QString& n) { test::writeFile(p.frame(n, "walk", 1), "hello"); },
         QStringLiteral("walk-1.png: not a 68x40 PNG")},
        {"frame in a format outside the allow-list", nullptr,
         [](Packs& p, Json::Value&, const QString& n) { test::writeFile(p.frame(n, "walk", 1), encode(boxImage(68, 40), "ppm")); },
         QStringLiteral("walk-1.png: not a 68x40 PNG")},
        {"transparent frame", nullptr,
         [](Packs& p, Json::Value&, const QString& n) {
             QImage clear(68, 40, QImage::Format_ARGB32);
             clear.fill(qRgba(255, 255, 255, 127)); // below half alpha counts as clear
             test::writeFile(p.frame(n, "fastWalk", 0), encode(clear));
         },
         QStringLiteral("fastWalk-0.png: empty frame")},
    };
    // Messages about a file or folder name only that file, while messages about the manifest's
    // content start with the pack id. The case with a removed sprint frame shows the broken sprint
    // file reported before the missing exhausted count.
    for (const auto& c : cases) {
        // Each case gets its own temporary root, so no edit carries into the next.
        Packs packs;
        const QString name = QStringLiteral("pack-t");
        Json::Value m = Packs::manifest(name);
        // edit runs before writing, so the frame files follow the edited counts; after then
        // changes the written files.
        if (c.edit)
            c.edit(packs, m, name);
        packs.write(name, m);
        if (c.after)
            c.after(packs, m, name);
        // Compared as std::string so a mismatch prints readable text.
        EXPECT_EQ(refusal(packs.folder(name)).toStdString(), c.message.toStdString()) << c.what;
    }
}

TEST(PackArt, FolderAndIdRules)
{
    Packs packs;
    packs.write(QStringLiteral("pack-real"), Packs::manifest(QStringLiteral("pack-real")));
    // A symbolic link to a valid pack is refused as not a folder.
    QFile::link(packs.folder(QStringLiteral("pack-real")), packs.folder(QStringLiteral("pack-link")));
    EXPECT_EQ(refusal(packs.folder(QStringLiteral("pack-link"))), QStringLiteral("pack-link: not a folder"));
    EXPECT_EQ(refusal(packs.folder(QStringLiteral("pack-none"))), QStringLiteral("pack-none: not a folder"));
    // A trailing slash still names the folder.
    EXPECT_EQ(refusal(packs.folder(QStringLiteral("pack-real/"))), QStringLiteral("<read>"));

    // A 41-character slug is refused and a 40-character one read, so 40 is the limit.
    const QString slug41 = QStringLiteral("pack-") + QString(41, QLatin1Char('a'));
    const QString slug40 = QStringLiteral("pack-") + QString(40, QLatin1Char('a'));
    for (const QString& id : {QStringLiteral("pack-Upper"), QStringLiteral("pack-under_score"), QStringLiteral("pack--dash"), slug41, QStringLiteral("Pack-x")}) {
        // Folder and manifest id always match here, so only the form of the id is refused:
        // uppercase, underscore, a doubled dash, too long, or a capital prefix.
        packs.write(id, Packs::manifest(id));
        EXPECT_EQ(refusal(packs.folder(id)), id + QStringLiteral(": id must be pack-<slug> and match the folder")) << id.toStdString();
    }
    packs.write(slug40, Packs::manifest(slug40));
    EXPECT_EQ(refusal(packs.folder(slug40)), QStringLiteral("<read>"));
}

TEST(PackArt, NameIsTrimmedAndCountedInCharacters)
{
    Packs packs;
    Json::Value m = Packs::manifest(QStringLiteral("pack-n"));
    const QString forty = QString(40, QChar(0xD55C)); // 한 x 40
    m["name"] = (QStringLiteral(" \n") + forty + QStringLiteral("\t ")).toStdString();
    packs.write(QStringLiteral("pack-n"), m);
    // Forty characters of three UTF-8 bytes each, 120 bytes, still fit the 40 limit once trimmed.
    EXPECT_EQ(PackArt::fromFolder(packs.folder(QStringLiteral("pack-n"))).displayName, forty);
}

TEST(PackArt, FrameDecodingRules)
{
    Packs packs;
    const QString name = QStringLiteral("pack-px");
    packs.write(name, Packs::manifest(name));

    // Half-transparent pixels: alpha 127 clears, alpha 128 is un-premultiplied and made opaque.
    QImage img = boxImage(68, 40);
    // Written at red 128 and alpha 128, this pixel reads back as red 127 and fully opaque.
    img.setPixel(0, 0, qRgba(128, 0, 0, 128));
    img.setPixel(1, 0, qRgba(255, 255, 255, 127));
    test::writeFile(packs.frame(name, "walk", 1), encode(img));
    // A GIF named .png is read; so is a BMP (which has no alpha here).
    test::writeFile(packs.frame(name, "run", 0), gifOf(boxImage(68, 40)));
    test::writeFile(packs.frame(name, "run", 1), encode(boxImage(68, 40), "bmp"));
    // 16-bit and palette PNGs.
    test::writeFile(packs.frame(name, "sprint", 0), encode(boxImage(68, 40).convertToFormat(QImage::Format_RGBA64)));
    test::writeFile(packs.frame(name, "sprint", 1), encode(indexedOf(boxImage(68, 40))));

    const PackArt art = PackArt::fromFolder(packs.folder(name));
    const auto& walk1 = art.poseRGBA[DogPose::walk][1];
    EXPECT_EQ(pixel(walk1, 68, 0, 0), (std::vector<uint8_t>{127, 0, 0, 255}));
    EXPECT_EQ(pixel(walk1, 68, 1, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
    const auto& reference = art.poseRGBA[DogPose::walk][0];
    EXPECT_EQ(art.poseRGBA[DogPose::run][0], reference);
    // Only a fill pixel is compared for the BMP, not the whole frame.
    EXPECT_EQ(pixel(art.poseRGBA[DogPose::run][1], 68, 30, 20), (std::vector<uint8_t>{200, 100, 50, 255}));
    // The 16-bit and palette PNGs decode to the same bytes as the plain PNG in walk 0.
    EXPECT_EQ(art.poseRGBA[DogPose::sprint][0], reference);
    EXPECT_EQ(art.poseRGBA[DogPose::sprint][1], reference);
}

TEST(PackArt, SmoothArtKeepsPremultipliedPixelsAtHighDensity)
{
    Packs packs;
    const QString name = QStringLiteral("pack-hd");
    Json::Value m = Packs::manifest(name);
    m["density"] = 8;
    m["smooth"] = true;
    // Frames are written at density 8, 272 by 160, matching the manifest.
    packs.write(name, m, 8);
    QImage img = boxImage(272, 160);
    img.setPixel(0, 0, qRgba(128, 0, 0, 128));
    test::writeFile(packs.frame(name, "walk", 1), encode(img));
    // A smooth frame file may be up to 1 MiB: pad a valid PNG past 64 KiB with a private chunk.
    QByteArray big = encode(boxImage(272, 160));
    // The last 12 bytes of a PNG are the empty IEND chunk, so the private chunk goes just before
    // it; its lowercase first letter marks it ancillary, so decoders may skip it.
    big.insert(big.size() - 12, pngChunk("prVt", QByteArray(300000, 'x')));
    test::writeFile(packs.frame(name, "run", 0), big);

    const PackArt art = PackArt::fromFolder(packs.folder(name));
    EXPECT_EQ(art.pixelWidth(), 272);
    EXPECT_EQ(art.pixelHeight(), 160);
    const auto& walk1 = art.poseRGBA[DogPose::walk][1];
    ASSERT_EQ(walk1.size(), 272u * 160u * 4u);
    // Smooth art keeps premultiplied values: red 128 at alpha 128 gives 128*128/255 ≈ 64, and
    // alpha stays 128.
    EXPECT_EQ(pixel(walk1, 272, 0, 0), (std::vector<uint8_t>{64, 0, 0, 128}));
    // The padded file decodes like any other frame.
    EXPECT_EQ(art.poseRGBA[DogPose::run][0], art.poseRGBA[DogPose::walk][0]);

    // Another 800000 bytes take the file past 1048576 bytes, the smooth limit.
    big.insert(big.size() - 12, pngChunk("prVt", QByteArray(800000, 'x')));
    test::writeFile(packs.frame(name, "run", 0), big);
    EXPECT_EQ(refusal(packs.folder(name)), QStringLiteral("run-0.png: missing, a link, or over 1048576 bytes"));
}

TEST(PackArt, KeySetReadsOnlyWhatIsAsked)
{
    Packs packs;
    const QString name = QStringLiteral("pack-keys");
    Json::Value m = Packs::manifest(name);
    m["frames"]["special"] = 2;
    m["frames"]["special.2"] = 2;
    packs.write(name, m);
    // Removing run-0 and special-1 shows which frame files a read opens: any read that needs one
    // of them fails.
    QFile::remove(packs.frame(name, "run", 0));
    QFile::remove(packs.frame(name, "special", 1));

    const PackArt walkOnly = PackArt::fromFolder(packs.folder(name), QSet<QString>{QStringLiteral("walk")});
    for (DogPose p : DogPose::allCases())
        EXPECT_EQ(walkOnly.poseRGBA[p].size(), p == DogPose::walk ? 2u : 0u) << p.name().toStdString();
    // special is listed but its frames were not read, so its entry is empty.
    EXPECT_TRUE(walkOnly.extraRGBA.at(ExtraMotion::special).empty());
    ASSERT_EQ(walkOnly.takeRGBA.at(ExtraMotion::special).size(), 1u);
    // Likewise the take special.2 has an entry without frames.
    EXPECT_TRUE(walkOnly.takeRGBA.at(ExtraMotion::special)[0].empty());

    // "walk" is always read, the key set's own keys too.
    const PackArt takeOnly = PackArt::fromFolder(packs.folder(name), QSet<QString>{QStringLiteral("special.2")});
    EXPECT_EQ(takeOnly.poseRGBA[DogPose::walk].size(), 2u);
    EXPECT_EQ(takeOnly.takeRGBA.at(ExtraMotion::special)[0].size(), 2u);
    // Asking for special reads its frames and meets the missing special-1.
    EXPECT_EQ(refusal(packs.folder(name), QSet<QString>{QStringLiteral("special")}),
              QStringLiteral("special-1.png: missing, a link, or over 65536 bytes"));

    // Counts are still checked for keys left out.
    m["frames"]["run"] = 1;
    // Only the manifest is rewritten, and run-1 still exists, so the refusal comes from the count
    // alone.
    test::writeFile(packs.folder(name) + "/pack.json", QByteArray::fromStdString(m.dump()));
    EXPECT_EQ(refusal(packs.folder(name), QSet<QString>{QStringLiteral("walk")}), QStringLiteral("pack-keys: 'run' needs 2...12 frames"));
}

TEST(PackArt, LoadAllReadsTheFirst32NamesAndReportsRefusals)
{
    Packs packs;
    for (int i = 0; i < 40; ++i) {
        // Zero-padded ids pack-00 to pack-39 make name order match number order.
        const QString id = QStringLiteral("pack-%1").arg(i, 2, 10, QLatin1Char('0'));
        packs.write(id, Packs::manifest(id));
    }
    // Ignored without a word: other names.
    packs.write(QStringLiteral("Pack-00"), Packs::manifest(QStringLiteral("Pack-00")));
    packs.write(QStringLiteral("other"), Packs::manifest(QStringLiteral("other")));
    // Refused and counted: a plain file and a broken pack.
    test::writeFile(packs.folder(QStringLiteral("pack-0a")), "not a folder");
    Json::Value broken = Packs::manifest(QStringLiteral("pack-01"));
    broken["version"] = 3;
    // pack-01 keeps its frames, but its manifest now claims version 3.
    test::writeFile(packs.folder(QStringLiteral("pack-01")) + "/pack.json", QByteArray::fromStdString(broken.dump()));

    std::vector<PackArt> loaded;
    std::string err;
    {
        ErrCapture capture;
        loaded = PackArt::loadAll(packs.root(), QSet<QString>{QStringLiteral("walk")});
        err = capture.text();
    }
    // 32 names: pack-00 ... pack-09, pack-0a, pack-10 ... pack-30; two of them refused.
    ASSERT_EQ(loaded.size(), 30u);
    EXPECT_EQ(loaded.front().id, QStringLiteral("pack-00"));
    // pack-01 was refused, so the second pack read is pack-02.
    EXPECT_EQ(loaded[1].id, QStringLiteral("pack-02"));
    EXPECT_EQ(loaded.back().id, QStringLiteral("pack-30"));
    // Each skipped entry is the folder name, then the refusal message, which itself starts with
    // the id.
    EXPECT_EQ(PackArt::skipped(), (QStringList{QStringLiteral("pack-01: pack-01: version 3"), QStringLiteral("pack-0a: pack-0a: not a folder")}));
    // Each refusal is also written to std::cerr as one line with a fixed prefix before the
    // message.
    EXPECT_EQ(err, "캐릭터 팩 건너뜀: pack-01: version 3\n캐릭터 팩 건너뜀: pack-0a: not a folder\n");

    // A later run starts a fresh list; a missing root gives nothing.
    {
        ErrCapture capture;
        // The capture keeps any output of this call off the test's stderr.
        EXPECT_TRUE(PackArt::loadAll(packs.root() + QStringLiteral("/nowhere")).empty());
    }
    // skipped() reflects only the latest loadAll, here nothing.
    EXPECT_TRUE(PackArt::skipped().isEmpty());
}

TEST(PackArt, TakeKeys)
{
    // Take 0 is the bare motion name; take n is the name with "." and n + 1, so take 2 of special
    // is special.3.
    EXPECT_EQ(PackArt::takeKey(ExtraMotion::special, 0), QStringLiteral("special"));
    EXPECT_EQ(PackArt::takeKey(ExtraMotion::special, 2), QStringLiteral("special.3"));
    EXPECT_EQ(PackArt::takeKey(ExtraMotion::hungry, 1), QStringLiteral("hungry.2"));
}
