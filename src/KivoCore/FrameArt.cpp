/*
 * Reads, checks and converts dog art drawn as text. parse cuts the JSON object out of the
 * surrounding text and validates the palette first. It then checks every DogPose's frames against
 * that palette, normalising each frame to the 20 x 34 grid and throwing ArtFailure at the first
 * rule broken. nativeFrames and from convert between this text form and RGBA buffers, while
 * toJson, fromJson and json handle the stored record. The palette links the two forms: a cell is
 * drawn only when its character is a palette key.
 */
#include "KivoCore/FrameArt.h"

#include "KivoCore/Localization.h"
#include "KivoCore/Text.h"

#include <algorithm>
#include <unicode/uchar.h>
#include <unordered_map>

namespace kivo {

namespace {

// More raw rows than kMostRows fails before trimming, and fewer than kFewestRows fails after it.
// Any shortfall below 20 is padded.
constexpr int kMostRows = 40;
constexpr int kFewestRows = 17;
// Each row must hold 30 to 38 graphemes. Only the first 34 are kept, and shorter rows are padded
// with '.'.
constexpr int kShortestRow = 30;
constexpr int kLongestRow = 38;

// Every validation failure ends here, so the whole user-facing text is built in one place with the
// detail inserted.
[[noreturn]] void fail(const QString& detail)
{
    throw ArtFailure{L(QStringLiteral("Claude가 그린 그림이 규칙에 맞지 않아요 (%1). 다시 그려 주세요."), detail)};
}

[[noreturn]] void failUnreadable() { fail(L(QStringLiteral("frames.json을 읽지 못했어요"))); }

[[noreturn]] void failSize(const QString& pose)
{
    fail(L(QStringLiteral("'%1' 그림이 %2줄 × %3칸이 아니에요"), pose, FrameArt::height, FrameArt::width));
}

QString fromJsonString(const Json::Value& v) { return QString::fromStdString(v.get<std::string>()); }

// A single printable ASCII character (33...126): neither space nor control.
bool isKeyName(const QString& name)
{
    // size() counts UTF-16 units, so a character outside the BMP is rejected along with
    // multi-character names.
    return name.size() == 1 && name.at(0).unicode() >= 33 && name.at(0).unicode() <= 126;
}

bool isHexColour(const QString& value)
{
    // Requires '#' plus exactly six hex digits of either case. parse upper-cases the accepted
    // value, so '#a0b1c2' is stored as '#A0B1C2'.
    if (value.size() != 7 || value.at(0) != QLatin1Char('#'))
        return false;
    for (int i = 1; i < 7; ++i) {
        const char16_t c = value.at(i).unicode();
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!hex)
            return false;
    }
    return true;
}

// The bad key comes from the drawing tool and is echoed to the user (and back
// to the tool): at most 16 characters, control and format characters as spaces.
QString shownKey(const QString& name)
{
    QString shown;
    // The name is first cut to 16 graphemes and then each code point is checked, so a combining
    // mark stays but a zero-width or control character becomes a space.
    for (char32_t c : Text::graphemePrefix(name, 16).toUcs4()) {
        const int8_t type = u_charType(UChar32(c));
        shown += (type == U_CONTROL_CHAR || type == U_FORMAT_CHAR) ? QString(QLatin1Char(' ')) : QString::fromUcs4(&c, 1);
    }
    return shown;
}

bool rowHasDrawn(const QString& row, const std::map<QString, QString>& colours)
{
    // A row counts as drawn if any of its graphemes is a palette key; '.' and unknown characters
    // count as empty.
    for (const QString& ch : Text::graphemes(row))
        if (colours.count(ch))
            return true;
    return false;
}

// Brings one frame to 20 rows of 34 characters, tolerating the looseness AI
// tools produce: blank rows around the art, short art, ragged row lengths.
QStringList normaliseFrame(const Json::Value& value, const std::map<QString, QString>& colours, const QString& pose)
{
    QStringList rows;
    // The frame is either an array of strings, with other elements skipped, or one string split on
    // newlines. Any other JSON type yields no rows and so fails the row-count check.
    if (value.is_array()) {
        for (const auto& element : value)
            if (element.is_string())
                rows << fromJsonString(element);
    } else if (value.is_string()) {
        rows = fromJsonString(value).split(QLatin1Char('\n'));
    }

    if (rows.size() > kMostRows)
        failSize(pose);
    // Trimming runs only while the frame is taller than 20, and it removes undrawn edge rows from
    // the top first. Example: 24 rows with three blank rows on top and two below lose the three
    // top ones (down to 21) and then one bottom one (down to 20); the last blank row stays.
    while (rows.size() > FrameArt::height && !rowHasDrawn(rows.first(), colours))
        rows.removeFirst();
    while (rows.size() > FrameArt::height && !rowHasDrawn(rows.last(), colours))
        rows.removeLast();

    std::vector<QStringList> cells;
    // Drawn rows at the edges can leave more than 20 rows after trimming, and that fails here just
    // as too few rows do.
    if (rows.size() < kFewestRows || rows.size() > FrameArt::height)
        failSize(pose);
    for (const QString& row : rows) {
        QStringList chars = Text::graphemes(row);
        if (chars.size() < kShortestRow || chars.size() > kLongestRow)
            failSize(pose);
        cells.push_back(std::move(chars));
    }

    const QString blank(FrameArt::width, QLatin1Char('.'));
    QStringList frame;
    // Blank rows go above the art, so short art is bottom-aligned: an 18-row frame gets two blank
    // rows on top.
    while (frame.size() + qsizetype(cells.size()) < FrameArt::height)
        frame << blank;
    bool drawn = false;
    for (const QStringList& chars : cells) {
        QString row;
        for (int i = 0; i < FrameArt::width; ++i) {
            // A grapheme that is not a palette key, and any column past a short row's end, becomes
            // '.', so stray letters vanish instead of failing the frame.
            if (i < chars.size() && colours.count(chars.at(i))) {
                row += chars.at(i);
                drawn = true;
            } else {
                row += QLatin1Char('.');
            }
        }
        frame << row;
    }
    if (!drawn)
        fail(L(QStringLiteral("'%1' 그림이 비어 있어요"), pose));
    return frame;
}

} // namespace

