#include <gtest/gtest.h>

#include <climits>

#include "game/transitions/mul_div.h"

namespace {

struct Case {
    int number, numerator, denominator, result;
};

const Case kCases[] = {
    {10, 3, 4, 8},    // 7.5: halves away from zero
    {-10, 3, 4, -8},  // -7.5
    {10, -3, -4, 8},  // both signs negative
    {7, -3, 2, -11},  // -10.5
    {1, 1, 3, 0},     // 0.33 down
    {2, 1, 3, 1},     // 0.67 up
    {-2, 1, 3, -1},
    {0, 5, 7, 0},
    // The product needs 64 bits; the quotient fits again.
    {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    {INT_MIN, INT_MAX, INT_MAX, INT_MIN},
    {65536 * 3, 65536 * 5, 16777216, 3840},
    // A zero divisor or a quotient outside 32 bits: -1.
    {5, 1, 0, -1},
    {0, 0, 0, -1},
    {INT_MAX, 2, 1, -1},
    {INT_MIN, 2, 1, -1},
    {INT_MIN, -1, 1, -1},
};

TEST(MulDiv, RoundsHalvesAwayFromZeroAndFlagsWhatCannotBeRepresented) {
    for (const Case& c : kCases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

}  // namespace
