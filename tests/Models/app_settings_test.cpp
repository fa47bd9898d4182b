/*
 * Checks how AppSettings reads each property from a DefaultsStore with a fallback, writes every
 * assignment back in a fixed stored form, and derives the shown character, name and voice from a
 * CharacterDirectory. Each fixture test opens a store on a fresh random domain inside a temporary
 * home. Settings objects built by make() share that one store handle, while disk() opens a second
 * handle to see what was really persisted. The fake directory puts the requested look or fur
 * colour into each display name, so a test can tell from the name which look was applied.
 */
#include "KivoCore/SetupFile.h"
#include "Models/AppDefaults.h"
#include "Models/AppSettings.h"
#include "Models/ChildRun.h"
#include "Sprite/AnimatedCharacter.h"
#include "Sprite/RenderStyle.h"
#include "TestSupport.h"

#include <QFileInfo>
#include <QImage>
#include <QUuid>

#include <gtest/gtest.h>

using namespace kivo;
using kivo::test::TempHome;

namespace {

// A catalogue character with only what the settings read.
class FakeCharacter final : public AnimatedCharacter {
public:
    // Voice and cries default to none and empty, so a character built with only an id and a name
    // has no voice of its own.
    FakeCharacter(QString id, QString name, std::optional<PersonaStyle> voice = {}, QStringList cries = {})
        : id_(std::move(id)), name_(std::move(name)), voice_(voice), cries_(std::move(cries))
    {
    }
    QString id() const override { return id_; }
    QString displayName() const override { return name_; }
    // No frames are ever supplied, because these tests only look at names, voices and ids, never
    // at drawing.
    std::vector<Picture> frames(DogPose) const override { return {}; }
    std::optional<std::vector<Picture>> framesForExtra(ExtraMotion) const override { return std::nullopt; }
    QSizeF imageSize() const override { return {34, 20}; }
    std::optional<PersonaStyle> voice() const override { return voice_; }
    QStringList cries() const override { return cries_; }

private:
    QString id_, name_;
    std::optional<PersonaStyle> voice_;
    QStringList cries_;
};

// Two cats, one original and one custom character; records the looks and
// colours it was asked to draw in, and names them in the display name.
class FakeDirectory final : public CharacterDirectory {
public:
    // Only the two cat ids resolve; any other id gives nullptr, which the settings must treat as
    // an unknown cat. With a look, the name carries the look's name in parentheses, so a look
    // named X yields "고양이 (X)". Every cat here has a voice and a cry, yet the derived-values test
    // expects an empty voice for a cat, so AppSettings does not pass a cat's voice through.
    Character cat(const QString& id, const std::optional<CatProfile>& look) const override
    {
        if (id != QLatin1String("cat-tabby") && id != QLatin1String("cat-black"))
            return nullptr;
        const QString name = look ? QStringLiteral("고양이 (%1)").arg(look->name) : QStringLiteral("고양이");
        return std::make_shared<FakeCharacter>(id, name, PersonaStyle::proud, QStringList{QStringLiteral("냥")});
    }
    // The fur colour's hex text is appended only when the map has a "fur" entry, so RGBColor(0xAA,
    // 0xBB, 0xCC) turns the name into "탄 고양이 #AABBCC".
    Character original(const QString& id, const std::optional<ColorMap>& colors) const override
    {
        if (id != QLatin1String("original-tan-cat"))
            return nullptr;
        QString name = QStringLiteral("탄 고양이");
        if (colors && colors->count(QStringLiteral("fur")))
            name += QStringLiteral(" ") + colors->at(QStringLiteral("fur")).hex();
        return std::make_shared<FakeCharacter>(id, name, PersonaStyle::calm, QStringList{QStringLiteral("야옹")});
    }
    // Ids are compared as QUuid values, so an upper-case id without braces still matches a stored
    // uuid. Each hit returns a new copy of the stored entry.
    std::shared_ptr<const CustomCharacter> custom(const QString& id) const override
    {
        for (const auto& c : customs)
            if (QUuid(id) == c.id)
                return std::make_shared<CustomCharacter>(c);
        return nullptr;
    }
    // These three forward to the character itself, so the directory's answers and the character's
    // answers always agree.
    QString displayName(const AnimatedCharacter& c) const override { return c.displayName(); }
    std::optional<PersonaStyle> voice(const AnimatedCharacter& c) const override { return c.voice(); }
    QStringList cries(const AnimatedCharacter& c) const override { return c.cries(); }

