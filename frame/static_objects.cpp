#include "frame/static_objects.h"

#include "frame/singleton.h"

CStaticObjectList* CStaticObjectList::GetInstance() { return CLazySingleton<CStaticObjectList>::GetInstance(); }

void CStaticObjectList::Release() { CLazySingleton<CStaticObjectList>::Release(); }

void CStaticObjectList::AddInitCallback(smart_ptr<IStaticCallback> callback) {
    CCriticalLock lock(&lock_);
    init_.push_back(std::move(callback));
}

void CStaticObjectList::AddExitCallback(smart_ptr<IStaticCallback> callback) {
    CCriticalLock lock(&lock_);
    exit_.push_back(std::move(callback));
}

void CStaticObjectList::RunInitCallbacks() { Run(init_); }

void CStaticObjectList::RunExitCallbacks() { Run(exit_); }

void CStaticObjectList::Run(List& list) {
    CCriticalLock lock(&lock_);
    // Appending to a std::list keeps the iterator valid, so callbacks that
    // add callbacks are run in this same walk.
    for (auto it = list.begin(); it != list.end(); ++it) (*it)->OnCallback();
}