QString FrameArt::key(DogPose pose) { return pose.name(); }

std::pair<int, int> FrameArt::frameRange(DogPose pose)
{
    // Lying may hold a single frame; every other pose needs at least two.
    return {pose == DogPose::lying ? 1 : 2, 8};
}

// Luma with weights per thousand, so below 100000 means a weighted brightness under 100 of 255.
// Pure red gives 299 x 255 = 76245, which is dark; pure green gives 587 x 255 = 149685, which is
// not.
bool FrameArt::isDark(const PixelColor& c) { return 299 * int(c.r) + 587 * int(c.g) + 114 * int(c.b) < 100000; }

FrameArt FrameArt::parse(const QByteArray& bytes)
{
    // Invalid UTF-8 becomes U+FFFD; only the outermost braces are read.
    const QString text = QString::fromUtf8(bytes);
    // Text before the first '{' and after the last '}' is dropped, which is how code fences and
    // chatter around the object are tolerated.
    const qsizetype first = text.indexOf(QLatin1Char('{'));
    const qsizetype last = text.lastIndexOf(QLatin1Char('}'));
    if (first < 0 || last < 0 || first >= last)
        failUnreadable();
    const QByteArray object = text.mid(first, last - first + 1).toUtf8();
    // A failed parse and a root that is not an object are both reported as unreadable.
    const auto root = Json::parse(std::string_view(object.constData(), size_t(object.size())));
    if (!root || !root->is_object())
        failUnreadable();

    const auto paletteIt = root->find("palette");
    const auto posesIt = root->find("poses");
    if (paletteIt == root->end() || !paletteIt->is_object() || posesIt == root->end() || !posesIt->is_object())
        fail(L(QStringLiteral("palette 또는 poses가 없어요")));

    // Members in sorted order, so the bad key named first is the same on every run.
    std::map<QString, const Json::Value*> members;
    for (auto it = paletteIt->begin(); it != paletteIt->end(); ++it)
        members[QString::fromStdString(it.key())] = &it.value();

    std::map<QString, QString> colours;
    for (const auto& [name, value] : members) {
        // '.' is the transparent key, so a palette entry for it is skipped rather than rejected,
        // and it never becomes a colour.
        if (name == QLatin1String("."))
            continue;
        const QString hex = value->is_string() ? fromJsonString(*value) : QString();
        // A non-string value becomes empty hex, which fails isHexColour; both cases give the same
        // message naming the key.
        if (!isKeyName(name) || !value->is_string() || !isHexColour(hex)) {
            fail(L(QStringLiteral("색 '%1'가 #RRGGBB 형식이 아니에요"), shownKey(name)));
        }
        colours[name] = hex.toUpper();
    }
    // The count rules come next: at least one colour, at most maxColors (16), and at least one
    // colour dark enough for outlines.
    if (colours.empty())
        fail(L(QStringLiteral("색이 하나도 없어요")));
    if (int(colours.size()) > maxColors)
        fail(L(QStringLiteral("색이 %1개예요 (%2개까지)"), int(colours.size()), maxColors));
    bool hasDark = false;
    for (const auto& [name, hex] : colours)
        hasDark = hasDark || isDark(PixelColor::fromHex(hex));
    if (!hasDark)
        fail(L(QStringLiteral("테두리용 어두운 색이 없어요")));

    FrameArt art;
    art.palette = colours;
    // Only the DogPose names are read, in DogPose order. Extra pose keys in the input are ignored,
    // and a missing or wrongly sized pose fails with its name.
    for (DogPose pose : DogPose::allCases()) {
        const QString name = key(pose);
        const auto it = posesIt->find(name.toStdString());
        const auto [low, high] = frameRange(pose);
        if (it == posesIt->end() || !it->is_array() || int(it->size()) < low || int(it->size()) > high)
            fail(L(QStringLiteral("'%1' 동작의 그림 수가 맞지 않아요"), name));
        std::vector<QStringList> frames;
        for (const auto& frame : *it)
            frames.push_back(normaliseFrame(frame, colours, name));
        art.poses[name] = std::move(frames);
    }
    return art;
}

