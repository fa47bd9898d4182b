#pragma once
#include "KivoCore/DogProfile.h"

#include <QString>

namespace kivo {

// A named starting look of the breed picker.
struct DogPreset {
    QString id;   // stable machine name, unique in the list
    QString name; // display name, localised when the list is first built
    DogProfile profile;

    bool operator==(const DogPreset&) const = default;
};

} // namespace kivo
