#include "game/transitions/piece_drawer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "game/transitions/trans_blt.h"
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

// The first bit at or after from that is set (NextSet) or clear
// (NextClear) in count words; count * 64 when there is none.
int NextBitOf(const std::uint64_t* words, int count, int from, std::uint64_t flip) {
    int i = from >> 6;
    if (i >= count) return count * 64;
    std::uint64_t bits = (words[i] ^ flip) & (~std::uint64_t{0} << (from & 63));
    while (bits == 0) {
        if (++i >= count) return count * 64;
        bits = words[i] ^ flip;
    }
    return i * 64 + std::countr_zero(bits);
}
int NextSet(const std::uint64_t* words, int count, int from) { return NextBitOf(words, count, from, 0); }
int NextClear(const std::uint64_t* words, int count, int from) {
    return NextBitOf(words, count, from, ~std::uint64_t{0});
}

struct SharedCoverage {
    std::vector<std::uint64_t> bits;  // all clear while not busy
    bool busy = false;
};

SharedCoverage& Shared() {
    static thread_local SharedCoverage coverage;
    return coverage;
}

// A reused buffer for a band of rows of a mirrored picture. Bands keep it
// small: a buffer the size of the picture would be new memory on the first
// mirrored call of the process, slow to touch in the middle of a frame.
constexpr int kMirrorBand = 16;
std::vector<std::uint8_t>& MirrorBuffer() {
    static thread_local std::vector<std::uint8_t> buffer;
    return buffer;
}

template <int kBytes>
void MirrorRow(std::uint8_t* to, const std::uint8_t* from, int w) {
    for (int i = 0; i < w; ++i) std::memcpy(to + (w - 1 - i) * kBytes, from + i * kBytes, kBytes);
}

// A band of equal rows of the coverage is drawn masked (see DrawMaskedRow)
// when that costs less than a block per run. The costs are in pixels of a
// masked row's blit: a block costs kBlockCost to set up and kRowCost a row
// (kBlendRowCost for a blended row of four pixels or more, which goes
// through the whole-row blend with its ends); a masked row costs its span
// and kCopyBackCost a run for the copy back. Rows of fewer than
// kMaskedMinRuns runs are always drawn as blocks.
constexpr int kMaskedMinRuns = 4;
constexpr std::int64_t kBlockCost = 24, kRowCost = 4, kBlendRowCost = 20, kCopyBackCost = 4;

// The last set bit in count words, or -1.
int LastSet(const std::uint64_t* words, int count) {
    for (int i = count - 1; i >= 0; --i)
        if (words[i] != 0) return i * 64 + 63 - std::countl_zero(words[i]);
    return -1;
}

// The pixels of columns [first, last) whose bits are set, copied from a row
// starting at column first to another.
template <int kBytes>
void CopyCovered(std::uint8_t* to, const std::uint8_t* from, const std::uint64_t* words, int first, int last) {
    for (int k = first >> 6; k <= (last - 1) >> 6; ++k) {
        const int base = k * 64;
        std::uint64_t bits = words[k];
        if (base < first) bits &= ~std::uint64_t{0} << (first - base);
        if (last - base < 64) bits &= ~(~std::uint64_t{0} << (last - base));
        while (bits != 0) {
            const int i = std::countr_zero(bits);
            const int n = std::countr_one(bits >> i);
            const std::size_t at = static_cast<std::size_t>(base + i - first) * kBytes;
            for (std::size_t p = 0; p < static_cast<std::size_t>(n) * kBytes; p += kBytes)
                std::memcpy(to + at + p, from + at + p, kBytes);
            bits = i + n >= 64 ? 0 : bits & (~std::uint64_t{0} << (i + n));
        }
    }
}

