// Worked values of the add, subtract and blend operations, each on a few
// pixels through GeneralBlt: saturation per channel, level resolutions,
// alpha weights, rounding, the bytes written besides the colour, and the
// sound choices (per-pixel keys on 16-bit pairs, saturating two-weight
// mixes, Rgb888 served by the keyed level operations, the 8-bit alpha
// composite keeping partial cover).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../test_surface.h"
#include "graphics/blend_tables.h"
#include "graphics/general_blt.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Pixel bytes in memory order.
Bytes W(std::initializer_list<int> words) {  // 16-bit pixels
    Bytes b;
    // The low byte goes first, so 0x8010 becomes the bytes 10 80. The casts drop everything above
    // bit 15, and the words keep their list order, so the first word is the leftmost pixel.
    for (int w : words) b.insert(b.end(), {static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8)});
    return b;
}
// The alpha cases use runs from 0 to 15, not 0 to 255. The default pad is a nonzero pattern, and a
// destination and its expected value built with the same pad require the operation to leave that
// byte as it was. For example, A16(0xF800, 8) gives 00 F8 08 5A.
Bytes A16(int word, int alpha, int pad = 0x5A) {  // one Argb565/Argb555 pixel
    return {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(alpha),
            static_cast<std::uint8_t>(pad)};
}
// Nothing is masked, so red and blue must stay within 0 to 31 and green within 0 to 63; a green of
// 64 would set the lowest red bit. P565(28, 58, 28) is 0xE75C, the word that one composite case
// spells out directly.
int P565(int r, int g, int b) { return r << 11 | g << 5 | b; }
// Here green has five bits as well, so all three channels run from 0 to 31 and bit 15 stays clear.
// P555(1, 1, 1) is 0x0421; a case that needs bit 15 set ors 0x8000 in itself.
int P555(int r, int g, int b) { return r << 10 | g << 5 | b; }

// One row of the table: the inputs of a single GeneralBlt call and the destination bytes it must
// leave. The table fills these fields by position, so moving or inserting a field shifts the
// meaning of the rows, sometimes without a compile error where neighbours share a type. The last
// three may be left out and are then 0.
struct Case {
    // Used only in failure messages, so it may contain spaces and punctuation and need not be
    // unique.
    std::string name;
    // As the table uses them: 2 and 3 add and subtract, 4 and 5 do so with a colour key, 6 and 7
    // scale by a level, 8 and 9 combine level and key. 10 blends by source alpha, 13 by a level,
    // 14 by a level with a key. 15 acts like 13 on a target with alpha and like 10 on one without.
    // 16 mixes with two weights and 17 adds a key to that.
    unsigned op;
    // Destination first, then source. These types also fix how many bytes a pixel takes in the
    // arrays below: a 565 pixel has two, Rgb888 three, Argb565 four.
    SurfaceType dt, st;
    // The destination before the call, the source, and the destination afterwards. Byte formats
    // are written as they lie in memory: blue first for Rgb888 and Xrgb8888, red first for
    // Abgr8888 and Xbgr8888. So subtracting the Rgb888 pixel {0, 0, 80} from an Abgr8888 pixel
    // lowers its first byte. expect must be as long as dst, because its length decides how many
    // bytes are compared.
    Bytes dst, src, expect;
    // Many 16-bit cases work in sixteen steps taken from the upper four bits of the low byte: 15
    // gives step 0 and changes nothing, 16 gives 1/15, 128 gives 8/15, and 240 already gives the
    // whole. Byte formats use the full 0 to 255 range.
    int value1 = 0, value2 = 0;     // level or weight 1, weight 2 (whole 32-bit values)
    // The default of 0 is a real key, black, so a keyed case with a black source sets 0x00FFFFFF
    // to have its pixel processed. For Argb8888 the top byte does not count: 0xFF010203 skips a
    // pixel with alpha 17. For Xrgb8888 and Xbgr8888 the unused byte does count: key 0x00010203
    // does not match a pixel whose X byte is 1.
    std::uint32_t colorKey = 0;     // 0xAARRGGBB of the source
};

