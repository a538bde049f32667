// A picture plug-in for the "MVT1" format: the 4 bytes "MVT1", width and
// height as little-endian u32, then width x height pixels of R, G, B bytes,
// top row first. Files are padded to at least 2,048 bytes, as plug-in
// callers only offer longer files. The picture comes back as a 24-bit
// bottom-up DIB.

#include <cstdlib>
#include <cstring>

#include "platform/image_decoder_plugin.h"

namespace {

constexpr std::size_t kHeader = 12;

std::uint32_t U32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void Put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Width and height of a well-formed picture of `size` bytes; false otherwise.
bool Measure(const unsigned char* data, std::size_t size, std::uint32_t& w, std::uint32_t& h) {
    if (size < kHeader || std::memcmp(data, "MVT1", 4) != 0) return false;
    w = U32(data + 4);
    h = U32(data + 8);
    if (w == 0 || h == 0 || w > 4096 || h > 4096) return false;
    return std::uint64_t(w) * h * 3 <= size - kHeader;
}

PluginBlock* NewBlock(std::size_t size) {
    auto* block = static_cast<PluginBlock*>(std::calloc(1, sizeof(PluginBlock) + size));
    if (block) block->size = size;
    return block;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int IsSupported(const char*, const void* head) {
    return head != nullptr && std::memcmp(head, "MVT1", 4) == 0;
}

__attribute__((visibility("default"))) int GetPictureInfo(const char* data, long size, unsigned,
                                                          PluginPictureInfo* info) {
    std::uint32_t w, h;
    if (size < 0 || !Measure(reinterpret_cast<const unsigned char*>(data), std::size_t(size), w, h)) return 2;
    std::memset(info, 0, sizeof *info);
    info->width = std::int32_t(w);
    info->height = std::int32_t(h);
    info->colorDepth = 24;
    return 0;
}

__attribute__((visibility("default"))) int GetPicture(const char* data, long size, unsigned, PluginBlock** info,
                                                      PluginBlock** bits, void*, long) {
    const auto* in = reinterpret_cast<const unsigned char*>(data);
    std::uint32_t w, h;
    if (size < 0 || !Measure(in, std::size_t(size), w, h)) return 2;
    const std::size_t stride = (std::size_t(w) * 3 + 3) & ~std::size_t(3);
    *info = NewBlock(40);
    *bits = NewBlock(stride * h);
    if (*info == nullptr || *bits == nullptr) {
        std::free(*info);
        std::free(*bits);
        return 4;
    }
    unsigned char* header = PluginBlockData(*info);
    Put32(header, 40);
    Put32(header + 4, w);
    Put32(header + 8, h);
    header[12] = 1;   // planes
    header[14] = 24;  // bits per pixel
    unsigned char* out = PluginBlockData(*bits);
    for (std::uint32_t y = 0; y < h; ++y) {
        const unsigned char* src = in + kHeader + std::size_t(y) * w * 3;
        unsigned char* dst = out + std::size_t(h - 1 - y) * stride;
        for (std::uint32_t x = 0; x < w; ++x) {
            dst[x * 3] = src[x * 3 + 2];
            dst[x * 3 + 1] = src[x * 3 + 1];
            dst[x * 3 + 2] = src[x * 3];
        }
    }
    return 0;
}
}
