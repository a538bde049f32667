/*
 * Checks the enter count and thread ownership of CCriticalSection, both directly and through the
 * scoped CCriticalLock. Enter and Leave are counted, so the section stays held until the count is
 * back at zero, and a Leave from a thread that does not hold it throws. The last two tests cover
 * contention between two threads and deletion while the section is still entered.
 */
#include "frame/critical_section.h"

#include <gtest/gtest.h>

#include <thread>

#include "frame/exceptions.h"

namespace {

TEST(CriticalSection, RecursiveEnterNeedsAsManyLeaves) {
    CCriticalSection cs;
    cs.Enter();
    cs.Enter();
    EXPECT_TRUE(cs.IsLockedByCurrentThread());
    cs.Leave();
    EXPECT_TRUE(cs.IsLockedByCurrentThread());
    cs.Leave();
    EXPECT_FALSE(cs.IsLockedByCurrentThread());
    try {
        // The count is already zero here, so a further Leave throws and the count stays at 0
        // instead of going to -1.
        cs.Leave();
        FAIL() << "no exception";
    } catch (const CRuntimeException& e) {
        EXPECT_EQ(e.getMessage(), "CCriticalSectionをEnterしていないのにLeaveしている");
    }
    EXPECT_EQ(cs.GetEnterCount(), 0);
}

TEST(CriticalSection, LeaveByAnotherThreadIsRefused) {
    CCriticalSection cs;
    cs.Enter();
    bool threw = false;
    std::thread other([&] {
        try {
            cs.Leave();
        } catch (const CRuntimeException&) {
            threw = true;
        }
    });
    other.join();
    EXPECT_TRUE(threw);
    EXPECT_TRUE(cs.IsLockedByCurrentThread());
    cs.Leave();
}

TEST(CriticalSection, LockLeavesAsOftenAsItEntered) {
    CCriticalSection cs;
    {
        CCriticalLock lock(&cs);
        lock.Enter();
        EXPECT_EQ(cs.GetEnterCount(), 2);
        lock.Leave();
        lock.Leave();
        lock.Leave();  // at zero: nothing
        EXPECT_EQ(cs.GetEnterCount(), 0);
        // Leaves one Enter open at the closing brace, which the lock's destructor has to give
        // back.
        lock.Enter();
    }
    EXPECT_EQ(cs.GetEnterCount(), 0);
    EXPECT_FALSE(cs.IsLockedByCurrentThread());
}

TEST(CriticalSection, ExcludesOtherThreads) {
    CCriticalSection cs;
    int counter = 0;
    auto work = [&] {
        for (int i = 0; i < 10000; ++i) {
            CCriticalLock lock(&cs);
            // A plain int, so increments could be lost without the lock; two threads times 10000
            // gives 20000.
            ++counter;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 20000);
}

TEST(CriticalSection, UnbalancedDestructionReportsWithoutThrowing) {
    testing::internal::CaptureStderr();
    auto* cs = new CCriticalSection;
    cs->Enter();
    EXPECT_NO_THROW(delete cs);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("CCriticalSection"), std::string::npos);
}

}  // namespace
