// The headers of the two formats the system writes, byte for byte, and the
// checks a VOZ header passes before anything is decoded from it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "allocation_ledger.h"
#include "graphics/bmp_format.h"
#include "graphics/voz_format.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(BmpFormat, HeadersOfA24BitFile) {
    std::uint8_t h[54];
    // A non-zero filling, so that a byte the writer leaves out shows up as 0xCC instead of passing
    // for a zero.
    std::memset(h, 0xCC, sizeof h);
    // Width 3, height 2 and a row of 12 bytes: 3 pixels of 3 bytes make 9, rounded up to 12.
    bmp::WriteHeaders24(h, 3, 2, 12);
    const Bytes expected = {
        'B',  'M',  78, 0, 0,    0,    0, 0, 0, 0, 54, 0, 0, 0,  // file header: size 54 + 2 x 12, offset 54
        40,   0,    0,  0, 3,    0,    0, 0, 2, 0, 0,  0,        // info size, width, height (bottom-up)
        1,    0,    24, 0, 0,    0,    0, 0, 0, 0, 0,  0,        // planes, bit count, BI_RGB, size image 0
        0xC4, 0x0E, 0,  0, 0xC4, 0x0E, 0, 0,                     // 3780 pixels per metre
        0,    0,    0,  0, 0,    0,    0, 0};                    // colours used, important
    EXPECT_EQ(Bytes(h, h + 54), expected);
}

// Five 24-bit pixels take 15 bytes and get one of padding; three 16-bit pixels take 6 and get two.
// Rows that already end on a multiple of four stay as they are.
TEST(BmpFormat, RowStrideRoundsUpToFourBytes) {
    EXPECT_EQ(bmp::RowStride(1, 24), 4);
    EXPECT_EQ(bmp::RowStride(3, 24), 12);
    EXPECT_EQ(bmp::RowStride(5, 24), 16);
    EXPECT_EQ(bmp::RowStride(3, 16), 8);
    EXPECT_EQ(bmp::RowStride(2, 16), 4);
}

// Builds a VOZ file in memory with zeros for data. The real number of data bytes is given apart
// from the sizes in the header, so a case can make the header claim more than the file holds.
Bytes Voz(std::uint32_t w, std::uint32_t h, std::uint32_t flag, std::uint32_t unpacked, std::uint32_t stored,
          std::size_t dataBytes) {
    Bytes b(voz::kHeaderSize + dataBytes, 0);
    voz::WriteHeader(b.data(), {voz::kMagic, w, h, flag, unpacked, stored});
    return b;
}

TEST(VozFormat, HeaderWordsRoundTrip) {
    Bytes b = Voz(1, 1, 0, 4, 4, 4);
    // Six 32-bit words, lowest byte first: magic, width, height, flag, unpacked size, stored size.
    const Bytes head = {0x79, 0x67, 0x61, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0};
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 24), head);
    voz::Header h = voz::ReadHeader(b.data());
    EXPECT_EQ(h.magic, voz::kMagic);
    EXPECT_EQ(h.unpackedSize, 4u);
}

