#pragma once
// The canvas a test expects: pieces of a picture painted in the order an
// effect draws them, later ones over earlier ones, then compared pixel by
// pixel with the canvas the effect drew on. Pieces are cut to the picture and
// to the canvas, nothing else.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "tests/game/transitions/transition_test_support.h"

namespace transtest {

class ExpectedCanvas {
public:
    // A cw x ch canvas for a picture of w x h.
    ExpectedCanvas(int cw, int ch, int w, int h) : cw_(cw), ch_(ch), w_(w), h_(h), pixels_(std::size_t(cw * ch)) {}

    // Source columns l..r-1 and rows t..b-1 with their top-left corner at
    // (dx, dy); pieces never start left of or above the picture here.
    void Paint(int l, int t, int r, int b, long long dx, long long dy) {
        r = std::min(r, w_), b = std::min(b, h_);
        for (int j = t; j < b; ++j)
            for (int i = l; i < r; ++i) {
                const long long x = dx + (i - l), y = dy + (j - t);
                if (x >= 0 && y >= 0 && x < cw_ && y < ch_) pixels_[std::size_t(y * cw_ + x)] = SourcePixel{i, j};
            }
    }

    ::testing::AssertionResult Matches(MemorySurface& canvas) const {
        std::ostringstream errors;
        int count = 0;
        for (int y = 0; y < ch_; ++y)
            for (int x = 0; x < cw_; ++x) {
                const SourcePixel want = pixels_[std::size_t(y * cw_ + x)];
                const SourcePixel got = SourceAt(canvas, x, y);
                if (!(want == got) && count++ < 8)
                    errors << " at (" << x << "," << y << ") expected (" << want.i << "," << want.j << ") got ("
                           << got.i << "," << got.j << ");";
            }
        if (count == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << count << " pixel(s) wrong:" << errors.str();
    }

private:
    int cw_, ch_, w_, h_;
    std::vector<SourcePixel> pixels_;
};

}  // namespace transtest
