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

// Blocks of a picture's size made and written whole on the calling thread,
// all held until the end: the faults their pages met.
long FaultsOfHeldBlocks(int blocks, std::size_t bytes) {
    const long before = ThreadFaults();
    std::vector<void*> held;
    for (int i = 0; i < blocks; ++i) {
        auto* block = static_cast<volatile unsigned char*>(std::malloc(bytes));
        for (std::size_t at = 0; at < bytes; at += 4096) block[at] = 1;
        held.push_back(const_cast<unsigned char*>(block));
    }
    const long faults = ThreadFaults() - before;
    for (void* block : held) std::free(block);
    return faults;
}

constexpr std::size_t kHeadroom = 8u << 20;
constexpr std::size_t kPagesPerCall = 64;
constexpr int kCallsPerRound = int(kHeadroom / 4096 / kPagesPerCall);
constexpr std::size_t kPicture = 640 * 480 * 4;

// Four pictures (about half the headroom) made and written on a new thread,
// after a round of calls that keep the headroom mapped in when `warm`; exits
// 0 when the faults they met are as expected.
[[noreturn]] void PicturesAfterHeadroom(bool warm) {
    platform::KeepFreedMemoryForReuse();
    long faults = 0;
    std::thread([&] {
        if (warm)
            for (int i = 0; i < kCallsPerRound; ++i)
                platform::KeepHeadroomMappedIn(kHeadroom, kHeadroom, kPagesPerCall);
        faults = FaultsOfHeldBlocks(4, kPicture);
    }).join();
    const long pages = long(4 * kPicture / 4096);
    std::fprintf(stderr, "faults %ld of %ld pages\n", faults, pages);
    std::exit(warm ? (faults < pages / 32 ? 0 : 1) : (faults > pages / 2 ? 0 : 1));
}

// A thread that keeps its headroom mapped in, a round of calls ahead, finds
// the pages of the pictures it makes next already there; one that does not
// meets them new. In a fresh process, so that no memory the other tests
// used serves the pictures either way.
TEST(HeapPolicyDeathTest, HeadroomKeptMappedInServesTheNextPicturesWithoutFaults) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "nothing is kept under the sanitizer's allocator";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PicturesAfterHeadroom(false), ::testing::ExitedWithCode(0), "") << "without headroom";
    EXPECT_EXIT(PicturesAfterHeadroom(true), ::testing::ExitedWithCode(0), "") << "kept mapped in";
}

// On a new thread, five pictures made and written with small blocks between
// them, the pictures freed again (the places of pictures gone, after a long
// play); then a round of calls for a headroom of five pictures, asked for in
// pieces of `piece` bytes. Exits 0 when the round met no new pages (with
// `fits`) or met a whole round of them (without).
[[noreturn]] void HeadroomOverThePlacesOfPicturesGone(std::size_t piece, bool fits) {
    platform::KeepFreedMemoryForReuse();
    long faults = 0;
    std::thread([&] {
        std::vector<void*> pictures, between;
        for (int i = 0; i < 5; ++i) {
            auto* block = static_cast<volatile unsigned char*>(std::malloc(kPicture));
            for (std::size_t at = 0; at < kPicture; at += 4096) block[at] = 1;
            pictures.push_back(const_cast<unsigned char*>(block));
            between.push_back(std::malloc(64));  // keeps the freed places apart
        }
        for (void* block : pictures) std::free(block);
        const long before = ThreadFaults();
        for (int i = 0; i < 5 * int(kPicture / 4096 / kPagesPerCall) + 1; ++i)
            platform::KeepHeadroomMappedIn(5 * kPicture, piece, kPagesPerCall);
        faults = ThreadFaults() - before;
        for (void* block : between) std::free(block);
    }).join();
    std::fprintf(stderr, "faults %ld\n", faults);
    const long pages = long(5 * kPicture / 4096);
    std::exit(fits ? (faults < pages / 16 ? 0 : 1) : (faults > pages / 2 ? 0 : 1));
}

