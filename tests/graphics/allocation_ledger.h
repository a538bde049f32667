#pragma once
// The graphics tests replace the global allocation functions
// (allocation_ledger.cpp): they pass through to malloc and free, and while an
// AllocationLedger is open on a thread they note that thread's allocations
// and can refuse one of them, so that a test sees what a failure leaves
// behind.
//   AllocationLedger ledger(3);  // the third allocation from here throws
//   ... ledger.Live() ...         // blocks made here and not freed yet

class AllocationLedger {
public:
    // failAt: the allocation (counted from 1) that throws std::bad_alloc, or
    // 0 for none. One ledger is open on a thread at a time.
    explicit AllocationLedger(int failAt = 0);
    ~AllocationLedger();
    AllocationLedger(const AllocationLedger&) = delete;
    AllocationLedger& operator=(const AllocationLedger&) = delete;

    // Allocations asked for so far, the refused one included.
    int Asked() const { return asked_; }
    // Blocks made while the ledger is open and not freed since; -1 when
    // more were live at once than the ledger can follow.
    int Live() const;

    // The replaced allocation functions' side: whether the allocation asked
    // for now is refused; a block made and a block freed.
    bool Refuse() { return ++asked_ == failAt_; }
    void Made(void* block);
    void Freed(void* block);

private:
    static constexpr int kCapacity = 256;
    void* live_[kCapacity] = {};
    int failAt_;
    int asked_ = 0;
    bool overflowed_ = false;
};