TEST(VozFormat, ValidateRefusesWhatCannotBeDecodedSafely) {
    struct Case {
        std::string name;
        Bytes file;
        voz::Check expected;
    };
    Bytes notVoz = Voz(1, 1, 0, 4, 4, 4);
    // Changes the top byte of the magic, so all four bytes have to be compared.
    notVoz[3] = 1;
    Bytes cut = Voz(1, 1, 0, 4, 4, 4);
    // The magic is still whole in these 20 bytes but the 24-byte header is not, hence Damaged and
    // not NotVoz.
    cut.resize(20);
    // A sound 2 x 3 picture unpacks to 2 * 3 * 4 = 24 bytes. Several cases aim at 32-bit
    // wraparound: 32768 * 32768 * 4 is 2^32, which wraps to the 0 in the header, and so does
    // 0x80000000 * 2. The 30000 x 30000 picture has a correct size that still fits 32 bits, and is
    // refused for its number of pixels.
    const std::vector<Case> cases = {
        {"raw", Voz(2, 3, 0, 24, 24, 24), voz::Check::Ok},
        {"packed", Voz(2, 3, 1, 24, 5, 5), voz::Check::Ok},
        {"packed with any non-zero flag", Voz(2, 3, 7, 24, 5, 9), voz::Check::Ok},
        {"wrong magic", notVoz, voz::Check::NotVoz},
        {"shorter than the magic", Bytes{0x79, 0x67}, voz::Check::NotVoz},
        {"header cut short", cut, voz::Check::Damaged},
        {"zero width", Voz(0, 3, 0, 0, 0, 0), voz::Check::Damaged},
        {"zero height", Voz(2, 0, 0, 0, 0, 0), voz::Check::Damaged},
        {"huge size", Voz(0x80000000u, 2, 0, 0, 0, 0), voz::Check::Damaged},
        {"too many pixels", Voz(30000, 30000, 1, 3600000000u, 1, 1), voz::Check::Damaged},
        {"unpacked size not w x h x 4", Voz(2, 3, 0, 25, 25, 25), voz::Check::Damaged},
        {"unpacked size overflowing 32 bits", Voz(32768, 32768, 1, 0, 1, 1), voz::Check::Damaged},
        {"stored data past the end", Voz(2, 3, 1, 24, 6, 5), voz::Check::Damaged},
        {"raw data shorter than the pixels", Voz(2, 3, 0, 24, 20, 24), voz::Check::Damaged},
        {"packed without data", Voz(2, 3, 1, 24, 0, 0), voz::Check::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        voz::Header h;
        EXPECT_EQ(voz::Validate(c.file.data(), c.file.size(), &h), c.expected);
    }
}

// Packing runs out of memory at each of its allocations in turn: it throws,
// leaves the output empty and keeps no block of its own, the packed bytes
// it had made before the copy among them.
TEST(VozFormat, PackingOutOfMemoryKeepsNothing) {
    Bytes pixels(32 * 32 * 4);
    // Runs that pack well: four equal bytes in every twelve, the rest holding a value that changes
    // only every 64 bytes.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(i % 12 < 4 ? 0x20 : i / 64);
    int allocations = 0;
    int liveAfterPacking = 0;
    // Declared outside the block so that its memory is still held when the live blocks are
    // counted.
    Bytes packed;
    {
        // This run refuses nothing and only counts; its total tells the loop below how many
        // failures to try. The numbers are copied out before the ledger closes and checked
        // afterwards, so allocations made by those checks are not among them.
        AllocationLedger ledger;
        ASSERT_TRUE(voz::Pack(pixels.data(), pixels.size(), packed));
        allocations = ledger.Asked();
        liveAfterPacking = ledger.Live();
    }
    ASSERT_LT(packed.size(), pixels.size());
    EXPECT_EQ(liveAfterPacking, 1) << "the output alone";
    ASSERT_GE(allocations, 3) << "the codec, its packed bytes and their copy";

    for (int n = 1; n <= allocations; ++n) {
        // Set before the ledger opens, so that what the trace allocates does not shift the
        // numbering of the packer's own allocations.
        SCOPED_TRACE(n);
        Bytes out;
        bool threw = false;
        int live = 0;
        {
            AllocationLedger ledger(n);
            try {
                voz::Pack(pixels.data(), pixels.size(), out);
            } catch (const std::bad_alloc&) {
                threw = true;
            }
            // Read after the catch, when unwinding has destroyed the packer's locals: a block
            // still live here has been leaked or left in the output.
            live = ledger.Live();
        }
        EXPECT_TRUE(threw);
        EXPECT_EQ(live, 0);
        EXPECT_TRUE(out.empty());
    }
}

}  // namespace
