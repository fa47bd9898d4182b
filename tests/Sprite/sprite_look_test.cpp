/*
 * Tests SpriteLook, the value that picks which sprite to draw and how, built either from the
 * fixture's AppSettings or from a friend's FriendLook, together with Wardrobe::key, which picks
 * the outfit entry for a look. Each test writes settings through s() and, for custom characters,
 * the fixture's directory, then builds a look and checks its character, profile, style, outfit,
 * readyID, custom, cat, colors and ready(). Comparing whole looks with == and != shows which
 * settings take part in a look: names never do. Several cases check the fallback to the dog for
 * hidden, unknown or missing characters, and that the dog's outfit comes with it.
 */
#include "KivoCore/DogPreset.h"
#include "KivoCore/Uuid.h"
#include "Sprite/CatCatalog.h"
#include "Sprite/CatCharacter.h"
#include "Sprite/SpriteLook.h"
#include "Sprite/Wardrobe.h"
#include "SpriteFakes.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::test;

namespace {

const QString kCat = QStringLiteral("cat-persian");
const QString kTan = QStringLiteral("original-tan-cat");

// Builds an Outfit with only the head slot filled; tests compare outfits by value, so two
// hat("crown") results are equal.
Outfit hat(const char* id)
{
    Outfit o;
    o.head = QString::fromLatin1(id);
    return o;
}

CustomCharacter customNamed(const QString& name)
{
    CustomCharacter c;
    c.id = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    c.name = name;
    c.frames = {{blockFrame(3, 20, 2, 18, 200)}};
    return c;
}

// SettingsFixture supplies the settings pointer and the custom-character directory that these
// tests change.
class SpriteLookTest : public ::testing::Test, public SettingsFixture {
protected:
    AppSettings& s() { return *settings; }
};

} // namespace

TEST_F(SpriteLookTest, DogFromTheSettingsIgnoresItsName)
{
    // Any preset works here; the name is set only so the test can show it is dropped.
    DogProfile dog = DogProfile::presets()[3].profile;
    dog.name = QStringLiteral("보리");
    s().setProfile(dog);
    s().setRenderStyle(QStringLiteral("illustration"));
    s().setOutfits({{QStringLiteral("dog"), hat("crown")}});

    const SpriteLook look(s());
    EXPECT_EQ(look.character, SpriteCharacter::dog);
    EXPECT_EQ(look.profile.name, QString());
    EXPECT_EQ(look.style, RenderStyle::illustration);
    EXPECT_EQ(look.outfit, hat("crown"));
    // A dog look carries no readyID and no custom character, and ready() returns null for it.
    EXPECT_FALSE(look.readyID);
    EXPECT_FALSE(look.custom);
    EXPECT_FALSE(look.ready());
    // The dog's outfit is stored under the plain key "dog".
    EXPECT_EQ(Wardrobe::key(look), QStringLiteral("dog"));

    dog.name = QStringLiteral("콩이");
    s().setProfile(dog);
    EXPECT_EQ(SpriteLook(s()), look);

    // Everything that changes the pictures makes a different look.
    s().setRenderStyle(QStringLiteral("pixel"));
    EXPECT_NE(SpriteLook(s()), look);
    s().setRenderStyle(QStringLiteral("illustration"));
    Outfit nudged = hat("crown");
    // A head item plus a nudge differs from the bare head item, so nudges count once something is
    // worn.
    nudged.nudges = std::map<QString, OutfitNudge>{{QStringLiteral("head"), OutfitNudge{0, 1}}};
    s().setOutfits({{QStringLiteral("dog"), nudged}});
    EXPECT_NE(SpriteLook(s()), look);
    // The profile flag is flipped and the outfit restored, so only the profile differs from the
    // first look.
    dog.fluffy = !dog.fluffy;
    s().setProfile(dog);
    s().setOutfits({{QStringLiteral("dog"), hat("crown")}});
    EXPECT_NE(SpriteLook(s()), look);
}