std::vector<std::vector<std::vector<uint8_t>>> FrameArt::nativeFrames(bool flipped) const
{
    std::unordered_map<QString, RGBColor> colours;
    for (const auto& [name, hex] : palette) {
        if (name.isEmpty())
            continue;
        // Only the first grapheme of a palette name becomes a lookup key. parse admits only
        // one-character names, but palettes from fromJson may hold longer ones.
        const QString firstChar = Text::graphemePrefix(name, 1);
        colours[firstChar] = RGBColor::fromHex(hex);
    }

    std::vector<std::vector<std::vector<uint8_t>>> result;
    // There is one entry per DogPose, in order, and it is empty when the pose is absent, so index
    // p always means the same pose.
    for (DogPose pose : DogPose::allCases()) {
        std::vector<std::vector<uint8_t>> frames;
        const auto it = poses.find(key(pose));
        if (it != poses.end()) {
            for (const QStringList& rows : it->second) {
                QStringList lines;
                for (const QString& row : rows) {
                    if (!flipped) {
                        lines << row;
                        continue;
                    }
                    // Reverses graphemes rather than UTF-16 units, mirroring the row left to
                    // right.
                    QStringList chars = Text::graphemes(row);
                    std::reverse(chars.begin(), chars.end());
                    lines << chars.join(QString());
                }
                // Rejoining and then splitting with SkipEmptyParts drops empty rows and splits any
                // row that contains a newline, so the rows after it move up.
                lines = lines.join(QLatin1Char('\n')).split(QLatin1Char('\n'), Qt::SkipEmptyParts);

                // The buffer starts zero-filled, so any cell left alone is fully transparent;
                // cells past 34 columns or 20 rows are never written.
                std::vector<uint8_t> rgba(size_t(width * height * 4), 0);
                for (int y = 0; y < std::min<int>(height, int(lines.size())); ++y) {
                    const QStringList chars = Text::graphemes(lines.at(y));
                    for (int x = 0; x < std::min<int>(width, int(chars.size())); ++x) {
                        const auto c = colours.find(chars.at(x));
                        if (c == colours.end())
                            continue;
                        // Four bytes per pixel, row-major: x = 2, y = 1 starts at (1 x 34 + 2) x 4
                        // = 144.
                        uint8_t* px = rgba.data() + size_t(y * width + x) * 4;
                        px[0] = c->second.r;
                        px[1] = c->second.g;
                        px[2] = c->second.b;
                        px[3] = 255;
                    }
                }
                frames.push_back(std::move(rgba));
            }
        }
        result.push_back(std::move(frames));
    }
    return result;
}

