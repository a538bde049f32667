#pragma once
// PieceDrawer: draws the pieces of one effect call with the mode's blit, as
// trans::DrawPiece, DrawPieceAt and DrawPieceStretched would one by one, but
// at a fraction of the cost when both surfaces have pixel memory: both are
// locked once for the whole call and every piece goes straight to the
// mode's kernel. Pieces drawn in place are gathered into a coverage of the
// source and drawn at the next displaced piece (or at the end) as merged
// rectangles; the pixels come out the same, since every draw mode works
// pixel by pixel and pieces in place that do not overlap touch different
// pixels. A piece in place that overlaps one already gathered draws the
// gathered ones first, so overlapping pieces keep their order.
//
// Surfaces without memory (or a source that is the destination, a pair the
// registry has no kernel for) get every piece through their own Blt, one
// call per piece, exactly as before.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/geometry.h"
#include "graphics/kernels/kernel_registry.h"
#include "graphics/surface_info.h"

class CSurface;

namespace trans {

class PieceDrawer {
public:
    PieceDrawer(CSurface* dst, CSurface* src, int x, int y, int mode, int alpha, const Rect* clip);
    ~PieceDrawer();
    PieceDrawer(const PieceDrawer&) = delete;
    PieceDrawer& operator=(const PieceDrawer&) = delete;

    // The source size (GetSize of the source, read once).
    int Width() const { return w_; }
    int Height() const { return h_; }

    // As trans::DrawPiece at (x, y).
    void InPlace(const Rect& piece) {
        // Small blocks inside the source and within one word of coverage
        // (dissolves draw tens of thousands of them) are gathered here.
        if (words_ != 0 && piece.left >= 0 && piece.top >= 0 && piece.right <= w_ && piece.bottom <= h_ &&
            piece.left < piece.right && piece.top < piece.bottom && (piece.left >> 6) == ((piece.right - 1) >> 6)) {
            const std::uint64_t mask =
                (~std::uint64_t{0} << (piece.left & 63)) & (~std::uint64_t{0} >> (63 - ((piece.right - 1) & 63)));
            std::uint64_t* word = coverage_ + static_cast<std::size_t>(piece.top) * words_ + (piece.left >> 6);
            if (piece.top < rowMax_ && piece.bottom > rowMin_) {
                std::uint64_t hit = 0;
                for (int row = piece.top; row < piece.bottom; ++row) hit |= word[(row - piece.top) * words_] & mask;
                if (hit != 0) Flush();
            }
            if (rowMin_ == rowMax_) rowMin_ = piece.top, rowMax_ = piece.bottom;
            if (piece.top < rowMin_) rowMin_ = piece.top;
            if (piece.bottom > rowMax_) rowMax_ = piece.bottom;
            for (int row = piece.top; row < piece.bottom; ++row) word[(row - piece.top) * words_] |= mask;
            return;
        }
        InPlaceAny(piece);
    }
    // As InPlace of Rect{a, top, b, bottom} for every run [a, b) of set bits
    // in columns (bit i of word i / 64 for column i; Width() bits), runs
    // from the left; rows within the source.
    void InPlaceColumns(int top, int bottom, const std::vector<std::uint64_t>& columns);
    // As trans::DrawPieceAt: gathered pieces are drawn first.
    void At(int dx, int dy, const Rect& piece) {
        if (rowMin_ != rowMax_) Flush();
        AtDisjoint(dx, dy, piece);
    }
    // As trans::DrawPieceAt, drawn at once and ahead of the gathered pieces:
    // only for a piece whose destination pixels no other piece of the call
    // touches (so the order between them cannot matter).
    void AtDisjoint(int dx, int dy, const Rect& piece) {
        // Pieces inside the source, as scattered blocks mostly are.
        if (kernel_ && !refused_ && piece.left >= 0 && piece.top >= 0 && piece.right <= w_ && piece.bottom <= h_ &&
            piece.left < piece.right && piece.top < piece.bottom) {
            // Blocks that land wholly off the screen are dropped here.
            if (dx >= visible_.right || dy >= visible_.bottom || dx + (piece.right - piece.left) <= visible_.left ||
                dy + (piece.bottom - piece.top) <= visible_.top)
                return;
            // A block that goes on from the one before, on the source and on
            // the destination alike, is drawn with it in one blit.
            if (pending_) {
                if (piece.left == held_.right && piece.top == held_.top && piece.bottom == held_.bottom &&
                    dy == heldY_ && dx == heldX_ + (held_.right - held_.left)) {
                    held_.right = piece.right;
                    return;
                }
                Release();
            }
            pending_ = true;
            heldX_ = dx, heldY_ = dy, held_ = piece;
            return;
        }
        AtAny(dx, dy, piece);
    }
    // One row of equal blocks of the source, rows [top, bottom): block i is
    // columns [i * bw, (i + 1) * bw) (the last cut at Width()), drawn as At
    // at (xs[i], ys[i]); neighbours that keep their distance on the
    // destination are drawn as one piece. The blocks of a whole row are
    // walked in one go: scattered small blocks spend more on being queued
    // one by one than on their pixels.
    void BlockRow(int top, int bottom, int bw, const int* xs, const int* ys, int count);
    // As trans::DrawPieceStretched: gathered pieces are drawn first.
    void Stretched(int dx, int dy, const Size& size, const Rect& piece);
    // As Stretched(dx + i, tops[i], Size{1, heights[i]}, Rect{i, 0, i + 1,
    // Height()}) for every source column i (Width() of each): one column
    // stretched to its own height at its own top. Drawn a destination row
    // at a time when drawing directly, as a column at a time walks the
    // whole picture's memory for every column.
    void StretchedColumns(int dx, const int* tops, const int* heights);
    // Every source column i drawn at x + w - 1 - i (the picture mirrored left
    // to right): one blit of a mirrored copy when drawing directly.
    void MirroredColumns();

