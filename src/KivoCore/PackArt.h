#pragma once
#include "KivoCore/DogPose.h"
#include "KivoCore/ExtraMotion.h"
#include "KivoCore/Persona.h"
#include "KivoCore/PixelColor.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace kivo {

// The checked and decoded content of one character pack folder:
// pack.json plus frames/<key>-<i>.png. Packs come from other machines, so
// every file is opened without following links and read only up to its limit.
struct PackArt {
    using Frame = std::vector<uint8_t>; // RGBA, pixelWidth x pixelHeight

    QString id;
    QString displayName;
    std::optional<QString> specialTitle;
    std::optional<QString> previewBlurb;
    std::map<QString, double> frameSeconds;
    std::vector<std::vector<Frame>> poseRGBA;                     // seven lists, DogPose order
    std::map<ExtraMotion, std::vector<Frame>> extraRGBA;          // one entry per extra the pack has
    std::map<ExtraMotion, std::vector<std::vector<Frame>>> takeRGBA; // takes 2 onward
    std::optional<PersonaStyle> voice;
    QStringList cries;
    std::map<QString, QStringList> sayLines;
    PixelColor outline;
    int density = 2;
    bool smooth = false;

    int pixelWidth() const { return 34 * density; }
    int pixelHeight() const { return 20 * density; }
    int artDensity() const { return density; }

    static constexpr qint64 maxPNGBytes = 65536;
    static constexpr qint64 maxJSONBytes = 16384;
    static constexpr int maxPacks = 32;
    static constexpr int maxTakes = 4;
    static constexpr int maxLines = 6;
    static constexpr int maxLineLength = 60;
    static constexpr std::pair<int, int> pixelDensities{1, 2};
    static constexpr std::pair<int, int> smoothDensities{1, 8};

    // A refused pack; the description is one English line for pack authors.
    struct Invalid {
        QString description;
    };

    using Keys = std::optional<QSet<QString>>;

    // Reads one pack folder; throws Invalid at the first rule it breaks. With a
    // key set only the frames of those keys (and always "walk") are read, every
    // other rule is checked all the same.
    static PackArt fromFolder(const QString& folder, const Keys& keys = std::nullopt);
    // Reads the first 32 "pack-" folders of the root in name order; each refused
    // one is reported on standard error and listed in skipped().
    static std::vector<PackArt> loadAll(const QString& root, const Keys& keys = std::nullopt);
    // "name: reason" for every pack refused by the latest loadAll.
    static QStringList skipped();

    // "special" for take 0, "special.2" for take 1, ...
    static QString takeKey(ExtraMotion extra, int n);
    QStringList lines(ExtraMotion extra, int variant) const;

    bool operator==(const PackArt&) const = default;
};

} // namespace kivo
