#include "demo_words.h"

#include <vector>

#include "frame/string_scanner.h"
#include "platform/font.h"

namespace demo {

namespace {

// ＭＳ ゴシック, the game's fixed-width gothic face, in Shift-JIS.
const std::string kGothic = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";

}  // namespace

bool DrawWords(Canvas& canvas, int x, int y, const std::string& sjis, int cellHeight, int advance, std::uint32_t rgb) {
    platform::FontRequest request;
    request.face = kGothic;
    request.height = cellHeight;
    request.smooth = true;
    request.weight = 700;
    const std::shared_ptr<platform::Font> font = platform::CreateFont(request);
    if (!font) return false;
    // Each character alone, smoothed in white on black; a pixel at least
    // half covered is drawn whole in the words' colour, and the canvas keeps
    // its pixels elsewhere.
    constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0;
    bool drawn = false;
    for (std::size_t i = 0; i < sjis.size();) {
        const bool wide = CStringScanner::IsLeadByte(static_cast<unsigned char>(sjis[i])) && i + 1 < sjis.size();
        const std::string character = sjis.substr(i, wide ? 2 : 1);
        i += character.size();
        const int width = 2 * cellHeight;
        std::vector<std::uint32_t> cell(static_cast<std::size_t>(width * cellHeight), 0);
        const platform::TextTarget target{reinterpret_cast<std::uint8_t*>(cell.data()), width * 4, width, cellHeight};
        if (font->Draw(target, 0, 0, character, kWhite, &kBlack)) {
            drawn = true;
            for (int cy = 0; cy < cellHeight; ++cy)
                for (int cx = 0; cx < width; ++cx)
                    if ((cell[static_cast<std::size_t>(cy * width + cx)] & 0xFF) >= 0x80)
                        canvas.Set(x + cx, y + cy, rgb);
        }
        x += wide ? advance : advance / 2;
    }
    return drawn;
}

}  // namespace demo
