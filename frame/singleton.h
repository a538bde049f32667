#pragma once
// Process-wide objects made on first use. Before the application initializer
// exists (static initialisation) and after it is gone (exit) only one thread
// runs, so creation takes no lock; while the process is multi-threaded it
// happens under the singleton's own lock with a second test inside it. The
// first creation registers an exit handler that destroys the object, so
// singletons go in the reverse order of their creation: one that used another
// while it was being made is destroyed before it.

#include <atomic>
#include <cstdlib>

#include "frame/critical_section.h"

// True from the application initializer's construction to its destruction.
bool IsProcessMultiThreaded();

template <class T>
class CLazySingleton {
public:
    static T* GetInstance() {
        if (T* instance = instance_.load(std::memory_order_acquire)) return instance;
        if (!IsProcessMultiThreaded()) return Create();
        CCriticalLock lock(&Lock());
        if (T* instance = instance_.load(std::memory_order_acquire)) return instance;
        return Create();
    }

    // The object if it exists; never creates it.
    static T* Peek() { return instance_.load(std::memory_order_acquire); }

    // The exit handler: destroys the object (under the lock while the
    // process is multi-threaded); the next GetInstance makes a new one.
    static void Release() {
        if (!instance_.load(std::memory_order_acquire)) return;
        if (IsProcessMultiThreaded()) {
            CCriticalLock lock(&Lock());
            delete instance_.exchange(nullptr, std::memory_order_acq_rel);
        } else {
            delete instance_.exchange(nullptr, std::memory_order_acq_rel);
        }
    }

    // Never destroyed: an exit handler may still need it at any point of the
    // process's end.
    static CCriticalSection& Lock() {
        static CCriticalSection* const lock = new CCriticalSection;
        return *lock;
    }

private:
    static T* Create() {
        T* instance = new T;
        instance_.store(instance, std::memory_order_release);
        if (!exitRegistered_.exchange(true)) std::atexit(&Release);
        return instance;
    }

    static inline constinit std::atomic<T*> instance_{nullptr};
    static inline constinit std::atomic<bool> exitRegistered_{false};
};
