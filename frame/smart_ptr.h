#pragma once
// smart_ptr<T>: the one counted handle of the system, for single objects and
// arrays alike. A handle shares a SmartPtrRefBlock with its copies; the block
// counts them, knows whether they own the object, and destroys it on the last
// release. Element and member access is bounds-tested.
//
// Handles cross threads by one rule: the count is atomic, so copies of a
// handle may be made and dropped on any threads at once (a thread's runnable
// is dropped by the thread while its starter drops its own copy), and the
// last release, on whichever thread, destroys the object after every use
// made through the other handles. The object itself is not guarded: what
// several threads use in it takes a lock of its own.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "frame/exceptions.h"

class SmartPtrRefBlock {
public:
    virtual void Delete() = 0;
    virtual ~SmartPtrRefBlock() = default;

    std::atomic<std::uint32_t> useCount{0};
    bool owner = false;
    std::uint32_t elementSize = 0;
    std::uint32_t elementCount = 0;
    void* object = nullptr;
};

namespace smart_ptr_detail {

template <class U>
class ScalarBlock final : public SmartPtrRefBlock {
public:
    void Delete() override { delete static_cast<U*>(object); }
};

template <class U>
class ArrayBlock final : public SmartPtrRefBlock {
public:
    void Delete() override { delete[] static_cast<U*>(object); }
};

// The one out-of-line access routine: null test first, then the bound.
void* ElementAddress(void* object, std::uint32_t offset, std::uint32_t index, const SmartPtrRefBlock* block);

}  // namespace smart_ptr_detail

template <class T>
class smart_ptr {
public:
    smart_ptr() = default;

    smart_ptr(T* p, bool owner) {
        if (p) AttachBlock(p, new smart_ptr_detail::ScalarBlock<T>, owner, sizeof(T), 1);
    }

    smart_ptr(const smart_ptr& other) : object_(other.object_), offset_(other.offset_), block_(other.block_) {
        if (block_) block_->useCount.fetch_add(1, std::memory_order_relaxed);
    }

    smart_ptr(smart_ptr&& other) noexcept
        : object_(std::exchange(other.object_, nullptr)),
          offset_(other.offset_),
          block_(std::exchange(other.block_, nullptr)) {}

    // A handle to a derived object shares its block with a handle to the base.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    smart_ptr(const smart_ptr<U>& other) : object_(other.object_), offset_(other.offset_), block_(other.block_) {
        if (block_) block_->useCount.fetch_add(1, std::memory_order_relaxed);
    }

    ~smart_ptr() { Release(); }

    smart_ptr& operator=(const smart_ptr& other) {
        if (this == &other) return *this;
        // First: other may share our block.
        if (other.block_) other.block_->useCount.fetch_add(1, std::memory_order_relaxed);
        Release();
        object_ = other.object_;
        offset_ = other.offset_;
        block_ = other.block_;
        return *this;
    }

    smart_ptr& operator=(smart_ptr&& other) noexcept {
        if (this == &other) return *this;
        Release();
        object_ = std::exchange(other.object_, nullptr);
        offset_ = other.offset_;
        block_ = std::exchange(other.block_, nullptr);
        return *this;
    }

    // Takes ownership of p (a single object); a null p leaves the handle empty.
    template <class U = T>
    void Add(U* p) {
        Release();
        if (p) Add(p, true, 1, false, nullptr);
    }

    // The general form; the handle must be empty.
    template <class U = T>
    void Add(U* p, bool owner, int count, bool isArray, SmartPtrRefBlock* deleter) {
        offset_ = 0;
        object_ = p;
        if (count == 0) return;
        if (!owner && deleter) throw CSyntaxException("所有権が無いのに解体オブジェクトが指定されている");
        SmartPtrRefBlock* block = deleter;
        if (!block) {
            if (isArray)
                block = new smart_ptr_detail::ArrayBlock<U>;
            else
                block = new smart_ptr_detail::ScalarBlock<U>;
            block->object = p;
        }
        block->useCount.store(1, std::memory_order_relaxed);
        block->owner = owner;
        block->elementSize = sizeof(U);
        block->elementCount = static_cast<std::uint32_t>(count);
        block_ = block;
    }

    // The array form: holds an array of count elements made by new[].
    template <class U = T>
    void Reset(U* p, int count, SmartPtrRefBlock* deleter = nullptr) {
        Release();
        if (count > 0) Add(p, true, count, true, deleter);
    }

    void AddNew() {
        Release();
        Add(new T, true, 1, false, nullptr);
    }

    void Release() {
        if (!block_) return;
        // Release, so that this handle's uses come before the destruction;
        // acquire on the last, so that the destruction comes after the others'.
        if (block_->useCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            if (block_->owner) block_->Delete();
            delete block_;
        }
        block_ = nullptr;
        object_ = nullptr;
    }

    T& operator[](unsigned index) const {
        return *static_cast<T*>(smart_ptr_detail::ElementAddress(object_, offset_, index, block_));
    }
    T* operator->() const { return &(*this)[0]; }
    T& operator*() const { return (*this)[0]; }

    // Unchecked: the null test and raw hand-offs.
    T* get() const { return object_; }
    bool IsNull() const { return object_ == nullptr; }
    explicit operator bool() const { return object_ != nullptr; }

    std::uint32_t GetOffset() const { return offset_; }
    void SetOffset(std::uint32_t offset) { offset_ = offset; }
    std::uint32_t GetCount() const { return block_ ? block_->elementCount : 0; }
    std::uint32_t GetUseCount() const { return block_ ? block_->useCount.load(std::memory_order_relaxed) : 0; }
    bool IsOwner() const { return block_ && block_->owner; }

    friend bool operator==(const smart_ptr& a, const smart_ptr& b) { return a.object_ == b.object_; }

    // A handle to the same object as a U, sharing this handle's block; empty
    // when the object is not a U (or the handle is empty).
    template <class U>
    smart_ptr<U> DynamicCast() const {
        smart_ptr<U> result;
        U* p = dynamic_cast<U*>(object_);
        if (!p) return result;
        result.object_ = p;
        result.offset_ = offset_;
        result.block_ = block_;
        if (block_) block_->useCount.fetch_add(1, std::memory_order_relaxed);
        return result;
    }

private:
    template <class>
    friend class smart_ptr;

    void AttachBlock(T* p, SmartPtrRefBlock* block, bool owner, std::uint32_t size, std::uint32_t count) {
        block->object = p;
        block->useCount.store(1, std::memory_order_relaxed);
        block->owner = owner;
        block->elementSize = size;
        block->elementCount = count;
        object_ = p;
        block_ = block;
    }

    T* object_ = nullptr;
    std::uint32_t offset_ = 0;
    SmartPtrRefBlock* block_ = nullptr;
};

// A handle that borrows an object somebody else owns.
template <class T>
smart_ptr<T> borrow(T* p) {
    return smart_ptr<T>(p, false);
}

// Makes a T from args and returns its one owning handle (use count 1). An
// aggregate is brace-initialised, anything else called with parentheses; no
// argument means value-initialised. Nothing leaks if the handle's block cannot
// be allocated.
template <class T, class... Args>
smart_ptr<T> MakeSmart(Args&&... args) {
    std::unique_ptr<T> object;
    if constexpr (std::is_aggregate_v<T>)
        object.reset(new T{std::forward<Args>(args)...});
    else
        object.reset(new T(std::forward<Args>(args)...));
    smart_ptr<T> handle(object.get(), true);
    object.release();
    return handle;
}
