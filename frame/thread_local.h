#pragma once
// Per-thread objects: CThreadLocal<T> keeps one T for each thread that asks,
// keyed by thread id, under its own lock. Every holder is listed in the
// process-wide CThreadLocalRegistry, which tells the holders at exit that it
// is going away so that holders destroyed later leave it alone.

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>

#include "frame/critical_section.h"
#include "platform/thread.h"

class CThreadLocalBase {
public:
    // Destroys the calling thread's object, if any.
    virtual void ReleaseThread() = 0;
    // Destroys the objects of all threads.
    virtual void ReleaseAll() = 0;
    virtual void SetRegistryClosed(bool closed) = 0;
    virtual ~CThreadLocalBase() = default;
};

class CThreadLocalRegistry {
public:
    static CThreadLocalRegistry* GetInstance();

    CThreadLocalRegistry();
    // Closes every holder still listed, as OnExit does.
    ~CThreadLocalRegistry();

    void Add(CThreadLocalBase* holder);
    void Remove(CThreadLocalBase* holder);
    // Tells every listed holder that the registry is closed and forgets them:
    // a closed holder never calls back, so keeping it would leave a dangling
    // entry once it is destroyed.
    void OnExit();

private:
    std::list<CThreadLocalBase*> holders_;
    CCriticalSection lock_;
};

template <class T>
class CThreadLocal : public CThreadLocalBase {
public:
    CThreadLocal() { CThreadLocalRegistry::GetInstance()->Add(this); }
    CThreadLocal(const CThreadLocal&) = delete;
    CThreadLocal& operator=(const CThreadLocal&) = delete;
    ~CThreadLocal() override {
        ReleaseAll();
        if (!registryClosed_.load(std::memory_order_acquire)) CThreadLocalRegistry::GetInstance()->Remove(this);
    }

    bool IsAbsent() {
        CCriticalLock lock(&lock_);
        return objects_.find(platform::CurrentThreadId()) == objects_.end();
    }

    void Set(const T& value) {
        CCriticalLock lock(&lock_);
        std::unique_ptr<T>& object = objects_[platform::CurrentThreadId()];
        if (object)
            *object = value;
        else
            object = std::make_unique<T>(value);
    }

    // The calling thread's object, made value-initialised (0 for numbers, an
    // empty handle for handles) when the thread has none. The pointer stays
    // valid until this thread's entry is released.
    T* GetRef() {
        CCriticalLock lock(&lock_);
        std::unique_ptr<T>& object = objects_[platform::CurrentThreadId()];
        if (!object) object = std::make_unique<T>();
        return object.get();
    }

    void ReleaseThread() override {
        CCriticalLock lock(&lock_);
        objects_.erase(platform::CurrentThreadId());
    }

    void ReleaseAll() override {
        CCriticalLock lock(&lock_);
        objects_.clear();
    }

    void SetRegistryClosed(bool closed) override { registryClosed_.store(closed, std::memory_order_release); }

private:
    std::map<std::uint32_t, std::unique_ptr<T>> objects_;
    CCriticalSection lock_;
    std::atomic<bool> registryClosed_{false};
};
