#include "game/transitions/trans_blt.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "frame/crt_random.h"
#include "frame/sin_table.h"
#include "game/transitions/piece_drawer.h"
#include "game/transitions/trans_effect_table.h"
#include "graphics/surface.h"

namespace {

// What the second half of the phase range (257..512) does to each effect:
// S plays the effect backwards, P plays its partner backwards, N draws
// nothing. Ten effects per group.
constexpr char kFoldRules[] =
    "NNNNNSNSPP"  //  0..9
    "PPNPPPPSSS"  // 10..19
    "SSPPNNPPNN"  // 20..29
    "NNNNNNPPPP"  // 30..39
    "PPPPPPNNNN"  // 40..49
    "NNNNSSSSSS"  // 50..59
    "SNNNNNNSSN"  // 60..69
    "NPPPPPPPPN"  // 70..79
    "NNN";        // 80..82

// A rule for each effect, each one of the three: a new effect without its
// rule does not compile.
constexpr bool AreFoldRules(std::string_view rules) {
    return rules.size() == static_cast<std::size_t>(CTransBlt::kEffectCount) &&
           rules.find_first_not_of("SPN") == std::string_view::npos;
}
static_assert(AreFoldRules(kFoldRules), "one fold rule (S, P or N) for each effect");

// The effect that leaves the screen the way effect n came in: the corner
// squares pair across the diagonal, the sweeps pair odd with the next even,
// all others even with the next odd.
int Partner(int n) {
    if (n >= 13 && n <= 16) return 29 - n;
    if (n >= 71 && n <= 78) return n % 2 ? n + 1 : n - 1;
    return n % 2 ? n - 1 : n + 1;
}

std::array<std::int32_t, 256> randTable;

bool IsAlphaSource(CSurface* src) { return src->GetSurfaceType() >= Argb565; }

// A piece cut to the source; false when nothing of it is left.
bool CutToSource(CSurface* src, const Rect& piece, Rect* cut) {
    int w = 0, h = 0;
    if (src->GetSize(&w, &h) != 0) return false;
    return IntersectRect(cut, piece, Rect{0, 0, w, h});
}

void DrawCutPiece(CSurface* dst, CSurface* src, int dx, int dy, const Size* size, const Rect& piece, int mode,
                  int alpha, const Rect* clip) {
    switch (mode) {
        case 0: dst->BltMode0(src, dx, dy, size, &piece, clip); break;
        case 1: dst->BltMode1(src, dx, dy, size, &piece, clip); break;
        case 2: dst->BltMode13(src, dx, dy, static_cast<std::uint32_t>(alpha), size, &piece, clip); break;
        case 3:
            if (IsAlphaSource(src))
                dst->BltMode10(src, dx, dy, size, &piece, clip);
            else
                dst->BltMode1(src, dx, dy, size, &piece, clip);
            break;
        default: break;
    }
}

}  // namespace

