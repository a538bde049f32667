// The wave effects: the whole picture drawn line by line, each line stretched
// (bulges) or shifted sideways (waves) by a cosine whose strength falls to
// zero as the phase nears 256, so the picture ripples and settles. The
// cosine is read from the shared cosine table (one period in 512 steps,
// indexes taken modulo 512).

#include <cstdint>
#include <vector>

#include "frame/sin_table.h"
#include "game/transitions/partial_effect.h"
#include "game/transitions/piece_drawer.h"
#include "game/transitions/trans_blt.h"
#include "graphics/surface.h"

namespace {

const CSinTable& Cosine() {
    CTransBlt::InitTables();
    return CTransBlt::SinTable();
}

// Every line l (rows when rows, else columns) stretched along the line by
// 2 * cos(angle) * (256 - phase) / 256 + 1, the angle running from -pi/2 at
// the first line to nearly +pi/2 at the last, and kept centred on the
// picture's centre: the middle lines bulge most (about three times at phase
// 1) and the bulge flattens to nothing.
template <bool rows>
int Bulge(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result, w, h;
    if (trans::PartialSetup(dst, src, x, y, phase, mode, alpha, clip, &result, &w, &h)) return result;
    trans::PieceDrawer draw(dst, src, x, y, mode, alpha, clip);
    const CSinTable& cosine = Cosine();
    const double f = (256 - phase) / 256.0;
    const int lines = rows ? h : w;
    const int length = rows ? w : h;
    std::vector<int> tops, heights;
    for (int l = 0; l < lines; ++l) {
        const int i = static_cast<int>(static_cast<std::int64_t>(l) * 256 / lines) - 128;
        const double scale = 2.0 * cosine[i] * f / 65536.0 + 1.0;
        const int stretched = static_cast<int>(length * scale);
        const int shift = static_cast<int>((scale - 1.0) * (length >> 1));
        if (rows) {
            draw.Stretched(x - shift, y + l, Size{stretched, 1}, Rect{0, l, w, l + 1});
        } else {
            tops.push_back(y - shift);
            heights.push_back(stretched);
        }
    }
    // Columns are drawn together, a screen row at a time.
    if (!rows && draw.Width() == w) draw.StretchedColumns(x, tops.data(), heights.data());
    return 0;
}

// The row waves: row r drawn shifted by dx(r).
enum class Wave {
    Long,        // 512-row period, shift up to 2 * (255 - phase)
    Travelling,  // the same, moving with the phase
    Short,       // 64-row period, shift up to 255 - phase
    ShortInverted
};

template <Wave wave>
int RowWave(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result, w, h;
    if (trans::PartialSetup(dst, src, x, y, phase, mode, alpha, clip, &result, &w, &h)) return result;
    trans::PieceDrawer draw(dst, src, x, y, mode, alpha, clip);
    const CSinTable& cosine = Cosine();
    const std::int64_t strength = 255 - phase;
    for (int r = 0; r < h; ++r) {
        std::int64_t dx = 0;
        switch (wave) {
            case Wave::Long: dx = (2 * cosine[r] * strength) >> 16; break;
            case Wave::Travelling: dx = (2 * cosine[r - 256 - phase] * strength) >> 16; break;
            case Wave::Short: dx = (cosine[8 * r] * strength) >> 16; break;
            case Wave::ShortInverted: dx = (cosine[8 * r - 256] * strength) >> 16; break;
        }
        draw.At(x + static_cast<int>(dx), y + r, Rect{0, r, w, r + 1});
    }
    return 0;
}

}  // namespace

const std::vector<TransEffectEntry>& WaveEffects() {
    static const std::vector<TransEffectEntry> effects = {
        {3, Bulge<true>},           {4, Bulge<false>},
        {24, RowWave<Wave::Long>},  {25, RowWave<Wave::Travelling>},
        {26, RowWave<Wave::Short>}, {27, RowWave<Wave::ShortInverted>},
    };
    return effects;
}
