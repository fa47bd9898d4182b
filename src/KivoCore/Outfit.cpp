#include "KivoCore/Outfit.h"

#include <cmath>
#include <limits>

namespace kivo {

namespace {

// A whole number that fits a signed 64-bit value; an exact real (3.0) counts,
// as the platform decoder reads it, while 3.5 or 2^63 do not.
std::optional<int64_t> int64Of(const Json::Value& v)
{
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        return int64_t(u);
    }
    if (v.is_number_integer())
        return v.get<int64_t>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // 2^63 is the first double past the range; everything below it converts exactly.
        if (!std::isfinite(d) || d != std::floor(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
            return std::nullopt;
        return int64_t(d);
    }
    return std::nullopt;
}

// Reads an optional text member: false when it is present with another kind.
bool optionalText(const Json::Value& object, const char* key, std::optional<QString>& out)
{
    out.reset();
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return true;
    if (!it->is_string())
        return false;
    out = QString::fromStdString(it->get<std::string>());
    return true;
}

} // namespace

Json::Value OutfitNudge::toJson() const
{
    Json::Value v = Json::Value::object();
    v["dx"] = dx;
    v["dy"] = dy;
    return v;
}

std::optional<OutfitNudge> OutfitNudge::fromJson(const Json::Value& value)
{
    if (!value.is_object())
        return std::nullopt;
    const auto dx = value.find("dx");
    const auto dy = value.find("dy");
    if (dx == value.end() || dy == value.end())
        return std::nullopt;
    const auto x = int64Of(*dx);
    const auto y = int64Of(*dy);
    if (!x || !y)
        return std::nullopt;
    return OutfitNudge{*x, *y};
}

Json::Value Outfit::toJson() const
{
    Json::Value v = Json::Value::object();
    if (head)
        v["head"] = head->toStdString();
    if (eyes)
        v["eyes"] = eyes->toStdString();
    if (neck)
        v["neck"] = neck->toStdString();
    if (shirt)
        v["shirt"] = shirt->toStdString();
    if (nudges) {
        Json::Value n = Json::Value::object();
        for (const auto& [slot, nudge] : *nudges)
            n[slot.toStdString()] = nudge.toJson();
        v["nudges"] = std::move(n);
    }
    return v;
}

std::optional<Outfit> Outfit::fromJson(const Json::Value& value)
{
    if (!value.is_object())
        return std::nullopt;
    Outfit o;
    if (!optionalText(value, "head", o.head) || !optionalText(value, "eyes", o.eyes)
        || !optionalText(value, "neck", o.neck) || !optionalText(value, "shirt", o.shirt))
        return std::nullopt;
    const auto it = value.find("nudges");
    if (it != value.end() && !it->is_null()) {
        if (!it->is_object())
            return std::nullopt;
        std::map<QString, OutfitNudge> nudges;
        for (auto e = it->begin(); e != it->end(); ++e) {
            const auto nudge = OutfitNudge::fromJson(e.value());
            if (!nudge)
                return std::nullopt;
            nudges[QString::fromStdString(e.key())] = *nudge;
        }
        o.nudges = std::move(nudges);
    }
    return o;
}

std::optional<Outfit> Outfit::fromJsonText(std::string_view text)
{
    const auto doc = Json::parse(text);
    if (!doc)
        return std::nullopt;
    return fromJson(*doc);
}

} // namespace kivo
