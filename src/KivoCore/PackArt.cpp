/*
 * Validates and decodes character pack folders into PackArt values. fromFolder opens the folder
 * and its frames folder without following links, and reads pack.json through readLimited into a
 * Manifest. It then checks the rules in a fixed numbered order and decodes each wanted frame with
 * readFrame; the first broken rule throws PackArt::Invalid. loadAll runs fromFolder over the
 * sorted pack- entries of a root, keeps the packs that pass, and records the refused ones in a
 * mutex-guarded list that skipped() copies out.
 */
#include "KivoCore/PackArt.h"

#include "KivoCore/BarArt.h"
#include "KivoCore/Json.h"
#include "KivoCore/Paths.h"
#include "KivoCore/Text.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace kivo {

namespace {

// ---- failures -------------------------------------------------------------

[[noreturn]] void refuse(const QString& description) { throw PackArt::Invalid{description}; }

QString num(qint64 n) { return QString::number(n); }

// ---- files ----------------------------------------------------------------

// An owned file descriptor.
class Fd {
public:
    // Takes ownership of fd; -1 (the default) or any other negative value owns nothing and closes
    // nothing.
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // Copying is deleted so one descriptor is never closed twice.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

// Opens a folder without following a link in its last component.
int openFolder(int at, const QByteArray& name)
{
    // at is AT_FDCWD or an open folder descriptor; O_DIRECTORY makes a regular file fail as well,
    // and any failure returns -1.
    return ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Reads a regular file (not a link, not a device or pipe) of at most `limit`
// bytes. The checks are made on the opened descriptor and the read stops past
// the limit, so a file swapped or grown after the check gains nothing.
std::optional<QByteArray> readLimited(int folder, const QByteArray& name, qint64 limit)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO, which fstat then rejects as not regular.
    Fd fd(::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid())
        return std::nullopt;
    struct stat st = {};
    // The size test here only refuses early; the read loop below still enforces the limit on what
    // is actually read.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > limit)
        return std::nullopt;
    QByteArray bytes;
    // One byte more than the limit is requested, so a file that grew past it is caught. With limit
    // 16384, reading 16385 bytes means refusal.
    bytes.resize(limit + 1);
    qint64 got = 0;
    while (got < limit + 1) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, size_t(limit + 1 - got));
        // A read interrupted by a signal is retried rather than counted as failure.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        // End of file before limit + 1 bytes means the whole file fits.
        if (n == 0)
            break;
        got += n;
    }
    if (got > limit)
        return std::nullopt;
    bytes.truncate(got);
    return bytes;
}

// ---- frames ---------------------------------------------------------------

