#include "frame/lzss.h"

#include <cstring>
#include <new>

int CLZSS::Decode(const std::uint8_t* source, std::uint32_t sourceSize, smart_ptr<std::uint8_t>& out,
                  std::uint32_t size) {
    if (size == 0) return 1;
    if (out.get()) {
        const std::uint32_t count = out.GetCount();
        if (count < out.GetOffset() || count - out.GetOffset() < size) return 3;
        std::uint8_t* target = out.get() + out.GetOffset();
        return Decode(source, sourceSize, &target, size, false);
    }
    std::uint8_t* buffer = nullptr;
    const int result = Decode(source, sourceSize, &buffer, size, true);
    if (result == 0) out.Reset(buffer, static_cast<int>(size));
    return result;
}

int CLZSS::Decode(const std::uint8_t* source, std::uint32_t sourceSize, std::uint8_t** out, std::uint32_t size,
                  bool allocate) {
    if (size == 0) return 1;
    if (allocate) *out = new std::uint8_t[size];
    std::uint8_t* const target = *out;
    std::memset(ring_, 0, sizeof ring_);
    unsigned r = N - F;
    unsigned flags = 0;
    std::uint32_t in = 0;
    std::uint32_t produced = 0;
    for (;;) {
        flags >>= 1;
        if (!(flags & 0x100)) {
            if (in >= sourceSize) break;
            flags = source[in++] | 0xFF00u;
        }
        if (flags & 1) {
            if (in >= sourceSize) break;
            const std::uint8_t c = source[in++];
            target[produced++] = c;
            ring_[r] = c;
            r = (r + 1) & (N - 1);
            if (produced == size) return 0;
        } else {
            if (sourceSize - in < 2) break;
            const unsigned b0 = source[in];
            const unsigned b1 = source[in + 1];
            in += 2;
            unsigned position = b0 | ((b1 & 0xF0u) << 4);
            const unsigned length = (b1 & 0x0Fu) + kMinMatch;
            for (unsigned k = 0; k < length; ++k) {
                const std::uint8_t c = ring_[position];
                position = (position + 1) & (N - 1);
                target[produced++] = c;
                ring_[r] = c;
                r = (r + 1) & (N - 1);
                if (produced == size) return 0;
            }
        }
    }
    // The packed bytes ended before the output was full.
    if (allocate) {
        delete[] *out;
        *out = nullptr;
    }
    return 2;
}

int CLZSS::Encode(const std::uint8_t* source, smart_ptr<std::uint8_t>& out, std::uint32_t size,
                  std::uint32_t* packedSize) {
    if (out.get()) return Encode(source, nullptr, size, packedSize, false);
    std::uint8_t* buffer = nullptr;
    const int result = Encode(source, &buffer, size, packedSize, true);
    if (result == 0) out.Reset(buffer, static_cast<int>(size - 8));
    return result;
}

int CLZSS::Encode(const std::uint8_t* source, std::uint8_t** out, std::uint32_t size, std::uint32_t* packedSize,
                  bool allocate) {
    if (size < 17) {
        if (allocate && out) *out = nullptr;
        return 1;
    }
    const std::uint32_t limit = size - 8;
    std::uint8_t* target = nullptr;
    if (allocate) {
        target = new std::uint8_t[limit];
        *out = target;
    }

    for (int i = N + 1; i <= N + 256; ++i) right_[i] = NIL;
    for (int i = 0; i < N; ++i) parent_[i] = NIL;
    std::memset(ring_, 0, sizeof ring_);

    std::uint8_t group[17];
    group[0] = 0;
    unsigned groupLength = 1;
    unsigned mask = 1;
    std::uint32_t packed = 0;
    bool failed = false;

    int s = 0;
    int r = N - F;
    std::uint32_t in = 0;
    int len = 0;
    for (; len < F && in < size; ++len) ring_[r + len] = source[in++];
    for (int i = 1; i <= F; ++i) InsertNode(r - i);
    InsertNode(r);

    auto flush = [&] {
        packed += groupLength;
        if (packed >= limit) {
            failed = true;
            return;
        }
        if (target) std::memcpy(target + packed - groupLength, group, groupLength);
        group[0] = 0;
        groupLength = 1;
        mask = 1;
    };

    do {
        if (matchLength_ > len) matchLength_ = len;
        if (matchLength_ < kMinMatch) {
            matchLength_ = 1;
            group[0] |= static_cast<std::uint8_t>(mask);
            group[groupLength++] = ring_[r];
        } else {
            group[groupLength++] = static_cast<std::uint8_t>(matchPosition_);
            group[groupLength++] =
                static_cast<std::uint8_t>(((matchPosition_ >> 4) & 0xF0) | (matchLength_ - kMinMatch));
        }
        mask <<= 1;
        if (mask == 0x100) {
            flush();
            if (failed) break;
        }
        const int last = matchLength_;
        int i = 0;
        for (; i < last && in < size; ++i) {
            DeleteNode(s);
            const std::uint8_t c = source[in++];
            ring_[s] = c;
            if (s < F - 1) ring_[s + N] = c;
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            InsertNode(r);
        }
        while (i++ < last) {
            DeleteNode(s);
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            if (--len) InsertNode(r);
        }
    } while (len > 0);

    if (!failed && groupLength > 1) flush();
    if (packedSize) *packedSize = packed;
    if (failed) {
        if (allocate) {
            delete[] target;
            *out = nullptr;
        }
        return 1;
    }
    return 0;
}

void CLZSS::InsertNode(int r) {
    int cmp = 1;
    const std::uint8_t* key = &ring_[r];
    int p = N + 1 + key[0];
    right_[r] = left_[r] = NIL;
    matchLength_ = 0;
    for (;;) {
        if (cmp >= 0) {
            if (right_[p] != NIL) {
                p = right_[p];
            } else {
                right_[p] = r;
                parent_[r] = p;
                return;
            }
        } else {
            if (left_[p] != NIL) {
                p = left_[p];
            } else {
                left_[p] = r;
                parent_[r] = p;
                return;
            }
        }
        int i = 1;
        for (; i < F; ++i)
            if ((cmp = key[i] - ring_[p + i]) != 0) break;
        if (i > matchLength_) {
            matchPosition_ = p;
            if ((matchLength_ = i) >= F) break;
        }
    }
    // A full match: the new string takes p's place in the tree.
    parent_[r] = parent_[p];
    left_[r] = left_[p];
    right_[r] = right_[p];
    parent_[left_[p]] = r;
    parent_[right_[p]] = r;
    if (right_[parent_[p]] == p)
        right_[parent_[p]] = r;
    else
        left_[parent_[p]] = r;
    parent_[p] = NIL;
}

void CLZSS::DeleteNode(int p) {
    if (parent_[p] == NIL) return;
    int q;
    if (right_[p] == NIL) {
        q = left_[p];
    } else if (left_[p] == NIL) {
        q = right_[p];
    } else {
        q = left_[p];
        if (right_[q] != NIL) {
            do q = right_[q];
            while (right_[q] != NIL);
            right_[parent_[q]] = left_[q];
            parent_[left_[q]] = parent_[q];
            left_[q] = left_[p];
            parent_[left_[p]] = q;
        }
        right_[q] = right_[p];
        parent_[right_[p]] = q;
    }
    parent_[q] = parent_[p];
    if (right_[parent_[p]] == p)
        right_[parent_[p]] = q;
    else
        left_[parent_[p]] = q;
    parent_[p] = NIL;
}
