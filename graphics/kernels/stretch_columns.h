#pragma once
// The source column of every destination column of a stretched blit, walked
// once per blit with the same error terms the row walk uses, so each row
// reads its pixels from a table instead of stepping the error again.

#include <cstdint>
#include <memory>

#include "graphics/general_blt.h"

namespace blit {

class StretchColumns {
public:
    StretchColumns(const BltClipResult& clip, std::int32_t width) {
        std::int32_t* c = width <= kLocal ? local_ : (heap_ = std::make_unique<std::int32_t[]>(width)).get();
        // The extra step is tested before each read, the first one included.
        std::int32_t err = clip.xError;
        std::int32_t col = clip.srcRect.left;
        for (std::int32_t i = 0; i < width; ++i) {
            err += clip.xRemainder;
            if (err >= 0) {
                ++col;
                err -= clip.xDenominator;
            }
            c[i] = col;
            col += clip.xStep;
        }
        columns_ = c;
    }
    StretchColumns(const StretchColumns&) = delete;
    StretchColumns& operator=(const StretchColumns&) = delete;

    // Source pixel index (from the row's start) of destination column i.
    const std::int32_t* data() const { return columns_; }

private:
    static constexpr std::int32_t kLocal = 1024;
    std::int32_t local_[kLocal];
    std::unique_ptr<std::int32_t[]> heap_;
    const std::int32_t* columns_ = nullptr;
};

}  // namespace blit
