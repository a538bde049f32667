#include "graphics/kernels/morph_walk.h"

#include <algorithm>

namespace morph {

void ScanWalk::Side::Enter(std::int64_t extra) {
    const std::int32_t a = vertex, b = Following(vertex);
    const Point e0 = dst[a], e1 = dst[b], s0 = src[a], s1 = src[b];
    const std::int64_t height = e1.y - e0.y;  // at least 1: chains run strictly downward
    const std::int64_t divisor = height + extra;
    x = e0.x * kOne + kHalf;
    dx = (std::int64_t{e1.x} - e0.x) * kOne / height;
    sx = s0.x * kOne + kHalf;
    sy = s0.y * kOne + kHalf;
    dsx = (std::int64_t{s1.x} - s0.x) * kOne / divisor;
    dsy = (std::int64_t{s1.y} - s0.y) * kOne / divisor;
    vertex = b;
    --edgesLeft;
}

void ScanWalk::Side::Advance(std::int32_t row, std::int64_t extra) {
    // Once on the last edge the side keeps stepping it down to the last row.
    if (edgesLeft > 0 && dst[vertex].y == row) {
        Enter(extra);
    } else {
        x += dx;
        sx += dsx;
        sy += dsy;
    }
}

// Puts the side where the unclipped walk stands after `row`: on the edge that
// holds the row (the last edge if none does), stepped down to it.
void ScanWalk::Side::PrimeAt(std::int32_t row, std::int64_t extra) {
    while (edgesLeft > 1 && dst[Following(vertex)].y <= row) {
        vertex = Following(vertex);
        --edgesLeft;
    }
    const std::int64_t h = row - dst[vertex].y;
    Enter(extra);
    x += h * dx;
    sx += h * dsx;
    sy += h * dsy;
}

ScanWalk::Start ScanWalk::Begin(const CSurfaceInfo& src, const CSurfaceInfo& dst, const MorphBltParam& param) {
    const std::int32_t n = param.pointCount;
    const Point* d = param.dstPoints;
    const Point* s = param.srcPoints;
    if (!d || !s || n < 2) return Start::Refused;
    if (src.width < 1 || src.height < 1) return Start::Refused;
    extra_ = param.srcEndExclusive ? 1 : 0;
    srcWidth_ = src.width;
    srcHeight_ = src.height;

    // An exclusive end may lie on the source's far edge; nothing beyond.
    const std::int64_t maxSrcX = std::min<std::int64_t>(src.width - 1 + extra_, kMaxCoord);
    const std::int64_t maxSrcY = std::min<std::int64_t>(src.height - 1 + extra_, kMaxCoord);
    for (std::int32_t i = 0; i < n; ++i) {
        if (d[i].x < kMinCoord || d[i].x > kMaxCoord || d[i].y < kMinCoord || d[i].y > kMaxCoord) return Start::Refused;
        if (s[i].x < 0 || s[i].x > maxSrcX || s[i].y < 0 || s[i].y > maxSrcY) return Start::Refused;
    }

    // Top vertex: topmost, leftmost on a tie. Bottom: bottommost, rightmost.
    std::int32_t top = 0, bottom = 0;
    for (std::int32_t i = 1; i < n; ++i) {
        if (d[i].y < d[top].y || (d[i].y == d[top].y && d[i].x < d[top].x))
            top = i;
        else if (d[i].y > d[bottom].y || (d[i].y == d[bottom].y && d[i].x > d[bottom].x))
            bottom = i;
    }
    auto wrap = [n](std::int32_t v) { return (v % n + n) % n; };
    const std::int32_t next = wrap(top + 1), prev = wrap(top - 1);
    // Orientation from the top vertex's neighbours; c <= 0 runs clockwise on
    // the screen (y downward).
    const std::int64_t c = std::int64_t{d[next].y - d[top].y} * (d[prev].x - d[top].x) -
                           std::int64_t{d[prev].y - d[top].y} * (d[next].x - d[top].x);

    // The right chain leaves out a horizontal edge at the top vertex, the left
    // chain one at the bottom vertex.
    std::int32_t leftStart = top, leftEnd, leftDir, rightStart, rightEnd = bottom, rightDir;
    if (c <= 0) {
        rightDir = 1;
        rightStart = d[next].y == d[top].y ? next : top;
        leftDir = -1;
        const std::int32_t after = wrap(bottom + 1);
        leftEnd = d[after].y == d[bottom].y ? after : bottom;
    } else {
        leftDir = 1;
        const std::int32_t before = wrap(bottom - 1);
        leftEnd = d[before].y == d[bottom].y ? before : bottom;
        rightDir = -1;
        rightStart = d[prev].y == d[top].y ? prev : top;
    }

    // Each chain needs an edge, and every edge must go down at least one row.
    auto setChain = [&](Side& side, std::int32_t start, std::int32_t end, std::int32_t dir) {
        const std::int32_t edges = wrap((end - start) * dir);
        if (edges == 0) return false;
        for (std::int32_t k = 0, v = start; k < edges; ++k) {
            const std::int32_t w = wrap(v + dir);
            if (d[w].y <= d[v].y) return false;
            v = w;
        }
        side = Side{};
        side.dst = d;
        side.src = s;
        side.n = n;
        side.dir = dir;
        side.vertex = start;
        side.edgesLeft = edges;
        return true;
    };
    if (!setChain(left_, leftStart, leftEnd, leftDir) || !setChain(right_, rightStart, rightEnd, rightDir))
        return Start::Refused;

    const Rect c0 = param.dstClip ? *param.dstClip : Rect{0, 0, dst.width, dst.height};
    clip_ =
        Rect{std::max(c0.left, 0), std::max(c0.top, 0), std::min(c0.right, dst.width), std::min(c0.bottom, dst.height)};
    const std::int32_t topRow = d[top].y, bottomRow = d[bottom].y;
    if (clip_.IsEmpty() || clip_.bottom - 1 < topRow || bottomRow < clip_.top) return Start::Nothing;
    row_ = std::max(topRow, clip_.top);
    lastRow_ = std::min(bottomRow, clip_.bottom - 1);
    if (row_ > topRow) {
        // The walk steps from the row above the clip, as if it had come down
        // from the top vertex.
        left_.PrimeAt(row_ - 1, extra_);
        right_.PrimeAt(row_ - 1, extra_);
    }
    return Start::Ready;
}

bool ScanWalk::Next(Span* span) {
    while (row_ <= lastRow_) {
        const std::int32_t y = row_++;
        left_.Advance(y, extra_);
        right_.Advance(y, extra_);
        const std::int64_t xl = left_.x >> kFracBits, xr = right_.x >> kFracBits;
        if (xr < xl) continue;  // crossed chains: an empty row, no divisor
        // The clip keeps exactly the unclipped row's columns that lie inside it.
        const std::int64_t first = std::max<std::int64_t>(xl, clip_.left);
        const std::int64_t last = std::min<std::int64_t>(xr, clip_.right - 1);
        if (first > last) continue;

        // The run steps between the whole source pixels of its two ends.
        const std::int64_t lsx = left_.sx >> kFracBits, lsy = left_.sy >> kFracBits;
        const std::int64_t rsx = right_.sx >> kFracBits, rsy = right_.sy >> kFracBits;
        std::int64_t stepX = 0, stepY = 0;
        if (xr != xl) {
            const std::int64_t divisor = xr - xl + extra_;
            stepX = (rsx - lsx) * kOne / divisor;
            stepY = (rsy - lsy) * kOne / divisor;
        }
        const std::int64_t k = first - xl;
        span->y = y;
        span->first = static_cast<std::int32_t>(first);
        span->last = static_cast<std::int32_t>(last);
        span->srcX = static_cast<std::int32_t>(lsx);
        span->srcY = static_cast<std::int32_t>(lsy);
        span->accX = k * stepX;
        span->accY = k * stepY;
        span->stepX = stepX;
        span->stepY = stepY;
        // Each axis moves one way along the run, so its two end pixels bound it.
        const std::int64_t count = last - first;
        const std::int64_t x0 = lsx + (span->accX >> kFracBits), x1 = lsx + ((span->accX + count * stepX) >> kFracBits);
        const std::int64_t y0 = lsy + (span->accY >> kFracBits), y1 = lsy + ((span->accY + count * stepY) >> kFracBits);
        span->clamp = std::min(x0, x1) < 0 || std::max(x0, x1) >= srcWidth_ || std::min(y0, y1) < 0 ||
                      std::max(y0, y1) >= srcHeight_;
        return true;
    }
    return false;
}

}  // namespace morph
