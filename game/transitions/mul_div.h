#pragma once
// MulDiv: number * numerator / denominator with a 64-bit product, the
// quotient rounded to the nearest integer, halves away from zero. A zero
// denominator or a quotient outside the 32-bit range gives -1, the value the
// effects were tuned against.

#include <cstdint>
#include <limits>

inline std::int32_t MulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator) {
    if (denominator == 0) return -1;
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    // |product| <= 2^62 and |denominator| <= 2^31: both fit without overflow.
    const std::uint64_t magnitude = static_cast<std::uint64_t>(product < 0 ? -product : product);
    const std::uint64_t divisor = static_cast<std::uint64_t>(denominator < 0 ? -static_cast<std::int64_t>(denominator)
                                                                             : static_cast<std::int64_t>(denominator));
    const std::uint64_t quotient = (magnitude + divisor / 2) / divisor;
    if (negative) {
        if (quotient > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) + 1) return -1;
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(quotient));
    }
    if (quotient > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return -1;
    return static_cast<std::int32_t>(quotient);
}
