/*
 * Holds the built-in breed table and turns its rows into DogProfile values. defaultDog builds the
 * first row once, and presets builds the whole list once, reusing that cached default for its
 * first entry. Rows keep text as raw pointers and colours as hex text; these become QString and
 * RGBColor only when a profile is made, and names are localised through L at that moment. Both
 * results are function-local statics, so their names follow the language active at their first
 * call and do not change afterwards.
 */
#include "KivoCore/DogPreset.h"

#include "KivoCore/Localization.h"

namespace kivo {

namespace {

// One line of the preset table; the columns from name to nose are in the order profileOf passes
// them to DogProfile.
struct Row {
    const char* id;
    // UTF-16 text, converted with QString::fromUtf16 before localisation.
    const char16_t* name; // Korean source text, localised when the list is built
    EarStyle::Value ears;
    TailStyle::Value tail;
    SnoutStyle::Value snout;
    BodyBuild::Value build;
    bool fluffy;
    CoatPattern::Value pattern;
    // Colour columns are hex text parsed by RGBColor::fromHex when the profile is built.
    const char* base;
    const char* secondary;
    const char* nose;
};

using E = EarStyle;
using T = TailStyle;
using S = SnoutStyle;
using B = BodyBuild;
using P = CoatPattern;

// clang-format off
const Row kRows[] = {
    // id               name                 ears      tail         snout       build       fluffy pattern        base       secondary  nose
    {"bramble",        u"브램블",           E::floppy, T::fluffy,   S::short_,  B::small,   true,  P::whiteChest, "#D8B290", "#F5EDE6", "#3B2C26"},
    {"golden",         u"골든 리트리버",    E::floppy, T::fluffy,   S::medium,  B::large,   true,  P::solid,      "#D69A52", "#EFD3A0", "#2B1E18"},
    {"shiba",          u"시바견",           E::pointy, T::curly,    S::medium,  B::small,   false, P::whiteChest, "#D8843F", "#F6E6CC", "#1E1A18"},
    {"husky",          u"시베리안 허스키",  E::pointy, T::fluffy,   S::medium,  B::large,   false, P::mask,       "#5F6873", "#F4F4F2", "#1C1C1E"},
    {"labrador",       u"래브라도 리트리버", E::floppy, T::straight, S::medium,  B::large,   false, P::solid,      "#E8C98F", "#F3E2BD", "#3A2A22"},
    {"poodle",         u"푸들",             E::floppy, T::fluffy,   S::long_,   B::large,   true,  P::solid,      "#2A2A2E", "#4A4A50", "#111113"},
    {"toy-poodle",     u"토이 푸들",        E::floppy, T::fluffy,   S::medium,  B::small,   true,  P::solid,      "#A9582B", "#C9804E", "#2A1A14"},
    {"maltipoo",       u"말티푸",           E::floppy, T::fluffy,   S::short_,  B::small,   true,  P::solid,      "#F1DEC4", "#FBF3E8", "#2B2220"},
    {"beagle",         u"비글",             E::long_,  T::straight, S::medium,  B::medium,  false, P::saddle,     "#C98642", "#2B2522", "#1E1A18"},
    {"dachshund",      u"닥스훈트",         E::long_,  T::straight, S::long_,   B::long_,   false, P::solid,      "#A4532A", "#7A3A1C", "#1E1614"},
    {"bulldog",        u"불독",             E::folded, T::short_,   S::short_,  B::small,   false, P::whiteChest, "#C98D5A", "#F6F1EA", "#231C1A"},
    {"border-collie",  u"보더콜리",         E::folded, T::fluffy,   S::medium,  B::medium,  true,  P::whiteChest, "#232327", "#F4F4F1", "#141416"},
    {"chihuahua",      u"치와와",           E::pointy, T::curly,    S::short_,  B::small,   false, P::solid,      "#D9A15F", "#F0D2A4", "#2A1E1A"},
    {"pomeranian",     u"포메라니안",       E::pointy, T::fluffy,   S::short_,  B::small,   true,  P::solid,      "#EC9A3E", "#F7C98A", "#221A18"},
    {"corgi",          u"웰시코기",         E::pointy, T::short_,   S::medium,  B::long_,   false, P::whiteChest, "#DA8A3C", "#FAF6F0", "#1E1A18"},
    {"shepherd",       u"저먼 셰퍼드",      E::pointy, T::straight, S::long_,   B::large,   false, P::saddle,     "#C98A4B", "#27221F", "#161413"},
    {"doberman",       u"도베르만",         E::pointy, T::short_,   S::long_,   B::large,   false, P::mask,       "#211E1E", "#B3652F", "#141212"},
    {"jack-russell",   u"잭 러셀 테리어",   E::folded, T::short_,   S::medium,  B::small,   false, P::spots,      "#F6F3EE", "#B7722F", "#1E1A18"},
    {"maltese",        u"말티즈",           E::long_,  T::fluffy,   S::short_,  B::small,   true,  P::solid,      "#FAF8F3", "#FFFFFF", "#1C1A1A"},
    {"bichon",         u"비숑 프리제",      E::floppy, T::fluffy,   S::short_,  B::small,   true,  P::solid,      "#FFFFFF", "#F4F1EA", "#161414"},
    {"samoyed",        u"사모예드",         E::pointy, T::fluffy,   S::medium,  B::large,   true,  P::solid,      "#FBFAF6", "#FFFFFF", "#1A1818"},
    {"jindo",          u"진돗개",           E::pointy, T::curly,    S::medium,  B::medium,  false, P::solid,      "#F0E6D2", "#FBF7EE", "#2A2220"},
    {"french-bulldog", u"프렌치 불독",      E::pointy, T::short_,   S::short_,  B::small,   false, P::mask,       "#D6B386", "#2E2723", "#1A1614"},
};
// clang-format on

DogProfile profileOf(const Row& row)
{
    // DogProfile is brace-initialised by position, so the arguments must follow its field order:
    // name, ears, tail, snout, build, fluffy, pattern, base, secondary, nose. The row id is not
    // part of the profile; only DogPreset keeps it.
    return DogProfile{L(QString::fromUtf16(row.name)), row.ears, row.tail, row.snout, row.build, row.fluffy,
                      row.pattern, RGBColor::fromHex(QLatin1String(row.base)),
                      RGBColor::fromHex(QLatin1String(row.secondary)), RGBColor::fromHex(QLatin1String(row.nose))};
}

} // namespace

const DogProfile& DogProfile::defaultDog()
{
    // The first row is the default dog; its name is localised once, at first use.
    static const DogProfile dog = profileOf(kRows[0]);
    // A reference to the static, valid for the rest of the program.
    return dog;
}

const std::vector<DogPreset>& DogProfile::presets()
{
    // The lambda runs once, on the first call; the language guarantees that initialising a
    // function-local static happens only once, even with concurrent callers.
    static const std::vector<DogPreset> list = [] {
        std::vector<DogPreset> out;
        // Exactly one preset per row.
        out.reserve(std::size(kRows));
        for (const Row& row : kRows) {
            // The first row is recognised by address and copied from the cached default rather
            // than localised a second time. Its profile therefore equals defaultDog() even when
            // the language changed between the first calls of the two functions.
            DogProfile profile = &row == &kRows[0] ? defaultDog() : profileOf(row);
            // The display name is taken from the already localised profile, while the id is the
            // row's ASCII text.
            out.push_back(DogPreset{QString::fromLatin1(row.id), profile.name, profile});
        }
        return out;
    }();
    return list;
}

} // namespace kivo
