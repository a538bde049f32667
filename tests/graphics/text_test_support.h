#pragma once
// A synthetic font rasteriser: every byte is a cell of height / 2 by height
// pixels, drawn by a pattern chosen by the byte, so that anti-aliasing,
// shadows and rotation can be checked pixel by pixel. 'X' fills its cell,
// 'c' sets every pixel whose x and y are both even, 'L' only the cell's left
// column, any other byte nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/font.h"

class SyntheticRasterizer : public platform::FontRasterizer {
public:
    SyntheticRasterizer() { platform::SetFontRasterizer(this); }
    ~SyntheticRasterizer() override { platform::SetFontRasterizer(nullptr); }

    std::shared_ptr<platform::Font> CreateFont(const platform::FontRequest& request) override {
        requests.push_back(request);
        if (refuseFonts) return nullptr;
        return std::make_shared<SyntheticFont>(this, request);
    }

    std::vector<platform::FontRequest> requests;  // every font made, in order
    bool refuseFonts = false;
    int measuresLeft = -1;  // >= 0: measuring fails once this many have been done

private:
    class SyntheticFont : public platform::Font {
    public:
        SyntheticFont(SyntheticRasterizer* owner, const platform::FontRequest& request)
            : owner_(owner), request_(request) {}
        int Cell() const { return request_.height > 0 ? request_.height : 16; }
        bool Measure(std::string_view text, int* cx, int* cy) override {
            if (owner_->measuresLeft == 0) return false;
            if (owner_->measuresLeft > 0) --owner_->measuresLeft;
            *cx = static_cast<int>(text.size()) * (Cell() / 2);
            *cy = Cell();
            return true;
        }
        bool Draw(const platform::TextTarget& t, int x, int y, std::string_view text, std::uint32_t rgb,
                  const std::uint32_t* background) override {
            const int w = Cell() / 2, h = Cell();
            for (std::size_t i = 0; i < text.size(); ++i)
                for (int r = 0; r < h; ++r)
                    for (int c = 0; c < w; ++c) {
                        const int px = x + static_cast<int>(i) * w + c, py = y + r;
                        if (px < 0 || py < 0 || px >= t.width || py >= t.height) continue;
                        const char ch = text[i];
                        const bool on = ch == 'X' || (ch == 'c' && c % 2 == 0 && r % 2 == 0) || (ch == 'L' && c == 0);
                        if (!on && !background) continue;
                        const std::uint32_t v = on ? rgb : *background;
                        std::uint8_t* p = t.bits + py * t.pitch + px * 4;
                        p[0] = std::uint8_t(v), p[1] = std::uint8_t(v >> 8), p[2] = std::uint8_t(v >> 16), p[3] = 0;
                    }
            return true;
        }
        int Ascent() const override { return Cell() * 7 / 8; }

    private:
        SyntheticRasterizer* owner_;
        platform::FontRequest request_;
    };
};

// The pixel (x, y) of a 32-bit plane as stored (0xAARRGGBB).
inline std::uint32_t PlanePixel(const std::uint8_t* bits, int pitch, int x, int y) {
    const std::uint8_t* p = bits + y * pitch + x * 4;
    return std::uint32_t(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
}
