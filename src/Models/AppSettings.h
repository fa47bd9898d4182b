#pragma once
#include "KivoCore/AppPalette.h"
#include "KivoCore/CatProfile.h"
#include "KivoCore/DogProfile.h"
#include "KivoCore/ExtraMotion.h"
#include "KivoCore/MotionLevel.h"
#include "KivoCore/Outfit.h"
#include "KivoCore/Persona.h"
#include "KivoCore/RGBColor.h"
#include "Models/CharacterDirectory.h"
#include "Models/DefaultsStore.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>

namespace kivo {

// The user's choices that most of the app reads: which character is shown and
// how it looks, per-character looks, colours and outfits, hidden characters,
// render style, palette, motion level and a few switches.
//
// Every key is read once, when the object is made, with a fallback per key;
// the store is never read again (a settings import shows after a restart).
// Every assignment, even of an equal value, first signals willChange(), then
// takes the value, writes it through to the store given at construction and
// signals the property's own change. Each key is the property's name.
class AppSettings : public QObject {
    Q_OBJECT
public:
    using ColorMap = std::map<QString, RGBColor>;
    // Voice style and cry lines of the shown character.
    struct Voice {
        std::optional<PersonaStyle> style;
        QStringList cries;
        bool operator==(const Voice&) const = default;
    };

    // Reads every key from the store (a key that cannot be read takes its
    // fallback) and writes nothing back but "photoPath", so the photo
    // fallback is decided once, on the first start.
    explicit AppSettings(std::shared_ptr<DefaultsStore> defaults, QObject* parent = nullptr);

    // The one instance of the app, made on first use over the store in force then.
    static AppSettings& shared();

    // The catalogues and the custom character store, installed at start-up.
    // Without one no chosen character is found and the dog is shown.
    void setDirectory(std::shared_ptr<const CharacterDirectory> directory);

    // ---- stored choices ----
    const DogProfile& profile() const { return profile_; }
    void setProfile(const DogProfile& value);
    SpriteCharacter character() const { return character_; }
    void setCharacter(SpriteCharacter value);
    const std::optional<QString>& customCharacterID() const { return customCharacterID_; }
    void setCustomCharacterID(const std::optional<QString>& value);
    const std::optional<QString>& catID() const { return catID_; }
    void setCatID(const std::optional<QString>& value);
    const std::optional<QString>& originalID() const { return originalID_; }
    void setOriginalID(const std::optional<QString>& value);
    bool showCPUPercent() const { return showCPUPercent_; }
    void setShowCPUPercent(bool value);
    bool claudeUseCLILogin() const { return claudeUseCLILogin_; }
    void setClaudeUseCLILogin(bool value);
    bool claudeRefine() const { return claudeRefine_; }
    void setClaudeRefine(bool value);
    bool aiAutoRefine() const { return aiAutoRefine_; }
    void setAiAutoRefine(bool value);
    // Per catalogue character id, its colour map.
    const std::map<QString, ColorMap>& characterColors() const { return characterColors_; }
    void setCharacterColors(const std::map<QString, ColorMap>& value);
    // Per built-in cat id, the user's look for it.
    const std::map<QString, CatProfile>& catLooks() const { return catLooks_; }
    void setCatLooks(const std::map<QString, CatProfile>& value);
    // Per wardrobe look key, the outfit worn.
    const std::map<QString, Outfit>& outfits() const { return outfits_; }
    void setOutfits(const std::map<QString, Outfit>& value);
    const QStringList& hiddenCharacters() const { return hiddenCharacters_; }
    void setHiddenCharacters(const QStringList& value);
    // The raw text of the render style ("auto", "pixel" or "illustration"):
    // the style type lives with the sprites, which convert it. Any other text
    // is taken as "auto", as a stored one is.
    const QString& renderStyle() const { return renderStyle_; }
    void setRenderStyle(const QString& raw);
    const std::optional<QString>& photoPath() const { return photoPath_; }
    void setPhotoPath(const std::optional<QString>& value);
    AppPalette palette() const { return palette_; }
    void setPalette(AppPalette value);
    MotionLevel motionLevel() const { return motionLevel_; }
    void setMotionLevel(MotionLevel value);
    bool friendSounds() const { return friendSounds_; }
    void setFriendSounds(bool value);
    bool settingsTextLarge() const { return settingsTextLarge_; }
    void setSettingsTextLarge(bool value);
    bool expandDetails() const { return expandDetails_; }
    void setExpandDetails(bool value);

    // ---- derived on every read; nothing is cached ----
    // The kind actually shown: the chosen kind when its character resolves, else the dog.
    SpriteCharacter shownCharacter() const;
    std::shared_ptr<const CustomCharacter> activeCustom() const;
    // The chosen built-in cat in the user's look; null when missing or hidden.
    CharacterDirectory::Character activeCat() const;
    // The chosen original or pack character in the user's colours; null when missing or hidden.
    CharacterDirectory::Character activeOriginal() const;
    QString characterName() const;
    QString dogName() const;
    Voice shownVoice() const;
    // Hidden ids that still name a catalogue character, in stored order.
    QStringList restorableHidden() const;

    // The path of the sample photo that comes with the app, as a real file:
    // an installed copy ("pomibar/bramble.jpg" in the data folders) when there
    // is one, else the bundled copy written once to the cache folder; nothing
    // when neither can be had.
    static std::optional<QString> bundledPhotoPath();

signals:
    // Before every assignment to any property.
    void willChange();

    void profileChanged();
    void characterChanged();
    void customCharacterIDChanged();
    void catIDChanged();
    void originalIDChanged();
    void showCPUPercentChanged();
    void claudeUseCLILoginChanged();
    void claudeRefineChanged();
    void aiAutoRefineChanged();
    void characterColorsChanged();
    void catLooksChanged();
    void outfitsChanged();
    void hiddenCharactersChanged();
    void renderStyleChanged();
    void photoPathChanged();
    void paletteChanged();
    void motionLevelChanged();
    void friendSoundsChanged();
    void settingsTextLargeChanged();
    void expandDetailsChanged();

private:
    template <class T, class Write> void assign(T& field, const T& value, Write write, void (AppSettings::*changed)());
    void writeData(const QString& key, const Json::Value& value);
    void writeOptionalString(const QString& key, const std::optional<QString>& value);
    bool hidden(const QString& id) const;

    std::shared_ptr<DefaultsStore> defaults_;
    std::shared_ptr<const CharacterDirectory> directory_;

    DogProfile profile_;
    SpriteCharacter character_ = SpriteCharacter::dog;
    std::optional<QString> customCharacterID_;
    std::optional<QString> catID_;
    std::optional<QString> originalID_;
    bool showCPUPercent_ = true;
    bool claudeUseCLILogin_ = false;
    bool claudeRefine_ = true;
    bool aiAutoRefine_ = false;
    std::map<QString, ColorMap> characterColors_;
    std::map<QString, CatProfile> catLooks_;
    std::map<QString, Outfit> outfits_;
    QStringList hiddenCharacters_;
    QString renderStyle_;
    std::optional<QString> photoPath_;
    AppPalette palette_ = AppPalette::strawberry;
    MotionLevel motionLevel_ = MotionLevel::auto_;
    bool friendSounds_ = true;
    bool settingsTextLarge_ = false;
    bool expandDetails_ = false;
};

} // namespace kivo
