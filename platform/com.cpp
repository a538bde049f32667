/*
 * Forwards component initialisation to the installed service. With none, ComInitialize returns 0,
 * which means success, and ComUninitialize does nothing.
 */
#include "platform/com.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<ComService*> installed{nullptr};

}  // namespace

int ComInitialize() {
    if (ComService* service = installed.load(std::memory_order_acquire)) return service->Initialize();
    return 0;
}

void ComUninitialize() {
    if (ComService* service = installed.load(std::memory_order_acquire)) service->Uninitialize();
}

void InstallComService(ComService* service) { installed.store(service, std::memory_order_release); }

}  // namespace platform
