#pragma once
// The scan-mapping walk every polygon-mapping kernel runs. The polygon is
// split at its top and bottom vertices into a left and a right chain of
// edges; both are walked row by row in 14.18 fixed point, each carrying the
// source point of its current row, and each row's run of pixels steps
// through the source along the line between the whole source pixels of its
// two ends. The walk hands out one Span per row that has pixels inside the
// clip; the kernels do the per-pixel work.
//
// Positions and steps are kept in 64 bits. For every polygon whose
// coordinates fit 14.18 (-8192..8191) that gives exactly the 32-bit values,
// and no difference of two coordinates can overflow.

#include <cstdint>

#include "graphics/morph_blt.h"
#include "graphics/surface_info.h"

namespace morph {

inline constexpr int kFracBits = 18;
inline constexpr std::int64_t kOne = std::int64_t{1} << kFracBits;
inline constexpr std::int64_t kHalf = kOne / 2;
// Coordinates whose 14.18 form fits in 32 bits.
inline constexpr std::int32_t kMinCoord = -8192, kMaxCoord = 8191;

// One destination row's run of pixels and how it walks the source. The
// source pixel of column c is (srcX + (accX >> 18), srcY + (accY >> 18)) with
// accX, accY advanced by stepX, stepY once per column from `first` on.
struct Span {
    std::int32_t y = 0;
    std::int32_t first = 0, last = 0;  // inclusive, inside the clip
    std::int32_t srcX = 0, srcY = 0;   // source pixel of the row's left end
    std::int64_t accX = 0, accY = 0;   // at column `first`
    std::int64_t stepX = 0, stepY = 0;
    // Some pixel of the run falls outside the source (an exclusive end on the
    // source's far edge can reach it): every read is clamped to the source.
    bool clamp = false;
};

class ScanWalk {
public:
    enum class Start {
        Ready,    // Next() gives the rows
        Nothing,  // valid, but no row lies inside the clip
        Refused,  // outside what the walk can draw: nothing is drawn
    };

    // Checks the polygon against both surfaces and sets up the first row.
    // Refused: fewer than 2 points or a null point list; a coordinate outside
    // -8192..8191; a source point outside the source (with srcEndExclusive
    // the far edge itself is allowed); a chain without edges (every vertex on
    // one row), with a horizontal edge other than the two left out at the top
    // and bottom vertex, or not running downward (a polygon some row crosses
    // more than twice). The clip is cut to the destination.
    Start Begin(const CSurfaceInfo& src, const CSurfaceInfo& dst, const MorphBltParam& param);

    // The next row with pixels inside the clip; false after the last row.
    bool Next(Span* span);

private:
    // One chain's cursor: the edge it is on and the row position on it.
    struct Side {
        const Point* dst = nullptr;
        const Point* src = nullptr;
        std::int32_t n = 0;
        std::int32_t dir = 1;        // +1 forward through the vertices, -1 backward
        std::int32_t vertex = 0;     // where the next edge begins
        std::int32_t edgesLeft = 0;  // edges not yet entered
        std::int64_t x = 0, sx = 0, sy = 0;
        std::int64_t dx = 0, dsx = 0, dsy = 0;

        std::int32_t Following(std::int32_t v) const { return (v + dir + n) % n; }
        void Enter(std::int64_t extra);
        void Advance(std::int32_t row, std::int64_t extra);
        void PrimeAt(std::int32_t row, std::int64_t extra);
    };

    Side left_, right_;
    Rect clip_;
    std::int32_t row_ = 0, lastRow_ = 0;
    std::int64_t extra_ = 0;  // 1 with srcEndExclusive
    std::int32_t srcWidth_ = 0, srcHeight_ = 0;
};

}  // namespace morph