// Expected values are truncated, and where that happens matters. A 565 blend truncates two
// products: white over white at alpha 8 gives 31*8/15 = 16 plus 31*7/15 = 14, so 30 and not 31.
// Byte level blends truncate the scaled difference instead: 200 toward 100 at level 100 moves by
// 100*100/255 = 39 and gives 161, while 100 toward 200 gives 139. Equal byte values therefore stay
// equal.
const std::vector<Case>& Cases() {
    // Built on the first call, so the suite registration below can ask for the size without
    // depending on the order in which globals are initialised. Tests are numbered by position
    // here; a case inserted in the middle renumbers those after it.
    static const std::vector<Case> cases = {
        // Saturated add and subtract.
        {"565 add saturates red and blue alone", 4, Rgb565, Rgb565, W({0x8010}), W({0x8010}), W({0xF81F})},
        {"565 subtract stops at 0", 5, Rgb565, Rgb565, W({0x0841}), W({0x1082}), W({0x0000})},
        {"16-bit key is tested per pixel, not per pair", 4, Rgb565, Rgb565, W({0x1000, 0x1000}),
         W({0xF81F, 0x0001}), W({0x1000, 0x1001}), 0, 0, 0x00FF00FF},
        {"Xrgb32 same-format add sums the unused byte", 4, Xrgb8888, Xrgb8888, {1, 2, 3, 0x10}, {1, 1, 1, 0x20},
         {2, 3, 4, 0x30}},
        {"Xrgb32 same-format subtract wraps the unused byte", 5, Xrgb8888, Xrgb8888, {5, 5, 5, 0x10},
         {1, 1, 1, 0x20}, {4, 4, 4, 0xF0}},
        {"Xrgb32 unused bytes 0x80 + 0x80", 2, Xrgb8888, Xrgb8888, {250, 1, 2, 0x80}, {10, 1, 2, 0x80},
         {255, 2, 4, 0x00}},
        {"Argb565 alpha 15 adds 14/15 into Rgb565", 2, Rgb565, Argb565, W({0}), A16(0xFFFF, 15),
         W({P565(28, 58, 28)})},
        {"Argb565 alpha 1 adds nothing", 2, Rgb565, Argb565, W({0x1234}), A16(0xFFFF, 1), W({0x1234})},
        {"Argb555 alpha 15 adds its whole colour", 2, Rgb555, Argb555, W({0}), A16(0x7FFF, 15), W({0x7FFF})},
        {"red saturates, green and blue add", 2, Rgb565, Rgb565, W({P565(31, 10, 10)}), W({P565(1, 5, 5)}),
         W({P565(31, 15, 15)})},
        {"subtract clamps one channel only", 3, Rgb565, Rgb565, W({P565(10, 10, 10)}), W({P565(20, 5, 5)}),
         W({P565(0, 5, 5)})},
        {"Argb32 alpha 0 into Xrgb32 adds nothing", 2, Xrgb8888, Argb8888, {1, 2, 3, 0}, {200, 200, 200, 0},
         {1, 2, 3, 0}},
        {"Argb32 alpha 255 into Rgb888 subtracts fully", 3, Rgb888, Argb8888, {100, 100, 100}, {30, 200, 0, 255},
         {70, 0, 100}},
        {"add into Argb8888 ends opaque", 2, Argb8888, Argb8888, {100, 100, 100, 0}, {0, 100, 200, 0},
         {100, 200, 255, 255}},
        {"subtract into Abgr8888 pairs red with red", 3, Abgr8888, Rgb888, {50, 9, 9, 7}, {0, 0, 80},
         {0, 9, 9, 255}},
        {"Argb565 keeps its alpha and pad", 2, Argb565, Argb565, A16(P565(20, 60, 0), 0, 0x77),
         A16(P565(20, 10, 0), 9), A16(P565(31, 63, 0), 0, 0x77)},
        {"Argb555 result clears bit 15", 2, Argb555, Rgb555, A16(0x8000 | P555(1, 1, 1), 3), W({P555(1, 1, 1)}),
         A16(P555(2, 2, 2), 3)},
        {"Xbgr8888 from Abgr8888 subtract: alpha 0 takes nothing, X cleared", 3, Xbgr8888, Abgr8888,
         {9, 9, 9, 0x44}, {200, 200, 200, 0}, {9, 9, 9, 0}},
        {"Xbgr8888 from Abgr8888 subtract: alpha 255 takes all", 3, Xbgr8888, Abgr8888, {90, 9, 9, 0},
         {80, 20, 1, 255}, {10, 0, 8, 0}},
        {"Argb565 op 4: red 20+20, green 40+40", 4, Argb565, Argb565, A16(P565(20, 40, 5), 6),
         A16(P565(20, 40, 0), 0), A16(P565(31, 63, 5), 6)},
        {"Argb565 op 5: blue 5-9", 5, Argb565, Argb565, A16(P565(3, 3, 5), 6), A16(P565(1, 1, 9), 15),
         A16(P565(2, 2, 0), 6)},
        {"op 4 alpha-0 pixel of another colour adds fully, ends opaque", 4, Argb8888, Argb8888, {1, 1, 1, 9},
         {5, 6, 7, 0}, {6, 7, 8, 255}},
        {"op 5 black source leaves the colour, still opaque", 5, Argb8888, Argb8888, {9, 9, 9, 3}, {0, 0, 0, 7},
         {9, 9, 9, 255}, 0, 0, 0x00FFFFFF},
        // Level-scaled add and subtract.
        {"16-bit level 15 adds nothing", 8, Rgb565, Rgb565, W({0x1234}), W({0xFFFF}), W({0x1234}), 15},
        {"16-bit level 16 adds 1/15: red 31 adds 2", 8, Rgb565, Rgb565, W({0}), W({P565(31, 0, 0)}),
         W({P565(2, 0, 0)}), 16},
        {"level 255 is the plain add", 8, Rgb565, Rgb565, W({0x8010}), W({0x8010}), W({0xF81F}), 255},
        {"level 128 on bytes: 255 adds 128, 1 adds 0", 8, Xrgb8888, Xrgb8888, {0, 0, 7, 0}, {255, 1, 0, 0},
         {128, 0, 7, 0}, 128},
        {"Rgb888 is served by the keyed level add", 8, Rgb888, Rgb888, {10, 20, 30}, {255, 255, 255},
         {255, 255, 255}, 255, 0, 0x00010203},
        {"Rgb888 keyed level subtract skips the key", 9, Rgb888, Rgb888, {10, 20, 30}, {3, 2, 1}, {10, 20, 30},
         255, 0, 0x00010203},
        {"Argb8888 op 8 at level 0 still ends opaque", 8, Argb8888, Argb8888, {1, 2, 3, 4}, {9, 9, 9, 9},
         {1, 2, 3, 255}, 0},
        {"Argb565 op 8 at 128: red 31 adds 15, green 63 adds 31", 8, Argb565, Argb565, A16(0, 2),
         A16(P565(31, 63, 0), 15), A16(P565(15, 31, 0), 2), 128},
        {"only the low byte of the level counts", 8, Argb8888, Argb8888, {0, 0, 0, 0}, {9, 8, 7, 0},
         {9, 8, 7, 255}, 511},
        {"op 6 level 0 into Abgr8888: colour kept, opaque", 6, Abgr8888, Abgr8888, {1, 2, 3, 4}, {9, 9, 9, 9},
         {1, 2, 3, 255}, 0},
        {"op 6 on Rgb555 at 128 adds 8/15", 6, Rgb555, Rgb555, W({0}), W({P555(30, 15, 0)}), W({P555(16, 8, 0)}),
         128},
        {"op 6 Argb565 alpha 15 at 255 adds 14/15", 6, Rgb565, Argb565, W({0}), A16(0xFFFF, 15),
         W({P565(28, 58, 28)}), 255},
        {"op 6 on Rgb555 at 240 adds the whole source", 6, Rgb555, Rgb555, W({0}), W({P555(31, 17, 3)}),
         W({P555(31, 17, 3)}), 240},
        {"op 6 from Argb32 ignores the alpha", 6, Xrgb8888, Argb8888, {0, 0, 0, 0}, {50, 60, 70, 0},
         {50, 60, 70, 0}, 255},
        {"op 6 and 7 at 128 on 100 and 100", 6, Argb8888, Rgb888, {100, 100, 100, 0}, {100, 100, 100},
         {150, 150, 150, 255}, 128},
        {"op 7 at 128 on 100 and 100", 7, Argb8888, Rgb888, {100, 100, 100, 0}, {100, 100, 100},
         {50, 50, 50, 255}, 128},
        {"op 6 Argb565 from Rgb565 at 128 uses row 8", 6, Argb565, Rgb565, A16(0, 4), W({P565(31, 0, 0)}),
         A16(P565(16, 0, 0), 4), 128},
        // Alpha blend.
        {"565 alpha 8: white over black", 10, Rgb565, Argb565, W({0}), A16(0xFFFF, 8), W({P565(16, 33, 16)})},
        {"565 alpha 8: black over white", 10, Rgb565, Argb565, W({0xFFFF}), A16(0, 8), W({P565(14, 29, 14)})},
        {"565 alpha 8: white over white loses a step", 10, Rgb565, Argb565, W({0xFFFF}), A16(0xFFFF, 8),
         W({P565(30, 62, 30)})},
        {"555 alpha 8: white over white", 10, Rgb555, Argb555, W({0x7FFF}), A16(0x7FFF, 8), W({P555(30, 30, 30)})},
        {"alpha 0 leaves the colour, X becomes 0", 10, Xrgb8888, Argb8888, {1, 2, 3, 9}, {200, 200, 200, 0},
         {1, 2, 3, 0}},
        {"alpha 255 copies", 10, Bgr888, Abgr8888, {1, 2, 3}, {200, 100, 50, 255}, {200, 100, 50}},
        {"byte blend truncation favours the destination", 10, Rgb888, Argb8888, {0, 255, 0}, {255, 0, 255, 128},
         {128, 127, 128}},
        {"Argb565 composite: white a8 over white a15", 10, Argb565, Argb565, A16(0xFFFF, 15, 1),
         A16(0xFFFF, 8, 2), A16(0xE75C, 14, 1)},
        {"Argb565 composite: red a8 over blue a0", 10, Argb565, Argb565, A16(0x001F, 0), A16(0xF800, 8),
         A16(0xF800, 8)},
        {"Argb565 composite: both transparent", 10, Argb565, Argb565, A16(0x1234, 0), A16(0x4321, 0),
         A16(0x1234, 0)},
        {"Argb8888 composite keeps partial cover over transparent", 10, Argb8888, Argb8888, {40, 40, 40, 0},
         {50, 100, 200, 128}, {50, 100, 200, 128}},
        {"Argb8888 composite over half cover", 10, Argb8888, Argb8888, {40, 40, 40, 128}, {50, 100, 200, 128},
         {46, 79, 146, 191}},
        {"op 15 on a target without alpha ignores the level", 15, Rgb565, Argb565, W({0}), A16(0xFFFF, 8),
         W({P565(16, 33, 16)}), 3},
        {"op 15 on an alpha target is op 13", 15, Argb8888, Argb8888, {0, 0, 0, 7}, {255, 255, 255, 255},
         {128, 128, 128, 255}, 128},
        // Level blend.
        {"op 13 level 0 into Argb8888: colour kept, opaque", 13, Argb8888, Rgb888, {1, 2, 3, 4}, {9, 9, 9},
         {1, 2, 3, 255}, 0},
        {"op 13 level 255 copies into Abgr8888 from Rgb888", 13, Abgr8888, Rgb888, {1, 2, 3, 4}, {7, 8, 9},
         {9, 8, 7, 255}, 255},
        {"op 13 Argb565 alpha 15 at 128 is row 7", 13, Rgb565, Argb565, W({0}), A16(0xFFFF, 15),
         W({P565(14, 29, 14)}), 128},
        {"op 13 same-format 565 at 240 copies", 13, Rgb565, Rgb565, W({0x1234}), W({0xABCD}), W({0xABCD}), 240},
        {"op 13 from Argb565 at 255 is op 10", 13, Rgb565, Argb565, W({0}), A16(0xFFFF, 8), W({P565(16, 33, 16)}),
         255},
        {"op 13 bytes 200 toward 100 at 128", 13, Bgr888, Bgr888, {200, 100, 0}, {100, 200, 0}, {150, 150, 0}, 128},
        {"op 13 X byte becomes 0", 13, Xbgr8888, Xbgr8888, {0, 0, 0, 0x33}, {0, 0, 0, 0x44}, {0, 0, 0, 0}, 9},
        {"op 13 on 565 white over white at 128", 13, Rgb565, Rgb565, W({0xFFFF}), W({0xFFFF}), W({0xF7DE}), 128},
        {"op 13 Argb565 alpha 15 at 255 weighs 240", 13, Argb565, Argb565, A16(0, 3), A16(0xFFFF, 15),
         A16(P565(29, 59, 29), 3), 255},
        // Keyed level blend.
        {"op 14 keeps a 565 pixel equal to its source", 14, Rgb565, Rgb565, W({0xFFFF}), W({0xFFFF}), W({0xFFFF}),
         128},
        {"op 14 at 128 on 565: red 31 toward 0", 14, Rgb565, Rgb565, W({P565(31, 0, 0)}), W({0}),
         W({P565(14, 0, 0)}), 128, 0, 0x00FFFFFF},
        {"op 14 at 15 leaves 565 unchanged", 14, Rgb565, Rgb565, W({0x1234}), W({0x4321}), W({0x1234}), 15},
        {"op 14 from Argb565 alpha 0 changes nothing", 14, Rgb565, Argb565, W({0x1234}), A16(0x4321, 0),
         W({0x1234}), 255},
        {"op 14 from Argb565 alpha 15 at 255 copies", 14, Rgb565, Argb565, W({0x1234}), A16(0xF00F, 15),
         W({0xF00F}), 255, 0, 0x00FFFFFF},
        {"op 14 on Rgb888 at 128", 14, Rgb888, Rgb888, {0, 255, 9}, {255, 0, 9}, {128, 127, 9}, 128, 0,
         0x00FFFFFF},
        {"op 14 skips the key, keeping X", 14, Xrgb8888, Xrgb8888, {1, 1, 1, 0x66, 1, 1, 1, 0x66},
         {3, 2, 1, 0, 3, 2, 1, 9}, {1, 1, 1, 0x66, 3, 2, 1, 0}, 255, 0, 0x00010203},
        {"op 14 byte rounding 200/100 at 100", 14, Argb8888, Rgb888, {200, 100, 0, 0}, {100, 200, 0},
         {161, 139, 0, 255}, 100, 0, 0x00FFFFFF},
        {"op 14 Argb565 from Rgb565 at 128", 14, Argb565, Rgb565, A16(P565(31, 63, 0), 5), W({P565(0, 0, 31)}),
         A16(P565(15, 31, 15), 5), 128},
        {"op 14 key colour with another alpha is skipped", 14, Argb8888, Argb8888, {9, 9, 9, 9},
         {3, 2, 1, 17}, {9, 9, 9, 9}, 255, 0, 0xFF010203},
        // Two-weight mix.
        {"op 16 255/0 copies", 16, Rgb888, Rgb888, {1, 2, 3}, {200, 100, 50}, {200, 100, 50}, 255, 0},
        {"op 16 from Argb565 alpha 0 at 255/0 gives black", 16, Rgb565, Argb565, W({0xFFFF}), A16(0xFFFF, 0),
         W({0}), 255, 0},
        {"op 16 0/255 keeps the destination", 16, Rgb565, Argb565, W({0x1234}), A16(0xFFFF, 15), W({0x1234}), 0,
         255},
        {"op 16 128/127 on bytes", 16, Xrgb8888, Xrgb8888, {0, 255, 0, 5}, {255, 0, 0, 5}, {128, 127, 0, 0}, 128,
         127},
        {"op 16 rows 8 and 7 on 565", 16, Rgb565, Rgb565, W({0xFFFF}), W({0xFFFF}), W({P565(30, 62, 30)}), 128,
         127},
        {"op 16 weights above the whole saturate (bytes)", 16, Rgb888, Rgb888, {200, 100, 0}, {200, 100, 0},
         {255, 200, 0}, 255, 255},
        {"op 16 weights above the whole saturate (565)", 16, Rgb565, Rgb565, W({0xFFFF}), W({0xFFFF}), W({0xFFFF}),
         128, 128},
        {"op 16 Argb8888 destination alpha 0 counts nothing", 16, Argb8888, Rgb888, {200, 200, 200, 0},
         {10, 20, 30}, {10, 20, 30, 255}, 255, 255},
        {"op 16 source alpha 0 keeps wd of the destination", 16, Argb8888, Argb8888, {200, 200, 200, 255},
         {9, 9, 9, 0}, {100, 100, 100, 255}, 255, 128},
        {"op 16 Argb565 alpha 15 with weight 255 weighs 240", 16, Argb565, Argb565, A16(0, 0),
         A16(P565(31, 0, 0), 15), A16(P565(29, 0, 0), 0), 255, 0},
        {"op 17 Argb565 alpha 15 at 0/255: red 31 becomes 29", 17, Argb565, Rgb565, A16(P565(31, 0, 0), 15),
         W({0}), A16(P565(29, 0, 0), 15), 0, 255, 0x00FFFFFF},
        {"op 17 at 200/200 on white saturates", 17, Argb8888, Argb8888, {255, 255, 255, 255},
         {255, 255, 255, 255}, {255, 255, 255, 255}, 200, 200},
        {"op 17 destination alpha 128 halves it", 17, Argb8888, Rgb888, {200, 200, 200, 128}, {0, 0, 0},
         {100, 100, 100, 255}, 0, 255, 0x00FFFFFF},
        {"op 17 source alpha 0 onto Rgb888 still scales the destination", 17, Rgb888, Argb8888, {200, 200, 200},
         {50, 50, 50, 0}, {100, 100, 100}, 255, 128},
        {"op 17 Xbgr key colour with X set is mixed", 17, Xbgr8888, Xbgr8888, {9, 9, 9, 9}, {1, 2, 3, 1},
         {1, 2, 3, 0}, 255, 0, 0x00010203},
    };
    return cases;
}

