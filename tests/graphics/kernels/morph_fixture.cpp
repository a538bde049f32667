/*
 * Works out in plain arithmetic which source pixel belongs at each destination pixel of a mapped
 * polygon, and makes random polygons to feed such comparisons. ModelWalk checks the points, splits
 * the outline into a left and a right chain with Chain, asks OnChain where both stand on each row
 * and fills the pixels between them. DrawWindow supplies the window ModelWalk expects. Nothing is
 * shared between calls except the caller's random generator, which MakeRandomPolygon advances.
 */
#include "morph_fixture.h"

#include <algorithm>
#include <cmath>

namespace morphtest {

namespace {

using i64 = std::int64_t;
// Positions carry 18 fraction bits. 64-bit values are needed because a span of 16383 pixels times
// 2^18 no longer fits in 32 signed bits. Starting half a pixel in makes the later shift round to
// the nearest pixel.
constexpr i64 kOne = i64{1} << 18, kHalf = kOne / 2;

// The indices serve both point lists, since vertex i of the destination belongs to vertex i of the
// source.
struct Edge {
    int a, b;  // vertex indices, a above b
};

// The chain from `start` to `end` stepping `dir`; empty when it has no edge
// or an edge that does not go down.
std::vector<Edge> Chain(const Point* d, int n, int start, int end, int dir, bool* ok) {
    std::vector<Edge> edges;
    int v = start;
    while (v != end) {
        // The second modulo handles stepping back from 0: with n = 4, -1 % 4 is -1, and (-1 + 4) %
        // 4 gives 3.
        const int w = ((v + dir) % n + n) % n;
        // A flat edge is refused too, because OnChain divides by the edge's height.
        if (d[w].y <= d[v].y) *ok = false;
        edges.push_back({v, w});
        v = w;
    }
    if (edges.empty()) *ok = false;
    return edges;
}

struct RowPos {
    i64 x, sx, sy;
};

// Where a chain stands on row y: on its last edge starting at or above y.
RowPos OnChain(const std::vector<Edge>& chain, const Point* d, const Point* s, int y, i64 extra) {
    // A row exactly on a shared vertex belongs to the lower edge.
    std::size_t k = 0;
    while (k + 1 < chain.size() && d[chain[k + 1].a].y <= y) ++k;
    const Point e0 = d[chain[k].a], e1 = d[chain[k].b], s0 = s[chain[k].a], s1 = s[chain[k].b];
    const i64 h = y - e0.y, dy = e1.y - e0.y;
    // The step is cut to a whole number before it is multiplied, to match adding it row by row.
    // For 10 pixels over 3 rows the step is 873813, and three of them fall one unit short of 10
    // pixels.
    return {e0.x * kOne + kHalf + h * ((i64{e1.x} - e0.x) * kOne / dy),
            s0.x * kOne + kHalf + h * ((i64{s1.x} - s0.x) * kOne / (dy + extra)),
            s0.y * kOne + kHalf + h * ((i64{s1.y} - s0.y) * kOne / (dy + extra))};
}

}  // namespace

// An accepted polygon that misses the window gives an empty list, which is not the same as no
// value.
std::optional<std::vector<Hit>> ModelWalk(const MorphBltParam& p, int srcWidth, int srcHeight, const Rect& w,
                                          int* clamped) {
    // Reset before the first return, so a refused polygon reports 0.
    if (clamped) *clamped = 0;
    const int n = p.pointCount;
    if (n < 2 || !p.dstPoints || !p.srcPoints) return std::nullopt;
    const Point* d = p.dstPoints;
    const Point* s = p.srcPoints;
    const i64 extra = p.srcEndExclusive ? 1 : 0;
    for (int i = 0; i < n; ++i) {
        if (d[i].x < -8192 || d[i].x > 8191 || d[i].y < -8192 || d[i].y > 8191) return std::nullopt;
        if (s[i].x < 0 || s[i].y < 0 || s[i].x > srcWidth - 1 + extra || s[i].y > srcHeight - 1 + extra)
            return std::nullopt;
    }
    int t = 0, b = 0;
    // The top is the leftmost vertex of the highest row, the bottom the rightmost of the lowest. A
    // vertex that becomes the new top can never also be a new bottom, so the else loses nothing.
    for (int i = 1; i < n; ++i) {
        if (d[i].y < d[t].y || (d[i].y == d[t].y && d[i].x < d[t].x))
            t = i;
        else if (d[i].y > d[b].y || (d[i].y == d[b].y && d[i].x > d[b].x))
            b = i;
    }
    auto wrap = [n](int v) { return (v % n + n) % n; };
    const int nx = wrap(t + 1), pv = wrap(t - 1);
    // The sign tells which neighbour of the top leads down the right side. For the square (0,0),
    // (3,0), (3,3), (0,3) it is 0 * 0 - 3 * 3 = -9, so the next vertex does. Two vertices give 0,
    // and both chains then share one edge.
    const i64 c = i64{d[nx].y - d[t].y} * (d[pv].x - d[t].x) - i64{d[pv].y - d[t].y} * (d[nx].x - d[t].x);
    bool ok = true;
    std::vector<Edge> left, right;
    if (c <= 0) {
        // Flat top and bottom edges belong to neither chain: the square gets 1 to 2 on the right
        // and 0 to 3 on the left.
        right = Chain(d, n, d[nx].y == d[t].y ? nx : t, b, 1, &ok);
        left = Chain(d, n, t, d[wrap(b + 1)].y == d[b].y ? wrap(b + 1) : b, -1, &ok);
    } else {
        left = Chain(d, n, t, d[wrap(b - 1)].y == d[b].y ? wrap(b - 1) : b, 1, &ok);
        right = Chain(d, n, d[pv].y == d[t].y ? pv : t, b, -1, &ok);
    }
    // Must come before the rows, as OnChain relies on non-empty chains with falling edges.
    if (!ok) return std::nullopt;

    std::vector<Hit> hits;
    for (int y = std::max(d[t].y, w.top); y <= std::min(d[b].y, w.bottom - 1); ++y) {
        const RowPos l = OnChain(left, d, s, y, extra), r = OnChain(right, d, s, y, extra);
        const i64 xl = l.x >> 18, xr = r.x >> 18;
        // Skipping crossed rows first also keeps the divisor below from being 0 when the right end
        // is one short of the left and the end is exclusive.
        if (xr < xl) continue;
        const i64 lsx = l.sx >> 18, lsy = l.sy >> 18;
        i64 ssx = 0, ssy = 0;
        if (xr != xl) {
            ssx = ((r.sx >> 18) - lsx) * kOne / (xr - xl + extra);
            ssy = ((r.sy >> 18) - lsy) * kOne / (xr - xl + extra);
        }
        // Starting k at the window's edge keeps the source in step: with xl = -3 and the window at
        // 0, the first pixel drawn is the fourth of the row.
        for (i64 k = std::max<i64>(0, w.left - xl); k <= std::min<i64>(xr, w.right - 1) - xl; ++k) {
            // An exclusive end on the far edge can reach one past the source.
            const i64 rawX = lsx + ((k * ssx) >> 18), rawY = lsy + ((k * ssy) >> 18);
            const i64 sx = std::clamp<i64>(rawX, 0, srcWidth - 1), sy = std::clamp<i64>(rawY, 0, srcHeight - 1);
            if (clamped && (sx != rawX || sy != rawY)) ++*clamped;
            hits.push_back({static_cast<int>(xl + k), y, static_cast<int>(sx), static_cast<int>(sy)});
        }
    }
    return hits;
}

// The result may be empty or inside out, which is fine for ModelWalk: its loops then run zero
// times.
Rect DrawWindow(const Rect* clip, int dstWidth, int dstHeight) {
    const Rect c = clip ? *clip : Rect{0, 0, dstWidth, dstHeight};
    return Rect{std::max(c.left, 0), std::max(c.top, 0), std::min(c.right, dstWidth), std::min(c.bottom, dstHeight)};
}

// Every choice comes from rng in a fixed order, so adding or moving a draw changes all later
// polygons of a seed.
RandomPolygon MakeRandomPolygon(std::mt19937& rng, int dstW, int dstH, int srcW, int srcH) {
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto real = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    RandomPolygon out;
    out.endExclusive = pick(0, 3) == 0;
    const int sMaxX = srcW - 1 + (out.endExclusive ? 1 : 0), sMaxY = srcH - 1 + (out.endExclusive ? 1 : 0);
    auto srcPoint = [&] { return Point{pick(0, sMaxX), pick(0, sMaxY)}; };
    // The source rectangle's corners in turn, starting anywhere and running
    // either way (turned and mirrored pictures).
    auto srcCorners = [&] {
        const Point c[4] = {{0, 0}, {sMaxX, 0}, {sMaxX, sMaxY}, {0, sMaxY}};
        // Stepping by 3 modulo 4 is stepping back by one: from 0 it visits 0, 3, 2, 1.
        const int start = pick(0, 3), dir = pick(0, 1) ? 1 : 3;
        std::vector<Point> v;
        for (int i = 0; i < 4; ++i) v.push_back(c[(start + i * dir) % 4]);
        return v;
    };
    const int size = std::max(dstW, dstH);
    double cx = real(-size * 0.3, dstW + size * 0.3), cy = real(-size * 0.3, dstH + size * 0.3);
    const int kind = pick(0, 9);
    if (kind == 7) cx += pick(0, 1) ? 5000 : -5000, cy += pick(-4000, 4000);  // far outside
    switch (kind) {
        case 0:
        case 1:
        case 2:
        case 7: {  // convex n-gon, n = 3..8
            const int n = pick(3, 8);
            std::vector<double> angles;
            for (int i = 0; i < n; ++i) angles.push_back(real(0, 6.283185307179586));
            // Sorted angles put the vertices around the ellipse in order; rounding can still merge
            // neighbours.
            std::sort(angles.begin(), angles.end());
            const double rx = real(0.5, size * 1.2), ry = pick(0, 3) == 0 ? rx : real(0.5, size * 1.2);
            for (double a : angles) {
                out.dst.push_back({static_cast<int>(std::lround(cx + rx * std::cos(a))),
                                   static_cast<int>(std::lround(cy + ry * std::sin(a)))});
                out.src.push_back(srcPoint());
            }
            break;
        }
        case 3:
        case 4: {  // turned rectangle showing the whole source
            const double a = real(0, 6.283185307179586), w = real(1, size * 1.5), h = real(1, size * 1.5);
            const double ux = std::cos(a), uy = std::sin(a);
            const double corners[4][2] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
            for (const auto& c : corners)
                out.dst.push_back({static_cast<int>(std::lround(cx + (c[0] * ux - c[1] * uy) / 2)),
                                   static_cast<int>(std::lround(cy + (c[0] * uy + c[1] * ux) / 2))});
            out.src = srcCorners();
            break;
        }
        case 5: {  // axis-aligned rectangle
            const int x = pick(-size, dstW), y = pick(-size, dstH);
            out.dst = {{x, y}, {x + pick(0, size), y}, {x + pick(0, size), y + pick(1, size)}, {x, y + pick(1, size)}};
            // Squares up the independently drawn corners; the width may be 0, the height is at
            // least 1.
            out.dst[2].x = out.dst[1].x, out.dst[3].y = out.dst[2].y;
            out.src = srcCorners();
            break;
        }
        case 6: {  // two vertices
            out.dst = {{pick(-5, dstW + 5), pick(-5, dstH + 5)}, {pick(-5, dstW + 5), pick(-5, dstH + 5)}};
            out.src = {srcPoint(), srcPoint()};
            break;
        }
        case 8: {  // scribble: any points at all
            const int n = pick(2, 7);
            for (int i = 0; i < n; ++i) {
                out.dst.push_back({pick(-5, dstW + 5), pick(-5, dstH + 5)});
                out.src.push_back(srcPoint());
            }
            break;
        }
        default: {  // a vertex beyond the 14.18 range
            out.dst = {{pick(0, dstW), pick(0, dstH)}, {pick(0, dstW), pick(0, dstH)}, {pick(0, dstW), dstH}};
            // Both ranges begin just past the limits, so ModelWalk refuses this kind.
            out.dst[static_cast<std::size_t>(pick(0, 2))].x = pick(0, 1) ? pick(8192, 2000000) : -pick(8193, 2000000);
            out.src = {srcPoint(), srcPoint(), srcPoint()};
            break;
        }
    }
    // Reversing both lists together keeps the points paired and flips the winding.
    if (pick(0, 1)) {
        std::reverse(out.dst.begin(), out.dst.end());
        std::reverse(out.src.begin(), out.src.end());
    }
    if (pick(0, 19) == 0) {  // one source point outside the source
        Point& p = out.src[static_cast<std::size_t>(pick(0, static_cast<int>(out.src.size()) - 1))];
        if (pick(0, 1))
            p.x = pick(0, 1) ? -1 : sMaxX + 1;
        else
            p.y = pick(0, 1) ? -pick(1, 3) : sMaxY + pick(1, 3);
    }
    if (pick(0, 4) >= 2) {
        out.hasClip = true;
        // The edges are drawn independently, so empty and inside-out clips occur too.
        out.clip = Rect{pick(-8, dstW), pick(-8, dstH), pick(-2, dstW + 8), pick(-2, dstH + 8)};
    }
    return out;
}

}  // namespace morphtest
