/*
 * Builds a complete JPEG in memory, colour by colour from a callback. The headers go into one byte
 * vector first, and a BitWriter then appends the coded blocks to that same vector. Each block
 * costs a DC difference and one end-of-block bit for each of its three components. The Huffman
 * tables declared in the headers must match the codes the block loop writes.
 */
#include "flat_jpeg.h"

#include <algorithm>
#include <cmath>

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16BE(Bytes& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// The length counts its own two bytes but not the marker's: the quantisation table's 67 is 2 + 1 +
// 64.
void Marker(Bytes& out, std::uint8_t code, unsigned length) {
    out.push_back(0xFF);
    out.push_back(code);
    Put16BE(out, length);
}

// Entropy-coded bits, most significant first, with a 0 byte after every 0xFF.
class BitWriter {
public:
    explicit BitWriter(Bytes& out) : out_(out) {}
    void Put(unsigned bits, int count) {
        for (int i = count - 1; i >= 0; --i) {
            byte_ = static_cast<std::uint8_t>(byte_ << 1 | ((bits >> i) & 1));
            if (++filled_ == 8) Flush();
        }
    }
    // Pads the last byte with 1 bits.
    void Finish() {
        while (filled_ != 0) Put(1, 1);
    }

private:
    void Flush() {
        out_.push_back(byte_);
        // In coded data a bare 0xFF would start a marker; the 0 after it tells the decoder that it
        // is data.
        if (byte_ == 0xFF) out_.push_back(0);
        byte_ = 0;
        filled_ = 0;
    }
    Bytes& out_;
    std::uint8_t byte_ = 0;
    int filled_ = 0;
};

// The quantiser of every coefficient: with 8, a flat block's stored DC term
// is its level-shifted sample value.
constexpr int kQuant = 8;

// Gives the number of bits in the magnitude: 0 for 0, 3 for 5 or -5, 8 for 255.
int Category(int v) {
    int magnitude = v < 0 ? -v : v, bits = 0;
    while (magnitude) ++bits, magnitude >>= 1;
    return bits;
}

}  // namespace

std::vector<std::uint8_t> MakeFlatBlockJpeg(int width, int height,
                                            const std::function<std::uint32_t(int, int)>& blockColour) {
    Bytes out = {0xFF, 0xD8};
    Marker(out, 0xDB, 67);  // one quantisation table
    out.push_back(0);
    for (int i = 0; i < 64; ++i) out.push_back(kQuant);
    Marker(out, 0xC0, 17);  // baseline, three components, no subsampling
    out.push_back(8);
    Put16BE(out, static_cast<unsigned>(height));
    Put16BE(out, static_cast<unsigned>(width));
    out.push_back(3);
    for (std::uint8_t id = 1; id <= 3; ++id) {
        out.push_back(id);
        out.push_back(0x11);
        out.push_back(0);
    }
    // DC table: categories 0..11, every code 4 bits long (code = category).
    Marker(out, 0xC4, 31);
    out.push_back(0x00);
    // Codes of one length are numbered upwards from 0 in the order of the symbols below, which
    // makes each code equal its category.
    for (int length = 1; length <= 16; ++length) out.push_back(length == 4 ? 12 : 0);
    for (std::uint8_t s = 0; s < 12; ++s) out.push_back(s);
    // AC table: only the end of block, code "0".
    Marker(out, 0xC4, 20);
    out.push_back(0x10);
    for (int length = 1; length <= 16; ++length) out.push_back(length == 1 ? 1 : 0);
    out.push_back(0x00);
    Marker(out, 0xDA, 12);
    out.push_back(3);
    for (std::uint8_t id = 1; id <= 3; ++id) {
        out.push_back(id);
        out.push_back(0x00);
    }
    out.push_back(0);
    out.push_back(63);
    out.push_back(0);

    BitWriter bits(out);
    // Each component is predicted from its own last block, starting at 0 as the decoder does: DC
    // terms 10 and 7 are stored as 10 and -3.
    int previous[3] = {0, 0, 0};
    for (int by = 0; by < height / 8; ++by)
        for (int bx = 0; bx < width / 8; ++bx) {
            const std::uint32_t rgb = blockColour(bx, by);
            const double r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
            const double ycc[3] = {0.299 * r + 0.587 * g + 0.114 * b, 128 - 0.168736 * r - 0.331264 * g + 0.5 * b,
                                   128 + 0.5 * r - 0.418688 * g - 0.081312 * b};
            for (int c = 0; c < 3; ++c) {
                // The range is -128..127, so a difference is at most 255 either way and its
                // category at most 8, well inside the table.
                const int dc = std::clamp(static_cast<int>(std::lround(ycc[c])), 0, 255) - 128;
                const int diff = dc - previous[c];
                previous[c] = dc;
                const int category = Category(diff);
                bits.Put(static_cast<unsigned>(category), 4);
                if (category) {
                    // A negative difference is stored with a leading 0 bit: 5 is 101 in category
                    // 3, while -5 becomes -5 + 8 - 1 = 2, or 010.
                    const int value = diff >= 0 ? diff : diff + (1 << category) - 1;
                    bits.Put(static_cast<unsigned>(value), category);
                }
                bits.Put(0, 1);  // end of block
            }
        }
    // The last partial byte must go out before the end marker, or the final blocks would lose
    // bits.
    bits.Finish();
    out.push_back(0xFF);
    out.push_back(0xD9);
    return out;
}
