// morvel-image, run as a game author runs it: info on a picture, and convert
// to VOZ and back to BMP with the pixels kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../graphics/image_test_support.h"
#include "tool_run.h"

namespace {

// Both output streams are joined, so the tests find error messages and notes in the same text as
// the results.
ToolRun Tool(const std::string& args) { return RunTool("morvel-image", args, "2>&1"); }

TEST(ImageTool, InfoAndConvertThroughTheGameLoader) {
    TempFolder folder;
    // A width of 3 makes rows of 9 bytes, which a 24-bit BMP pads to 12, so the round trip also
    // covers the padding.
    folder.Write("p.bmp", MakeBmp(3, 2, {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x000000}));
    ToolRun info = Tool("info " + folder.Host("p.bmp"));
    EXPECT_EQ(info.status, 0);
    EXPECT_NE(info.out.find("3 x 2, BMP (24-bit, decoded directly)"), std::string::npos) << info.out;

    ASSERT_EQ(Tool("convert " + folder.Host("p.bmp") + " " + folder.Host("p.voz")).status, 0);
    info = Tool("info " + folder.Host("p.voz"));
    EXPECT_NE(info.out.find("3 x 2, VOZ"), std::string::npos) << info.out;
    ASSERT_EQ(Tool("convert " + folder.Host("p.voz") + " " + folder.Host("q.bmp")).status, 0);
    const Bytes original = folder.Read("p.bmp"), back = folder.Read("q.bmp");
    ASSERT_EQ(back.size(), original.size());
    // The first 54 bytes are the two BMP headers; they may differ, while the pixel bytes after
    // them may not.
    EXPECT_TRUE(std::equal(back.begin() + 54, back.end(), original.begin() + 54));  // the same pixels

    ASSERT_EQ(Tool("convert " + folder.Host("p.bmp") + " " + folder.Host("r.voz") + " --raw").status, 0);
    // Stored raw, the file is a 24-byte header and 4 bytes for each of the 3 x 2 pixels: 48 in
    // all.
    EXPECT_EQ(folder.Read("r.voz").size(), 24u + 3u * 2u * 4u);
}

// A PNG as authors have them: a 2 x 1 RGBA picture (half-transparent red,
// opaque green) and a 1 x 1 grey one without alpha.
Bytes Png(int width, int height, int colourType, const Bytes& rows);

// Colour type 6 is RGBA. The first 0 is the row's filter byte (none), so the row is 1 + 2 * 4 = 9
// bytes.
Bytes PngRgba() { return Png(2, 1, 6, {0, 255, 0, 0, 128, 0, 255, 0, 255}); }
// Colour type 0 is grey: one filter byte and one sample, which has to come out as three equal
// colour bytes.
Bytes PngGrey() { return Png(1, 1, 0, {0, 0x40}); }

TEST(ImageTool, ConvertReadsPngIntoBmpOrVozWithOrWithoutAlpha) {
    TempFolder folder;
    folder.Write("a.png", PngRgba());
    folder.Write("g.png", PngGrey());
    // The VOZ pixels are expected as B, G, R, alpha: half-transparent red 255, 0, 0, 128 becomes
    // 0, 0, 255, 128, and --opaque turns the 128 into 255.
    const struct {
        std::string args;
        const char* out;
        Bytes pixels;  // what the file ends with
        bool note;     // the alpha-dropped note on stderr
    } cases[] = {
        {"a.png a.voz --raw", "a.voz", {0, 0, 255, 128, 0, 255, 0, 255}, false},
        {"a.png o.voz --raw --opaque", "o.voz", {0, 0, 255, 255, 0, 255, 0, 255}, false},
        {"g.png g.voz --raw", "g.voz", {0x40, 0x40, 0x40, 255}, false},
        {"a.png a.bmp", "a.bmp", {0, 0, 255, 0, 255, 0, 0, 0}, true},  // one row of B, G, R, padded to 4
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        std::string args = "convert";
        // Splits the arguments at blanks. For the last word, space is set to the end of the text,
        // so the next at lies beyond it and the loop stops.
        for (std::size_t at = 0, space; at <= c.args.size(); at = space + 1) {
            space = c.args.find(' ', at);
            if (space == std::string::npos) space = c.args.size();
            const std::string word = c.args.substr(at, space - at);
            // Options go through as they are; other words are file names and become paths in the
            // scratch folder.
            args += " " + (word.rfind("--", 0) == 0 ? word : folder.Host(word));
        }
        const ToolRun run = Tool(args);
        EXPECT_EQ(run.status, 0) << run.out;
        // Checks both ways: the note has to appear for the BMP case and stay away from the VOZ
        // ones.
        EXPECT_EQ(run.out.find("BMP keeps no alpha") != std::string::npos, c.note) << run.out;
        const Bytes written = folder.Read(c.out);
        // Has to come first: with a shorter file, the iterator taken back from the end below would
        // lie before its beginning.
        ASSERT_GE(written.size(), c.pixels.size());
        EXPECT_TRUE(std::equal(c.pixels.begin(), c.pixels.end(), written.end() - std::ptrdiff_t(c.pixels.size())));
        EXPECT_EQ(Tool("info " + folder.Host(c.out)).status, 0) << "the game reads what was written";
    }
    const ToolRun info = Tool("info " + folder.Host("a.png"));
    // Reading PNG belongs to convert; info fails on one but must name the format in its message.
    EXPECT_EQ(info.status, 1);
    EXPECT_NE(info.out.find("PNG"), std::string::npos) << info.out;
    const Bytes whole = PngRgba();
    // The signature (8) and the header chunk (25) take 33 bytes, so a cut at 40 falls inside the
    // next chunk's type, before any pixel data.
    folder.Write("cut.png", Bytes(whole.begin(), whole.begin() + 40));
    const ToolRun cut = Tool("convert " + folder.Host("cut.png") + " " + folder.Host("cut.voz"));
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.out.find("damaged PNG"), std::string::npos) << cut.out;
    // A failed conversion leaves no output file behind.
    EXPECT_FALSE(folder.Exists("cut.voz"));
}

