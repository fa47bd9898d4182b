/*
 * Converts the cat's look options to and from their raw texts, writes a CatProfile to JSON and
 * reads it back strictly, compares profiles, and builds the built-in presets. Each fromRaw scans a
 * list of cases through matchRaw, and rawValue maps back the other way. toJson and fromJson both
 * depend on these texts, so changing one breaks reading profiles that were already saved. The
 * presets come from two parallel tables joined by index. They are built once, on the first call to
 * presets(), and defaultCat returns the first of them.
 */
#include "KivoCore/CatProfile.h"

#include "KivoCore/Localization.h"
#include "KivoCore/Text.h"

namespace kivo {

namespace {

// Linear scan with exact QString equality, so text that differs in case or spacing yields nullopt.
template <class E, size_t N> std::optional<E> matchRaw(const std::array<E, N>& cases, const QString& raw)
{
    for (E e : cases)
        if (e.rawValue() == raw)
            return e;
    return std::nullopt;
}

} // namespace

std::optional<CatEars> CatEars::fromRaw(const QString& raw) { return matchRaw(allCases(), raw); }

QString CatEars::rawValue() const
{
    switch (v_) {
    case pointy: return QStringLiteral("pointy");
    case folded: return QStringLiteral("folded");
    }
    // Reached only if v_ holds a value outside the enum.
    return {};
}

std::optional<CatTail> CatTail::fromRaw(const QString& raw) { return matchRaw(allCases(), raw); }

QString CatTail::rawValue() const
{
    switch (v_) {
    case long_: return QStringLiteral("long");
    case short_: return QStringLiteral("short");
    case fluffy: return QStringLiteral("fluffy");
    }
    return {};
}

std::optional<CatCoat> CatCoat::fromRaw(const QString& raw) { return matchRaw(allCases(), raw); }

QString CatCoat::rawValue() const
{
    switch (v_) {
    case solid: return QStringLiteral("solid");
    case tabby: return QStringLiteral("tabby");
    case calico: return QStringLiteral("calico");
    case tuxedo: return QStringLiteral("tuxedo");
    case pointed: return QStringLiteral("pointed");
    case bicolor: return QStringLiteral("bicolor");
    }
    return {};
}

std::optional<CatBuild> CatBuild::fromRaw(const QString& raw) { return matchRaw(allCases(), raw); }

QString CatBuild::rawValue() const
{
    switch (v_) {
    case small: return QStringLiteral("small");
    case medium: return QStringLiteral("medium");
    case large: return QStringLiteral("large");
    }
    return {};
}

// CatTrait has no allCases, so its cases are listed here. A new trait must be added both here and
// in rawValue, or it cannot be read back.
std::optional<CatTrait> CatTrait::fromRaw(const QString& raw)
{
    const std::array<CatTrait, 4> cases = {flatFace, chubby, silverBack, lynxTufts};
    return matchRaw(cases, raw);
}

QString CatTrait::rawValue() const
{
    switch (v_) {
    case flatFace: return QStringLiteral("flatFace");
    case chubby: return QStringLiteral("chubby");
    case silverBack: return QStringLiteral("silverBack");
    case lynxTufts: return QStringLiteral("lynxTufts");
    }
    return {};
}

// An absent list and an empty list both answer false.
bool CatProfile::has(CatTrait trait) const
{
    if (!traits)
        return false;
    for (CatTrait t : *traits)
        if (t == trait)
            return true;
    return false;
}

Json::Value CatProfile::toJson() const
{
    Json::Value v = Json::Value::object();
    v["name"] = name.toStdString();
    v["ears"] = ears.rawValue().toStdString();
    v["tail"] = tail.rawValue().toStdString();
    v["coat"] = coat.rawValue().toStdString();
    v["build"] = build.rawValue().toStdString();
    v["fluffy"] = fluffy;
    v["shortLegs"] = shortLegs;
    v["baseColor"] = baseColor.toJson();
    v["secondaryColor"] = secondaryColor.toJson();
    v["accentColor"] = accentColor.toJson();
    v["eyeColor"] = eyeColor.toJson();
    v["noseColor"] = noseColor.toJson();
    // An absent list writes no key, while an empty one writes an empty array, so a round trip
    // keeps the two apart.
    if (traits) {
        Json::Value list = Json::Value::array();
        for (CatTrait t : *traits)
            list.push_back(t.rawValue().toStdString());
        v["traits"] = list;
    }
    return v;
}

namespace {

template <class E> std::optional<E> decodeCase(const Json::Value& object, const char* key)
{
    const auto text = Json::string(object, key);
    // A missing key returns nullopt here; text that names no case also becomes nullopt through
    // fromRaw.
    if (!text)
        return std::nullopt;
    return E::fromRaw(QString::fromStdString(*text));
}

std::optional<RGBColor> decodeColor(const Json::Value& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end())
        return std::nullopt;
    // Only a missing key is caught here; whether the value is a valid colour is left to
    // RGBColor::fromJson.
    return RGBColor::fromJson(*it);
}

} // namespace

