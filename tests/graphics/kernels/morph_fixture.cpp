#include "morph_fixture.h"

#include <algorithm>

namespace morphtest {

namespace {

using i64 = std::int64_t;
constexpr i64 kOne = i64{1} << 18, kHalf = kOne / 2;

struct Edge {
    int a, b;  // vertex indices, a above b
};

// The chain from `start` to `end` stepping `dir`; empty when it has no edge
// or an edge that does not go down.
std::vector<Edge> Chain(const Point* d, int n, int start, int end, int dir, bool* ok) {
    std::vector<Edge> edges;
    int v = start;
    while (v != end) {
        const int w = ((v + dir) % n + n) % n;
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
    std::size_t k = 0;
    while (k + 1 < chain.size() && d[chain[k + 1].a].y <= y) ++k;
    const Point e0 = d[chain[k].a], e1 = d[chain[k].b], s0 = s[chain[k].a], s1 = s[chain[k].b];
    const i64 h = y - e0.y, dy = e1.y - e0.y;
    return {e0.x * kOne + kHalf + h * ((i64{e1.x} - e0.x) * kOne / dy),
            s0.x * kOne + kHalf + h * ((i64{s1.x} - s0.x) * kOne / (dy + extra)),
            s0.y * kOne + kHalf + h * ((i64{s1.y} - s0.y) * kOne / (dy + extra))};
}

}  // namespace

std::optional<std::vector<Hit>> ModelWalk(const MorphBltParam& p, int srcWidth, int srcHeight, const Rect& w) {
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
    for (int i = 1; i < n; ++i) {
        if (d[i].y < d[t].y || (d[i].y == d[t].y && d[i].x < d[t].x)) t = i;
        else if (d[i].y > d[b].y || (d[i].y == d[b].y && d[i].x > d[b].x)) b = i;
    }
    auto wrap = [n](int v) { return (v % n + n) % n; };
    const int nx = wrap(t + 1), pv = wrap(t - 1);
    const i64 c = i64{d[nx].y - d[t].y} * (d[pv].x - d[t].x) - i64{d[pv].y - d[t].y} * (d[nx].x - d[t].x);
    bool ok = true;
    std::vector<Edge> left, right;
    if (c <= 0) {
        right = Chain(d, n, d[nx].y == d[t].y ? nx : t, b, 1, &ok);
        left = Chain(d, n, t, d[wrap(b + 1)].y == d[b].y ? wrap(b + 1) : b, -1, &ok);
    } else {
        left = Chain(d, n, t, d[wrap(b - 1)].y == d[b].y ? wrap(b - 1) : b, 1, &ok);
        right = Chain(d, n, d[pv].y == d[t].y ? pv : t, b, -1, &ok);
    }
    if (!ok) return std::nullopt;

    std::vector<Hit> hits;
    for (int y = std::max(d[t].y, w.top); y <= std::min(d[b].y, w.bottom - 1); ++y) {
        const RowPos l = OnChain(left, d, s, y, extra), r = OnChain(right, d, s, y, extra);
        const i64 xl = l.x >> 18, xr = r.x >> 18;
        if (xr < xl) continue;
        const i64 lsx = l.sx >> 18, lsy = l.sy >> 18;
        i64 ssx = 0, ssy = 0;
        if (xr != xl) {
            ssx = ((r.sx >> 18) - lsx) * kOne / (xr - xl + extra);
            ssy = ((r.sy >> 18) - lsy) * kOne / (xr - xl + extra);
        }
        for (i64 k = std::max<i64>(0, w.left - xl); k <= std::min<i64>(xr, w.right - 1) - xl; ++k) {
            // An exclusive end on the far edge can reach one past the source.
            const i64 sx = std::clamp<i64>(lsx + ((k * ssx) >> 18), 0, srcWidth - 1);
            const i64 sy = std::clamp<i64>(lsy + ((k * ssy) >> 18), 0, srcHeight - 1);
            hits.push_back({static_cast<int>(xl + k), y, static_cast<int>(sx), static_cast<int>(sy)});
        }
    }
    return hits;
}

Rect DrawWindow(const Rect* clip, int dstWidth, int dstHeight) {
    const Rect c = clip ? *clip : Rect{0, 0, dstWidth, dstHeight};
    return Rect{std::max(c.left, 0), std::max(c.top, 0), std::min(c.right, dstWidth), std::min(c.bottom, dstHeight)};
}

}  // namespace morphtest
