/*
 * Converts a friend's character look to and from JSON and cleans looks that come from peers.
 * fromJsonText parses the text, then fromJson requires a known character and decodes each optional
 * member through the Json helpers; toJson writes only the fields that are present. received
 * measures the compact form against the byte limit and consults a chair lookup. The one-argument
 * overload copies the process-wide lookup under a mutex, so setChairCatalog can replace it from
 * another thread while lookups run.
 */
#include "KivoCore/FriendLook.h"

#include <mutex>

namespace kivo {

namespace {

// A single entry that RGBColor::fromJson rejects fails the whole map, and a non-object gives
// nothing. An empty object gives an empty map, which still counts as present.
std::optional<std::map<QString, RGBColor>> colorMap(const Json::Value& v)
{
    if (!v.is_object())
        return std::nullopt;
    std::map<QString, RGBColor> map;
    for (auto e = v.begin(); e != v.end(); ++e) {
        const auto color = RGBColor::fromJson(e.value());
        if (!color)
            return std::nullopt;
        map[QString::fromStdString(e.key())] = *color;
    }
    return map;
}

// Process-wide chair lookup: the mutex guards isChair, which stays an empty function until
// setChairCatalog installs one.
struct ChairCatalog {
    std::mutex mutex;
    FriendLook::ChairLookup isChair;
};

ChairCatalog& chairCatalog()
{
    static ChairCatalog c;
    return c;
}

} // namespace

FriendLook FriendLook::plain() { return FriendLook{}; }

FriendLook FriendLook::received(const FriendLook& look, const ChairLookup& isChair)
{
    // A custom character cannot be drawn on another Mac; it is shown as the default dog.
    if (look.character == SpriteCharacter::custom)
        return plain();
    // The look is measured by its compact form as written here, so 4096 bytes pass and 4097 become
    // the plain look.
    if (look.compactJson().size() > maxReceivedBytes)
        return plain();
    FriendLook out = look;
    // An empty lookup counts as having no chairs, so before setChairCatalog runs every seat is
    // dropped.
    if (out.seat && !(isChair && isChair(*out.seat)))
        out.seat.reset();
    return out;
}

FriendLook FriendLook::received(const FriendLook& look)
{
    // The lookup is copied under the lock and called after the lock is released. A slow lookup
    // therefore never holds the mutex, and a concurrent setChairCatalog cannot destroy the
    // function in the middle of a call.
    ChairLookup isChair;
    {
        std::lock_guard lock(chairCatalog().mutex);
        isChair = chairCatalog().isChair;
    }
    return received(look, isChair);
}

void FriendLook::setChairCatalog(ChairLookup isChair)
{
    std::lock_guard lock(chairCatalog().mutex);
    chairCatalog().isChair = std::move(isChair);
}

Json::Value FriendLook::toJson() const
{
    Json::Value v = Json::Value::object();
    v["character"] = character.rawValue().toStdString();
    if (id)
        v["id"] = id->toStdString();
    if (profile)
        v["profile"] = profile->toJson();
    if (colors) {
        Json::Value c = Json::Value::object();
        for (const auto& [part, color] : *colors)
            c[part.toStdString()] = color.toJson();
        v["colors"] = std::move(c);
    }
    if (cat)
        v["cat"] = cat->toJson();
    if (outfit)
        v["outfit"] = outfit->toJson();
    if (seat)
        v["seat"] = seat->toStdString();
    return v;
}

std::string FriendLook::compactJson() const { return Json::write(toJson()); }

std::optional<FriendLook> FriendLook::fromJson(const Json::Value& value)
{
    if (!value.is_object())
        return std::nullopt;
    const auto kind = Json::string(value, "character");
    if (!kind)
        return std::nullopt;
    const auto character = SpriteCharacter::fromRaw(QString::fromStdString(*kind));
    if (!character)
        return std::nullopt;
    FriendLook look;
    look.character = *character;
    // Members decode in this order and && stops at the first failure. Each helper resets its field
    // first, so a missing or null key leaves that field absent.
    const bool ok = Json::optionalText(value, "id", look.id)
        && Json::optionalMember(value, "profile", look.profile, [](const Json::Value& v) { return DogProfile::fromJson(v); })
        && Json::optionalMember(value, "colors", look.colors, colorMap)
        && Json::optionalMember(value, "cat", look.cat, [](const Json::Value& v) { return CatProfile::fromJson(v); })
        && Json::optionalMember(value, "outfit", look.outfit, [](const Json::Value& v) { return Outfit::fromJson(v); })
        && Json::optionalText(value, "seat", look.seat);
    if (!ok)
        return std::nullopt;
    return look;
}

std::optional<FriendLook> FriendLook::fromJsonText(std::string_view text)
{
    const auto doc = Json::parse(text);
    if (!doc)
        return std::nullopt;
    return fromJson(*doc);
}

} // namespace kivo
