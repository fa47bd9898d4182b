#include "KivoCore/OriginalFrames.h"

#include "KivoCore/BarArt.h"
#include "KivoCore/DogPose.h"
#include "KivoCore/FrameArt.h"
#include "KivoCore/Json.h"

#include <QDebug>
#include <QStringList>

namespace kivo {

namespace {

// "extras" when it is an object of arrays of arrays of strings; anything
// else in that member means the text has no extra frames at all.
std::optional<std::map<QString, std::vector<QStringList>>> readExtras(const QByteArray& bytes)
{
    const auto doc = Json::parse(std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!doc || !doc->is_object())
        return std::nullopt;
    const auto it = doc->find("extras");
    if (it == doc->end() || !it->is_object())
        return std::nullopt;
    std::map<QString, std::vector<QStringList>> extras;
    for (const auto& [name, frames] : it->items()) {
        if (!frames.is_array())
            return std::nullopt;
        std::vector<QStringList> list;
        for (const auto& frame : frames) {
            if (!frame.is_array())
                return std::nullopt;
            QStringList rows;
            for (const auto& row : frame) {
                if (!row.is_string())
                    return std::nullopt;
                rows << QString::fromStdString(row.get<std::string>());
            }
            list.push_back(rows);
        }
        extras[QString::fromStdString(name)] = std::move(list);
    }
    return extras;
}

// Converts frames exactly as pose frames are converted, by lending them a pose.
std::vector<OriginalFrames::Frame> convert(const std::map<QString, QString>& palette, const std::vector<QStringList>& frames)
{
    FrameArt art;
    art.palette = palette;
    art.poses[FrameArt::key(DogPose::lying)] = frames;
    return art.nativeFrames(false).front();
}

} // namespace

OriginalFrames::OriginalFrames(const QString& json, const std::optional<std::map<QString, QString>>& replacement)
{
    const QByteArray bytes = json.toUtf8();
    palette = replacement.value_or(std::map<QString, QString>{});

    FrameArt parsed;
    try {
        parsed = FrameArt::parse(bytes);
    } catch (const ArtFailure& failure) {
        // Only shipped texts come here, so this is a defect in our own data;
        // callers still get a usable (empty) character instead of a crash.
        qWarning().noquote() << "built-in character art does not parse:" << failure.message;
        poseRGBA.assign(DogPose::allCases().size(), {});
        outline = BarArt::outlineColor({}, FrameArt::width, FrameArt::height);
        return;
    }
    if (!replacement)
        palette = parsed.palette;

    FrameArt inForce;
    inForce.palette = palette;
    inForce.poses = parsed.poses;
    poseRGBA = inForce.nativeFrames(false);

    if (const auto extras = readExtras(bytes)) {
        for (ExtraMotion motion : ExtraMotion::allCases()) {
            const auto it = extras->find(motion.rawValue());
            if (it != extras->end())
                extraRGBA[motion] = convert(palette, it->second);
        }
    }

    const auto& walk = poseRGBA[size_t(DogPose(DogPose::walk).rawValue())];
    outline = BarArt::outlineColor(walk.empty() ? Frame{} : walk.front(), FrameArt::width, FrameArt::height);
}

} // namespace kivo