namespace trans {

int Dispatch(const TransEffectTable& table, int effect, CSurface* dst, CSurface* src, int x, int y, int phase, int mode,
             int alpha, const Rect* clip) {
    if (effect < 0) {
        auto& registry = CTransBlt::Registry();
        const std::size_t index = static_cast<std::size_t>(-(effect + 1));
        if (index >= registry.size() || !registry[index]) return 1;
        return registry[index]->Blt(dst, src, x, y, phase, mode, alpha, clip);
    }
    if (effect >= CTransBlt::kEffectCount) return 1;
    // A picture that was never made draws nothing rather than reaching an
    // effect that reads its size.
    if (!dst || !src) return 1;
    if (phase >= 257) {
        switch (kFoldRules[effect]) {
            case 'S': phase = 512 - phase; break;
            case 'P': phase = 512 - phase, effect = Partner(effect); break;
            default: phase = 0; break;
        }
    }
    const TransEffectFunction function = table[static_cast<std::size_t>(effect)];
    if (!function) return 1;
    return function(dst, src, x, y, phase, mode, alpha, clip);
}

int DrawWhole(CSurface* dst, CSurface* src, int x, int y, int mode, int alpha, const Rect* clip) {
    switch (mode) {
        case 0: return dst->BltMode0(src, x, y, nullptr, nullptr, clip);
        case 1: return dst->BltMode1(src, x, y, nullptr, nullptr, clip);
        case 2: return dst->BltMode13(src, x, y, static_cast<std::uint32_t>(alpha), nullptr, nullptr, clip);
        case 3: return dst->BltAuto(src, x, y, nullptr, nullptr, clip);
        default: return -1;
    }
}

void DrawPiece(CSurface* dst, CSurface* src, int x, int y, const Rect& piece, int mode, int alpha, const Rect* clip) {
    Rect cut;
    if (!CutToSource(src, piece, &cut)) return;
    DrawCutPiece(dst, src, x + cut.left, y + cut.top, nullptr, cut, mode, alpha, clip);
}

void DrawPieceAt(CSurface* dst, CSurface* src, int dx, int dy, const Rect& piece, int mode, int alpha,
                 const Rect* clip) {
    Rect cut;
    if (!CutToSource(src, piece, &cut)) return;
    // What was cut off the top or left moves the rest along with it, so each
    // source pixel keeps its place relative to the piece's corner.
    DrawCutPiece(dst, src, dx + (cut.left - piece.left), dy + (cut.top - piece.top), nullptr, cut, mode, alpha, clip);
}

void DrawPieceStretched(CSurface* dst, CSurface* src, int dx, int dy, const Size& size, const Rect& piece, int mode,
                        int alpha, const Rect* clip) {
    Rect cut;
    if (!CutToSource(src, piece, &cut)) return;
    Size scaled;
    if (!StretchedCut(piece, cut, size, dx, dy, scaled)) return;
    DrawCutPiece(dst, src, dx, dy, &scaled, cut, mode, alpha, clip);
}

bool StretchedCut(const Rect& piece, const Rect& cut, const Size& size, int& dx, int& dy, Size& scaled) {
    scaled = size;
    if (cut == piece) return true;
    // Only what lies on the source is drawn, at the size it would have had
    // within the whole stretched piece.
    const auto scale = [](int at, int length, int stretched, int from) {
        return static_cast<int>(static_cast<long long>(at - from) * stretched / length);
    };
    const int left = scale(cut.left, piece.Width(), size.cx, piece.left);
    const int right = scale(cut.right, piece.Width(), size.cx, piece.left);
    const int top = scale(cut.top, piece.Height(), size.cy, piece.top);
    const int bottom = scale(cut.bottom, piece.Height(), size.cy, piece.top);
    dx += left, dy += top;
    scaled = Size{right - left, bottom - top};
    return scaled.cx > 0 && scaled.cy > 0;
}

void Prepare(int w, int h) {
    CTransBlt::InitTables();
    BuiltInTransEffects();
    PieceDrawer::Prepare(w, h);
    PrepareScatterTables(w, h);
}

bool WholeOrNothing(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip,
                    int* result) {
    if (phase < 1) {
        *result = 0;
        return true;
    }
    if (phase >= 256 && mode >= 0 && mode <= 3) {
        *result = DrawWhole(dst, src, x, y, mode, alpha, clip);
        return true;
    }
    return false;
}

}  // namespace trans

int CTransBlt::Blt(int effect, CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha,
                   const Rect* clip) {
    return trans::Dispatch(BuiltInTransEffects(), effect, dst, src, x, y, phase, mode, alpha, clip);
}

void CTransBlt::InitTables() {
    CSinTable::Get();
    // The random table restarts the game's one generator at seed 0 the first
    // time it is built, exactly once in the process.
    static const bool randBuilt = [] {
        crt::Srand(0);
        for (auto& value : randTable) value = crt::Rand() & 0xff;
        return true;
    }();
    (void)randBuilt;
}

const CSinTable& CTransBlt::SinTable() { return CSinTable::Get(); }

const std::int32_t* CTransBlt::RandTable() {
    InitTables();
    return randTable.data();
}

std::vector<smart_ptr<CTransEffect>>& CTransBlt::Registry() {
    static std::vector<smart_ptr<CTransEffect>> registry;
    return registry;
}

bool CTransBlt::HasEffect(int effect) {
    if (effect >= 0) return effect < kEffectCount;
    const auto& registry = Registry();
    const std::size_t index = static_cast<std::size_t>(-(static_cast<long long>(effect) + 1));
    return index < registry.size() && registry[index];
}
