/*
 * Keeps the single installed service object in a function-local static. install replaces it,
 * installed returns a shared copy, and until install is called installed gives null.
 */
#include "Sprite/CustomSpriteServices.h"

namespace kivo {

namespace {

std::shared_ptr<const CustomSpriteServices>& slot()
{
    static std::shared_ptr<const CustomSpriteServices> services;
    return services;
}

} // namespace

void CustomSpriteServices::install(std::shared_ptr<const CustomSpriteServices> services)
{
    slot() = std::move(services);
}

std::shared_ptr<const CustomSpriteServices> CustomSpriteServices::installed()
{
    return slot();
}

} // namespace kivo
