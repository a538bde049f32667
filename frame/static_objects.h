#pragma once
// CStaticObjectList: callbacks run at the start and at the end of the
// program. Modules append to the init list from static initialisers, before
// main runs; the application initializer runs the init list when it is made
// and the exit list when it is destroyed, each from its head.

#include <functional>
#include <list>

#include "frame/critical_section.h"
#include "frame/smart_ptr.h"

class IStaticCallback {
public:
    virtual void OnCallback() = 0;
    virtual ~IStaticCallback() = default;
};

// A callback made from a function.
class CFunctionCallback : public IStaticCallback {
public:
    explicit CFunctionCallback(std::function<void()> function) : function_(std::move(function)) {}
    void OnCallback() override { function_(); }

private:
    std::function<void()> function_;
};

class CStaticObjectList {
public:
    static CStaticObjectList* GetInstance();
    // Destroys the list (the exit handler; also for tests).
    static void Release();

    void AddInitCallback(smart_ptr<IStaticCallback> callback);
    void AddExitCallback(smart_ptr<IStaticCallback> callback);
    // A callback may append further ones; they run in the same walk.
    void RunInitCallbacks();
    void RunExitCallbacks();

private:
    using List = std::list<smart_ptr<IStaticCallback>>;
    void Run(List& list);

    List init_;
    List exit_;
    CCriticalSection lock_;
};
