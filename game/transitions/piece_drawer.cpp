#include "game/transitions/piece_drawer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "game/transitions/trans_blt.h"
#include "graphics/blend_tables.h"
#include "graphics/general_blt.h"
#include "graphics/surface.h"

namespace trans {

namespace {

bool directDrawing = true;

// The operation of a mode's per-piece blit, as DrawPiece picks it.
std::uint32_t OperationOf(int mode, SurfaceType source) {
    switch (mode) {
        case 0: return BltOp_Copy;
        case 1: return BltOp_KeyCopy;
        case 2: return BltOp_LevelBlend;
        default: return source >= Argb565 ? BltOp_AlphaBlend : BltOp_KeyCopy;
    }
}

// Bits [l, r) of a row of words, handed to f(word index, mask) word by word.
template <typename F>
void ForWords(int l, int r, F f) {
    const int first = l >> 6, last = (r - 1) >> 6;
    for (int i = first; i <= last; ++i) {
        std::uint64_t mask = ~std::uint64_t{0};
        if (i == first) mask &= ~std::uint64_t{0} << (l & 63);
        if (i == last && (r & 63) != 0) mask &= ~std::uint64_t{0} >> (64 - (r & 63));
        f(i, mask);
    }
}

// A reused buffer for the mirrored copy of a picture.
std::vector<std::uint8_t>& MirrorBuffer() {
    static thread_local std::vector<std::uint8_t> buffer;
    return buffer;
}

template <int kBytes>
void MirrorRow(std::uint8_t* to, const std::uint8_t* from, int w) {
    for (int i = 0; i < w; ++i) std::memcpy(to + (w - 1 - i) * kBytes, from + i * kBytes, kBytes);
}

}  // namespace

bool PieceDrawer::SetDirectDrawing(bool enabled) {
    const bool previous = directDrawing;
    directDrawing = enabled;
    return previous;
}

PieceDrawer::PieceDrawer(CSurface* dst, CSurface* src, int x, int y, int mode, int alpha, const Rect* clip)
    : dst_(dst), src_(src), x_(x), y_(y), mode_(mode), alpha_(alpha), clip_(clip) {
    if (!src_ || src_->GetSize(&w_, &h_) != 0) w_ = h_ = 0;
    if (!directDrawing || !dst_ || !src_ || mode_ < 0 || mode_ > 3) return;
    CSurfaceInfo* d = dst_->GetSurfaceInfo();
    CSurfaceInfo* s = src_->GetSurfaceInfo();
    // A blit onto its own surface, or onto one somebody holds locked, is
    // left to the surfaces' own Blt, which refuses it as it always did.
    if (!d || !s || d == s || !d->hasMemory || !d->bits || !s->hasMemory || !s->bits || d->locked || s->locked)
        return;
    const std::uint32_t op = OperationOf(mode_, s->type);
    const BltKernel kernel = FindBltKernel(op, d->type, s->type);
    if (!kernel) return;
    InitBlendTables();
    if (op == BltOp_KeyCopy) arg_.key = PackBltKey(s->colorKey, s->type, d->type, op);
    if (op == BltOp_LevelBlend) arg_.level = static_cast<std::uint8_t>(static_cast<std::uint32_t>(alpha_) & 0xFF);
    kernel_ = kernel;
    visible_ = Rect{0, 0, d->width, d->height};
    if (clip_) IntersectRect(&visible_, visible_, *clip_);
    dstInfo_ = d;
    srcInfo_ = s;
    // Locked once for the call, as every single blit would lock them.
    if (d->Lock() != 0) {
        refused_ = true;
        return;
    }
    dstLocked_ = true;
    if (s->Lock() != 0) {
        refused_ = true;
        return;
    }
    srcLocked_ = true;
}

PieceDrawer::~PieceDrawer() {
    Flush();
    try {
        if (srcLocked_) srcInfo_->Unlock();
        if (dstLocked_) dstInfo_->Unlock();
    } catch (...) {
        // Only an unlocked descriptor throws, and these were locked here.
    }
}

bool PieceDrawer::Cut(const Rect& piece, Rect* cut) const { return IntersectRect(cut, piece, Rect{0, 0, w_, h_}); }

void PieceDrawer::Kernel(const CSurfaceInfo& source, int dx, int dy, const Size* size, const Rect& piece) {
    const Point at{dx, dy};
    BltParam param;
    param.dstPoint = &at;
    param.dstSize = size;
    param.srcRect = &piece;
    param.dstClip = clip_;
    kernel_(source, *dstInfo_, param, arg_);
}

bool PieceDrawer::Overlaps(const Rect& r) const {
    if (r.top >= rowMax_ || r.bottom <= rowMin_) return false;
    const int top = std::max(r.top, rowMin_), bottom = std::min(r.bottom, rowMax_);
    for (int row = top; row < bottom; ++row) {
        const std::uint64_t* words = coverage_.data() + static_cast<std::size_t>(row) * words_;
        bool hit = false;
        ForWords(r.left, r.right, [&](int i, std::uint64_t mask) { hit |= (words[i] & mask) != 0; });
        if (hit) return true;
    }
    return false;
}

void PieceDrawer::Mark(const Rect& r) {
    if (coverage_.empty()) {
        words_ = (w_ + 63) / 64;
        coverage_.assign(static_cast<std::size_t>(words_) * h_, 0);
        rowMin_ = rowMax_ = 0;
    }
    if (rowMin_ == rowMax_) rowMin_ = r.top, rowMax_ = r.bottom;
    rowMin_ = std::min(rowMin_, r.top);
    rowMax_ = std::max(rowMax_, r.bottom);
    for (int row = r.top; row < r.bottom; ++row) {
        std::uint64_t* words = coverage_.data() + static_cast<std::size_t>(row) * words_;
        ForWords(r.left, r.right, [&](int i, std::uint64_t mask) { words[i] |= mask; });
    }
}

void PieceDrawer::Flush() {
    if (rowMin_ == rowMax_) return;
    const std::size_t rowBytes = static_cast<std::size_t>(words_) * sizeof(std::uint64_t);
    int row = rowMin_;
    while (row < rowMax_) {
        std::uint64_t* words = coverage_.data() + static_cast<std::size_t>(row) * words_;
        // Rows with the same bits go together, one rectangle per run.
        int end = row + 1;
        while (end < rowMax_ &&
               std::memcmp(words, words + static_cast<std::size_t>(end - row) * words_, rowBytes) == 0)
            ++end;
        for (int start = NextBit(words, 0, false); start < w_;) {
            const int stop = std::min(NextBit(words, start, true), w_);
            const Rect run{start, row, stop, end};
            Kernel(*srcInfo_, x_ + start, y_ + row, nullptr, run);
            start = NextBit(words, stop, false);
        }
        std::memset(words, 0, rowBytes * static_cast<std::size_t>(end - row));
        row = end;
    }
    rowMin_ = rowMax_ = 0;
}

int PieceDrawer::NextBit(const std::uint64_t* words, int from, bool clear) const {
    int i = from >> 6;
    if (i >= words_) return words_ * 64;
    const std::uint64_t flip = clear ? ~std::uint64_t{0} : 0;
    std::uint64_t bits = (words[i] ^ flip) & (~std::uint64_t{0} << (from & 63));
    while (bits == 0) {
        if (++i >= words_) return words_ * 64;
        bits = words[i] ^ flip;
    }
    return i * 64 + std::countr_zero(bits);
}

void PieceDrawer::InPlace(const Rect& piece) {
    if (!kernel_) return DrawPiece(dst_, src_, x_, y_, piece, mode_, alpha_, clip_);
    Rect cut;
    if (refused_ || !Cut(piece, &cut)) return;
    if (Overlaps(cut)) Flush();
    Mark(cut);
}

void PieceDrawer::AtDisjoint(int dx, int dy, const Rect& piece) {
    if (!kernel_) return DrawPieceAt(dst_, src_, dx, dy, piece, mode_, alpha_, clip_);
    Rect cut;
    if (refused_ || !Cut(piece, &cut)) return;
    const int left = dx + (cut.left - piece.left), top = dy + (cut.top - piece.top);
    // Scattered blocks often land wholly off the screen.
    if (left >= visible_.right || top >= visible_.bottom || left + cut.Width() <= visible_.left ||
        top + cut.Height() <= visible_.top)
        return;
    Kernel(*srcInfo_, left, top, nullptr, cut);
}

void PieceDrawer::Stretched(int dx, int dy, const Size& size, const Rect& piece) {
    if (!kernel_) return DrawPieceStretched(dst_, src_, dx, dy, size, piece, mode_, alpha_, clip_);
    Flush();
    Rect cut;
    if (refused_ || !Cut(piece, &cut)) return;
    Size scaled = size;
    if (!(cut == piece)) {
        const auto scale = [](int at, int length, int stretched, int from) {
            return static_cast<int>(static_cast<long long>(at - from) * stretched / length);
        };
        const int left = scale(cut.left, piece.Width(), size.cx, piece.left);
        const int right = scale(cut.right, piece.Width(), size.cx, piece.left);
        const int top = scale(cut.top, piece.Height(), size.cy, piece.top);
        const int bottom = scale(cut.bottom, piece.Height(), size.cy, piece.top);
        dx += left, dy += top;
        scaled = Size{right - left, bottom - top};
        if (scaled.cx <= 0 || scaled.cy <= 0) return;
    }
    Kernel(*srcInfo_, dx, dy, &scaled, cut);
}

void PieceDrawer::MirroredColumns() {
    if (!kernel_) {
        for (int i = 0; i < w_; ++i)
            DrawPieceAt(dst_, src_, x_ + w_ - 1 - i, y_, Rect{i, 0, i + 1, h_}, mode_, alpha_, clip_);
        return;
    }
    Flush();
    if (refused_ || w_ <= 0 || h_ <= 0) return;
    const int bytes = srcInfo_->GetBytesPerPixel();
    if (bytes < 2 || bytes > 4) {
        for (int i = 0; i < w_; ++i) Kernel(*srcInfo_, x_ + w_ - 1 - i, y_, nullptr, Rect{i, 0, i + 1, h_});
        return;
    }
    const std::size_t pitch = static_cast<std::size_t>(w_) * static_cast<std::size_t>(bytes);
    std::vector<std::uint8_t>& buffer = MirrorBuffer();
    buffer.resize(pitch * static_cast<std::size_t>(h_));
    // Source column i lands at x + w - 1 - i: column w - 1 - i of the copy,
    // drawn whole at (x, y).
    for (int row = 0; row < h_; ++row) {
        std::uint8_t* to = buffer.data() + pitch * static_cast<std::size_t>(row);
        const std::uint8_t* from = srcInfo_->PixelAddress(0, row);
        switch (bytes) {
            case 4: MirrorRow<4>(to, from, w_); break;
            case 3: MirrorRow<3>(to, from, w_); break;
            default: MirrorRow<2>(to, from, w_); break;
        }
    }
    CSurfaceInfo mirrored;
    mirrored.hasMemory = true;
    mirrored.bits = buffer.data();
    mirrored.pitch = static_cast<std::int32_t>(pitch);
    mirrored.width = w_;
    mirrored.height = h_;
    mirrored.type = srcInfo_->type;
    mirrored.colorKey = srcInfo_->colorKey;
    Kernel(mirrored, x_, y_, nullptr, Rect{0, 0, w_, h_});
}

}  // namespace trans
