/*
 * Implements the text round-trip for the five shape enums, JSON reading and writing for
 * DogProfile, and its equality. Each enum's rawValue switch is the only list of raw texts; fromRaw
 * scans allCases against rawValue, so a new case needs both the allCases list and a switch entry.
 * fromJson reads every member first and fails as a whole if any is missing or unusable, and toJson
 * writes those same keys. Equality compares the plain fields first and the names last, normalising
 * them only when they differ.
 */
#include "KivoCore/DogProfile.h"

#include "KivoCore/Text.h"

namespace kivo {

namespace {

// Works for any class with allCases and a QString rawValue. The match is exact and case-sensitive,
// so "short" finds SnoutStyle::short_ and "Short" finds nothing.
template <class E> std::optional<E> byRawValue(const QString& raw)
{
    for (E e : E::allCases())
        if (e.rawValue() == raw)
            return e;
    return std::nullopt;
}

// A missing key, a member Json::string does not return, and a text that is not a raw value all
// give nothing, so callers cannot tell these cases apart.
template <class E> std::optional<E> styleMember(const Json::Value& object, const char* key)
{
    const auto text = Json::string(object, key);
    if (!text)
        return std::nullopt;
    return E::fromRaw(QString::fromStdString(*text));
}

// Only presence is checked here; the shape of the member is left to RGBColor::fromJson.
std::optional<RGBColor> colorMember(const Json::Value& object, const char* key)
{
    auto it = object.find(key);
    if (it == object.end())
        return std::nullopt;
    return RGBColor::fromJson(*it);
}

} // namespace

// All five go through the same scan, so each accepts exactly the texts its rawValue produces.
std::optional<EarStyle> EarStyle::fromRaw(const QString& raw) { return byRawValue<EarStyle>(raw); }
std::optional<TailStyle> TailStyle::fromRaw(const QString& raw) { return byRawValue<TailStyle>(raw); }
std::optional<SnoutStyle> SnoutStyle::fromRaw(const QString& raw) { return byRawValue<SnoutStyle>(raw); }
std::optional<BodyBuild> BodyBuild::fromRaw(const QString& raw) { return byRawValue<BodyBuild>(raw); }
std::optional<CoatPattern> CoatPattern::fromRaw(const QString& raw) { return byRawValue<CoatPattern>(raw); }

// These texts are what toJson writes and fromRaw accepts; long_ is written "long".
QString EarStyle::rawValue() const
{
    switch (v_) {
    case pointy: return QStringLiteral("pointy");
    case floppy: return QStringLiteral("floppy");
    case folded: return QStringLiteral("folded");
    case long_: return QStringLiteral("long");
    }
    // Reached only for a value outside the enum, giving an empty string that no fromRaw accepts.
    return {};
}

QString TailStyle::rawValue() const
{
    switch (v_) {
    case curly: return QStringLiteral("curly");
    case straight: return QStringLiteral("straight");
    case short_: return QStringLiteral("short");
    case fluffy: return QStringLiteral("fluffy");
    }
    return {};
}

QString SnoutStyle::rawValue() const
{
    switch (v_) {
    case short_: return QStringLiteral("short");
    case medium: return QStringLiteral("medium");
    case long_: return QStringLiteral("long");
    }
    return {};
}

QString BodyBuild::rawValue() const
{
    switch (v_) {
    case small: return QStringLiteral("small");
    case medium: return QStringLiteral("medium");
    case large: return QStringLiteral("large");
    case long_: return QStringLiteral("long");
    }
    return {};
}

QString CoatPattern::rawValue() const
{
    switch (v_) {
    case solid: return QStringLiteral("solid");
    case mask: return QStringLiteral("mask");
    case saddle: return QStringLiteral("saddle");
    case whiteChest: return QStringLiteral("whiteChest");
    case socks: return QStringLiteral("socks");
    case spots: return QStringLiteral("spots");
    }
    return {};
}

// Example from the preset table: maltipoo (floppy, short, fluffy) is a teddy, while golden
// (floppy, medium, fluffy) is not, because of its snout.
bool DogProfile::isTeddy() const { return ears == EarStyle::floppy && snout == SnoutStyle::short_ && fluffy; }

Json::Value DogProfile::toJson() const
{
    // Starts as an empty object so each key can be assigned with operator[].
    Json::Value v = Json::Value::object();
    v["name"] = name.toStdString();
    v["ears"] = ears.rawValue().toStdString();
    v["tail"] = tail.rawValue().toStdString();
    v["snout"] = snout.rawValue().toStdString();
    v["build"] = build.rawValue().toStdString();
    v["fluffy"] = fluffy;
    v["pattern"] = pattern.rawValue().toStdString();
    v["baseColor"] = baseColor.toJson();
    v["secondaryColor"] = secondaryColor.toJson();
    v["noseColor"] = noseColor.toJson();
    return v;
}

std::optional<DogProfile> DogProfile::fromJson(const Json::Value& value)
{
    if (!value.is_object())
        return std::nullopt;
    const auto name = Json::string(value, "name");
    const auto ears = styleMember<EarStyle>(value, "ears");
    const auto tail = styleMember<TailStyle>(value, "tail");
    const auto snout = styleMember<SnoutStyle>(value, "snout");
    const auto build = styleMember<BodyBuild>(value, "build");
    const auto fluffy = Json::boolean(value, "fluffy");
    const auto pattern = styleMember<CoatPattern>(value, "pattern");
    const auto base = colorMember(value, "baseColor");
    const auto secondary = colorMember(value, "secondaryColor");
    const auto nose = colorMember(value, "noseColor");
    // One bad member rejects the whole profile; no field falls back to a default.
    if (!name || !ears || !tail || !snout || !build || !fluffy || !pattern || !base || !secondary || !nose)
        return std::nullopt;
    // Positional, so the order must match DogProfile's fields.
    return DogProfile{QString::fromStdString(*name), *ears, *tail, *snout, *build, *fluffy, *pattern,
                      *base, *secondary, *nose};
}

std::optional<DogProfile> DogProfile::fromJsonText(std::string_view text)
{
    // Unparsable text gives nothing, and a parsed non-object is rejected by fromJson.
    const auto doc = Json::parse(text);
    if (!doc)
        return std::nullopt;
    return fromJson(*doc);
}

bool DogProfile::operator==(const DogProfile& o) const
{
    // The cheap field comparisons run first, so normalisation happens only for profiles that are
    // otherwise identical.
    if (ears != o.ears || tail != o.tail || snout != o.snout || build != o.build || fluffy != o.fluffy
        || pattern != o.pattern || baseColor != o.baseColor || secondaryColor != o.secondaryColor
        || noseColor != o.noseColor)
        return false;
    // Identical strings skip normalisation. Otherwise, a precomposed "é" and an "e" followed by a
    // combining accent compare equal after NFC.
    return name == o.name || Text::nfc(name) == Text::nfc(o.name);
}

} // namespace kivo