// The format from the file's signature, among common raster formats only:
// pack files never reach the rarer decoders (TIFF, TGA, ICNS, ...), and no
// plugin is asked to probe them.
QByteArray sniffFormat(const QByteArray& b)
{
    // Only the leading bytes are compared; an empty or short buffer matches nothing and yields an
    // empty format.
    if (b.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (b.startsWith("GIF87a") || b.startsWith("GIF89a"))
        return "gif";
    if (b.startsWith("\xFF\xD8\xFF"))
        return "jpeg";
    if (b.startsWith("BM"))
        return "bmp";
    // WebP needs RIFF at the start and WEBP at offset 8, so at least 12 bytes.
    if (b.size() >= 12 && b.startsWith("RIFF") && b.mid(8, 4) == "WEBP")
        return "webp";
    return {};
}

// width and height are the art size times density, limit caps the file size in bytes, and smooth
// chooses between keeping partial alpha and snapping to opaque or clear.
struct FrameShape {
    int width;
    int height;
    bool smooth;
    qint64 limit;
};

PackArt::Frame readFrame(int framesFolder, const QString& file, const FrameShape& shape)
{
    // QFile::encodeName gives the file-system bytes of the name, opened relative to the frames
    // folder descriptor.
    const auto bytes = readLimited(framesFolder, QFile::encodeName(file), shape.limit);
    if (!bytes)
        refuse(file + QStringLiteral(": missing, a link, or over ") + num(shape.limit) + QStringLiteral(" bytes"));

    // One message serves every format, size and decode failure below.
    const QString wrongSize = file + QStringLiteral(": not a ") + num(shape.width) + QLatin1Char('x') + num(shape.height) + QStringLiteral(" PNG");
    // The format is decided from the content (a GIF named .png is fine), then
    // pinned, so the reader cannot fall back to another plugin.
    const QByteArray format = sniffFormat(*bytes);
    // A signature whose plugin is not installed is refused the same way as an unknown one.
    if (format.isEmpty() || !QImageReader::supportedImageFormats().contains(format))
        refuse(wrongSize);
    QBuffer buffer;
    buffer.setData(*bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        refuse(wrongSize);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    // Orientation metadata is not applied, so the header size checked next is the size that is
    // read.
    reader.setAutoTransform(false);
    // The header's size is checked before anything is decoded: a small file may claim a huge image.
    if (reader.size() != QSize(shape.width, shape.height))
        refuse(wrongSize);
    QImage image = reader.read();
    // The decoded size is checked again, because reader.size() comes from the header alone.
    if (image.isNull() || image.size() != QSize(shape.width, shape.height))
        refuse(wrongSize);
    // Images tagged with another colour space are converted to sRGB; untagged images are taken as
    // they are.
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    // Premultiplied RGBA8888 stores R, G, B, A in byte order in every row, which the per-pixel
    // loop relies on.
    const QImage drawn = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (drawn.isNull() || drawn.size() != QSize(shape.width, shape.height))
        refuse(wrongSize);
    if (!drawn.constBits())
        refuse(file + QStringLiteral(": unreadable"));

    // Zero-filled so that skipped pixels stay transparent; at density 2 this is 68 x 40 x 4 =
    // 10880 bytes.
    PackArt::Frame out(size_t(shape.width) * size_t(shape.height) * 4, 0);
    bool any = false;
    for (int y = 0; y < shape.height; ++y) {
        const uint8_t* row = drawn.constScanLine(y);
        uint8_t* dst = out.data() + size_t(y) * size_t(shape.width) * 4;
        for (int x = 0; x < shape.width; ++x) {
            const uint8_t* p = row + x * 4;
            uint8_t* d = dst + x * 4;
            // Smooth art keeps the premultiplied bytes unchanged.
            if (shape.smooth) {
                std::copy(p, p + 4, d);
            } else {
                // Pixel art is fully opaque or fully clear: undo the premultiplication.
                const int a = p[3];
                // Alpha under 128 leaves the pixel clear; otherwise each channel is divided back.
                // For example, premultiplied red 100 at alpha 200 gives 100 * 255 / 200 = 127, and
                // alpha becomes 255.
                if (a < 128)
                    continue;
                for (int c = 0; c < 3; ++c)
                    d[c] = uint8_t(std::min(255, int(p[c]) * 255 / a));
                d[3] = 255;
            }
            // A frame is empty only when every output byte is zero, so a fully transparent image
            // is refused.
            any = any || d[0] || d[1] || d[2] || d[3];
        }
    }
    if (!any)
        refuse(file + QStringLiteral(": empty frame"));
    return out;
}

// ---- manifest -------------------------------------------------------------

struct Manifest {
    // Members are typed here but unchecked; each optional is nullopt when its member is absent or
    // null, and the keyed lists follow the JSON object's iteration order.
    int64_t version = 0;
    QString id;
    QString name;
    std::optional<QString> special;
    std::optional<QString> blurb;
    std::vector<std::pair<QString, int64_t>> frames;
    std::optional<std::vector<std::pair<QString, double>>> seconds;
    std::optional<int64_t> density;
    std::optional<bool> smooth;
    std::optional<QString> persona;
    std::optional<QStringList> cries;
    std::optional<std::vector<std::pair<QString, QStringList>>> say;
};

// Only carries control out of decodeManifest; fromFolder turns every BadManifest into the same
// Invalid message.
struct BadManifest {};

// Returns a pointer into object, usable while object lives; nullptr for an absent or null member.
const Json::Value* member(const Json::Value& object, const char* key)
{
    const auto it = object.find(key);
    // A null member counts as absent, as for any optional member.
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

// Whole numbers, also when written with a zero fraction ("2.0").
int64_t asInteger(const Json::Value& v)
{
    if (const auto n = Json::integer(v))
        return *n;
    throw BadManifest{};
}

QString asString(const Json::Value& v)
{
    if (!v.is_string())
        throw BadManifest{};
    return QString::fromStdString(v.get<std::string>());
}

// Any JSON number is accepted, whole or not; fromFolder checks the range later.
double asNumber(const Json::Value& v)
{
    if (!v.is_number())
        throw BadManifest{};
    return v.get<double>();
}

// Every element must be a string; one non-string throws for the whole list.
QStringList asStrings(const Json::Value& v)
{
    if (!v.is_array())
        throw BadManifest{};
    QStringList out;
    for (const auto& e : v)
        out << asString(e);
    return out;
}

Manifest decodeManifest(const QByteArray& bytes)
{
    // Malformed JSON or a root that is not an object is refused the same way as a missing required
    // member.
    const auto root = Json::parse(std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!root || !root->is_object())
        throw BadManifest{};
    const Json::Value& o = *root;
    Manifest m;
    const Json::Value* v = member(o, "version");
    if (!v)
        throw BadManifest{};
    // version, id, name and frames are required; the other members may be absent.
    m.version = asInteger(*v);
    if (!(v = member(o, "id")))
        throw BadManifest{};
    m.id = asString(*v);
    if (!(v = member(o, "name")))
        throw BadManifest{};
    m.name = asString(*v);
    if ((v = member(o, "special")))
        m.special = asString(*v);
    if ((v = member(o, "blurb")))
        m.blurb = asString(*v);
    if (!(v = member(o, "frames")) || !v->is_object())
        throw BadManifest{};
    // Each frame count must be whole; its range is checked per key in fromFolder.
    for (auto it = v->begin(); it != v->end(); ++it)
        m.frames.emplace_back(QString::fromStdString(it.key()), asInteger(*it));
    if ((v = member(o, "seconds"))) {
        if (!v->is_object())
            throw BadManifest{};
        m.seconds.emplace();
        for (auto it = v->begin(); it != v->end(); ++it)
            m.seconds->emplace_back(QString::fromStdString(it.key()), asNumber(*it));
    }
    if ((v = member(o, "density")))
        m.density = asInteger(*v);
    if ((v = member(o, "smooth"))) {
        if (!v->is_boolean())
            throw BadManifest{};
        m.smooth = v->get<bool>();
    }
    if ((v = member(o, "persona")))
        m.persona = asString(*v);
    if ((v = member(o, "cries")))
        m.cries = asStrings(*v);
    if ((v = member(o, "say"))) {
        if (!v->is_object())
            throw BadManifest{};
        m.say.emplace();
        for (auto it = v->begin(); it != v->end(); ++it)
            m.say->emplace_back(QString::fromStdString(it.key()), asStrings(*it));
    }
    return m;
}

// The 19 frame keys: poses, extras, and takes 2 to 4 of each extra.
QStringList frameKeys()
{
    QStringList keys;
    for (DogPose p : DogPose::allCases())
        keys << p.name();
    for (ExtraMotion e : ExtraMotion::allCases())
        keys << e.rawValue();
    // n runs from 1 to maxTakes - 1, which takeKey names special.2 through special.4.
    for (ExtraMotion e : ExtraMotion::allCases())
        for (int n = 1; n < PackArt::maxTakes; ++n)
            keys << PackArt::takeKey(e, n);
    return keys;
}

// Linear search that returns the count of the first entry with the key, or nullopt when there is
// none.
std::optional<int64_t> countOf(const Manifest& m, const QString& key)
{
    for (const auto& [k, n] : m.frames)
        if (k == key)
            return n;
    return std::nullopt;
}

QString lastComponent(const QString& folder)
{
    // cleanPath drops a trailing slash first, so "a/pack-x/" still gives pack-x rather than an
    // empty name.
    return QFileInfo(QDir::cleanPath(folder)).fileName();
}

// Guards g_skipped, which loadAll rewrites and skipped() copies, so the two may run on different
// threads.
std::mutex g_skippedLock;
QStringList g_skipped;

} // namespace

// Take 0 is the bare raw name; take n is the raw name plus "." and n + 1, so n = 2 gives
// special.3.
QString PackArt::takeKey(ExtraMotion extra, int n)
{
    if (n == 0)
        return extra.rawValue();
    return extra.rawValue() + QLatin1Char('.') + num(n + 1);
}

QStringList PackArt::lines(ExtraMotion extra, int variant) const
{
    // A variant with no lines, or one past the pack's takes, yields an empty list.
    const auto it = sayLines.find(takeKey(extra, variant));
    return it == sayLines.end() ? QStringList() : it->second;
}

PackArt PackArt::fromFolder(const QString& folderPath, const Keys& keys)
{
    // Messages name only the folder's last component, not the full path given.
    const QString folder = lastComponent(folderPath);
    const QString prefix = folder + QStringLiteral(": ");

    // 1. The folder itself, not a link to one.
    Fd dir(openFolder(AT_FDCWD, QFile::encodeName(QDir::cleanPath(folderPath))));
    // A link, a file or a missing path is refused alike.
    if (!dir.valid())
        refuse(folder + QStringLiteral(": not a folder"));

    // 2, 3. The manifest.
    const auto manifestBytes = readLimited(dir.get(), "pack.json", maxJSONBytes);
    if (!manifestBytes)
        refuse(QStringLiteral("pack.json: missing, a link, or over ") + num(maxJSONBytes) + QStringLiteral(" bytes"));
    Manifest m;
    try {
        // Any std::exception escaping decoding gets the same message as a broken rule.
        m = decodeManifest(*manifestBytes);
    } catch (const BadManifest&) {
        refuse(prefix + QStringLiteral("pack.json unreadable"));
    } catch (const std::exception&) {
        refuse(prefix + QStringLiteral("pack.json unreadable"));
    }

    // 4. Version.
    if (m.version != 1)
        refuse(prefix + QStringLiteral("version ") + num(m.version));

    // 5. Id: the folder's name and a slug.
    static const Text::Regex idPattern(QStringLiteral("^pack-[a-z0-9][a-z0-9-]{0,39}$"));
    // The id must equal the folder's name and match the slug; pack-tiny-dog passes, while
    // pack-Tiny or pack- fail.
    if (m.id != folder || !idPattern.matchesWhole(m.id))
        refuse(prefix + QStringLiteral("id must be pack-<slug> and match the folder"));

    // 6. Density.
    PackArt art;
    // A missing smooth means pixel art, and a missing density means 2.
    art.smooth = m.smooth.value_or(false);
    const int64_t density = m.density.value_or(2);
    // Smooth art allows densities 1 to 8, pixel art only 1 to 2; the test runs on int64 before
    // narrowing to int.
    const auto range = art.smooth ? smoothDensities : pixelDensities;
    if (density < range.first || density > range.second)
        refuse(prefix + QStringLiteral("density ") + num(density) + QStringLiteral(": ") +
               (art.smooth ? QStringLiteral("smooth 1...8") : QStringLiteral("pixel art 1...2")));
    art.density = int(density);

    // 7. Name.
    art.displayName = Text::trimmed(m.name);
    // Counted in graphemes after trimming, so the name holds 1 to 40 user-visible characters.
    const int nameLength = Text::graphemeCount(art.displayName);
    if (nameLength < 1 || nameLength > 40)
        refuse(prefix + QStringLiteral("name"));

    // 8. Frame keys.
    const QStringList known = frameKeys();
    // Keys only need to be known here; counts and gaps are checked in steps 11 to 13.
    for (const auto& [key, count] : m.frames)
        if (!known.contains(key))
            refuse(prefix + QStringLiteral("unknown frame key"));

    // 9. Seconds: keyed by pose or extra, 0.05 to 1.0.
    if (m.seconds) {
        for (const auto& [key, value] : *m.seconds) {
            // Pose names and extra raw names are accepted, take keys such as special.2 are not;
            // the negated range test also refuses NaN.
            const bool nameOk = DogPose::fromName(key).has_value() || ExtraMotion::fromRaw(key).has_value();
            if (!nameOk || !(value >= 0.05 && value <= 1.0))
                refuse(prefix + QStringLiteral("seconds: known keys, 0.05...1.0"));
            art.frameSeconds[key] = value;
        }
    }

    // 10. The frames folder.
    Fd frames(openFolder(dir.get(), "frames"));
    if (!frames.valid())
        refuse(QStringLiteral("frames: not a folder"));

    // The byte limit grows with density squared, with a floor of 4: densities 1 and 2 give 65536
    // bytes, and density 8 gives 16384 * 64 = 1048576.
    const FrameShape shape{art.pixelWidth(), art.pixelHeight(), art.smooth,
                         16384 * std::max<qint64>(4, qint64(art.density) * art.density)};
    // walk is always read, because the outline at the end comes from its first frame.
    const auto wanted = [&](const QString& key) { return !keys || keys->contains(key) || key == QLatin1String("walk"); };
    // Unwanted keys give an empty list but keep their checked counts; files are key-0.png through
    // key-(count-1).png.
    const auto readAll = [&](const QString& key, int64_t count) {
        std::vector<Frame> list;
        if (!wanted(key))
            return list;
        for (int64_t i = 0; i < count; ++i)
            list.push_back(readFrame(frames.get(), key + QLatin1Char('-') + num(i) + QStringLiteral(".png"), shape));
        return list;
    };

    // 11. Poses.
    for (DogPose pose : DogPose::allCases()) {
        // lying may have a single frame; every other pose needs at least 2, and all poses at most
        // 12.
        const int low = pose == DogPose::lying ? 1 : 2;
        const auto count = countOf(m, pose.name());
        if (!count || *count < low || *count > 12)
            refuse(prefix + QLatin1Char('\'') + pose.name() + QStringLiteral("' needs ") + num(low) + QStringLiteral("...12 frames"));
        // Pushed in allCases order, the DogPose order that poseRGBA is indexed by.
        art.poseRGBA.push_back(readAll(pose.name(), *count));
    }

    // 12. Extras and their takes, without gaps.
    QStringList reached;
    const auto checkExtraCount = [&](const QString& key, int64_t count) {
        if (count < 2 || count > 16)
            refuse(prefix + QLatin1Char('\'') + key + QStringLiteral("' needs 2...16 frames"));
    };
    // An extra absent from the manifest is skipped and its takes are never looked up, so a stray
    // special.2 is caught in step 13.
    for (ExtraMotion extra : ExtraMotion::allCases()) {
        const auto count = countOf(m, extra.rawValue());
        if (!count)
            continue;
        checkExtraCount(extra.rawValue(), *count);
        art.extraRGBA[extra] = readAll(extra.rawValue(), *count);
        reached << extra.rawValue();
        for (int n = 1; n < maxTakes; ++n) {
            const QString key = takeKey(extra, n);
            const auto takeCount = countOf(m, key);
            // The first missing take ends the search, so special.3 without special.2 is never
            // reached.
            if (!takeCount)
                break;
            checkExtraCount(key, *takeCount);
            art.takeRGBA[extra].push_back(readAll(key, *takeCount));
            reached << key;
        }
    }

    // 13. Every extra or take named was reached.
    for (const auto& [key, count] : m.frames)
        if (!DogPose::fromName(key) && !reached.contains(key))
            refuse(prefix + QStringLiteral("takes go special, special.2, special.3 in order"));

    // 14. Speech lines, only for what the pack has.
    std::map<QString, QStringList> say;
    if (m.say) {
        for (const auto& [key, list] : *m.say) {
            QStringList cleaned;
            for (const QString& line : list) {
                // Each line goes through Persona::oneLine with maxLineLength; lines that come out
                // empty are dropped, and at most maxLines are kept.
                const QString one = Persona::oneLine(line, maxLineLength);
                if (!one.isEmpty())
                    cleaned << one;
            }
            say[key] = cleaned.mid(0, maxLines);
        }
    }
    // Keys naming poses or extras and takes the pack lacks are refused, even when their lists
    // cleaned down to nothing.
    for (const auto& [key, list] : say)
        if (!reached.contains(key))
            refuse(prefix + QStringLiteral("say: keys of the extras this pack has"));

    // 15. The value.
    art.id = m.id;
    // Empty texts stay unset; long ones are cut to 40 and 200 graphemes rather than refused.
    if (m.special && !m.special->isEmpty())
        art.specialTitle = Text::graphemePrefix(*m.special, 40);
    if (m.blurb && !m.blurb->isEmpty())
        art.previewBlurb = Text::graphemePrefix(*m.blurb, 200);
    if (m.persona) {
        const auto style = PersonaStyle::fromRaw(*m.persona);
        // An unknown persona or auto leaves voice unset.
        if (style && *style != PersonaStyle::auto_)
            art.voice = style;
    }
    art.cries = Persona::cleanCries(m.cries);
    // Keys whose lines all cleaned away are left out of sayLines.
    for (const auto& [key, list] : say)
        if (!list.isEmpty())
            art.sayLines[key] = list;
    // walk has at least 2 frames by step 11 and is always read, so front() has a frame here.
    art.outline = BarArt::outlineColor(art.poseRGBA[DogPose::walk].front(), art.pixelWidth(), art.pixelHeight());
    return art;
}

std::vector<PackArt> PackArt::loadAll(const QString& root, const Keys& keys)
{
    // Every entry type is listed, hidden ones included; files and links fail later in fromFolder
    // and are recorded as skipped.
    QStringList names = QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    names.erase(std::remove_if(names.begin(), names.end(), [](const QString& n) { return !n.startsWith(QLatin1String("pack-")); }),
                names.end());
    // Byte order of the names, the same on every machine and locale.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });

    {
        std::lock_guard lock(g_skippedLock);
        // Cleared before loading, so skipped() describes only the latest loadAll.
        g_skipped.clear();
    }
    std::vector<PackArt> packs;
    // Only the first maxPacks names in sorted order are tried, and refused folders still use up
    // those places.
    for (int i = 0; i < std::min<int>(maxPacks, int(names.size())); ++i) {
        try {
            packs.push_back(fromFolder(root + QLatin1Char('/') + names[i], keys));
        } catch (const Invalid& invalid) {
            std::cerr << "캐릭터 팩 건너뜀: " << invalid.description.toStdString() << "\n";
            std::lock_guard lock(g_skippedLock);
            g_skipped << names[i] + QStringLiteral(": ") + invalid.description;
        }
    }
    std::cerr.flush();
    return packs;
}

// Packs live under the data folder, for example $XDG_DATA_HOME/Pomibar/Packs.
QString PackArt::defaultRoot() { return Paths::dataDir() + QStringLiteral("/Packs"); }

QStringList PackArt::skipped()
{
    std::lock_guard lock(g_skippedLock);
    // Returns a copy made under the lock.
    return g_skipped;
}

} // namespace kivo
