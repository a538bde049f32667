#pragma once
// LZSS over a 4096-byte ring, with a binary search tree per first byte for
// the match search. Packed pack-archive entries and VOZ pixel data use it.
//
// Stream: groups of one flag byte and up to 8 items, flag bits from the least
// significant up; 1 = a literal byte, 0 = a match of two bytes b0 b1 naming
// the absolute ring position b0 | (b1 & 0xF0) << 4 and the length
// (b1 & 0x0F) + 3. No header and no end marker: the reader knows the size.

#include <cstdint>

#include "frame/smart_ptr.h"

class ICompressor {
public:
    virtual ~ICompressor() = default;
    virtual int Decode(const std::uint8_t* source, std::uint32_t sourceSize, smart_ptr<std::uint8_t>& out,
                       std::uint32_t size) = 0;
    virtual int Decode(const std::uint8_t* source, std::uint32_t sourceSize, std::uint8_t** out, std::uint32_t size,
                       bool allocate) = 0;
    virtual int Encode(const std::uint8_t* source, smart_ptr<std::uint8_t>& out, std::uint32_t size,
                       std::uint32_t* packedSize) = 0;
    virtual int Encode(const std::uint8_t* source, std::uint8_t** out, std::uint32_t size, std::uint32_t* packedSize,
                       bool allocate) = 0;
};

class CLZSS : public ICompressor {
public:
    static constexpr int N = 4096;  // ring size
    static constexpr int F = 18;    // longest match
    static constexpr int kMinMatch = 3;
    static constexpr int NIL = N;  // empty tree link

    // Unpacks into the buffer `out` holds (it must have room for `size`
    // bytes), or into a new buffer of `size` bytes that `out` then owns.
    // 0 done, 1 size 0, 2 the packed bytes end first, 3 out is too small.
    int Decode(const std::uint8_t* source, std::uint32_t sourceSize, smart_ptr<std::uint8_t>& out,
               std::uint32_t size) override;
    // Unpacks exactly `size` bytes into *out (a new[] buffer of `size` bytes
    // made here when `allocate`; freed again on failure). Reads no more than
    // `sourceSize` packed bytes. 0 done, 1 size 0, 2 the packed bytes end
    // before `size` bytes are produced.
    int Decode(const std::uint8_t* source, std::uint32_t sourceSize, std::uint8_t** out, std::uint32_t size,
               bool allocate) override;
    // Packs into a new buffer that `out` then owns when it is empty; when it
    // already holds one, only the packed size is computed.
    int Encode(const std::uint8_t* source, smart_ptr<std::uint8_t>& out, std::uint32_t size,
               std::uint32_t* packedSize) override;
    // Packs `size` bytes; the packed form must come out shorter than size - 8.
    // With `allocate` *out becomes a new[] buffer of size - 8 bytes holding
    // it; without, only the packed size is computed. 0 done, 1 the input is
    // shorter than 17 bytes or does not pack small enough.
    int Encode(const std::uint8_t* source, std::uint8_t** out, std::uint32_t size, std::uint32_t* packedSize,
               bool allocate) override;
    // The packed bytes the last successful Decode into *out read: a whole
    // stream ends with its last item, so fewer than it was given means the
    // stream is not the one its size says.
    std::uint32_t LastConsumed() const { return consumed_; }

private:
    void InsertNode(int r);
    void DeleteNode(int p);

    std::uint8_t ring_[N + F - 1];
    std::int32_t parent_[N + 1];
    std::int32_t left_[N + 1];
    std::int32_t right_[N + 257];
    int matchPosition_ = 0;
    int matchLength_ = 0;
    std::uint32_t consumed_ = 0;
};
