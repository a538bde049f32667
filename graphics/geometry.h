#pragma once
// Points, sizes and rectangles of the drawing code. Rectangles are half-open:
// right and bottom are the first column and row outside.

#include <algorithm>
#include <cstdint>

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct Size {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
};

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return left >= right || top >= bottom; }
};

// The overlap of two rectangles; false (and an all-zero rectangle) when they
// do not overlap.
inline bool IntersectRect(Rect* out, const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.IsEmpty()) {
        *out = Rect{};
        return false;
    }
    *out = r;
    return true;
}

inline bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