    // Searched on every custom() call, so entries pushed before or after setDirectory are both
    // found.
    std::vector<CustomCharacter> customs;
};

class AppSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Done before any store is opened, so the store files and the sample photo paths resolve
        // inside the temporary home.
        home.applyToThisProcess();
        // A new domain for every test keeps one test's keys out of the next test's store.
        domain = QStringLiteral("test.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        store = DefaultsStore::open(domain);
        ASSERT_TRUE(store);
    }

    // A second handle on the same domain, reading what is really on disk.
    std::shared_ptr<DefaultsStore> disk() const { return DefaultsStore::open(domain); }
    // Every call builds a new AppSettings over the same store handle, so a later make() reads what
    // an earlier one wrote. Construction itself may write the photoPath key.
    std::unique_ptr<AppSettings> make() const { return std::make_unique<AppSettings>(store); }
    QByteArray storedData(const QString& key) const { return disk()->data(key).value_or(QByteArray("<none>")); }

    TempHome home;
    QString domain;
    std::shared_ptr<DefaultsStore> store;
};

} // namespace

TEST_F(AppSettingsTest, FreshStoreGivesTheFallbacksAndRemembersThePhoto)
{
    const auto s = make();
    EXPECT_EQ(s->profile(), DogProfile::defaultDog());
    EXPECT_EQ(s->character(), SpriteCharacter::dog);
    EXPECT_FALSE(s->customCharacterID());
    EXPECT_FALSE(s->catID());
    EXPECT_FALSE(s->originalID());
    // The Boolean fallbacks are not all false; three of these properties default to true.
    EXPECT_TRUE(s->showCPUPercent());
    EXPECT_FALSE(s->claudeUseCLILogin());
    EXPECT_TRUE(s->claudeRefine());
    EXPECT_FALSE(s->aiAutoRefine());
    EXPECT_TRUE(s->characterColors().empty());
    EXPECT_TRUE(s->catLooks().empty());
    EXPECT_TRUE(s->outfits().empty());
    EXPECT_TRUE(s->hiddenCharacters().isEmpty());
    EXPECT_EQ(s->renderStyle(), QStringLiteral("auto"));
    EXPECT_EQ(s->palette(), AppPalette::strawberry);
    EXPECT_EQ(s->motionLevel(), MotionLevel::auto_);
    EXPECT_TRUE(s->friendSounds());
    EXPECT_FALSE(s->settingsTextLarge());
    EXPECT_FALSE(s->expandDetails());

    // Construction writes exactly one key: the sample photo, as a real file
    // outside the program (a developer build unpacks it into the cache).
    EXPECT_EQ(disk()->keys(), QStringList{QStringLiteral("photoPath")});
    // With no installed photo, the sample is unpacked under the cache home. The cache folder name
    // is capitalised, unlike the data folder checked in the next test.
    const QString expected = home.cacheHome() + QStringLiteral("/Pomibar/bramble.jpg");
    EXPECT_EQ(s->photoPath(), expected);
    EXPECT_EQ(disk()->string(QStringLiteral("photoPath")), expected);
    const QImage photo(expected);
    // Decoding the file and checking its size proves the image bytes were copied, not just the
    // path recorded.
    EXPECT_EQ(photo.size(), QSize(480, 360));
    // The static path matches the instance's photo, so it is worked out from the environment
    // rather than from stored state.
    EXPECT_EQ(AppSettings::bundledPhotoPath(), expected);
}

