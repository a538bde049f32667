#include "frame/singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "frame/app_initializer.h"

namespace {

// Each probe type notes how often it was made and whether its own lock was
// held while it was.
template <int N>
struct Probe {
    static inline std::atomic<int> made{0};
    static inline std::atomic<bool> madeUnderLock{false};
    Probe() {
        made.fetch_add(1);
        madeUnderLock.store(CLazySingleton<Probe>::Lock().IsLockedByCurrentThread());
        // Widen the window in which a second creator could slip in.
        std::this_thread::yield();
    }
};

TEST(Singleton, BeforeTheInitializerItIsMadeWithoutTheLock) {
    using P = Probe<1>;
    ASSERT_FALSE(IsProcessMultiThreaded());
    CLazySingleton<P>::Release();
    P::made.store(0);
    P* first = CLazySingleton<P>::GetInstance();
    EXPECT_EQ(CLazySingleton<P>::GetInstance(), first);
    EXPECT_EQ(P::made.load(), 1);
    EXPECT_FALSE(P::madeUnderLock.load());
    CLazySingleton<P>::Release();
    EXPECT_EQ(CLazySingleton<P>::Peek(), nullptr);
}

TEST(Singleton, WhileMultiThreadedItIsMadeOnceUnderItsLock) {
    using P = Probe<2>;
    CLazySingleton<P>::Release();
    P::made.store(0);
    CAppInitializer initializer(nullptr, nullptr, "", 0);
    ASSERT_TRUE(IsProcessMultiThreaded());
    std::atomic<bool> go{false};
    std::vector<P*> seen(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            while (!go.load()) std::this_thread::yield();
            seen[i] = CLazySingleton<P>::GetInstance();
        });
    go.store(true);
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(P::made.load(), 1);
    EXPECT_TRUE(P::madeUnderLock.load());
    for (P* p : seen) EXPECT_EQ(p, seen[0]);
}

// Made on first use: the second one uses the first while it is made.
struct Early {
    ~Early() { std::fputs("early gone\n", stderr); }
};
struct Late {
    Late() { CLazySingleton<Early>::GetInstance(); }
    ~Late() { std::fputs("late gone\n", stderr); }
};

TEST(SingletonDeathTest, ExitDestroysInReverseOrderOfCreation) {
    EXPECT_EXIT(
        {
            CLazySingleton<Late>::GetInstance();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "late gone\nearly gone\n");
}

}  // namespace
