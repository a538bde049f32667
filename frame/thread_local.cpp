/*
 * Keeps the process-wide list of per-thread object holders and, at exit or when it is itself
 * destroyed, marks each listed holder closed so that the holder's destructor no longer calls back
 * here.
 */
#include "frame/thread_local.h"

#include "frame/singleton.h"
#include "frame/smart_ptr.h"
#include "frame/static_objects.h"

CThreadLocalRegistry* CThreadLocalRegistry::GetInstance() {
    return CLazySingleton<CThreadLocalRegistry>::GetInstance();
}

CThreadLocalRegistry::CThreadLocalRegistry() {
    smart_ptr<IStaticCallback> onExit = MakeSmart<CFunctionCallback>([] {
        // Looked up when the callback runs, not captured as this; when Peek gives null, nothing is
        // done.
        if (CThreadLocalRegistry* registry = CLazySingleton<CThreadLocalRegistry>::Peek()) registry->OnExit();
    });
    CStaticObjectList::GetInstance()->AddExitCallback(onExit);
}

CThreadLocalRegistry::~CThreadLocalRegistry() { OnExit(); }

void CThreadLocalRegistry::Add(CThreadLocalBase* holder) {
    CCriticalLock lock(&lock_);
    holders_.push_back(holder);
}

void CThreadLocalRegistry::Remove(CThreadLocalBase* holder) {
    CCriticalLock lock(&lock_);
    holders_.remove(holder);
}

void CThreadLocalRegistry::OnExit() {
    CCriticalLock lock(&lock_);
    for (CThreadLocalBase* holder : holders_) holder->SetRegistryClosed(true);
    holders_.clear();
}