std::optional<FrameArt> FrameArt::from(const std::vector<std::vector<std::vector<uint8_t>>>& frames)
{
    // Sixteen letters for the sixteen allowed colours, handed out in order of first appearance
    // across pose, frame, row and column.
    static const QString letters = QStringLiteral("oabcdefghijklmnp");
    std::unordered_map<RGBColor, QChar> letterOf;
    std::vector<RGBColor> order;
    FrameArt art;
    const auto cases = DogPose::allCases();
    // Lists beyond the number of poses are ignored, and fewer lists leave the remaining poses
    // absent.
    for (size_t p = 0; p < frames.size() && p < cases.size(); ++p) {
        std::vector<QStringList> pose;
        for (const auto& rgba : frames[p]) {
            QStringList rows;
            for (int y = 0; y < height; ++y) {
                QString row;
                for (int x = 0; x < width; ++x) {
                    const size_t at = size_t(y * width + x) * 4;
                    // Frames shorter than the canvas are the caller's fault; read them as transparent.
                    if (at + 3 >= rgba.size() || rgba[at + 3] == 0) {
                        row += QLatin1Char('.');
                        continue;
                    }
                    const RGBColor colour(rgba[at], rgba[at + 1], rgba[at + 2]);
                    auto found = letterOf.find(colour);
                    if (found == letterOf.end()) {
                        // The seventeenth colour and beyond get '?' so the scan can finish; the
                        // count check after the loop then rejects the whole art.
                        const QChar letter = order.size() < size_t(letters.size()) ? letters.at(qsizetype(order.size())) : QLatin1Char('?');
                        order.push_back(colour);
                        found = letterOf.emplace(colour, letter).first;
                    }
                    row += found->second;
                }
                rows << row;
            }
            pose.push_back(rows);
        }
        art.poses[key(cases[p])] = std::move(pose);
    }
    if (order.size() > size_t(maxColors))
        return std::nullopt;
    // Letter i names order[i], so the first colour met becomes 'o' and the second 'a'.
    for (size_t i = 0; i < order.size(); ++i)
        art.palette[QString(letters.at(qsizetype(i)))] = order[i].hex();
    return art;
}

Json::Value FrameArt::toJson() const
{
    Json::Value paletteObject = Json::Value::object();
    for (const auto& [name, hex] : palette)
        paletteObject[name.toStdString()] = hex.toStdString();
    Json::Value posesObject = Json::Value::object();
    for (const auto& [name, frames] : poses) {
        Json::Value list = Json::Value::array();
        for (const QStringList& rows : frames) {
            Json::Value frame = Json::Value::array();
            for (const QString& row : rows)
                frame.push_back(row.toStdString());
            list.push_back(std::move(frame));
        }
        posesObject[name.toStdString()] = std::move(list);
    }
    Json::Value root = Json::Value::object();
    root["palette"] = std::move(paletteObject);
    root["poses"] = std::move(posesObject);
    return root;
}

std::optional<FrameArt> FrameArt::fromJson(const Json::Value& value)
{
    if (!value.is_object())
        return std::nullopt;
    const auto paletteIt = value.find("palette");
    const auto posesIt = value.find("poses");
    if (paletteIt == value.end() || !paletteIt->is_object() || posesIt == value.end() || !posesIt->is_object())
        return std::nullopt;
    FrameArt art;
    // Only JSON types are checked here. Names, hex text and grid sizes pass through as they are,
    // and one wrong type anywhere rejects the whole record.
    for (auto it = paletteIt->begin(); it != paletteIt->end(); ++it) {
        if (!it->is_string())
            return std::nullopt;
        art.palette[QString::fromStdString(it.key())] = fromJsonString(*it);
    }
    // Any pose key is kept as it stands, including names outside DogPose.
    for (auto it = posesIt->begin(); it != posesIt->end(); ++it) {
        if (!it->is_array())
            return std::nullopt;
        std::vector<QStringList> frames;
        for (const auto& frame : *it) {
            if (!frame.is_array())
                return std::nullopt;
            QStringList rows;
            for (const auto& row : frame) {
                if (!row.is_string())
                    return std::nullopt;
                rows << fromJsonString(row);
            }
            frames.push_back(std::move(rows));
        }
        art.poses[QString::fromStdString(it.key())] = std::move(frames);
    }
    return art;
}

QByteArray FrameArt::json() const
{
    // Also catches anything thrown by toJson, not only by Json::write.
    try {
        const std::string text = Json::write(toJson(), Json::WriteOptions{.pretty = true, .sortedKeys = true});
        return QByteArray::fromStdString(text);
    } catch (...) {
        return {};
    }
}

} // namespace kivo