TEST_F(AppSettingsTest, InstalledPhotoComesFirst)
{
    const QString installed = home.dataHome() + QStringLiteral("/pomibar/bramble.jpg");
    // The installed copy is written before make(), so construction finds it first.
    ASSERT_TRUE(kivo::test::writeFile(installed, kivo::test::readFile(QStringLiteral(":/photos/bramble.jpg"))));
    EXPECT_EQ(make()->photoPath(), installed);
    // Once the installed copy is found, nothing is unpacked into the cache.
    EXPECT_FALSE(QFileInfo::exists(home.cacheHome() + QStringLiteral("/Pomibar/bramble.jpg")));
}

TEST_F(AppSettingsTest, StoredPhotoChoiceIsKept)
{
    store->setString(QStringLiteral("photoPath"), QStringLiteral("/pictures/me.png"));
    // A stored path is used as it stands; neither sample location is consulted.
    EXPECT_EQ(make()->photoPath(), QStringLiteral("/pictures/me.png"));

    // An empty text is "no photo": it stays none and is not replaced by the sample.
    store->setString(QStringLiteral("photoPath"), QString());
    EXPECT_EQ(make()->photoPath(), std::nullopt);
    // Construction did not rewrite the empty text with a sample path.
    EXPECT_EQ(disk()->string(QStringLiteral("photoPath")), QString());
}

TEST_F(AppSettingsTest, UnreadableValuesFallBack)
{
    DefaultsStore& d = *store;
    d.setString(QStringLiteral("character"), QStringLiteral("robot"));
    d.setString(QStringLiteral("palette"), QStringLiteral("pink"));
    d.setString(QStringLiteral("motionLevel"), QStringLiteral("fast"));
    d.setString(QStringLiteral("renderStyle"), QStringLiteral("Pixel"));
    d.setString(QStringLiteral("showCPUPercent"), QStringLiteral("no")); // not a Boolean
    d.setInteger(QStringLiteral("claudeRefine"), 0);                   // not a Boolean
    d.setString(QStringLiteral("aiAutoRefine"), QStringLiteral("yes"));
    // A real zero is not read as false either; friendSounds keeps its default of true.
    d.setDouble(QStringLiteral("friendSounds"), 0.0);
    d.setString(QStringLiteral("expandDetails"), QStringLiteral("yes")); // the plain reading takes text
    d.setString(QStringLiteral("profile"), QStringLiteral("{}"));        // text, not data
    d.setData(QStringLiteral("characterColors"), QByteArray("{not json"));
    // One cat look that does not decode spoils them all.
    d.setData(QStringLiteral("catLooks"),
              QByteArray::fromStdString(Json::write(Json::Value{{"cat-tabby", CatProfile::defaultCat().toJson()},
                                                                {"cat-black", Json::Value{{"coat", "stripes"}}}})));
    // The nudge has a dx but no dy, so it fails to decode and the whole outfits map falls back to
    // empty.
    d.setData(QStringLiteral("outfits"), QByteArray(R"({"dog":{"nudges":{"head":{"dx":1}}}})"));
    // The number inside the list spoils the list: it reads as empty, not as the one valid id.
    d.setData(QStringLiteral("hiddenCharacters"), QByteArray(R"(["cat-tabby", 3])"));

    const auto s = make();
    EXPECT_EQ(s->character(), SpriteCharacter::dog);
    EXPECT_EQ(s->palette(), AppPalette::strawberry);
    EXPECT_EQ(s->motionLevel(), MotionLevel::auto_);
    EXPECT_EQ(s->renderStyle(), QStringLiteral("auto"));
    EXPECT_TRUE(s->showCPUPercent());
    EXPECT_TRUE(s->claudeRefine());
    EXPECT_FALSE(s->aiAutoRefine());
    EXPECT_TRUE(s->friendSounds());
    EXPECT_TRUE(s->expandDetails());
    EXPECT_FALSE(s->settingsTextLarge());
    EXPECT_EQ(s->profile(), DogProfile::defaultDog());
    EXPECT_TRUE(s->characterColors().empty());
    EXPECT_TRUE(s->catLooks().empty());
    EXPECT_TRUE(s->outfits().empty());
    EXPECT_TRUE(s->hiddenCharacters().isEmpty());

    // Reading wrote nothing back; the next assignment replaces the bad data.
    EXPECT_EQ(storedData(QStringLiteral("characterColors")), QByteArray("{not json"));
    s->setCharacterColors({{QStringLiteral("original-tan-cat"), {{QStringLiteral("fur"), RGBColor(1, 2, 3)}}}});
    // The new value is written as compact JSON with r, g and b fields, replacing the bad bytes
    // outright.
    EXPECT_EQ(storedData(QStringLiteral("characterColors")),
              QByteArray(R"({"original-tan-cat":{"fur":{"r":1,"g":2,"b":3}}})"));
}

