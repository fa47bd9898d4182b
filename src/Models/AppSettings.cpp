/*
 * Holds the app's user settings in memory, backed by a defaults store. The constructor reads every
 * key once and falls back to a default when a key is missing, of the wrong kind or fails to
 * decode; it also writes the photo path back at once. Each setter goes through assign, which emits
 * willChange, stores the value, writes it to the store and then emits that setting's own changed
 * signal. The active and shown queries resolve the chosen character through the directory passed
 * to setDirectory. They fall back to the dog when the choice cannot be found or is hidden.
 */
#include "Models/AppSettings.h"

#include "KivoCore/Localization.h"
#include "KivoCore/Paths.h"
#include "Models/AppDefaults.h"

#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <string_view>

namespace kivo {

namespace {

// These are the keys each setting is stored under; renaming one orphans any value already stored
// under the old name.
const QString kProfile = QStringLiteral("profile");
const QString kCharacter = QStringLiteral("character");
const QString kCustomCharacterID = QStringLiteral("customCharacterID");
const QString kCatID = QStringLiteral("catID");
const QString kOriginalID = QStringLiteral("originalID");
const QString kShowCPUPercent = QStringLiteral("showCPUPercent");
const QString kClaudeUseCLILogin = QStringLiteral("claudeUseCLILogin");
const QString kClaudeRefine = QStringLiteral("claudeRefine");
const QString kAiAutoRefine = QStringLiteral("aiAutoRefine");
const QString kCharacterColors = QStringLiteral("characterColors");
const QString kCatLooks = QStringLiteral("catLooks");
const QString kOutfits = QStringLiteral("outfits");
const QString kHiddenCharacters = QStringLiteral("hiddenCharacters");
const QString kRenderStyle = QStringLiteral("renderStyle");
const QString kPhotoPath = QStringLiteral("photoPath");
const QString kPalette = QStringLiteral("palette");
const QString kMotionLevel = QStringLiteral("motionLevel");
const QString kFriendSounds = QStringLiteral("friendSounds");
const QString kSettingsTextLarge = QStringLiteral("settingsTextLarge");
const QString kExpandDetails = QStringLiteral("expandDetails");

// The raw texts of the sprites' render styles, the first being the fallback.
const QStringList& renderStyleRaws()
{
    static const QStringList raws{QStringLiteral("auto"), QStringLiteral("pixel"), QStringLiteral("illustration")};
    return raws;
}

QString knownRenderStyle(const std::optional<QString>& raw)
{
    // Unknown or missing texts fall back to the first entry, so "vector" becomes "auto".
    return raw && renderStyleRaws().contains(*raw) ? *raw : renderStyleRaws().first();
}

// The JSON document stored as data under a key; nothing when absent, not data or not JSON.
std::optional<Json::Value> storedJson(const DefaultsStore& store, const QString& key)
{
    const auto data = store.data(key);
    if (!data)
        return std::nullopt;
    return Json::parse(std::string_view(data->constData(), size_t(data->size())));
}

// A stored value that is a Boolean; nothing for any other kind.
std::optional<bool> storedBool(const DefaultsStore& store, const QString& key)
{
    const auto value = store.object(key);
    // Only a value stored as a Boolean counts: a stored integer 1 or the text "true" gives
    // nothing, and the caller's default applies.
    if (!value || value->typeId() != QMetaType::Bool)
        return std::nullopt;
    return value->toBool();
}

// A JSON object whose every member decodes; one bad member spoils the whole map.
template <class T, class Decode> std::map<QString, T> decodeMap(const std::optional<Json::Value>& doc, Decode decode)
{
    // Anything other than a JSON object, a missing key included, gives an empty map.
    if (!doc || !doc->is_object())
        return {};
    std::map<QString, T> map;
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        auto value = decode(it.value());
        // One member that fails to decode throws away the members already decoded: {"a": good,
        // "b": bad} yields an empty map, not one holding "a".
        if (!value)
            return {};
        map[QString::fromStdString(it.key())] = std::move(*value);
    }
    return map;
}

// The same all-or-nothing rule applies one level down: one bad colour rejects the whole
// character's part-to-colour map.
std::optional<CharacterDirectory::ColorMap> decodeColorMap(const Json::Value& v)
{
    if (!v.is_object())
        return std::nullopt;
    CharacterDirectory::ColorMap map;
    for (auto it = v.begin(); it != v.end(); ++it) {
        const auto color = RGBColor::fromJson(it.value());
        if (!color)
            return std::nullopt;
        map[QString::fromStdString(it.key())] = *color;
    }
    return map;
}

QStringList decodeStrings(const std::optional<Json::Value>& doc)
{
    if (!doc || !doc->is_array())
        return {};
    QStringList list;
    for (const auto& e : *doc) {
        // A single non-string element empties the list, so ["a", 3] reads as no hidden characters.
        if (!e.is_string())
            return {};
        list.append(QString::fromStdString(e.get<std::string>()));
    }
    return list;
}

// The inverse of decodeColorMap, keyed by part name.
Json::Value colorMapJson(const CharacterDirectory::ColorMap& map)
{
    Json::Value v = Json::Value::object();
    for (const auto& [part, color] : map)
        v[part.toStdString()] = color.toJson();
    return v;
}

} // namespace

