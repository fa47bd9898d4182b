#include "Sprite/AnimatedCharacter.h"

namespace kivo {

std::vector<std::vector<Picture>> AnimatedCharacter::extraVariants(ExtraMotion motion) const
{
    auto main = framesForExtra(motion);
    if (!main || main->empty())
        return {};
    return {std::move(*main)};
}

} // namespace kivo
