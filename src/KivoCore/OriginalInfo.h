#pragma once
#include <QString>

#include <vector>

namespace kivo {

// A hand-drawn character shipped with the program, its art stored as text.
struct OriginalInfo {
    QString id;
    QString displayName;
    QString specialName; // name of the character's special motion
    QString blurb;       // one-line description
    QString json;        // the art text (see OriginalFrames)

    // Every built-in original; built on first use, display texts localised then.
    static const std::vector<OriginalInfo>& all();

    bool operator==(const OriginalInfo&) const = default;
};

} // namespace kivo