AppSettings::AppSettings(std::shared_ptr<DefaultsStore> defaults, QObject* parent)
    : QObject(parent), defaults_(std::move(defaults))
{
    const DefaultsStore& s = *defaults_;

    const auto profileDoc = storedJson(s, kProfile);
    // A profile that is missing or fails to decode is replaced whole by the default, not merged
    // with it.
    const auto profile = profileDoc ? DogProfile::fromJson(*profileDoc) : std::nullopt;
    profile_ = profile ? *profile : DogProfile::defaultDog();

    const auto kind = s.string(kCharacter);
    // A missing or unrecognised character text falls back to the dog.
    character_ = (kind ? SpriteCharacter::fromRaw(*kind) : std::nullopt).value_or(SpriteCharacter::dog);

    customCharacterID_ = s.string(kCustomCharacterID);
    catID_ = s.string(kCatID);
    originalID_ = s.string(kOriginalID);

    // Each flag has its own default: CPU percent, refining and friend sounds start on, while the
    // CLI login and automatic refining start off.
    showCPUPercent_ = storedBool(s, kShowCPUPercent).value_or(true);
    claudeUseCLILogin_ = storedBool(s, kClaudeUseCLILogin).value_or(false);
    claudeRefine_ = storedBool(s, kClaudeRefine).value_or(true);
    aiAutoRefine_ = storedBool(s, kAiAutoRefine).value_or(false);

    characterColors_ = decodeMap<ColorMap>(storedJson(s, kCharacterColors), decodeColorMap);
    catLooks_ = decodeMap<CatProfile>(storedJson(s, kCatLooks), [](const Json::Value& v) { return CatProfile::fromJson(v); });
    outfits_ = decodeMap<Outfit>(storedJson(s, kOutfits), [](const Json::Value& v) { return Outfit::fromJson(v); });

    // An unknown stored style is normalised here but not rewritten; the store keeps the bad text
    // until the style is next set.
    renderStyle_ = knownRenderStyle(s.string(kRenderStyle));
    hiddenCharacters_ = decodeStrings(storedJson(s, kHiddenCharacters));

    const auto palette = s.string(kPalette);
    palette_ = (palette ? AppPalette::fromRaw(*palette) : std::nullopt).value_or(AppPalette::strawberry);
    const auto level = s.string(kMotionLevel);
    motionLevel_ = (level ? MotionLevel::fromRaw(*level) : std::nullopt).value_or(MotionLevel::auto_);

    friendSounds_ = storedBool(s, kFriendSounds).value_or(true);
    settingsTextLarge_ = s.boolValue(kSettingsTextLarge);
    expandDetails_ = s.boolValue(kExpandDetails);

    // An empty text means the user chose no photo; only a missing key falls
    // back to the sample photo, and that choice is stored at once.
    const auto photo = s.string(kPhotoPath);
    // A stored "" leaves photoPath_ empty; only when the key is absent does the sample photo get
    // looked up.
    if (photo)
        photoPath_ = photo->isEmpty() ? std::nullopt : photo;
    else
        photoPath_ = bundledPhotoPath();
    // This write runs on every construction, with the empty text standing for no photo, so a later
    // start finds the key present and reads it as a choice. If the sample photo could not be
    // found, the empty text is stored here too.
    defaults_->setString(kPhotoPath, photoPath_.value_or(QString()));
}