std::optional<CatProfile> CatProfile::fromJson(const Json::Value& value)
{
    if (!value.is_object())
        return std::nullopt;
    const auto name = Json::string(value, "name");
    const auto ears = decodeCase<CatEars>(value, "ears");
    const auto tail = decodeCase<CatTail>(value, "tail");
    const auto coat = decodeCase<CatCoat>(value, "coat");
    const auto build = decodeCase<CatBuild>(value, "build");
    const auto fluffy = Json::boolean(value, "fluffy");
    const auto shortLegs = Json::boolean(value, "shortLegs");
    const auto base = decodeColor(value, "baseColor");
    const auto secondary = decodeColor(value, "secondaryColor");
    const auto accent = decodeColor(value, "accentColor");
    const auto eye = decodeColor(value, "eyeColor");
    const auto nose = decodeColor(value, "noseColor");
    // Every field is decoded first and then checked together. Any missing or invalid field rejects
    // the whole profile, and no defaults are filled in.
    if (!name || !ears || !tail || !coat || !build || !fluffy || !shortLegs || !base || !secondary || !accent
        || !eye || !nose)
        return std::nullopt;

    CatProfile p;
    p.name = QString::fromStdString(*name);
    p.ears = *ears;
    p.tail = *tail;
    p.coat = *coat;
    p.build = *build;
    p.fluffy = *fluffy;
    p.shortLegs = *shortLegs;
    p.baseColor = *base;
    p.secondaryColor = *secondary;
    p.accentColor = *accent;
    p.eyeColor = *eye;
    p.noseColor = *nose;

    // A missing key and a null both mean no list; anything else must be a list of known traits.
    const auto it = value.find("traits");
    if (it != value.end() && !it->is_null()) {
        if (!it->is_array())
            return std::nullopt;
        std::vector<CatTrait> list;
        // A single bad element rejects the whole profile instead of being skipped. Duplicates and
        // their order are kept as given.
        for (const auto& element : *it) {
            if (!element.is_string())
                return std::nullopt;
            const auto trait = CatTrait::fromRaw(QString::fromStdString(element.get<std::string>()));
            if (!trait)
                return std::nullopt;
            list.push_back(*trait);
        }
        // An empty array still sets an engaged empty list, which differs from an absent one.
        p.traits = std::move(list);
    }
    return p;
}

std::optional<CatProfile> CatProfile::fromJsonText(std::string_view text)
{
    const auto value = Json::parse(text);
    // Malformed text and a well-formed but invalid profile both give nullopt, so callers cannot
    // tell them apart.
    if (!value)
        return std::nullopt;
    return fromJson(*value);
}

bool CatProfile::operator==(const CatProfile& o) const
{
    // The exact comparison is a shortcut; NFC normalisation then makes composed and decomposed
    // forms of a name equal. traits compares as an optional vector, so absent differs from empty
    // and order matters.
    const bool sameName = name == o.name || Text::nfc(name) == Text::nfc(o.name);
    return sameName && ears == o.ears && tail == o.tail && coat == o.coat && build == o.build
        && fluffy == o.fluffy && shortLegs == o.shortLegs && baseColor == o.baseColor
        && secondaryColor == o.secondaryColor && accentColor == o.accentColor && eyeColor == o.eyeColor
        && noseColor == o.noseColor && traits == o.traits;
}