// A headroom asked for in picture-sized pieces finds its room in the free
// places the heap already holds, with nothing new mapped in; asked for as
// one block, it fits none of them and maps in as much again.
TEST(HeapPolicyDeathTest, HeadroomInPiecesCountsTheFreeMemoryTheHeapHolds) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "nothing is kept under the sanitizer's allocator";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(HeadroomOverThePlacesOfPicturesGone(kPicture, true), ::testing::ExitedWithCode(0), "") << "in pieces";
    EXPECT_EXIT(HeadroomOverThePlacesOfPicturesGone(5 * kPicture, false), ::testing::ExitedWithCode(0), "")
        << "as one block";
}

// Calls on a new thread where the heap maps every block of 64 KB and more
// afresh and unmaps it on free (as the library's defaults do before they
// adapt); exits 0 when the first call met new pages and, some rounds on, a
// whole round of calls met none.
[[noreturn]] void HeadroomInAHeapThatGivesBack() {
    mallopt(M_MMAP_THRESHOLD, 64 << 10);
    long first = 0, last = 0;
    std::thread([&] {
        long before = ThreadFaults();
        platform::KeepHeadroomMappedIn(kHeadroom, kHeadroom, kPagesPerCall);
        first = ThreadFaults() - before;
        for (int i = 0; i < 5 * kCallsPerRound; ++i)
            platform::KeepHeadroomMappedIn(kHeadroom, kHeadroom, kPagesPerCall);
        before = ThreadFaults();
        for (int i = 0; i < kCallsPerRound; ++i) platform::KeepHeadroomMappedIn(kHeadroom, kHeadroom, kPagesPerCall);
        last = ThreadFaults() - before;
    }).join();
    std::fprintf(stderr, "first call %ld faults, last round %ld\n", first, last);
    std::exit(first >= long(kPagesPerCall) && last == 0 ? 0 : 1);
}

// Where the heap does not keep the headroom, the calls give up touching
// memory after a few rounds rather than map pages in for nothing forever.
TEST(HeapPolicyDeathTest, HeadroomIsLeftAloneWhereTheHeapDoesNotKeepIt) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "nothing is kept under the sanitizer's allocator";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(HeadroomInAHeapThatGivesBack(), ::testing::ExitedWithCode(0), "");
}

// Calls on the main thread: a round that fills the headroom, then calls
// enough for the looks to have spread out (a whole look after 1, 3, 7, 15,
// 31, 63 and 127 calls, then a pause of 64); the heap's free memory handed
// back to the system; exits 0 when the next call maps nothing in (it falls in
// the pause) and a run of calls after the pause maps the headroom in again.
[[noreturn]] void HeadroomLooksSpreadOutOnceWhole() {
    platform::KeepFreedMemoryForReuse();
    for (int i = 0; i < kCallsPerRound + 1; ++i) platform::KeepHeadroomMappedIn(kHeadroom, kHeadroom, kPagesPerCall);
    for (int i = 0; i < 130; ++i) platform::KeepHeadroomMappedIn(kHeadroom, kHeadroom, kPagesPerCall);
    ::malloc_trim(0);
    long before = ThreadFaults();
    platform::KeepHeadroomMappedIn(kHeadroom, kHeadroom, kPagesPerCall);
    const long paused = ThreadFaults() - before;
    before = ThreadFaults();
    for (int i = 0; i < 200; ++i) platform::KeepHeadroomMappedIn(kHeadroom, kHeadroom, kPagesPerCall);
    const long after = ThreadFaults() - before;
    std::fprintf(stderr, "in the pause %ld faults, after it %ld\n", paused, after);
    std::exit(paused == 0 && after >= long(kPagesPerCall) ? 0 : 1);
}

// Once the headroom is whole, looking for missing pages every call is work
// for nothing: the looks spread out, and resume every call once one finds
// pages missing.
TEST(HeapPolicyDeathTest, HeadroomLooksLessOftenWhileItIsWhole) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "nothing is kept under the sanitizer's allocator";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(HeadroomLooksSpreadOutOnceWhole(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
