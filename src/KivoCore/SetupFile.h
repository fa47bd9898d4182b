#pragma once

namespace kivo {

// The settings file (export and import of the user's setup).
struct SetupFile {
    // True once an imported settings file has replaced the user's settings in
    // this process. It is never cleared: the defaults store refuses writes from
    // then on, so components cannot overwrite the import before a restart.
    static bool replaced();
    static void setReplaced();
};

} // namespace kivo
