#include "frame/crt_random.h"

#include <gtest/gtest.h>

namespace {

TEST(CrtRandom, SequenceAfterSeedsIsTheRuntimes) {
    // The first values of the runtime's generator after srand(0) and srand(1)
    // (state * 214013 + 2531011, bits 16..30).
    crt::Srand(0);
    EXPECT_EQ(crt::Rand(), 38);
    EXPECT_EQ(crt::Rand(), 7719);
    EXPECT_EQ(crt::Rand(), 21238);
    crt::Srand(1);
    EXPECT_EQ(crt::Rand(), 41);
    EXPECT_EQ(crt::Rand(), 18467);
    EXPECT_EQ(crt::Rand(), 6334);
}

// A run draws the same numbers as Rand() and leaves the generator where
// Rand() would have: the next number after the run is the one after its last.
TEST(CrtRandom, ARunDrawsTheSequenceAndHandsTheStateBack) {
    crt::Srand(1);
    {
        crt::Run rand;
        EXPECT_EQ(rand(), 41);
        EXPECT_EQ(rand(), 18467);
    }
    EXPECT_EQ(crt::Rand(), 6334);
    crt::Srand(77);
    int expected[5];
    for (int& e : expected) e = crt::Rand();
    crt::Srand(77);
    {
        crt::Run rand;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(rand(), expected[i]);
    }
    EXPECT_EQ(crt::Rand(), expected[3]);
    EXPECT_EQ(crt::Rand(), expected[4]);
}

TEST(CrtRandom, ResultsStayWithinFifteenBits) {
    crt::Srand(12345);
    for (int i = 0; i < 10000; ++i) {
        const int r = crt::Rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

}  // namespace