// The copy of a destination row a masked row is blended onto.
std::vector<std::uint8_t>& RowBuffer() {
    static thread_local std::vector<std::uint8_t> buffer;
    return buffer;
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
    if (!d || !s || d == s || !d->hasMemory || !d->bits || !s->hasMemory || !s->bits || d->locked || s->locked) return;
    const std::uint32_t op = OperationOf(mode_, s->type);
    const BltKernel kernel = FindBltKernel(op, d->type, s->type);
    if (!kernel) return;
    if (op == BltOp_KeyCopy) arg_.key = PackBltKey(s->colorKey, s->type, d->type, op);
    if (op == BltOp_LevelBlend) arg_.level = static_cast<std::uint8_t>(static_cast<std::uint32_t>(alpha_) & 0xFF);
    kernel_ = kernel;
    blocks_ = FindBltBlocksKernel(op, d->type, s->type);
    dstBytes_ = d->GetBytesPerPixel();
    srcBytes_ = s->GetBytesPerPixel();
    visible_ = Rect{0, 0, d->width, d->height};
    if (clip_) IntersectRect(&visible_, visible_, *clip_);
    dstInfo_ = d;
    srcInfo_ = s;
    // Locked once for the call, as every single blit would lock them: the
    // destination for writing, the source for reading (which keeps what
    // its descriptor knows of its pixels, such as key runs).
    if (d->Lock() != 0) {
        refused_ = true;
        return;
    }
    dstLocked_ = true;
    if (s->LockForReading() != 0) {
        refused_ = true;
        return;
    }
    srcLocked_ = true;
}

void PieceDrawer::Allocate() {
    words_ = (w_ + 63) / 64;
    const std::size_t size = static_cast<std::size_t>(words_) * static_cast<std::size_t>(h_);
    SharedCoverage& shared = Shared();
    if (shared.busy) {
        own_.assign(size, 0);
        coverage_ = own_.data();
        return;
    }
    if (shared.bits.size() < size) shared.bits.assign(size, 0);
    shared.busy = shared_ = true;
    coverage_ = shared.bits.data();
}

