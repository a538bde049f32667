/*
 * Turns VOZ headers into bytes and back, checks a header against the file that carries it, and
 * packs or unpacks pixel data with LZSS. Validate belongs before Unpack: the Header it fills in
 * gives the stored and unpacked sizes that Unpack needs. Pack and Unpack each create a codec
 * object for the one call.
 */
#include "graphics/voz_format.h"

#include <memory>

#include "frame/lzss.h"
#include "graphics/bmp_format.h"
#include "platform/image_decoder.h"

namespace voz {

// The array order is the layout ReadHeader expects: word i goes to byte 4 * i, so storedSize, word
// 5, lands at 20.
void WriteHeader(std::uint8_t* out, const Header& h) {
    const std::uint32_t words[6] = {h.magic, h.width, h.height, h.compressed, h.unpackedSize, h.storedSize};
    for (int i = 0; i < 6; ++i) bmp::WriteU32(out + 4 * i, words[i]);
}

Header ReadHeader(const std::uint8_t* in) {
    Header h;
    h.magic = bmp::ReadU32(in);
    h.width = bmp::ReadU32(in + 4);
    h.height = bmp::ReadU32(in + 8);
    h.compressed = bmp::ReadU32(in + 12);
    h.unpackedSize = bmp::ReadU32(in + 16);
    h.storedSize = bmp::ReadU32(in + 20);
    return h;
}

Check Validate(const std::uint8_t* data, std::size_t size, Header* out) {
    // Fewer than four bytes is NotVoz; the right magic on a cut-off header is Damaged.
    if (data == nullptr || size < 4 || bmp::ReadU32(data) != kMagic) return Check::NotVoz;
    if (size < kHeaderSize) return Check::Damaged;
    const Header h = ReadHeader(data);
    // 64 bits, because 65536 x 65536 would come out as 0 in 32.
    const std::uint64_t w = h.width, ht = h.height;
    if (w < 1 || ht < 1 || w > std::uint64_t(platform::kMaxImageSide) || ht > std::uint64_t(platform::kMaxImageSide) ||
        w * ht > std::uint64_t(platform::kMaxImagePixels))
        return Check::Damaged;
    if (std::uint64_t(h.unpackedSize) != w * ht * 4) return Check::Damaged;
    // size is at least kHeaderSize here, so the subtraction cannot wrap. A raw 2 x 3 picture has
    // 24 pixel bytes and needs a file of 48 or more; extra bytes at the end are accepted.
    if (std::uint64_t(h.storedSize) > size - kHeaderSize) return Check::Damaged;
    if (h.compressed == 0 && h.storedSize < h.unpackedSize) return Check::Damaged;
    if (h.compressed != 0 && h.storedSize == 0) return Check::Damaged;
    if (out) *out = h;
    return Check::Ok;
}

bool Pack(const std::uint8_t* pixels, std::size_t size, std::vector<std::uint8_t>& out) {
    out.clear();
    if (size > UINT32_MAX) return false;
    auto codec = std::make_unique<CLZSS>();  // some 70 kB of ring and tree
    std::uint8_t* packed = nullptr;
    std::uint32_t packedSize = 0;
    if (codec->Encode(pixels, &packed, static_cast<std::uint32_t>(size), &packedSize, true) != 0) return false;
    // Owned before the copy, which may throw.
    const std::unique_ptr<std::uint8_t[]> owned(packed);
    out.assign(packed, packed + packedSize);
    return true;
}

bool Unpack(const std::uint8_t* stored, std::size_t storedSize, std::uint8_t* out, std::size_t outSize) {
    if (storedSize > UINT32_MAX || outSize > UINT32_MAX) return false;
    auto codec = std::make_unique_for_overwrite<CLZSS>();  // unpacking needs no zeroed ring
    // Decode gets the address of the local parameter, so the caller's own pointer cannot move.
    return codec->Decode(stored, static_cast<std::uint32_t>(storedSize), &out, static_cast<std::uint32_t>(outSize),
                         false) == 0;
}

}  // namespace voz
