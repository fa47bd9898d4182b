#include "Pet/PetSignals.h"

namespace kivo {

PetSignals& PetSignals::shared()
{
    static PetSignals* bus = new PetSignals; // lives for the whole process
    return *bus;
}

} // namespace kivo
