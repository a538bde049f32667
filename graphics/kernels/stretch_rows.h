#pragma once
// Stretched rows of pixels moved as they are (one format of two or four
// bytes into itself), eight destination pixels per shuffle with AVX2: each
// group of eight reads a window of eight source pixels and picks its pixels
// from it by the column table, so the source pixel chosen for every column
// is exactly the table's. The shuffles are worked out once per blit; groups
// whose columns spread wider than a window (strong shrinking) and the
// row's last pixels go pixel by pixel through the table.

#include <cstdint>
#include <vector>

namespace blit {

class StretchShuffles {
public:
    // Nothing is planned (Usable() false) without AVX2 (blit::cpu), for other
    // pixel sizes, or when the source is narrower than a window.
    StretchShuffles(const std::int32_t* cols, int width, int srcWidth, int bytesPerPixel);

    bool Usable() const { return !base_.empty(); }

    // One destination row from the source row starting at sRow.
    void Row(std::uint8_t* d, const std::uint8_t* sRow) const;

private:
    const std::int32_t* cols_;
    int width_;
    int bytes_;
    std::vector<std::int32_t> base_;     // first pixel of each group's window; -1: pixel by pixel
    std::vector<std::uint8_t> control_;  // 16 (two-byte pixels) or 32 bytes per group
};

}  // namespace blit