// Bound to whichever store AppDefaults has in force on the first call; a later setStore does not
// reach this instance.
AppSettings& AppSettings::shared()
{
    // Never destroyed: it must outlive every component that reads it at exit.
    static AppSettings* instance = new AppSettings(AppDefaults::storePtr());
    return *instance;
}

void AppSettings::setDirectory(std::shared_ptr<const CharacterDirectory> directory)
{
    directory_ = std::move(directory);
}

// The order is fixed: willChange before anything moves, then the field, then the store write, then
// the specific signal. It emits even when the new value equals the current one.
template <class T, class Write>
void AppSettings::assign(T& field, const T& value, Write write, void (AppSettings::*changed)())
{
    emit willChange();
    field = value;
    // The write must follow the assignment, because every write lambda reads the member and not
    // the argument.
    write();
    emit(this->*changed)();
}

// JSON is stored as its serialised bytes, the form storedJson reads back.
void AppSettings::writeData(const QString& key, const Json::Value& value)
{
    defaults_->setData(key, QByteArray::fromStdString(Json::write(value)));
}

void AppSettings::writeOptionalString(const QString& key, const std::optional<QString>& value)
{
    // No value removes the key instead of storing an empty text, so the constructor reads it back
    // as nothing.
    if (value)
        defaults_->setString(key, *value);
    else
        defaults_->removeObject(key);
}

void AppSettings::setProfile(const DogProfile& value)
{
    assign(profile_, value, [this] { writeData(kProfile, profile_.toJson()); }, &AppSettings::profileChanged);
}

void AppSettings::setCharacter(SpriteCharacter value)
{
    assign(character_, value, [this] { defaults_->setString(kCharacter, character_.rawValue()); },
           &AppSettings::characterChanged);
}

void AppSettings::setCustomCharacterID(const std::optional<QString>& value)
{
    assign(customCharacterID_, value, [this] { writeOptionalString(kCustomCharacterID, customCharacterID_); },
           &AppSettings::customCharacterIDChanged);
}

void AppSettings::setCatID(const std::optional<QString>& value)
{
    assign(catID_, value, [this] { writeOptionalString(kCatID, catID_); }, &AppSettings::catIDChanged);
}

void AppSettings::setOriginalID(const std::optional<QString>& value)
{
    assign(originalID_, value, [this] { writeOptionalString(kOriginalID, originalID_); },
           &AppSettings::originalIDChanged);
}

void AppSettings::setShowCPUPercent(bool value)
{
    assign(showCPUPercent_, value, [this] { defaults_->setBool(kShowCPUPercent, showCPUPercent_); },
           &AppSettings::showCPUPercentChanged);
}

void AppSettings::setClaudeUseCLILogin(bool value)
{
    assign(claudeUseCLILogin_, value, [this] { defaults_->setBool(kClaudeUseCLILogin, claudeUseCLILogin_); },
           &AppSettings::claudeUseCLILoginChanged);
}

void AppSettings::setClaudeRefine(bool value)
{
    assign(claudeRefine_, value, [this] { defaults_->setBool(kClaudeRefine, claudeRefine_); },
           &AppSettings::claudeRefineChanged);
}

void AppSettings::setAiAutoRefine(bool value)
{
    assign(aiAutoRefine_, value, [this] { defaults_->setBool(kAiAutoRefine, aiAutoRefine_); },
           &AppSettings::aiAutoRefineChanged);
}

void AppSettings::setCharacterColors(const std::map<QString, ColorMap>& value)
{
    assign(
        characterColors_, value,
        [this] {
            // Each character's colour map is nested under its id, the shape decodeMap with
            // decodeColorMap expects on load.
            Json::Value v = Json::Value::object();
            for (const auto& [id, map] : characterColors_)
                v[id.toStdString()] = colorMapJson(map);
            writeData(kCharacterColors, v);
        },
        &AppSettings::characterColorsChanged);
}

