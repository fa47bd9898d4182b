#pragma once
#include "Models/DefaultsStore.h"

#include <memory>

namespace kivo::AppDefaults {

// The app's own defaults domain. It is never accepted as a suite name.
QString appDomain();

// The store every component reads and writes. It starts as owner() and is only
// replaced by the command-line dispatch, before anything else has read it.
DefaultsStore& store();
std::shared_ptr<DefaultsStore> storePtr();
void setStore(std::shared_ptr<DefaultsStore> replacement);

// The store over the app's own domain. After a settings import has replaced
// the user's settings (SetupFile::replaced()), it silently ignores every write
// and removal until the process ends; reads are never blocked.
DefaultsStore& owner();
std::shared_ptr<DefaultsStore> ownerPtr();

// True while a suite is in force (store() is not owner()): check and render
// runs then keep away from the user's real data.
bool suiteInForce();

// A plain, unguarded store over a suite, or nullptr when the name is not a
// valid domain name or is the app's own domain.
std::shared_ptr<DefaultsStore> openSuite(const QString& name);
// Points store() at the suite, emptying it first when clear is set. On refusal
// the store stays as it was and the answer is false.
bool useSuite(const QString& name, bool clear);

} // namespace kivo::AppDefaults
