#pragma once
#include <QString>

namespace kivo::OriginalArt {

// The tan cat's art: frames.json text with a third member, "extras", holding
// the frames of the extra motions by their raw names.
extern const QString tanCat;

} // namespace kivo::OriginalArt