void AppSettings::setCatLooks(const std::map<QString, CatProfile>& value)
{
    assign(
        catLooks_, value,
        [this] {
            Json::Value v = Json::Value::object();
            for (const auto& [id, look] : catLooks_)
                v[id.toStdString()] = look.toJson();
            writeData(kCatLooks, v);
        },
        &AppSettings::catLooksChanged);
}

void AppSettings::setOutfits(const std::map<QString, Outfit>& value)
{
    assign(
        outfits_, value,
        [this] {
            Json::Value v = Json::Value::object();
            for (const auto& [key, outfit] : outfits_)
                v[key.toStdString()] = outfit.toJson();
            writeData(kOutfits, v);
        },
        &AppSettings::outfitsChanged);
}

void AppSettings::setHiddenCharacters(const QStringList& value)
{
    assign(
        hiddenCharacters_, value,
        [this] {
            // Stored as a JSON array of strings, the only shape decodeStrings accepts.
            Json::Value v = Json::Value::array();
            for (const QString& id : hiddenCharacters_)
                v.push_back(id.toStdString());
            writeData(kHiddenCharacters, v);
        },
        &AppSettings::hiddenCharactersChanged);
}

void AppSettings::setRenderStyle(const QString& raw)
{
    // The normalised value is what gets stored and signalled, so the field never holds an unknown
    // style.
    assign(renderStyle_, knownRenderStyle(raw), [this] { defaults_->setString(kRenderStyle, renderStyle_); },
           &AppSettings::renderStyleChanged);
}

void AppSettings::setPhotoPath(const std::optional<QString>& value)
{
    // Unlike the optional ids, no photo is stored as an empty text rather than a removed key, so
    // the next start does not treat it as a first run.
    assign(photoPath_, value, [this] { defaults_->setString(kPhotoPath, photoPath_.value_or(QString())); },
           &AppSettings::photoPathChanged);
}

void AppSettings::setPalette(AppPalette value)
{
    assign(palette_, value, [this] { defaults_->setString(kPalette, palette_.rawValue()); },
           &AppSettings::paletteChanged);
}

void AppSettings::setMotionLevel(MotionLevel value)
{
    assign(motionLevel_, value, [this] { defaults_->setString(kMotionLevel, motionLevel_.rawValue()); },
           &AppSettings::motionLevelChanged);
}

void AppSettings::setFriendSounds(bool value)
{
    assign(friendSounds_, value, [this] { defaults_->setBool(kFriendSounds, friendSounds_); },
           &AppSettings::friendSoundsChanged);
}

void AppSettings::setSettingsTextLarge(bool value)
{
    assign(settingsTextLarge_, value, [this] { defaults_->setBool(kSettingsTextLarge, settingsTextLarge_); },
           &AppSettings::settingsTextLargeChanged);
}

void AppSettings::setExpandDetails(bool value)
{
    assign(expandDetails_, value, [this] { defaults_->setBool(kExpandDetails, expandDetails_); },
           &AppSettings::expandDetailsChanged);
}

// Exact match on the id, case-sensitive.
bool AppSettings::hidden(const QString& id) const { return hiddenCharacters_.contains(id); }

std::shared_ptr<const CustomCharacter> AppSettings::activeCustom() const
{
    // Null unless a custom character is chosen, an id is set and a directory is present; the
    // hidden list is not checked here.
    if (character_ != SpriteCharacter::custom || !customCharacterID_ || !directory_)
        return nullptr;
    return directory_->custom(*customCharacterID_);
}

CharacterDirectory::Character AppSettings::activeCat() const
{
    // A hidden cat resolves to null, so shownCharacter falls back to the dog.
    if (character_ != SpriteCharacter::cat || !catID_ || !directory_ || hidden(*catID_))
        return nullptr;
    const auto look = catLooks_.find(*catID_);
    // Passes the stored look when this id has one, and nothing otherwise.
    return directory_->cat(*catID_, look == catLooks_.end() ? std::nullopt : std::optional(look->second));
}

