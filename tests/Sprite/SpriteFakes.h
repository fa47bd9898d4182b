/*
 * Sets up the test doubles the sprite tests share. FakeCharacter answers every AnimatedCharacter
 * query from public maps and fields the test fills in. blockFrame and pixelPicture build RGBA
 * frames that are easy to tell apart and wrap them through BarArt::image. TestDirectory sends cat,
 * original, name, voice and cry lookups to a real SpriteCharacterDirectory and answers custom
 * lookups from its own list. SettingsFixture wires an AppSettings to a fresh store and a
 * TestDirectory. OriginalCatalog::all() is global state shared across tests, so CatalogueEntries
 * takes its additions out again when it is destroyed.
 */
#pragma once
// Small characters and helpers shared by the look and sprite cache tests.
#include "KivoCore/DogRenderer.h"
#include "Models/AppSettings.h"
#include "Models/DefaultsStore.h"
#include "Sprite/AnimatedCharacter.h"
#include "Sprite/BarArtImages.h"
#include "Sprite/CustomSpriteServices.h"
#include "Sprite/OriginalCatalog.h"
#include "Sprite/SpriteCharacterDirectory.h"
#include "TestSupport.h"

#include <QUuid>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kivo::test {

// A catalogue character whose every answer is set by the test.
class FakeCharacter final : public AnimatedCharacter {
public:
    // Returned both as the id and as the display name.
    QString id_;
    // A pose with no entry gives an empty frame list.
    std::map<DogPose::Value, std::vector<Picture>> poses;
    // A motion with no entry gives nullopt, while an entry holding an empty vector gives an empty
    // list, so tests can tell the two apart.
    std::map<ExtraMotion::Value, std::vector<Picture>> extras;
    // When set, the answer of extraVariants(); else the default of the interface.
    std::optional<std::map<ExtraMotion::Value, std::vector<std::vector<Picture>>>> variants;
    // Keyed by the motion as an int and the variant index; a missing pair gives an empty list.
    std::map<std::pair<int, int>, QStringList> lineTable;
    std::map<QString, double> seconds;
    bool smooth_ = false;
    int density = 1;
    // Defaults to 34 x 20, the size blockFrame and pixelPicture assume.
    QSizeF size{34, 20};

    explicit FakeCharacter(QString id) : id_(std::move(id)) {}

    QString id() const override { return id_; }
    QString displayName() const override { return id_; }
    std::vector<Picture> frames(DogPose pose) const override
    {
        const auto it = poses.find(pose);
        return it == poses.end() ? std::vector<Picture>{} : it->second;
    }
    std::optional<std::vector<Picture>> framesForExtra(ExtraMotion motion) const override
    {
        const auto it = extras.find(motion);
        if (it == extras.end())
            return std::nullopt;
        return it->second;
    }
    QSizeF imageSize() const override { return size; }
    std::map<QString, double> frameSeconds() const override { return seconds; }
    bool smooth() const override { return smooth_; }
    int artDensity() const override { return density; }
    std::vector<std::vector<Picture>> extraVariants(ExtraMotion motion) const override
    {
        // Unset, the interface default applies, which gives one take of the motion's own frames,
        // and only when it has some.
        if (!variants)
            return AnimatedCharacter::extraVariants(motion);
        const auto it = variants->find(motion);
        // Once variants is set, a motion missing from it gets no takes and does not fall back to
        // framesForExtra.
        return it == variants->end() ? std::vector<std::vector<Picture>>{} : it->second;
    }
    QStringList lines(ExtraMotion motion, int variant) const override
    {
        const auto it = lineTable.find({int(motion), variant});
        return it == lineTable.end() ? QStringList{} : it->second;
    }
};

// A 34 x 20 frame of one colour block, for telling frames apart.
inline std::vector<uint8_t> blockFrame(int x0, int x1, int y0, int y1, uint8_t r, uint8_t g = 90, uint8_t b = 60,
                                       int w = 34, int h = 20)
{
    // All zero bytes, so every pixel outside the block is fully transparent; size_t keeps w * h *
    // 4 from being computed in int.
    std::vector<uint8_t> f(size_t(w) * size_t(h) * 4, 0);
    // Both ranges are inclusive and not clamped: blockFrame(0, 3, 0, 1, r) fills 4 x 2 = 8 pixels,
    // and the coordinates must lie inside w by h.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Row-major RGBA offset: x = 2, y = 1, w = 34 gives (34 + 2) * 4 = 144.
            uint8_t* p = f.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
            p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
        }
    return f;
}

inline Picture pixelPicture(const std::vector<uint8_t>& frame, int w = 34, int h = 20)
{
    return BarArt::image(frame, w, h);
}

// Appends characters to the originals' catalogue for one test and takes them
// out again.
class CatalogueEntries {
public:
    // Appended at the end, so a catalogue entry that already holds an id still wins over an added
    // one with the same id.
    explicit CatalogueEntries(std::vector<AnimatedCharacterPtr> added) : added_(std::move(added))
    {
        auto& all = OriginalCatalog::all();
        all.insert(all.end(), added_.begin(), added_.end());
    }
    ~CatalogueEntries()
    {
        auto& all = OriginalCatalog::all();
        // Removes by pointer identity, so built-in entries that share an id with an added one
        // stay.
        std::erase_if(all, [&](const AnimatedCharacterPtr& c) {
            return std::find(added_.begin(), added_.end(), c) != added_.end();
        });
    }

private:
    std::vector<AnimatedCharacterPtr> added_;
};

// The real catalogues, plus custom characters held by the test.
class TestDirectory final : public CharacterDirectory {
public:
    Character cat(const QString& id, const std::optional<CatProfile>& look) const override
    {
        return real.cat(id, look);
    }
    Character original(const QString& id, const std::optional<ColorMap>& colors) const override
    {
        return real.original(id, colors);
    }
    std::shared_ptr<const CustomCharacter> custom(const QString& id) const override
    {
        // The first custom whose QUuid matches wins. An empty id parses to the null QUuid, and the
        // isEmpty test stops it from matching a custom whose id is null.
        for (const auto& c : customs)
            if (QUuid(id) == c.id && !id.isEmpty())
                return std::make_shared<const CustomCharacter>(c);
        return nullptr;
    }
    QString displayName(const AnimatedCharacter& c) const override { return real.displayName(c); }
    std::optional<PersonaStyle> voice(const AnimatedCharacter& c) const override { return real.voice(c); }
    QStringList cries(const AnimatedCharacter& c) const override { return real.cries(c); }

    SpriteCharacterDirectory real;
    std::vector<CustomCharacter> customs;
};

// Settings over a throw-away store in a temporary home.
class SettingsFixture {
public:
    SettingsFixture()
    {
        // Runs before the store is opened so that the store lives under the temporary home.
        home.applyToThisProcess();
        // A random name gives each fixture its own store, so values never carry over between
        // tests.
        store = DefaultsStore::open(QStringLiteral("test.") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        settings = std::make_unique<AppSettings>(store);
        directory = std::make_shared<TestDirectory>();
        settings->setDirectory(directory);
    }

    // Declared first so it is destroyed last, after the settings and the store that use it.
    TempHome home;
    std::shared_ptr<DefaultsStore> store;
    std::unique_ptr<AppSettings> settings;
    std::shared_ptr<TestDirectory> directory;
};

} // namespace kivo::test