namespace {

using E = CatEars;
using T = CatTail;
using C = CatCoat;
using B = CatBuild;
using Trait = std::optional<CatTrait::Value>;
constexpr bool no = false, yes = true;
constexpr Trait none = std::nullopt;

// One preset's shape. koreanName is the source text handed to L() when the presets are built.
struct Shape {
    const char* id;
    const char* koreanName;
    E::Value ears;
    T::Value tail;
    C::Value coat;
    B::Value build;
    bool fluffy;
    bool shortLegs;
    Trait trait;
};

// clang-format off
const Shape shapes[] = {
    // id                   Korean name               ears        tail       coat        build      fluffy shortLegs traits
    {"korean-shorthair",  "코리안 숏헤어(고등어)", E::pointy, T::long_,  C::tabby,   B::medium, no,  no,  none},
    {"cheese-tabby",      "치즈 태비",             E::pointy, T::long_,  C::tabby,   B::medium, no,  no,  none},
    {"calico",            "삼색이",                E::pointy, T::long_,  C::calico,  B::medium, no,  no,  none},
    {"tuxedo",            "턱시도",                E::pointy, T::long_,  C::tuxedo,  B::medium, no,  no,  none},
    {"russian-blue",      "러시안 블루",           E::pointy, T::long_,  C::solid,   B::small,  no,  no,  CatTrait::silverBack},
    {"persian",           "페르시안",              E::pointy, T::fluffy, C::solid,   B::large,  yes, no,  CatTrait::flatFace},
    {"siamese",           "샴",                    E::pointy, T::long_,  C::pointed, B::small,  no,  no,  none},
    {"munchkin",          "먼치킨",                E::pointy, T::long_,  C::bicolor, B::small,  no,  yes, none},
    {"scottish-fold",     "스코티시 폴드",         E::folded, T::long_,  C::bicolor, B::medium, no,  no,  none},
    {"norwegian-forest",  "노르웨이 숲",           E::pointy, T::fluffy, C::tabby,   B::large,  yes, no,  CatTrait::lynxTufts},
    {"british-shorthair", "브리티시 숏헤어",       E::pointy, T::short_, C::solid,   B::large,  no,  no,  CatTrait::chubby},
    {"black-cat",         "검은 고양이",           E::pointy, T::long_,  C::solid,   B::medium, no,  no,  none},
};

// Colours are kept as hex text and parsed only when the presets are built.
struct Colors {
    const char* id;
    const char* base;
    const char* secondary;
    const char* accent;
    const char* eye;
    const char* nose;
};

const Colors colors[] = {
    // id                   baseColor  secondaryColor accentColor eyeColor  noseColor
    {"korean-shorthair",  "#9C968C", "#4E4A45",     "#E9E4DA",  "#B9C94A", "#E88A9A"},
    {"cheese-tabby",      "#EBA75C", "#C2672A",     "#FBE8CC",  "#E0A52E", "#E88A9A"},
    {"calico",            "#F8F4EC", "#E39140",     "#2E2A2A",  "#D9B23A", "#E88A9A"},
    {"tuxedo",            "#26252B", "#F6F5F1",     "#F6F5F1",  "#A8D255", "#E88A9A"},
    {"russian-blue",      "#8C9BAD", "#8C9BAD",     "#B4C0CE",  "#5FCB6C", "#5C6675"},
    {"persian",           "#F4ECE2", "#F4ECE2",     "#FFFFFF",  "#E38B35", "#E88A9A"},
    {"siamese",           "#F2E6D0", "#5B4335",     "#F2E6D0",  "#4F9BEA", "#4A362B"},
    {"munchkin",          "#DDB083", "#FAF6EF",     "#FAF6EF",  "#C9A238", "#E88A9A"},
    {"scottish-fold",     "#8E939B", "#F4F3F0",     "#F4F3F0",  "#E39A3B", "#E88A9A"},
    {"norwegian-forest",  "#8C6D4F", "#4A3828",     "#F1E6D6",  "#C8B23C", "#E88A9A"},
    {"british-shorthair", "#7C8696", "#7C8696",     "#A0A9B8",  "#E8973A", "#5A606A"},
    {"black-cat",         "#232227", "#232227",     "#3A3940",  "#F2CF45", "#3A3940"},
};
// clang-format on

static_assert(std::size(shapes) == std::size(colors));

// Returns RGBColor for profiles, unlike the palette's helper of the same name, which returns
// PixelColor.
RGBColor hex(const char* text) { return RGBColor::fromHex(QString::fromLatin1(text)); }

} // namespace

const std::vector<CatPreset>& CatProfile::presets()
{
    // Built once under static initialisation; every call returns a reference to the same list.
    static const std::vector<CatPreset> list = [] {
        std::vector<CatPreset> out;
        for (size_t i = 0; i < std::size(shapes); ++i) {
            const Shape& s = shapes[i];
            const Colors& c = colors[i];
            // Checked only in debug builds; release builds rely on both tables keeping the same
            // row order.
            Q_ASSERT(qstrcmp(s.id, c.id) == 0);
            CatProfile p;
            // The name is localised on the first call only, so the cached list keeps that language
            // for the rest of the run.
            p.name = L(QString::fromUtf8(s.koreanName));
            p.ears = s.ears;
            p.tail = s.tail;
            p.coat = s.coat;
            p.build = s.build;
            p.fluffy = s.fluffy;
            p.shortLegs = s.shortLegs;
            p.baseColor = hex(c.base);
            p.secondaryColor = hex(c.secondary);
            p.accentColor = hex(c.accent);
            p.eyeColor = hex(c.eye);
            p.noseColor = hex(c.nose);
            // A preset carries at most one trait. Presets without a trait get an absent list, not
            // an empty one.
            if (s.trait)
                p.traits = std::vector<CatTrait>{CatTrait(*s.trait)};
            out.push_back(CatPreset{QString::fromLatin1(s.id), p.name, p});
        }
        return out;
    }();
    return list;
}

// Relies on the preset list never being empty, which the fixed tables ensure.
const CatProfile& CatProfile::defaultCat() { return presets().front().profile; }

} // namespace kivo