TEST_F(AppSettingsTest, EveryPropertyIsWrittenInItsFormAndReadBack)
{
    DogProfile dog = DogProfile::defaultDog();
    // The slash checks JSON escaping; the stored text must carry it as an escaped slash.
    dog.name = QStringLiteral("콩/이");
    dog.ears = EarStyle::pointy;
    CatProfile look = CatProfile::defaultCat();
    look.coat = CatCoat::tabby;
    Outfit outfit;
    outfit.head = QStringLiteral("cap");
    // The pair is dx then dy, stored as 100 and -1.
    outfit.nudges = std::map<QString, OutfitNudge>{{QStringLiteral("head"), {100, -1}}};

    {
        // This settings object is gone before the checks below, so the later make() cannot be
        // answering from its memory.
        const auto s = make();
        s->setProfile(dog);
        s->setCharacter(SpriteCharacter::original);
        s->setCustomCharacterID(QStringLiteral("0F8E6A52-5B1C-4E55-9F0A-1C2D3E4F5A6B"));
        s->setCatID(QStringLiteral("cat-tabby"));
        s->setOriginalID(QStringLiteral("original-tan-cat"));
        s->setShowCPUPercent(false);
        s->setClaudeUseCLILogin(true);
        s->setClaudeRefine(false);
        s->setAiAutoRefine(true);
        s->setCharacterColors({{QStringLiteral("original-tan-cat"), {{QStringLiteral("fur"), RGBColor(9, 8, 7)}}}});
        s->setCatLooks({{QStringLiteral("cat-tabby"), look}});
        s->setOutfits({{QStringLiteral("dog"), outfit}});
        s->setHiddenCharacters({QStringLiteral("cat-black"), QStringLiteral("ghost")});
        s->setRenderStyle(QStringLiteral("illustration"));
        s->setPhotoPath(QStringLiteral("/pictures/me.png"));
        s->setPalette(AppPalette::lavender);
        s->setMotionLevel(MotionLevel::bouncy);
        s->setFriendSounds(false);
        s->setSettingsTextLarge(true);
        s->setExpandDetails(true);
    }

    // Stored forms: JSON data, raw texts and Booleans of exactly those kinds.
    const auto d = disk();
    // The profile is stored as data holding exactly the bytes Json::write produces for the
    // profile's JSON.
    EXPECT_EQ(d->data(QStringLiteral("profile")), QByteArray::fromStdString(Json::write(dog.toJson())));
    EXPECT_TRUE(storedData(QStringLiteral("profile")).contains(R"("name":"콩\/이")"));
    EXPECT_EQ(storedData(QStringLiteral("outfits")), QByteArray(R"({"dog":{"head":"cap","nudges":{"head":{"dx":100,"dy":-1}}}})"));
    EXPECT_EQ(storedData(QStringLiteral("hiddenCharacters")), QByteArray(R"(["cat-black","ghost"])"));
    // Enum-like properties are stored as their raw text, not as numbers.
    EXPECT_EQ(d->object(QStringLiteral("character")), QVariant(QStringLiteral("original")));
    EXPECT_EQ(d->object(QStringLiteral("renderStyle")), QVariant(QStringLiteral("illustration")));
    EXPECT_EQ(d->object(QStringLiteral("palette")), QVariant(QStringLiteral("lavender")));
    EXPECT_EQ(d->object(QStringLiteral("motionLevel")), QVariant(QStringLiteral("bouncy")));
    EXPECT_EQ(d->object(QStringLiteral("catID")), QVariant(QStringLiteral("cat-tabby")));
    EXPECT_EQ(d->object(QStringLiteral("showCPUPercent")), QVariant(false));
    EXPECT_EQ(d->object(QStringLiteral("expandDetails")), QVariant(true));
    // Twenty setters were called, one per property. The photoPath key written at construction is
    // the same key as setPhotoPath's, so the count stays at 20.
    EXPECT_EQ(d->keys().size(), 20);

    const auto s = make();
    EXPECT_EQ(s->profile(), dog);
    EXPECT_EQ(s->character(), SpriteCharacter::original);
    EXPECT_EQ(s->customCharacterID(), QStringLiteral("0F8E6A52-5B1C-4E55-9F0A-1C2D3E4F5A6B"));
    EXPECT_EQ(s->catID(), QStringLiteral("cat-tabby"));
    EXPECT_EQ(s->originalID(), QStringLiteral("original-tan-cat"));
    EXPECT_FALSE(s->showCPUPercent());
    EXPECT_TRUE(s->claudeUseCLILogin());
    EXPECT_FALSE(s->claudeRefine());
    EXPECT_TRUE(s->aiAutoRefine());
    EXPECT_EQ(s->characterColors().at(QStringLiteral("original-tan-cat")).at(QStringLiteral("fur")), RGBColor(9, 8, 7));
    EXPECT_EQ(s->catLooks().at(QStringLiteral("cat-tabby")), look);
    EXPECT_EQ(s->outfits().at(QStringLiteral("dog")), outfit);
    EXPECT_EQ(s->hiddenCharacters(), (QStringList{QStringLiteral("cat-black"), QStringLiteral("ghost")}));
    EXPECT_EQ(s->renderStyle(), QStringLiteral("illustration"));
    EXPECT_EQ(s->photoPath(), QStringLiteral("/pictures/me.png"));
    EXPECT_EQ(s->palette(), AppPalette::lavender);
    EXPECT_EQ(s->motionLevel(), MotionLevel::bouncy);
    EXPECT_FALSE(s->friendSounds());
    EXPECT_TRUE(s->settingsTextLarge());
    EXPECT_TRUE(s->expandDetails());

    // None removes an id key; no photo is stored as an empty text and reads back as none.
    s->setCatID(std::nullopt);
    EXPECT_FALSE(disk()->object(QStringLiteral("catID")));
    s->setPhotoPath(std::nullopt);
    // Unlike the ids, no photo keeps the key as empty text, so the next construction does not put
    // the sample photo back.
    EXPECT_EQ(disk()->object(QStringLiteral("photoPath")), QVariant(QString()));
    EXPECT_EQ(make()->photoPath(), std::nullopt);
}