CharacterDirectory::Character AppSettings::activeOriginal() const
{
    if (character_ != SpriteCharacter::original || !originalID_ || !directory_ || hidden(*originalID_))
        return nullptr;
    const auto colors = characterColors_.find(*originalID_);
    return directory_->original(*originalID_,
                                colors == characterColors_.end() ? std::nullopt : std::optional(colors->second));
}

// Each chosen kind is shown only if its lookup succeeds; every failure, like the dog itself, ends
// at dog.
SpriteCharacter AppSettings::shownCharacter() const
{
    switch (character_) {
    case SpriteCharacter::custom:
        if (activeCustom())
            return SpriteCharacter::custom;
        break;
    case SpriteCharacter::cat:
        if (activeCat())
            return SpriteCharacter::cat;
        break;
    case SpriteCharacter::original:
        if (activeOriginal())
            return SpriteCharacter::original;
        break;
    case SpriteCharacter::dog: break;
    }
    return SpriteCharacter::dog;
}

QString AppSettings::dogName() const
{
    // An empty profile name shows the localised default text instead.
    return profile_.name.isEmpty() ? L(QStringLiteral("내 캐릭터")) : profile_.name;
}

QString AppSettings::characterName() const
{
    // Follows shownCharacter, so a chosen character that cannot be resolved is given the dog's
    // name.
    switch (shownCharacter()) {
    case SpriteCharacter::custom:
        if (const auto c = activeCustom())
            return c->name.isEmpty() ? CustomCharacter::defaultName() : c->name;
        break;
    case SpriteCharacter::cat:
        if (const auto c = activeCat())
            return directory_->displayName(*c);
        break;
    case SpriteCharacter::original:
        if (const auto c = activeOriginal())
            return directory_->displayName(*c);
        break;
    case SpriteCharacter::dog: break;
    }
    return dogName();
}

AppSettings::Voice AppSettings::shownVoice() const
{
    // Cats and the dog get a default-constructed Voice, as does any lookup that fails.
    switch (shownCharacter()) {
    case SpriteCharacter::original:
        if (const auto c = activeOriginal())
            return {directory_->voice(*c), directory_->cries(*c)};
        break;
    case SpriteCharacter::custom:
        if (const auto c = activeCustom())
            return {c->voice, c->cries};
        break;
    case SpriteCharacter::cat:
    case SpriteCharacter::dog: break;
    }
    return {};
}

QStringList AppSettings::restorableHidden() const
{
    QStringList out;
    if (!directory_)
        return out;
    // Only ids the directory still knows as a cat or an original are listed; ids it no longer
    // knows stay hidden but are not offered for restoring.
    for (const QString& id : hiddenCharacters_)
        if (directory_->cat(id, std::nullopt) || directory_->original(id, std::nullopt))
            out.append(id);
    return out;
}

std::optional<QString> AppSettings::bundledPhotoPath()
{
    // An installed copy in the shared data folders wins and is used where it is.
    const QString installed
        = QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("pomibar/bramble.jpg"));
    if (!installed.isEmpty())
        return installed;

    // A build that is not installed: the copy bundled in the program, written
    // out once, as the stored path must name a file other code can open.
    QFile bundled(QStringLiteral(":/photos/bramble.jpg"));
    // Without the bundled resource there is no sample photo, and the caller stores none.
    if (!bundled.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = bundled.readAll();
    const QString folder = Paths::cacheDir();
    const QString path = folder + QStringLiteral("/bramble.jpg");
    QFile existing(path);
    // The earlier copy is compared byte for byte, so an unchanged file is reused and not
    // rewritten.
    if (existing.open(QIODevice::ReadOnly) && existing.size() == bytes.size() && existing.readAll() == bytes)
        return path;
    // The read handle is released before the same path is replaced.
    existing.close();
    if (!Paths::ensureDir(folder))
        return std::nullopt;
    QSaveFile out(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier copy intact; any failure here gives nothing.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return std::nullopt;
    return path;
}

} // namespace kivo
