#include "frame/com_base.h"

#include "frame/critical_section.h"
#include "frame/thread_local.h"
#include "platform/com.h"

namespace {

// Both live to the very end of the process: objects destroyed at exit may
// still give their count back.
CCriticalSection& Lock() {
    static CCriticalSection* const lock = new CCriticalSection;
    return *lock;
}

CThreadLocal<int>& Count() {
    static CThreadLocal<int>* const count = new CThreadLocal<int>;
    return *count;
}

}  // namespace

int CCOMBase::inc_ref() {
    CCriticalLock lock(&Lock());
    CThreadLocal<int>& count = Count();
    if (count.IsAbsent() || *count.GetRef() == 0) {
        count.Set(0);
        if (platform::ComInitialize() != 0) return 1;
    }
    ++*count.GetRef();
    return 0;
}

int CCOMBase::dec_ref() {
    CThreadLocal<int>& count = Count();
    if (count.IsAbsent()) return 1;
    CCriticalLock lock(&Lock());
    if (--*count.GetRef() == 0) platform::ComUninitialize();
    return 0;
}
