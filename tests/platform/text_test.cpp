/*
 * Converts text between Shift-JIS and UTF-8 both ways and checks what replaces input that cannot
 * be converted.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, ShiftJisRoundTripsThroughUtf8) {
    const std::string sjis = "ソ表示 abc";  // 0x5C as a trail byte must survive
    const std::string utf8 = platform::SjisToUtf8(sjis);
    EXPECT_EQ(utf8, "\xE3\x82\xBD\xE8\xA1\xA8\xE7\xA4\xBA abc");
    EXPECT_EQ(platform::Utf8ToSjis(utf8), sjis);
}

TEST(Text, BrokenInputIsReplacedNotLost) {
    // The \xFF has its own literal because the hex escape would otherwise take the b as another
    // digit.
    const std::string broken = std::string("a\x81", 2) + "\xFF" + "b";
    const std::string utf8 = platform::SjisToUtf8(broken);
    EXPECT_EQ(utf8.front(), 'a');
    EXPECT_EQ(utf8.back(), 'b');
    EXPECT_NE(utf8.find("\xEF\xBF\xBD"), std::string::npos);
    EXPECT_EQ(platform::Utf8ToSjis("x\xF0\x9F\x98\x80y"), "x?y");
}

}  // namespace
