/*
 * Implements the custom character's slot names and labels, its equality, and the character.json
 * form of its metadata. toJson writes every field by name and adds optional members only when set.
 * fromJson first looks up all required members, then converts and checks them, then reads the
 * optional ones, and any failure gives nothing for the whole object. Dates travel as UTC text with
 * whole seconds through isoDate and parseIsoDate.
 */
#include "KivoCore/CustomCharacter.h"

#include "KivoCore/Localization.h"
#include "KivoCore/NumberFormat.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>

namespace kivo {

std::optional<CustomSlot> CustomSlot::fromRaw(const QString& raw)
{
    for (CustomSlot s : allCases())
        if (s.rawValue() == raw)
            return s;
    return std::nullopt;
}

QString CustomSlot::rawValue() const
{
    switch (v_) {
    case rest: return QStringLiteral("rest");
    case normal: return QStringLiteral("normal");
    case busy: return QStringLiteral("busy");
    }
    // Reached only for a value outside the three named ones.
    return {};
}

QString CustomSlot::label() const
{
    switch (v_) {
    case rest: return L(QStringLiteral("쉴 때"));
    case normal: return L(QStringLiteral("평소"));
    case busy: return L(QStringLiteral("바쁠 때"));
    }
    return {};
}

std::optional<CustomSlot> CustomSlot::source(const std::set<CustomSlot>& present) const
{
    // Search order is this slot, then normal, busy and rest: busy with only rest present gives
    // rest, and normal with nothing present gives nothing.
    for (CustomSlot s : {CustomSlot(v_), CustomSlot(normal), CustomSlot(busy), CustomSlot(rest)})
        if (present.count(s))
            return s;
    return std::nullopt;
}

const QString& CustomCharacter::defaultName()
{
    // Built on the first call, so a later language change does not alter it.
    static const QString name = L(QStringLiteral("나만의 캐릭터"));
    return name;
}

bool CustomCharacter::operator==(const CustomCharacter& o) const
{
    if (id != o.id || name != o.name || lightRim != o.lightRim || flipped != o.flipped || chibi != o.chibi
        || created != o.created || look != o.look || voice != o.voice || cries != o.cries || art != o.art
        || frames != o.frames)
        return false;
    // When either side has no sprite, the two match only if neither has one.
    if (!real || !o.real)
        return !real && !o.real;
    // The same pointer matches without calling sameSprite.
    return real == o.real || real->sameSprite(*o.real);
}

namespace {

// A member that must be there with the right kind; the caller fails the file otherwise.
std::optional<Json::Value> required(const Json::Value& object, const char* key)
{
    // Returns the member whatever its JSON type; the caller checks the type when converting.
    const auto it = object.find(key);
    if (it == object.end())
        return std::nullopt;
    return *it;
}

// An empty array gives an empty list; one non-string or unknown name fails the whole list.
std::optional<std::vector<CustomSlot>> slotList(const Json::Value& v)
{
    if (!v.is_array())
        return std::nullopt;
    std::vector<CustomSlot> list;
    for (const auto& e : v) {
        if (!e.is_string())
            return std::nullopt;
        const auto slot = CustomSlot::fromRaw(QString::fromStdString(e.get<std::string>()));
        if (!slot)
            return std::nullopt;
        list.push_back(*slot);
    }
    return list;
}

std::optional<QStringList> textList(const Json::Value& v)
{
    if (!v.is_array())
        return std::nullopt;
    QStringList list;
    for (const auto& e : v) {
        if (!e.is_string())
            return std::nullopt;
        list.append(QString::fromStdString(e.get<std::string>()));
    }
    return list;
}

Json::Value slotsJson(const std::vector<CustomSlot>& list)
{
    Json::Value a = Json::Value::array();
    for (CustomSlot s : list)
        a.push_back(s.rawValue().toStdString());
    return a;
}

// Reads count decimal digits starting at from into out; the caller checks the text's length first,
// as parseIsoDate does.
bool digits(const QString& t, int from, int count, int& out)
{
    out = 0;
    for (int i = from; i < from + count; ++i) {
        const QChar c = t.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        out = out * 10 + (c.unicode() - '0');
    }
    return true;
}

} // namespace

QString CustomCharacterMeta::isoDate(double seconds)
{
    // Non-finite input writes the epoch, and floor rounds toward earlier times, so -0.5 writes
    // 1969-12-31T23:59:59Z.
    const double whole = std::isfinite(seconds) ? std::floor(seconds) : 0.0;
    const QDateTime t = QDateTime::fromSecsSinceEpoch(qint64(whole), QTimeZone::utc());
    const QDate d = t.date();
    const QTime h = t.time();
    return qformat("%04d-%02d-%02dT%02d:%02d:%02dZ", d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second());
}

std::optional<double> CustomCharacterMeta::parseIsoDate(const QString& t)
{
    // yyyy-MM-ddTHH:mm:ss followed by Z or +HH:MM / -HH:MM.
    if (t.size() != 20 && t.size() != 25)
        return std::nullopt;
    // Length 20 is the Z form, 2024-05-01T10:15:30Z, and length 25 the offset form,
    // 2024-05-01T10:15:30+09:00.
    int y, mo, d, h, mi, s;
    if (!digits(t, 0, 4, y) || t.at(4) != QLatin1Char('-') || !digits(t, 5, 2, mo) || t.at(7) != QLatin1Char('-')
        || !digits(t, 8, 2, d) || t.at(10) != QLatin1Char('T') || !digits(t, 11, 2, h)
        || t.at(13) != QLatin1Char(':') || !digits(t, 14, 2, mi) || t.at(16) != QLatin1Char(':')
        || !digits(t, 17, 2, s))
        return std::nullopt;
    int offset = 0;
    if (t.size() == 20) {
        if (t.at(19) != QLatin1Char('Z'))
            return std::nullopt;
    } else {
        const QChar sign = t.at(19);
        int oh, om;
        if ((sign != QLatin1Char('+') && sign != QLatin1Char('-')) || !digits(t, 20, 2, oh)
            || t.at(22) != QLatin1Char(':') || !digits(t, 23, 2, om) || oh > 23 || om > 59)
            return std::nullopt;
        // The offset is local minus UTC, so it is subtracted: 10:15:30+09:00 gives offset 32400
        // and a UTC time of 01:15:30.
        offset = (oh * 3600 + om * 60) * (sign == QLatin1Char('-') ? -1 : 1);
    }
    const QDate date(y, mo, d);
    const QTime time(h, mi, s);
    // QDate and QTime reject impossible fields such as February 30 or hour 24, and a seconds value
    // of 60 also fails.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime utc(date, time, QTimeZone::utc());
    return double(utc.toSecsSinceEpoch() - offset);
}

Json::Value CustomCharacterMeta::toJson() const
{
    Json::Value v = Json::Value::object();
    v["version"] = version;
    v["id"] = id.toStdString();
    v["name"] = name.toStdString();
    v["lightRim"] = lightRim;
    v["flipped"] = flipped;
    // chibi, kind, look, aiSlots, persona and cries are written only when set, so an absent value
    // stays absent on reading.
    if (chibi)
        v["chibi"] = *chibi;
    // Fractions of a second are lost here, so a read-back created can be smaller than the written
    // one.
    v["created"] = isoDate(created).toStdString();
    v["canvasWidth"] = canvasWidth;
    v["canvasHeight"] = canvasHeight;
    Json::Value counts = Json::Value::array();
    for (int64_t n : frameCounts)
        counts.push_back(n);
    v["frameCounts"] = std::move(counts);
    v["slots"] = slotsJson(slots_);
    if (kind)
        v["kind"] = kind->toStdString();
    if (look)
        v["look"] = look->toJson();
    if (aiSlots)
        v["aiSlots"] = slotsJson(*aiSlots);
    if (persona)
        v["persona"] = persona->toStdString();
    if (cries) {
        Json::Value a = Json::Value::array();
        for (const QString& c : *cries)
            a.push_back(c.toStdString());
        v["cries"] = std::move(a);
    }
    return v;
}

QByteArray CustomCharacterMeta::json() const
{
    Json::WriteOptions options;
    options.pretty = true;
    // Sorted keys make the output the same for equal metadata.
    options.sortedKeys = true;
    return QByteArray::fromStdString(Json::write(toJson(), options));
}

std::optional<CustomCharacterMeta> CustomCharacterMeta::fromJson(const Json::Value& value)
{
    if (!value.is_object())
        return std::nullopt;
    CustomCharacterMeta m;

    const auto version = required(value, "version");
    const auto id = Json::string(value, "id");
    const auto name = Json::string(value, "name");
    const auto lightRim = Json::boolean(value, "lightRim");
    const auto flipped = Json::boolean(value, "flipped");
    const auto created = Json::string(value, "created");
    const auto width = required(value, "canvasWidth");
    const auto height = required(value, "canvasHeight");
    const auto counts = required(value, "frameCounts");
    const auto slotMember = required(value, "slots");
    // All required members are looked up before any is converted; a missing one stops here.
    if (!version || !id || !name || !lightRim || !flipped || !created || !width || !height || !counts || !slotMember)
        return std::nullopt;

    const auto v = Json::integer(*version);
    const auto w = Json::integer(*width);
    const auto h = Json::integer(*height);
    const auto when = parseIsoDate(QString::fromStdString(*created));
    const auto slotNames = slotList(*slotMember);
    // A value of the wrong kind, such as a non-integer width, a bad date or an unknown slot, stops
    // here.
    if (!v || !w || !h || !when || !slotNames || !counts->is_array())
        return std::nullopt;
    // Each count must be an integer; an empty array gives no counts.
    for (const auto& e : *counts) {
        const auto n = Json::integer(e);
        if (!n)
            return std::nullopt;
        m.frameCounts.push_back(*n);
    }
    // The remaining fields are filled only after every required check has passed; on failure m is
    // dropped.
    m.version = *v;
    m.id = QString::fromStdString(*id);
    m.name = QString::fromStdString(*name);
    m.lightRim = *lightRim;
    m.flipped = *flipped;
    m.created = *when;
    m.canvasWidth = *w;
    m.canvasHeight = *h;
    m.slots_ = *slotNames;

    const auto text = [](const Json::Value& e) -> std::optional<QString> {
        if (!e.is_string())
            return std::nullopt;
        return QString::fromStdString(e.get<std::string>());
    };
    // The && chain stops at the first optional member that is present with a bad value.
    const bool ok
        = Json::optionalMember(value, "chibi", m.chibi,
                         [](const Json::Value& e) { return e.is_boolean() ? std::optional<bool>(e.get<bool>()) : std::nullopt; })
        && Json::optionalMember(value, "kind", m.kind, text)
        && Json::optionalMember(value, "look", m.look, [](const Json::Value& e) { return PhotoLook::fromJson(e); })
        && Json::optionalMember(value, "aiSlots", m.aiSlots, slotList)
        && Json::optionalMember(value, "persona", m.persona, text)
        && Json::optionalMember(value, "cries", m.cries, textList);
    if (!ok)
        return std::nullopt;
    return m;
}

std::optional<CustomCharacterMeta> CustomCharacterMeta::fromJsonText(std::string_view text)
{
    // Text that does not parse as JSON gives nothing, just like a bad object.
    const auto doc = Json::parse(text);
    if (!doc)
        return std::nullopt;
    return fromJson(*doc);
}

} // namespace kivo
