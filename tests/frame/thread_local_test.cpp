/*
 * Checks that CThreadLocal keeps a separate object per thread, creates a missing one on demand and
 * destroys what is left along with the holder. The registry tests cover shutdown, where
 * CThreadLocalRegistry closes the holders still listed and a holder may outlive it. Helper threads
 * are joined before their results are read, so plain variables suffice.
 */
#include "frame/thread_local.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "frame/singleton.h"

namespace {

TEST(ThreadLocal, EachThreadSeesOnlyItsOwnObject) {
    CThreadLocal<std::string> holder;
    EXPECT_TRUE(holder.IsAbsent());
    holder.Set("main");
    std::string seenByOther;
    bool otherWasAbsent = false;
    std::thread other([&] {
        otherWasAbsent = holder.IsAbsent();
        holder.Set("other");
        holder.Set("other again");  // assigns to the existing object
        // Copies the text out, because ReleaseThread destroys the object this pointer refers to.
        seenByOther = *holder.GetRef();
        holder.ReleaseThread();
        EXPECT_TRUE(holder.IsAbsent());
    });
    other.join();
    EXPECT_TRUE(otherWasAbsent);
    EXPECT_EQ(seenByOther, "other again");
    EXPECT_EQ(*holder.GetRef(), "main");  // the other thread's release left ours
    holder.ReleaseAll();
    EXPECT_TRUE(holder.IsAbsent());
}

TEST(ThreadLocal, GetRefValueInitialisesAMissingObject) {
    CThreadLocal<int> holder;
    std::thread([&] {
        // Leave a value behind in the heap the next object may reuse.
        holder.Set(0x5A5A5A5A);
        holder.ReleaseThread();
        int* value = holder.GetRef();
        // A plain new int could show the old 0x5A5A5A5A here; value-initialisation guarantees 0.
        EXPECT_EQ(*value, 0);
        EXPECT_FALSE(holder.IsAbsent());
        EXPECT_EQ(holder.GetRef(), value);  // the same object on each call
    }).join();
}

TEST(ThreadLocal, ObjectsAreDestroyedWithTheHolder) {
    struct Counted {
        explicit Counted(int* c = nullptr) : count(c) {}
        Counted(const Counted&) = default;
        Counted& operator=(const Counted&) = default;
        // Copies share the pointer, so temporaries count too when they die.
        ~Counted() {
            if (count) ++*count;
        }
        int* count;
    };
    int destroyed = 0;
    {
        CThreadLocal<Counted> holder;
        holder.Set(Counted(&destroyed));  // the temporary counts once
        std::thread([&] { holder.Set(Counted(&destroyed)); }).join();
        // Drops the counts of the temporaries, leaving just the two stored objects to be counted.
        destroyed = 0;
    }
    // One object belongs to this thread and one to a thread that has already ended: the holder
    // destroys both.
    EXPECT_EQ(destroyed, 2);
}

class ClosableHolder : public CThreadLocalBase {
public:
    void ReleaseThread() override {}
    void ReleaseAll() override {}
    void SetRegistryClosed(bool closed) override { closedCalls += closed ? 1 : 0; }
    int closedCalls = 0;
};

TEST(ThreadLocalRegistry, OnExitClosesEveryHolderOnce) {
    CThreadLocalRegistry registry;
    ClosableHolder a, b;
    registry.Add(&a);
    registry.Add(&b);
    // A removed holder must not be touched by OnExit, since it may already be destroyed.
    registry.Remove(&b);
    registry.OnExit();
    EXPECT_EQ(a.closedCalls, 1);
    EXPECT_EQ(b.closedCalls, 0);
    registry.OnExit();  // closed holders are no longer listed
    EXPECT_EQ(a.closedCalls, 1);
}

TEST(ThreadLocalRegistry, HolderDestroyedAfterTheRegistryLeavesItAlone) {
    // On the heap, so that the test can destroy it after the registry.
    auto* holder = new CThreadLocal<int>;
    ASSERT_NE(CLazySingleton<CThreadLocalRegistry>::Peek(), nullptr);
    CLazySingleton<CThreadLocalRegistry>::Release();  // as at exit: closes the holder
    delete holder;                                    // must not make a new registry
    EXPECT_EQ(CLazySingleton<CThreadLocalRegistry>::Peek(), nullptr);
}

}  // namespace