// The parameter is an index into Cases(), which gtest prints as a plain number; a Case has no
// printer and would appear as a dump of its raw bytes.
class ArithVectors : public ::testing::TestWithParam<std::size_t> {};

// Builds two one-row images from the case, runs the operation once and compares the destination
// with the expected bytes.
TEST_P(ArithVectors, GivesTheWorkedValue) {
    const Case& c = Cases()[GetParam()];
    // The source length sets the pixel count: four bytes of Rgb565 make a row of two pixels. The
    // division drops a remainder, so src must hold whole pixels.
    const int n = static_cast<int>(c.src.size()) / GetBytesPerPixel(c.st);
    // Stops a case whose two arrays describe different numbers of pixels before the copies below,
    // where a dst that is too long would run past the pixels of its row.
    ASSERT_EQ(c.dst.size(), static_cast<std::size_t>(n * GetBytesPerPixel(c.dt))) << c.name;
    // With a height of 1 the pixels lie in one run from info.bits, so a plain memcpy fills them
    // and pitch plays no part.
    TestImage dst(c.dt, n, 1), src(c.st, n, 1);
    std::memcpy(dst.info.bits, c.dst.data(), c.dst.size());
    std::memcpy(src.info.bits, c.src.data(), c.src.size());
    // The key travels with the source surface, not with the values array, and has to be set before
    // the call.
    src.info.colorKey = c.colorKey;
    // Both entries are passed even when the operation needs one or none. The values are not cut to
    // a byte here, which lets the case with level 511 show that only its low byte, 255, takes
    // effect.
    const std::uint32_t values[2] = {static_cast<std::uint32_t>(c.value1), static_cast<std::uint32_t>(c.value2)};
    // No point, size, rectangle or clip is set; the expected bytes count on source pixel i landing
    // on destination pixel i.
    BltParam param;
    // A return of 0 means the operation ran. Any other result ends the test here, so an untouched
    // destination is not reported as wrong arithmetic.
    ASSERT_EQ(dst.info.GeneralBlt(c.op, &src.info, &param, values), 0u) << c.name;
    // Compares raw bytes, not colours, so alpha, pad and X bytes must match too. The name is added
    // because the test itself carries only a number.
    EXPECT_EQ(Bytes(dst.info.bits, dst.info.bits + c.expect.size()), c.expect) << c.name;
}

// The end of the range is exclusive, so the last index is size() - 1 and new cases are picked up
// without a change here. The explicit std::size_t is needed because the literal 0 is an int and
// the two arguments would otherwise deduce different types.
INSTANTIATE_TEST_SUITE_P(Cases, ArithVectors, ::testing::Range<std::size_t>(0, Cases().size()));

}  // namespace
