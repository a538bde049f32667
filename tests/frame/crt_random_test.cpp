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

TEST(CrtRandom, ResultsStayWithinFifteenBits) {
    crt::Srand(12345);
    for (int i = 0; i < 10000; ++i) {
        const int r = crt::Rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

}  // namespace
