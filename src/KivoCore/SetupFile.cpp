/*
 * Holds a process-wide flag; the release store and acquire load let any thread see it once it is
 * set.
 */
#include "KivoCore/SetupFile.h"

#include <atomic>

namespace kivo {

namespace {
std::atomic<bool> g_replaced{false};
}

bool SetupFile::replaced() { return g_replaced.load(std::memory_order_acquire); }

void SetupFile::setReplaced() { g_replaced.store(true, std::memory_order_release); }

} // namespace kivo