TEST_F(AppSettingsTest, EveryAssignmentAnnouncesAndWritesEvenWhenEqual)
{
    const auto s = make();
    int will = 0, changed = 0;
    QObject::connect(s.get(), &AppSettings::willChange, [&] { ++will; });
    QObject::connect(s.get(), &AppSettings::paletteChanged, [&] { ++changed; });
    std::vector<AppPalette> seenBefore;
    // This handler is connected after the counter, and it reads the palette inside willChange to
    // capture the value before the change.
    QObject::connect(s.get(), &AppSettings::willChange, [&] { seenBefore.push_back(s->palette()); });

    s->setPalette(AppPalette::mint);
    // Someone else changes the stored value; assigning the same value writes it again.
    disk()->setString(QStringLiteral("palette"), QStringLiteral("sky"));
    // Assigning an equal value still writes, which restores mint on disk, and still emits both
    // signals.
    s->setPalette(AppPalette::mint);
    EXPECT_EQ(disk()->string(QStringLiteral("palette")), QStringLiteral("mint"));
    EXPECT_EQ(will, 2);
    EXPECT_EQ(changed, 2);
    // Observers of willChange still see the old value.
    EXPECT_EQ(seenBefore, (std::vector<AppPalette>{AppPalette::strawberry, AppPalette::mint}));

    // Any property announces through the same signal.
    s->setExpandDetails(false);
    // The expandDetails change goes through the same willChange signal, taking the count from two
    // to three.
    EXPECT_EQ(will, 3);
}