TEST_F(SpriteLookTest, OutfitWithOnlyNudgesIsNone)
{
    Outfit nudges;
    nudges.nudges = std::map<QString, OutfitNudge>{{QStringLiteral("head"), OutfitNudge{2, 0}}};
    s().setOutfits({{QStringLiteral("dog"), nudges}});
    EXPECT_FALSE(SpriteLook(s()).outfit);
}

TEST_F(SpriteLookTest, CustomCharacterKeyedByUpperCaseUuid)
{
    directory->customs.push_back(customNamed(QStringLiteral("하나")));
    const QString id = Uuid::text(directory->customs[0].id);
    const QString key = QStringLiteral("custom:0F8FAD5B-D9CB-469F-A165-70867728950E");
    s().setCharacter(SpriteCharacter::custom);
    s().setCustomCharacterID(id.toLower());
    s().setOutfits({{key, hat("beret")}, {QStringLiteral("dog"), hat("cap")}});

    const SpriteLook look(s());
    EXPECT_EQ(look.character, SpriteCharacter::custom);
    ASSERT_TRUE(look.custom);
    EXPECT_EQ(look.custom->name, QString());
    EXPECT_EQ(look.custom->frames, directory->customs[0].frames);
    EXPECT_EQ(Wardrobe::key(look), key);
    EXPECT_EQ(look.outfit, hat("beret"));
    EXPECT_FALSE(look.ready());

    // Renaming it keeps the look; a missing one falls back to the dog.
    directory->customs[0].name = QStringLiteral("둘");
    EXPECT_EQ(SpriteLook(s()), look);
    // With the directory empty the custom id matches nothing, so the look becomes the dog and
    // takes the "dog" outfit ("cap").
    directory->customs.clear();
    const SpriteLook dog(s());
    EXPECT_EQ(dog.character, SpriteCharacter::dog);
    EXPECT_FALSE(dog.custom);
    EXPECT_EQ(dog.outfit, hat("cap"));

    // A custom look without its character gets the dog's key.
    SpriteLook orphan;
    orphan.character = SpriteCharacter::custom;
    EXPECT_EQ(Wardrobe::key(orphan), QStringLiteral("dog"));
}

TEST_F(SpriteLookTest, CatWithAndWithoutItsOwnLook)
{
    s().setCharacter(SpriteCharacter::cat);
    s().setCatID(kCat);
    s().setOutfits({{kCat, hat("ribbon")}, {QStringLiteral("dog"), hat("cap")}});

    const SpriteLook plain(s());
    EXPECT_EQ(plain.character, SpriteCharacter::cat);
    EXPECT_EQ(plain.readyID, kCat);
    // No cat look is stored yet, so cat and colors stay empty.
    EXPECT_FALSE(plain.cat);
    EXPECT_FALSE(plain.colors);
    EXPECT_EQ(plain.outfit, hat("ribbon"));
    // Without an edited look, ready() is the catalogue's own character for that id.
    EXPECT_EQ(plain.ready(), CatCatalog::character(kCat));

    CatProfile mine = CatProfile::presets()[0].profile;
    mine.name = QStringLiteral("나비");
    s().setCatLooks({{kCat, mine}});
    const SpriteLook edited(s());
    EXPECT_EQ(edited.cat, mine);
    // The cast confirms that ready() builds a CatCharacter carrying the edited profile under the
    // same id.
    const auto ready = std::dynamic_pointer_cast<const CatCharacter>(edited.ready());
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->id(), kCat);
    EXPECT_EQ(ready->profile(), mine);

    // A hidden cat is shown as the dog, dressed as the dog.
    s().setHiddenCharacters({kCat});
    const SpriteLook hidden(s());
    EXPECT_EQ(hidden.character, SpriteCharacter::dog);
    EXPECT_FALSE(hidden.readyID);
    EXPECT_FALSE(hidden.cat);
    EXPECT_EQ(hidden.outfit, hat("cap"));

    // An id the catalogue lacks likewise.
    s().setHiddenCharacters({});
    s().setCatID(QStringLiteral("cat-unknown"));
    EXPECT_EQ(SpriteLook(s()).character, SpriteCharacter::dog);
}

