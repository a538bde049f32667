#include "platform/heap_policy.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <malloc.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

long ThreadFaults() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// The pages of a new block of `bytes` that fault in when it is written whole.
long FaultsOfNewBlock(std::size_t bytes) {
    const long before = ThreadFaults();
    // Every page written through a volatile pointer, so that the compiler
    // cannot drop the writes of a block that is only freed afterwards.
    auto* block = static_cast<volatile unsigned char*>(std::malloc(bytes));
    for (std::size_t at = 0; at < bytes; at += 4096) block[at] = 1;
    const long faults = ThreadFaults() - before;
    std::free(const_cast<unsigned char*>(block));
    return faults;
}

// A picture-sized block freed and made again, on a thread of its own as the
// game's drawing thread is, is served from memory the process kept: its
// pages do not fault in a second time.
TEST(HeapPolicy, FreedLargeBlocksServeTheNextOnesWithoutFaults) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks aside";
#endif
    platform::KeepFreedMemoryForReuse();
    // Larger than any block the other tests free, so that the library's own
    // threshold changes cannot have taken it to the heap already.
    constexpr std::size_t kBytes = 24u << 20;
    constexpr long kPages = long(kBytes / 4096);
    long first = 0, second = 0;
    std::thread([&] {
        first = FaultsOfNewBlock(kBytes);
        second = FaultsOfNewBlock(kBytes);
    }).join();
    EXPECT_GE(first, kPages / 2) << "the first block's pages are new";
    EXPECT_LT(second, kPages / 16) << "the second block faulted in again";
}

// A picture-sized block made and written on one thread, freed by another
// and made again on a third while the first still runs (as a picture a
// worker decoded is freed by the drawing thread, and the next one made on
// another worker): the third finds the pages in place. Exits 0 when it does.
[[noreturn]] void BlockFreedByAnotherThreadServesAThird() {
    platform::KeepFreedMemoryForReuse();
    constexpr std::size_t kBytes = 24u << 20;
    constexpr long kPages = long(kBytes / 4096);
    std::mutex lock;
    std::condition_variable changed;
    void* made = nullptr;
    bool done = false;
    long first = 0, second = 0;
    std::thread maker([&] {
        const long before = ThreadFaults();
        auto* block = static_cast<volatile unsigned char*>(std::malloc(kBytes));
        for (std::size_t at = 0; at < kBytes; at += 4096) block[at] = 1;
        std::unique_lock<std::mutex> held(lock);
        first = ThreadFaults() - before;
        made = const_cast<unsigned char*>(block);
        changed.notify_all();
        changed.wait(held, [&] { return done; });
    });
    {
        std::unique_lock<std::mutex> held(lock);
        changed.wait(held, [&] { return made != nullptr; });
    }
    std::free(made);
    std::thread([&] { second = FaultsOfNewBlock(kBytes); }).join();
    {
        std::lock_guard<std::mutex> held(lock);
        done = true;
    }
    changed.notify_all();
    maker.join();
    std::fprintf(stderr, "first block %ld faults, the next %ld, of %ld pages\n", first, second, kPages);
    std::exit(first >= kPages / 2 && second < kPages / 16 ? 0 : 1);
}

// In a fresh process, so that the threads of the other tests have made no
// heaps of their own.
TEST(HeapPolicyDeathTest, OneHeapServesEveryThread) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks aside";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(BlockFreedByAnotherThreadServesAThird(), ::testing::ExitedWithCode(0), "");
}

// Prefaulting maps in every whole page of the range, and only those; what
// the pages held stays.
TEST(HeapPolicy, PrefaultMapsTheWholePagesOfTheRangeAndKeepsTheirBytes) {
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    constexpr int kPages = 16;
    auto* region = static_cast<unsigned char*>(
        ::mmap(nullptr, kPages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(region, MAP_FAILED);
    if (::madvise(region + (kPages - 1) * page, page, 23 /* MADV_POPULATE_WRITE */) != 0) {
        ::munmap(region, kPages * page);
        GTEST_SKIP() << "the kernel maps no pages in ahead (before Linux 5.14)";
    }
    region[3 * page + 7] = 0x5A;  // page 3 in place, with a byte of its own
    // From inside page 2 to inside page 10: pages 3 to 9 are whole.
    platform::PrefaultForWriting(region + 2 * page + 100, 8 * page);
    unsigned char present[kPages] = {};
    ASSERT_EQ(::mincore(region, kPages * page, present), 0);
    for (int i = 0; i < kPages - 1; ++i) {
        const bool whole = i >= 3 && i <= 9;
        EXPECT_EQ(present[i] & 1, whole ? 1 : 0) << "page " << i;
    }
    EXPECT_EQ(region[3 * page + 7], 0x5A);
    EXPECT_EQ(region[5 * page], 0);
    ::munmap(region, kPages * page);
}

}  // namespace
