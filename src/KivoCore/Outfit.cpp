/*
 * Converts outfits and their per-slot nudges to and from JSON values. toJson writes only the
 * fields that are present. fromJson rebuilds them and rejects the whole outfit at the first
 * wrong-typed member or undecodable nudge. fromJsonText parses text and then hands the value to
 * fromJson.
 */
#include "KivoCore/Outfit.h"

namespace kivo {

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
    // Json::integer decides which numbers count as whole; a value it rejects makes the nudge, and
    // so any outfit holding it, fail.
    const auto x = Json::integer(*dx);
    const auto y = Json::integer(*dy);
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
    // A present but empty nudge map is still written as an empty object, and fromJson reads that
    // back as an empty map, so present-but-empty survives a round trip distinct from absent.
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
    // A false from any Json::optionalText call fails the outfit; || stops at the first failing
    // slot, so later slots are not read.
    if (!Json::optionalText(value, "head", o.head) || !Json::optionalText(value, "eyes", o.eyes)
        || !Json::optionalText(value, "neck", o.neck) || !Json::optionalText(value, "shirt", o.shirt))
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
    // Text that does not parse gives nullopt, the same result as a value of the wrong shape.
    if (!doc)
        return std::nullopt;
    return fromJson(*doc);
}

} // namespace kivo