TEST(ImageTool, HelpExplainsEveryCommandAndOption) {
    const ToolRun help = Tool("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* word : {"info FILE", "convert IN OUT", "--raw", "--opaque", ".bmp", ".voz", "PNG", "alpha"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
}

TEST(ImageTool, ErrorsAndUsage) {
    TempFolder folder;
    folder.Write("t.txt", Bytes(64, 'x'));
    ToolRun bad = Tool("info " + folder.Host("t.txt"));
    EXPECT_EQ(bad.status, 1);
    EXPECT_FALSE(bad.out.empty());
    EXPECT_EQ(Tool("convert " + folder.Host("t.txt") + " " + folder.Host("o.bmp")).status, 1);
    EXPECT_FALSE(folder.Exists("o.bmp"));
    // Status 2 marks a wrong call and 1 a file that can't be read. The input is as unreadable as
    // above, yet the .png output name decides the result.
    EXPECT_EQ(Tool("convert " + folder.Host("t.txt") + " " + folder.Host("o.png")).status, 2);
    EXPECT_EQ(Tool("").status, 2);
}

// The CRC-32 that PNG uses, taken bit by bit from the given offset to the end.
std::uint32_t Crc(const Bytes& data, std::size_t from) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < data.size(); ++i) {
        crc ^= data[i];
        // 0u - (crc & 1) is all ones when the lowest bit is set and 0 otherwise, so the polynomial
        // is mixed in just for a set bit.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// PNG numbers go high byte first: a width of 2 is written 0, 0, 0, 2.
void PutBe(Bytes& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
}

void Chunk(Bytes& out, const char* type, const Bytes& data) {
    PutBe(out, std::uint32_t(data.size()));
    // Taken after the length is written, because the CRC covers the type and the data but not the
    // length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBe(out, Crc(out, start));
}

// Rows (each with its filter byte) in one stored deflate block.
Bytes Png(int width, int height, int colourType, const Bytes& rows) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBe(header, std::uint32_t(width));
    PutBe(header, std::uint32_t(height));
    // Bit depth 8, the colour type, then compression, filter method and interlace, all 0; with the
    // two sizes this makes the 13 bytes of IHDR.
    header.insert(header.end(), {8, std::uint8_t(colourType), 0, 0, 0});
    Chunk(out, "IHDR", header);
    // The zlib header, a byte marking the last and stored block, then the length and its
    // complement, low byte first: 9 bytes give 09 00 F6 FF. The length has 16 bits, so rows may
    // hold at most 65535 bytes.
    Bytes z = {0x78,
               0x01,
               0x01,
               std::uint8_t(rows.size()),
               std::uint8_t(rows.size() >> 8),
               std::uint8_t(~rows.size()),
               std::uint8_t(~rows.size() >> 8)};
    z.insert(z.end(), rows.begin(), rows.end());
    // The Adler-32 sum over the uncompressed rows, which ends a zlib stream. For the grey
    // picture's 0, 0x40, a ends at 65 and b at 66, written as 0x00420041.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : rows) a = (a + byte) % 65521, b = (b + a) % 65521;
    PutBe(z, b << 16 | a);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

}  // namespace
