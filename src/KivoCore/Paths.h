#pragma once
#include <QString>

namespace kivo::Paths {

// $XDG_DATA_HOME/Pomibar: the application's data folder (packs, characters, pictures, ...).
QString dataDir();
// $XDG_CONFIG_HOME/Pomibar
QString configDir();
// $XDG_CACHE_HOME/Pomibar
QString cacheDir();
// $XDG_RUNTIME_DIR/Pomibar, or a user-only folder under the temporary folder.
QString runtimeDir();
// $XDG_CONFIG_HOME/Pomibar/defaults: one SQLite file per defaults domain.
QString defaultsDir();
// The user's home folder.
QString home();

// Creates the folder and its parents with the given permissions on the leaf.
bool ensureDir(const QString& path, bool privateToUser = false);

} // namespace kivo::Paths