TEST_F(SpriteLookTest, OriginalTwinFollowsTheStyle)
{
    const auto pixel = std::make_shared<const FakeCharacter>(QStringLiteral("pal"));
    const auto hd = std::make_shared<const FakeCharacter>(QStringLiteral("pal-hd"));
    const auto lonelyHd = std::make_shared<const FakeCharacter>(QStringLiteral("solo-hd"));
    const auto lonely = std::make_shared<const FakeCharacter>(QStringLiteral("only"));
    // The four fakes form one twin pair (pal and pal-hd) and two ids with no partner.
    const CatalogueEntries entries({pixel, hd, lonelyHd, lonely});

    struct Case {
        const char* stored;
        RenderStyle style;
        const char* shown;
    };
    // Pixel style shows the plain twin, illustration shows the -hd twin, and auto keeps the stored
    // id; an id with no twin is shown as stored in any style.
    const Case cases[] = {
        {"pal-hd", RenderStyle::pixel, "pal"},        {"pal-hd", RenderStyle::auto_, "pal-hd"},
        {"pal-hd", RenderStyle::illustration, "pal-hd"}, {"pal", RenderStyle::illustration, "pal-hd"},
        {"pal", RenderStyle::auto_, "pal"},            {"pal", RenderStyle::pixel, "pal"},
        {"solo-hd", RenderStyle::pixel, "solo-hd"},   {"only", RenderStyle::illustration, "only"},
    };
    for (const Case& c : cases) {
        SpriteLook look;
        look.character = SpriteCharacter::original;
        look.readyID = QString::fromLatin1(c.stored);
        look.style = c.style;
        const auto ready = look.ready();
        ASSERT_TRUE(ready) << c.stored;
        EXPECT_EQ(ready->id(), QString::fromLatin1(c.shown)) << c.stored << " " << c.style.rawValue().toStdString();
    }

    SpriteLook missing;
    missing.character = SpriteCharacter::original;
    EXPECT_FALSE(missing.ready());
    missing.readyID = QStringLiteral("PAL");
    // No id, or an id that differs only in case, finds no character, so ready() is null.
    EXPECT_FALSE(missing.ready());
}

TEST_F(SpriteLookTest, OriginalColoursStayKeyedByTheStoredId)
{
    const auto pixel = std::make_shared<const FakeCharacter>(QStringLiteral("pal"));
    const auto hd = std::make_shared<const FakeCharacter>(QStringLiteral("pal-hd"));
    const CatalogueEntries entries({pixel, hd});
    const std::map<QString, RGBColor> stored{{QStringLiteral("fur"), RGBColor(10, 20, 30)}};
    s().setCharacter(SpriteCharacter::original);
    s().setOriginalID(QStringLiteral("pal-hd"));
    s().setRenderStyle(QStringLiteral("pixel"));
    // Each twin has its own colours so the test can tell which id they are read under.
    s().setCharacterColors({{QStringLiteral("pal-hd"), stored},
                            {QStringLiteral("pal"), {{QStringLiteral("fur"), RGBColor(1, 2, 3)}}}});
    s().setOutfits({{QStringLiteral("pal"), hat("party")}});

    const SpriteLook look(s());
    EXPECT_EQ(look.readyID, QStringLiteral("pal-hd"));
    EXPECT_EQ(look.colors, stored);
    EXPECT_FALSE(look.cat);
    EXPECT_EQ(look.ready()->id(), QStringLiteral("pal"));
    // The pixel character and its twin share one outfit.
    EXPECT_EQ(Wardrobe::key(look), QStringLiteral("pal"));
    EXPECT_EQ(look.outfit, hat("party"));
}