    // Draws what is gathered.
    void Flush();

    // Makes ready this thread's buffers for pieces of a picture of w x h
    // (the coverage, the row, column and mirror buffers), memory touched
    // and all, so that no call has to.
    static void Prepare(int w, int h);

    // Tests compare the direct drawing with the one blit per piece; false
    // makes every drawer use the surfaces' Blt. Returns the previous value.
    static bool SetDirectDrawing(bool enabled);

private:
    void InPlaceAny(const Rect& piece);
    void Allocate();
    void AtAny(int dx, int dy, const Rect& piece);
    // Draws the held displaced piece, if any, and the batch before it.
    void DrawHeld() {
        if (pending_) Release();
        DrawBatch();
    }
    void Release() {
        pending_ = false;
        Draw(heldX_, heldY_, held_);
    }
    // A piece of the source (inside it) drawn at (dx, dy): wholly in view it
    // joins the batch of pieces drawn without clipping, else it is drawn
    // clipped (after the batch, to keep the order).
    void Draw(int dx, int dy, const Rect& piece) {
        const int w = piece.right - piece.left, h = piece.bottom - piece.top;
        if (blocks_ && dx >= visible_.left && dy >= visible_.top && dx + w <= visible_.right &&
            dy + h <= visible_.bottom) {
            batch_[batched_++] = BltBlock{
                dstInfo_->bits + static_cast<std::ptrdiff_t>(dy) * dstInfo_->pitch + dx * dstBytes_,
                srcInfo_->bits + static_cast<std::ptrdiff_t>(piece.top) * srcInfo_->pitch + piece.left * srcBytes_, w,
                h};
            if (batched_ == batch_.size()) DrawBatch();
            return;
        }
        DrawBatch();
        const Point at{dx, dy};
        BltParam param;
        param.dstPoint = &at;
        param.srcRect = &piece;
        param.dstClip = clip_;
        kernel_(*srcInfo_, *dstInfo_, param, arg_);
    }
    void DrawBatch() {
        if (batched_ == 0) return;
        blocks_(batch_.data(), batched_, dstInfo_->pitch, srcInfo_->pitch, arg_);
        batched_ = 0;
    }
    bool Cut(const Rect& piece, Rect* cut) const;
    template <int kSrcBytes>
    void DrawColumnRows(int dx, const int* tops, const int* heights);
    void Kernel(const CSurfaceInfo& source, int dx, int dy, const Size* size, const Rect& piece);
    // Adds a piece in place (cut to the source) to the coverage, drawing
    // what is gathered first when it overlaps.
    void Gather(const Rect& r);
    // Whether a row of the coverage (and the rows equal to it below) is
    // better drawn masked: many runs for its span.
    bool ManyRuns(int row, const std::uint64_t* words) const;
    // The covered pixels of one row of the coverage through one blit of
    // the row's span (see Flush).
    void DrawMaskedRow(int row, const std::uint64_t* words);
    // The first bit at or after from that is set (clear: that is clear);
    // words_ * 64 when there is none.
    int NextBit(const std::uint64_t* words, int from, bool clear) const;

    CSurface* dst_;
    CSurface* src_;
    int x_, y_, mode_, alpha_;
    const Rect* clip_;
    int w_ = 0, h_ = 0;

    // Direct drawing: the kernel, its operation's values, the locked
    // descriptors.
    BltKernel kernel_ = nullptr;
    BltOpParam arg_;
    CSurfaceInfo* dstInfo_ = nullptr;
    CSurfaceInfo* srcInfo_ = nullptr;
    bool dstLocked_ = false, srcLocked_ = false;
    bool refused_ = false;  // a lock failed: nothing is drawn
    Rect visible_;          // the destination within the clip
    // The displaced piece held back until the next piece shows whether it
    // continues it: drawn before anything else is.
    bool pending_ = false;
    int heldX_ = 0, heldY_ = 0;
    Rect held_;
    // Displaced pieces wholly in view, drawn together by the pair's block
    // drawer (when it has one) before anything else is drawn.
    BltBlocksKernel blocks_ = nullptr;
    int dstBytes_ = 0, srcBytes_ = 0;
    std::array<BltBlock, 256> batch_;
    std::size_t batched_ = 0;

    // The gathered pieces: one bit per source pixel, rows of words_ words
    // (made on the first piece in place); rows [rowMin_, rowMax_) may hold
    // bits.
    // The coverage is the thread's shared one (kept all clear between calls,
    // so nothing is cleared or allocated per call), or own_ when a drawer
    // further out holds that.
    std::uint64_t* coverage_ = nullptr;
    std::vector<std::uint64_t> own_;
    bool shared_ = false;
    // Flush's runs still open downwards: columns [start, stop) from row top.
    struct Open {
        int start, stop, top;
    };
    std::vector<Open> open_, next_;
    int words_ = 0;
    int rowMin_ = 0, rowMax_ = 0;
};

}  // namespace trans
