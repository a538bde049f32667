#pragma once
// The system's one lock: a recursive critical section that knows its owner,
// and CCriticalLock, the scoped guard that leaves as often as it entered.

#include <atomic>
#include <cstdint>
#include <mutex>

class ICriticalSection {
public:
    virtual void Enter() = 0;
    virtual void Leave() = 0;
    virtual bool IsLockedByCurrentThread() = 0;
    virtual ~ICriticalSection() = default;
};

class CCriticalSection : public ICriticalSection {
public:
    CCriticalSection() = default;
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;
    // An unbalanced section at destruction is a bug of the caller; it is
    // reported on stderr, never thrown, since a destructor must not throw.
    ~CCriticalSection() override;

    void Enter() override;
    // Throws CRuntimeException when the section was not entered.
    void Leave() override;
    bool IsLockedByCurrentThread() override;

    std::int32_t GetEnterCount() const { return count_.load(std::memory_order_relaxed); }

private:
    std::recursive_mutex mutex_;
    // Written only by the holder; atomic so that other threads may ask.
    std::atomic<std::uint32_t> owner_{0xFFFFFFFFu};
    std::atomic<std::int32_t> count_{0};
};

class CCriticalLock {
public:
    explicit CCriticalLock(ICriticalSection* cs) : section_(cs) { Enter(); }
    CCriticalLock(const CCriticalLock&) = delete;
    CCriticalLock& operator=(const CCriticalLock&) = delete;
    ~CCriticalLock() {
        while (count_ > 0) Leave();
    }

    void Enter() {
        section_->Enter();
        ++count_;
    }
    void Leave() {
        if (count_ <= 0) return;
        --count_;
        section_->Leave();
    }

private:
    ICriticalSection* section_;
    std::int32_t count_ = 0;
};
