/*
 * Publishes the object and sets the process-wide mark before the first start-up callback runs, so
 * a callback can already read both. The destructor waits for threads while the mark is still set.
 * It takes the pointer back last, so exit callbacks still find the object.
 */
#include "frame/app_initializer.h"

#include <atomic>

#include "frame/exceptions.h"
#include "frame/singleton.h"
#include "frame/static_objects.h"
#include "frame/thread_manager.h"
#include "platform/diagnostics.h"

namespace {

std::atomic<CAppInitializer*> current{nullptr};
std::atomic<bool> multiThreaded{false};

}  // namespace

bool IsProcessMultiThreaded() { return multiThreaded.load(std::memory_order_acquire); }

CAppInitializer::CAppInitializer(void* instance, void* prevInstance, const char* cmdLine, int showCmd)
    : instance_(instance), prevInstance_(prevInstance), cmdLine_(cmdLine), showCmd_(showCmd) {
    current.store(this, std::memory_order_release);
    multiThreaded.store(true, std::memory_order_release);
    CStaticObjectList::GetInstance()->RunInitCallbacks();
}

CAppInitializer::~CAppInitializer() {
    // A destructor must not throw: a broken callback entry is reported.
    try {
        CThreadManager::GetInstance()->WaitAllThreads();
    } catch (const CException& e) {
        platform::ReportError(e.getMessage());
    }
    multiThreaded.store(false, std::memory_order_release);
    // A block of its own, so a failed wait does not skip the exit callbacks.
    try {
        CStaticObjectList::GetInstance()->RunExitCallbacks();
    } catch (const CException& e) {
        platform::ReportError(e.getMessage());
    }
    // A local copy, because a failed exchange overwrites it; the pointer to another initializer
    // then stays in place.
    CAppInitializer* self = this;
    current.compare_exchange_strong(self, nullptr);
}

CAppInitializer* CAppInitializer::GetAppInitializer() { return current.load(std::memory_order_acquire); }