TEST_F(SpriteLookTest, RealOriginalInTheUsersColours)
{
    s().setCharacter(SpriteCharacter::original);
    s().setOriginalID(kTan);
    const std::map<QString, RGBColor> fur{{QStringLiteral("fur"), RGBColor(0x40, 0x80, 0xC0)}};
    s().setCharacterColors({{kTan, fur}});
    const SpriteLook look(s());
    ASSERT_TRUE(look.ready());
    EXPECT_EQ(look.ready()->id(), kTan);
    // Repainted: not the catalogue's own object.
    EXPECT_NE(look.ready(), OriginalCatalog::character(kTan));
    // That object is the same pointer AppSettings::activeOriginal() returns.
    EXPECT_EQ(look.ready(), s().activeOriginal());
}

TEST_F(SpriteLookTest, FriendsLook)
{
    s().setRenderStyle(QStringLiteral("illustration"));
    DogProfile theirs = DogProfile::presets()[5].profile;
    theirs.name = QStringLiteral("친구 개");

    // A custom character is never shown as such: the friend's dog.
    FriendLook custom;
    custom.character = SpriteCharacter::custom;
    custom.profile = theirs;
    custom.outfit = hat("cap");
    // fromFriend turns a custom character into a dog with the friend's profile minus its name, and
    // keeps the sent outfit.
    SpriteLook look = SpriteLook::fromFriend(custom, s());
    EXPECT_EQ(look.character, SpriteCharacter::dog);
    EXPECT_EQ(look.profile.name, QString());
    DogProfile unnamed = theirs;
    unnamed.name.clear();
    EXPECT_EQ(look.profile, unnamed);
    EXPECT_EQ(look.style, RenderStyle::illustration);
    EXPECT_EQ(look.outfit, hat("cap"));
    EXPECT_FALSE(look.custom);

    // With no profile sent, the look uses the default dog, also unnamed.
    custom.profile.reset();
    DogProfile plain = DogProfile::defaultDog();
    plain.name.clear();
    EXPECT_EQ(SpriteLook::fromFriend(custom, s()).profile, plain);

    // A character this machine does not have: the dog with the sent profile and outfit.
    FriendLook stranger;
    stranger.character = SpriteCharacter::original;
    stranger.id = QStringLiteral("pack-from-far-away");
    stranger.profile = theirs;
    stranger.colors = std::map<QString, RGBColor>{{QStringLiteral("fur"), RGBColor(1, 1, 1)}};
    stranger.outfit = hat("crown");
    // An original this machine does not have becomes the dog; the sent colours are dropped, but
    // the profile (unnamed) and outfit are kept.
    look = SpriteLook::fromFriend(stranger, s());
    EXPECT_EQ(look.character, SpriteCharacter::dog);
    EXPECT_FALSE(look.readyID);
    EXPECT_FALSE(look.colors);
    EXPECT_EQ(look.profile, unnamed);
    EXPECT_EQ(look.outfit, hat("crown"));

    // A known cat keeps its id and look, in this machine's style; colours are
    // for originals only.
    FriendLook cat;
    cat.character = SpriteCharacter::cat;
    cat.id = kCat;
    cat.cat = CatProfile::presets()[2].profile;
    cat.colors = stranger.colors;
    Outfit nudges;
    nudges.nudges = std::map<QString, OutfitNudge>{{QStringLiteral("head"), OutfitNudge{1, 1}}};
    cat.outfit = nudges;
    look = SpriteLook::fromFriend(cat, s());
    EXPECT_EQ(look.character, SpriteCharacter::cat);
    EXPECT_EQ(look.readyID, kCat);
    EXPECT_EQ(look.cat, cat.cat);
    EXPECT_FALSE(look.colors);
    EXPECT_EQ(look.outfit, nudges);
    EXPECT_EQ(look.style, RenderStyle::illustration);
    EXPECT_EQ(look.ready()->id(), kCat);

    // The friend's own settings never leak in: a local outfit stays local.
    s().setOutfits({{kCat, hat("beret")}});
    // A local outfit stored under the same cat id does not replace the friend's outfit.
    EXPECT_EQ(SpriteLook::fromFriend(cat, s()).outfit, nudges);
}