PieceDrawer::~PieceDrawer() {
    Flush();
    // Flush cleared every row it drew: the shared coverage is clear again.
    if (shared_) Shared().busy = false;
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

void PieceDrawer::Gather(const Rect& r) {
    if (words_ == 0) Allocate();
    const int first = r.left >> 6, last = (r.right - 1) >> 6;
    const std::uint64_t firstMask = ~std::uint64_t{0} << (r.left & 63);
    const std::uint64_t lastMask = (r.right & 63) != 0 ? ~std::uint64_t{0} >> (64 - (r.right & 63)) : ~std::uint64_t{0};
    const auto rowAt = [&](int row) { return coverage_ + static_cast<std::size_t>(row) * words_; };
    const auto forWords = [&](std::uint64_t* words, auto&& f) {
        if (first == last) return f(words[first], firstMask & lastMask);
        f(words[first], firstMask);
        for (int i = first + 1; i < last; ++i) f(words[i], ~std::uint64_t{0});
        f(words[last], lastMask);
    };
    // A piece over one already gathered waits until those are drawn.
    if (r.top < rowMax_ && r.bottom > rowMin_) {
        std::uint64_t hit = 0;
        const int top = std::max(r.top, rowMin_), bottom = std::min(r.bottom, rowMax_);
        for (int row = top; row < bottom && hit == 0; ++row)
            forWords(rowAt(row), [&](std::uint64_t word, std::uint64_t mask) { hit |= word & mask; });
        if (hit != 0) Flush();
    }
    if (rowMin_ == rowMax_) rowMin_ = r.top, rowMax_ = r.bottom;
    rowMin_ = std::min(rowMin_, r.top);
    rowMax_ = std::max(rowMax_, r.bottom);
    for (int row = r.top; row < r.bottom; ++row)
        forWords(rowAt(row), [](std::uint64_t& word, std::uint64_t mask) { word |= mask; });
}

void PieceDrawer::Flush() {
    // The held piece came before everything gathered.
    DrawHeld();
    if (rowMin_ == rowMax_) return;
    const std::size_t rowBytes = static_cast<std::size_t>(words_) * sizeof(std::uint64_t);
    // Runs of the rows, each continued downwards while the next row has the
    // same run: one rectangle per run and stretch of rows.
    std::vector<Open>& open = open_;
    std::vector<Open>& next = next_;
    open.clear();
    const auto close = [&](const Open& o, int bottom) {
        Draw(x_ + o.start, y_ + o.top, Rect{o.start, o.top, o.stop, bottom});
    };
    bool maskedAbove = false;
    for (int row = rowMin_; row < rowMax_; ++row) {
        std::uint64_t* words = coverage_ + static_cast<std::size_t>(row) * words_;
        // A row like the one above continues every open run as it is, or is
        // drawn masked as that one was.
        const bool same = row > rowMin_ && std::memcmp(words, words - words_, rowBytes) == 0;
        // The row above has been read: cleared for the next gathering.
        if (row > rowMin_) std::memset(words - words_, 0, rowBytes);
        if (same && !maskedAbove) continue;
        if (same || ManyRuns(row, words)) {
            // Runs open from the rows above end here.
            for (const Open& o : open) close(o, row);
            open.clear();
            DrawMaskedRow(row, words);
            maskedAbove = true;
            continue;
        }
        maskedAbove = false;
        next.clear();
        std::size_t k = 0;
        for (int start = NextBit(words, 0, false); start < w_;) {
            const int stop = std::min(NextBit(words, start, true), w_);
            while (k < open.size() && open[k].start < start) close(open[k++], row);
            if (k < open.size() && open[k].start == start) {
                if (open[k].stop == stop) {
                    next.push_back(open[k++]);
                } else {
                    close(open[k++], row);
                    next.push_back({start, stop, row});
                }
            } else {
                next.push_back({start, stop, row});
            }
            start = NextBit(words, stop, false);
        }
        while (k < open.size()) close(open[k++], row);
        open.swap(next);
    }
    // Rows are cleared once the next differs from them; the last one here.
    std::memset(coverage_ + static_cast<std::size_t>(rowMax_ - 1) * words_, 0, rowBytes);
    for (const Open& o : open) close(o, rowMax_);
    DrawBatch();
    open.clear();
    rowMin_ = rowMax_ = 0;
}

bool PieceDrawer::ManyRuns(int row, const std::uint64_t* words) const {
    if (!blocks_) return false;
    int runs = 0, covered = 0;
    std::uint64_t carry = 0;
    for (int i = 0; i < words_; ++i) {
        runs += std::popcount(words[i] & ~((words[i] << 1) | carry));
        covered += std::popcount(words[i]);
        carry = words[i] >> 63;
    }
    if (runs < kMaskedMinRuns) return false;
    // The runs become blocks that grow down the band of equal rows starting
    // here; a masked row is drawn once per row of the band.
    const std::size_t rowBytes = static_cast<std::size_t>(words_) * sizeof(std::uint64_t);
    int band = 1;
    while (row + band < rowMax_ &&
           std::memcmp(words + static_cast<std::ptrdiff_t>(band) * words_, words, rowBytes) == 0)
        ++band;
    // Costs in pixels of a masked row's blit, as measured for each way.
    const bool blends = mode_ == 2 || mode_ == 3;
    const bool wide = covered >= 4 * runs;  // blocks whose every row is a whole-row blit
    const std::int64_t perBlockRow = blends && wide ? kBlendRowCost : kRowCost;
    const std::int64_t span = LastSet(words, words_) + 1 - NextBit(words, 0, false);
    const std::int64_t asRuns = runs * (kBlockCost + band * perBlockRow);
    const std::int64_t masked = band * (span + kCopyBackCost * runs);
    return masked <= asRuns;
}

void PieceDrawer::DrawMaskedRow(int row, const std::uint64_t* words) {
    const int dy = y_ + row;
    if (dy < visible_.top || dy >= visible_.bottom) return;
    // The columns of the row's span that land in view.
    const int first = std::max(NextBit(words, 0, false), visible_.left - x_);
    const int last = std::min({LastSet(words, words_) + 1, visible_.right - x_, w_});
    if (first >= last) return;
    std::uint8_t* to = dstInfo_->bits + static_cast<std::ptrdiff_t>(dy) * dstInfo_->pitch +
                       static_cast<std::ptrdiff_t>(x_ + first) * dstBytes_;
    const std::uint8_t* from = srcInfo_->bits + static_cast<std::ptrdiff_t>(row) * srcInfo_->pitch +
                               static_cast<std::ptrdiff_t>(first) * srcBytes_;
    // The whole span blitted onto a copy of the destination row, then the
    // covered pixels copied back: every draw mode works pixel by pixel, so
    // those pixels are what a blit per run gives.
    std::vector<std::uint8_t>& copy = RowBuffer();
    const std::size_t bytes = static_cast<std::size_t>(last - first) * static_cast<std::size_t>(dstBytes_);
    if (copy.size() < bytes) copy.resize(bytes);
    std::memcpy(copy.data(), to, bytes);
    const BltBlock block{copy.data(), from, last - first, 1};
    blocks_(&block, 1, dstInfo_->pitch, srcInfo_->pitch, arg_);
    switch (dstBytes_) {
        case 4: return CopyCovered<4>(to, copy.data(), words, first, last);
        case 3: return CopyCovered<3>(to, copy.data(), words, first, last);
        default: return CopyCovered<2>(to, copy.data(), words, first, last);
    }
}

int PieceDrawer::NextBit(const std::uint64_t* words, int from, bool clear) const {
    return clear ? NextClear(words, words_, from) : NextSet(words, words_, from);
}

void PieceDrawer::InPlaceAny(const Rect& piece) {
    if (!kernel_) return DrawPiece(dst_, src_, x_, y_, piece, mode_, alpha_, clip_);
    Rect cut;
    if (refused_ || !Cut(piece, &cut)) return;
    Gather(cut);
}

void PieceDrawer::InPlaceColumns(int top, int bottom, const std::vector<std::uint64_t>& columns) {
    const int words = (w_ + 63) / 64;
    if (!kernel_) {
        for (int start = NextSet(columns.data(), words, 0); start < w_;) {
            const int stop = std::min(NextClear(columns.data(), words, start), w_);
            DrawPiece(dst_, src_, x_, y_, Rect{start, top, stop, bottom}, mode_, alpha_, clip_);
            start = NextSet(columns.data(), words, stop);
        }
        return;
    }
    top = std::max(top, 0), bottom = std::min(bottom, h_);
    if (refused_ || top >= bottom || w_ <= 0) return;
    if (words_ == 0) Allocate();
    const auto rowAt = [&](int row) { return coverage_ + static_cast<std::size_t>(row) * words_; };
    if (top < rowMax_ && bottom > rowMin_) {
        std::uint64_t hit = 0;
        for (int row = std::max(top, rowMin_); row < std::min(bottom, rowMax_) && hit == 0; ++row)
            for (int i = 0; i < words_; ++i) hit |= rowAt(row)[i] & columns[static_cast<std::size_t>(i)];
        if (hit != 0) Flush();
    }
    if (rowMin_ == rowMax_) rowMin_ = top, rowMax_ = bottom;
    rowMin_ = std::min(rowMin_, top);
    rowMax_ = std::max(rowMax_, bottom);
    for (int row = top; row < bottom; ++row)
        for (int i = 0; i < words_; ++i) rowAt(row)[i] |= columns[static_cast<std::size_t>(i)];
}

void PieceDrawer::AtAny(int dx, int dy, const Rect& piece) {
    if (!kernel_) return DrawPieceAt(dst_, src_, dx, dy, piece, mode_, alpha_, clip_);
    DrawHeld();
    Rect cut;
    if (refused_ || !Cut(piece, &cut)) return;
    const int left = dx + (cut.left - piece.left), top = dy + (cut.top - piece.top);
    // Scattered blocks often land wholly off the screen.
    if (left >= visible_.right || top >= visible_.bottom || left + cut.Width() <= visible_.left ||
        top + cut.Height() <= visible_.top)
        return;
    Kernel(*srcInfo_, left, top, nullptr, cut);
}

void PieceDrawer::BlockRow(int top, int bottom, int bw, const int* xs, const int* ys, int count) {
    const bool direct = kernel_ && !refused_ && bw > 0 && top >= 0 && top < bottom && bottom <= h_ &&
                        static_cast<std::int64_t>(count - 1) * bw < w_;
    const std::uint8_t* srcRow = nullptr;
    if (direct) {
        if (rowMin_ != rowMax_) Flush();
        if (pending_) Release();
        srcRow = srcInfo_->bits + static_cast<std::ptrdiff_t>(top) * srcInfo_->pitch;
    }
    for (int i = 0; i < count;) {
        int j = i + 1;
        // The same offset from their places; unsigned, as the positions may
        // wrap like the offsets they were made from.
        while (j < count && ys[j] == ys[i] &&
               static_cast<unsigned>(xs[j]) - static_cast<unsigned>(xs[j - 1]) == static_cast<unsigned>(bw))
            ++j;
        const Rect piece{i * bw, top, std::min(j * bw, w_), bottom};
        const int dx = xs[i], dy = ys[i];
        i = j;
        if (!direct) {
            At(dx, dy, piece);
            continue;
        }
        const int w = piece.Width(), h = bottom - top;
        if (blocks_ && dx >= visible_.left && dy >= visible_.top && dx + w <= visible_.right &&
            dy + h <= visible_.bottom) {
            // Draw's batching, inline: this loop is all such blocks.
            batch_[batched_++] = BltBlock{dstInfo_->bits + static_cast<std::ptrdiff_t>(dy) * dstInfo_->pitch +
                                              static_cast<std::ptrdiff_t>(dx) * dstBytes_,
                                          srcRow + static_cast<std::ptrdiff_t>(piece.left) * srcBytes_, w, h};
            if (batched_ == batch_.size()) DrawBatch();
            continue;
        }
        // Blocks that land wholly off the screen are dropped here.
        if (dx >= visible_.right || dy >= visible_.bottom || dx + w <= visible_.left || dy + h <= visible_.top)
            continue;
        Draw(dx, dy, piece);
    }
}

void PieceDrawer::Stretched(int dx, int dy, const Size& size, const Rect& piece) {
    if (!kernel_) return DrawPieceStretched(dst_, src_, dx, dy, size, piece, mode_, alpha_, clip_);
    Flush();
    Rect cut;
    if (refused_ || !Cut(piece, &cut)) return;
    Size scaled;
    if (!StretchedCut(piece, cut, size, dx, dy, scaled)) return;
    Kernel(*srcInfo_, dx, dy, &scaled, cut);
}

void PieceDrawer::StretchedColumns(int dx, const int* tops, const int* heights) {
    if (!kernel_ || !blocks_ || srcBytes_ < 2 || srcBytes_ > 4) {
        for (int i = 0; i < w_; ++i) Stretched(dx + i, tops[i], Size{1, heights[i]}, Rect{i, 0, i + 1, h_});
        return;
    }
    Flush();
    if (refused_ || w_ <= 0 || h_ <= 0) return;
    switch (srcBytes_) {
        case 4: return DrawColumnRows<4>(dx, tops, heights);
        case 3: return DrawColumnRows<3>(dx, tops, heights);
        default: return DrawColumnRows<2>(dx, tops, heights);
    }
}

namespace {

// One stretched column of a StretchedColumns call, clipped: the rows it
// writes and the walk down its source column, stepped as the blit's own
// walk steps it (an unstretched column steps one row at a time).
struct ColumnWalk {
    const std::uint8_t* src;  // the next source pixel before the extra step
    std::ptrdiff_t step;      // bytes from one read to the next, less the extra row
    std::int32_t error, remainder, denominator;
    int top, bottom;
    int x;
    bool joins;  // drawn just right of the column before it
};

std::vector<ColumnWalk>& ColumnWalks() {
    static thread_local std::vector<ColumnWalk> walks;
    return walks;
}

}  // namespace

template <int kSrcBytes>
void PieceDrawer::DrawColumnRows(int dx, const int* tops, const int* heights) {
    std::vector<ColumnWalk>& walks = ColumnWalks();
    walks.clear();
    const std::ptrdiff_t srcPitch = srcInfo_->pitch;
    int first = visible_.bottom, last = visible_.top;
    for (int i = 0; i < w_; ++i) {
        const Point at{dx + i, tops[i]};
        const Size size{1, heights[i]};
        const Rect piece{i, 0, i + 1, h_};
        BltParam param;
        param.dstPoint = &at;
        param.dstSize = &size;
        param.srcRect = &piece;
        param.dstClip = clip_;
        BltClipResult c;
        if (ClipBltRect(*dstInfo_, *srcInfo_, &param, &c) != 0) continue;
        int column = c.srcRect.left;
        ColumnWalk walk{nullptr, srcPitch, -1, 0, 1, c.dstRect.top, c.dstRect.bottom, c.dstRect.left, false};
        if (!c.sameSize) {
            column += c.xError + c.xRemainder >= 0 ? 1 : 0;
            walk.error = c.yError, walk.remainder = c.yRemainder, walk.denominator = c.yDenominator;
            walk.step = c.yStep * srcPitch;
        }
        walk.src = srcInfo_->bits + static_cast<std::ptrdiff_t>(c.srcRect.top) * srcPitch +
                   static_cast<std::ptrdiff_t>(column) * kSrcBytes;
        walk.joins = !walks.empty() && walks.back().x + 1 == walk.x;
        walks.push_back(walk);
        first = std::min(first, walk.top);
        last = std::max(last, walk.bottom);
    }
    // A destination row at a time: the source pixels of the columns that
    // cover it gathered into runs of neighbouring columns, each drawn as one
    // row of the mode's blit. The columns never share a pixel, so the order
    // between them cannot show.
    std::vector<std::uint8_t>& buffer = RowBuffer();
    if (buffer.size() < walks.size() * kSrcBytes) buffer.resize(walks.size() * kSrcBytes);
    std::uint8_t* const gathered = buffer.data();
    for (int y = first; y < last; ++y) {
        std::uint8_t* const row = dstInfo_->bits + static_cast<std::ptrdiff_t>(y) * dstInfo_->pitch;
        std::uint8_t* out = gathered;
        int runX = 0;
        const auto drawRun = [&] {
            const auto length = static_cast<std::int32_t>((out - gathered) / kSrcBytes);
            if (length == 0) return;
            const BltBlock block{row + static_cast<std::ptrdiff_t>(runX) * dstBytes_, gathered, length, 1};
            blocks_(&block, 1, dstInfo_->pitch, srcPitch, arg_);
            out = gathered;
        };
        bool open = false;
        for (ColumnWalk& walk : walks) {
            if (y < walk.top || y >= walk.bottom) {
                open = false;
                continue;
            }
            // The extra row without a branch: neighbouring columns take it
            // on different rows, which a predictor cannot follow.
            walk.error += walk.remainder;
            const std::ptrdiff_t extra = walk.error >= 0 ? -1 : 0;
            walk.src += srcPitch & extra;
            walk.error -= walk.denominator & static_cast<std::int32_t>(extra);
            if (!open || !walk.joins) {
                drawRun();
                runX = walk.x;
                open = true;
            }
            std::memcpy(out, walk.src, kSrcBytes);
            out += kSrcBytes;
            walk.src += walk.step;
        }
        drawRun();
    }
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
    buffer.resize(pitch * static_cast<std::size_t>(std::min(h_, kMirrorBand)));
    // Source column i lands at x + w - 1 - i: column w - 1 - i of the copy,
    // drawn whole at (x, y), a band of rows at a time.
    CSurfaceInfo mirrored;
    mirrored.hasMemory = true;
    mirrored.bits = buffer.data();
    mirrored.pitch = static_cast<std::int32_t>(pitch);
    mirrored.width = w_;
    mirrored.type = srcInfo_->type;
    mirrored.colorKey = srcInfo_->colorKey;
    mirrored.HandOutPixels();  // the buffer is written again for every band
    for (int top = 0; top < h_; top += kMirrorBand) {
        const int rows = std::min(kMirrorBand, h_ - top);
        for (int row = 0; row < rows; ++row) {
            std::uint8_t* to = buffer.data() + pitch * static_cast<std::size_t>(row);
            const std::uint8_t* from = srcInfo_->PixelAddress(0, top + row);
            switch (bytes) {
                case 4: MirrorRow<4>(to, from, w_); break;
                case 3: MirrorRow<3>(to, from, w_); break;
                default: MirrorRow<2>(to, from, w_); break;
            }
        }
        mirrored.height = rows;
        Kernel(mirrored, x_, y_ + top, nullptr, Rect{0, 0, w_, rows});
    }
}

void PieceDrawer::Prepare(int w, int h) {
    if (w <= 0 || h <= 0) return;
    const std::size_t width = static_cast<std::size_t>(w);
    // The widest pixels drawn, 4 bytes.
    constexpr std::size_t kBytes = 4;
    SharedCoverage& shared = Shared();
    const std::size_t words = (width + 63) / 64 * static_cast<std::size_t>(h);
    if (!shared.busy && shared.bits.size() < words) shared.bits.assign(words, 0);
    if (RowBuffer().size() < width * kBytes) RowBuffer().resize(width * kBytes);
    const std::size_t band = width * kBytes * static_cast<std::size_t>(std::min(h, kMirrorBand));
    if (MirrorBuffer().size() < band) MirrorBuffer().resize(band);
    std::vector<ColumnWalk>& walks = ColumnWalks();
    if (walks.capacity() < width) {
        walks.resize(width);
        walks.clear();
    }
}

}  // namespace trans