TEST_F(AppSettingsTest, RenderStyleTextsAreTheSpritesStyles)
{
    const auto s = make();
    for (RenderStyle style : RenderStyle::allCases()) {
        s->setRenderStyle(style.rawValue());
        // Each style's raw text survives a trip through a brand-new settings object and parses
        // back to the same style.
        EXPECT_EQ(RenderStyle::fromRaw(make()->renderStyle()), style);
    }
    // Unknown text is replaced by the auto style both in memory and on disk, so the setter checks
    // the text before storing it.
    s->setRenderStyle(QStringLiteral("watercolour"));
    EXPECT_EQ(s->renderStyle(), RenderStyle(RenderStyle::auto_).rawValue());
    EXPECT_EQ(disk()->string(QStringLiteral("renderStyle")), QStringLiteral("auto"));
}

TEST_F(AppSettingsTest, DerivedValuesFollowTheCatalogues)
{
    auto dir = std::make_shared<FakeDirectory>();
    CustomCharacter unnamed;
    // The custom character's name is left untouched, which the test later relies on as an empty
    // name.
    unnamed.id = QUuid::createUuid();
    unnamed.voice = PersonaStyle::shy;
    unnamed.cries = {QStringLiteral("뿅")};
    dir->customs.push_back(unnamed);

    const auto s = make();
    DogProfile dog = DogProfile::defaultDog();
    // Clearing the dog's name makes characterName fall back to its fixed text.
    dog.name.clear();
    s->setProfile(dog);

    // Without a directory nothing resolves and the dog is shown.
    s->setCharacter(SpriteCharacter::cat);
    s->setCatID(QStringLiteral("cat-tabby"));
    // With no directory set, the chosen cat cannot be looked up, so the shown character falls back
    // to the dog.
    EXPECT_EQ(s->shownCharacter(), SpriteCharacter::dog);
    EXPECT_EQ(s->characterName(), QStringLiteral("내 캐릭터"));
    // Without a directory no hidden id can be checked against a catalogue, so none is restorable.
    EXPECT_TRUE(s->restorableHidden().isEmpty());

    s->setDirectory(dir);
    CatProfile look = CatProfile::defaultCat();
    look.name = QStringLiteral("줄무늬");
    // The stored look is passed to the directory's cat lookup, which is why its name shows up in
    // the character name.
    s->setCatLooks({{QStringLiteral("cat-tabby"), look}});
    EXPECT_EQ(s->shownCharacter(), SpriteCharacter::cat);
    EXPECT_EQ(s->characterName(), QStringLiteral("고양이 (줄무늬)")); // drawn in the user's look
    EXPECT_EQ(s->shownVoice(), AppSettings::Voice{});                  // cats speak with no style of their own

    // A hidden cat is not shown, and the stored choice stays.
    s->setHiddenCharacters({QStringLiteral("ghost"), QStringLiteral("cat-tabby"), QStringLiteral("original-tan-cat")});
    EXPECT_EQ(s->activeCat(), nullptr);
    EXPECT_EQ(s->shownCharacter(), SpriteCharacter::dog);
    // A hidden cat shows the dog, so the name becomes the dog's fallback name.
    EXPECT_EQ(s->characterName(), s->dogName());
    EXPECT_EQ(s->catID(), QStringLiteral("cat-tabby"));
    // Only ids a catalogue still knows can be restored; the others stay stored.
    EXPECT_EQ(s->restorableHidden(), (QStringList{QStringLiteral("cat-tabby"), QStringLiteral("original-tan-cat")}));
    EXPECT_EQ(s->hiddenCharacters().size(), 3);

    // An original in the user's colours, with its own voice.
    s->setHiddenCharacters({});
    s->setCharacter(SpriteCharacter::original);
    s->setOriginalID(QStringLiteral("original-tan-cat"));
    s->setCharacterColors({{QStringLiteral("original-tan-cat"), {{QStringLiteral("fur"), RGBColor(0xAA, 0xBB, 0xCC)}}}});
    EXPECT_EQ(s->shownCharacter(), SpriteCharacter::original);
    EXPECT_EQ(s->characterName(), QStringLiteral("탄 고양이 #AABBCC"));
    EXPECT_EQ(s->shownVoice(), (AppSettings::Voice{PersonaStyle::calm, {QStringLiteral("야옹")}}));
    // activeCat is null even though a cat id is still stored, because the chosen kind is now
    // original.
    EXPECT_EQ(s->activeCat(), nullptr); // only the chosen kind is active

    // A custom character with an empty name goes by the default name.
    s->setCharacter(SpriteCharacter::custom);
    // The id is given upper case without braces; the directory's uuid comparison still matches it.
    s->setCustomCharacterID(unnamed.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(s->shownCharacter(), SpriteCharacter::custom);
    // An empty custom name is replaced by a fixed default name, not by the dog's name.
    EXPECT_EQ(s->characterName(), QStringLiteral("나만의 캐릭터"));
    EXPECT_EQ(s->shownVoice(), (AppSettings::Voice{PersonaStyle::shy, {QStringLiteral("뿅")}}));

    // A deleted custom character falls back to the dog, with no voice.
    s->setCustomCharacterID(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(s->activeCustom(), nullptr);
    EXPECT_EQ(s->shownCharacter(), SpriteCharacter::dog);
    EXPECT_EQ(s->shownVoice(), AppSettings::Voice{});
    // Having no custom id at all also falls back to the dog.
    s->setCustomCharacterID(std::nullopt);
    EXPECT_EQ(s->shownCharacter(), SpriteCharacter::dog);

    // A named dog goes by its name.
    dog.name = QStringLiteral("브램블");
    // A non-empty dog name replaces the fallback text.
    s->setProfile(dog);
    EXPECT_EQ(s->characterName(), QStringLiteral("브램블"));
}

// After a settings import the store refuses writes; the object still changes
// in memory and tells its observers. The guard is process-wide, hence a child.
TEST(AppSettingsChild, ImportGuard)
{
    // Running alone, this test is skipped; only the parent test starts it, with its own temporary
    // home.
    if (!kivo::test::isChild("app-settings-guard"))
        GTEST_SKIP() << "runs only as a child of AppSettings.ImportGuard";

    // shared() returns one object per process, checked by comparing addresses.
    AppSettings& s = AppSettings::shared();
    EXPECT_EQ(&s, &AppSettings::shared());
    // A fresh home gives the default of true, so the false assignment below is a real change.
    ASSERT_TRUE(s.showCPUPercent());
    // From here on the store refuses writes.
    SetupFile::setReplaced();

    int changed = 0;
    QObject::connect(&s, &AppSettings::showCPUPercentChanged, [&] { ++changed; });
    s.setShowCPUPercent(false);
    EXPECT_FALSE(s.showCPUPercent());
    // The value changes in memory and the change signal fires exactly once, even though nothing
    // reaches disk.
    EXPECT_EQ(changed, 1);
    const auto onDisk = DefaultsStore::open(AppDefaults::appDomain());
    // The key is absent on a fresh handle, so the refused write never landed.
    EXPECT_FALSE(onDisk->object(QStringLiteral("showCPUPercent")));
    // The photo choice made before the import is still there.
    EXPECT_TRUE(onDisk->object(QStringLiteral("photoPath")));
}

// Runs the child in a fresh temporary home and prints its output when the child fails.
TEST(AppSettings, ImportGuard)
{
    TempHome home;
    const auto result = kivo::test::runChild("app-settings-guard", QStringLiteral("AppSettingsChild.ImportGuard"),
                                             home.environment());
    EXPECT_TRUE(result.passed()) << result.out.toStdString() << result.err.toStdString();
}
