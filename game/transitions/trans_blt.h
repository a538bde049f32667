#pragma once
// CTransBlt: draws a picture partly, as a function of a phase, so that frame
// after frame with a rising phase it appears with a visible shape (strips,
// blinds, squares, dissolves, waves). Effect numbers come from the scenario
// language and never change: 0..82 are the built-in effects, negative numbers
// select registered effect objects.
//
// Phases run 0..512; the second half (257..512) is folded per effect before
// an effect function sees it, so every effect function gets 0..256.

#include <cstdint>
#include <vector>

#include "frame/smart_ptr.h"
#include "graphics/geometry.h"

class CSinTable;
class CSurface;

// Every built-in effect: draws src into dst with its top-left corner at
// (x, y) at the folded phase 0..256, in draw mode 0..3 (alpha is the level of
// mode 2), each blit clipped to clip (null: the surface). 0 after partial
// drawing; the blit's result after a whole-picture draw.
using TransEffectFunction = int (*)(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha,
                                    const Rect* clip);

// An effect object, selected by a negative effect number; it gets the phase
// unfolded.
class CTransEffect {
public:
    virtual int Blt(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) = 0;
    virtual ~CTransEffect() = default;
};

// One built-in effect and its number, as each family of effects lists them.
struct TransEffectEntry {
    int number;
    TransEffectFunction function;
};

class CTransBlt {
public:
    static constexpr int kEffectCount = 83;

    // 1 for an effect number of 83 or more, a negative one without a
    // registered object, or a built-in effect without dst or src (nothing is
    // drawn); else the effect's result.
    static int Blt(int effect, CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha,
                   const Rect* clip);

    // Whether the number draws anything: a built-in effect (0..82) or a
    // registered effect object.
    static bool HasEffect(int effect);

    // Builds the shared tables when they are still missing.
    static void InitTables();
    // The cosine table: entry i = cos(i * pi / 256) * 65536, 512 entries.
    static const CSinTable& SinTable();
    // 256 values, each rand() & 0xff right after srand(0) of the C runtime's
    // generator: the same on every run.
    static const std::int32_t* RandTable();

    // The effect objects of the negative numbers (-n-1 selects element n);
    // empty unless somebody adds to it.
    static std::vector<smart_ptr<CTransEffect>>& Registry();
};

// The draw modes: 0 plain copy, 1 colour-key copy, 2 blend at the level
// alpha, 3 per-pixel alpha for sources with alpha (surface type 10 or more),
// else colour-key copy. Other modes draw nothing.
namespace trans {

// The whole picture at (x, y) with the mode's whole-picture blit; the blit's
// result; -1 for a mode outside 0..3 (nothing drawn).
int DrawWhole(CSurface* dst, CSurface* src, int x, int y, int mode, int alpha, const Rect* clip);

// One piece of the source (source coordinates) drawn at (x + piece.left,
// y + piece.top) with the mode's per-piece blit. Pieces are cut to the source
// first; an empty piece draws nothing.
void DrawPiece(CSurface* dst, CSurface* src, int x, int y, const Rect& piece, int mode, int alpha, const Rect* clip);

// The same piece drawn with its top-left corner at (dx, dy), for effects that
// displace their pieces.
void DrawPieceAt(CSurface* dst, CSurface* src, int dx, int dy, const Rect& piece, int mode, int alpha,
                 const Rect* clip);

// The part of a stretched piece that the cut (the piece within the source)
// keeps: where it lands and at what size, as it would within the whole
// stretched piece. False when nothing of it is left to draw.
bool StretchedCut(const Rect& piece, const Rect& cut, const Size& size, int& dx, int& dy, Size& scaled);

// The piece stretched to size at (dx, dy).
void DrawPieceStretched(CSurface* dst, CSurface* src, int dx, int dy, const Size& size, const Rect& piece, int mode,
                        int alpha, const Rect* clip);

// Makes ready on this thread what the effects need to draw pictures of
// w x h (buffers sized for them, the tables of their geometry), so that the
// first call of a family in the process draws as fast as its later ones.
// The game calls it for its screen before the first frame.
void Prepare(int w, int h);

// The effect contract's first two steps: true when the effect is done, with
// *result set (phase below 1: nothing drawn, 0; phase 256 or more with a mode
// of 0..3: the whole picture drawn, the blit's result).
bool WholeOrNothing(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip,
                    int* result);

}  // namespace trans

// The families of built-in effects; each lists the numbers it draws.
const std::vector<TransEffectEntry>&
StripEffects();  // mirrors, squares, combs, discs, blinds, spirals, mosaic, inversion
const std::vector<TransEffectEntry>& DissolveEffects();  // random dissolves
const std::vector<TransEffectEntry>& WaveEffects();      // bulges and cosine waves
const std::vector<TransEffectEntry>& SweepEffects();     // stepped and smear sweeps
const std::vector<TransEffectEntry>& PatternEffects();   // level fade and block patterns

// The pattern effects' tables of block directions for pictures of w x h.
void PrepareScatterTables(int w, int h);
