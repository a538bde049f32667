// The line of a place in a loaded text: counted at LF from 1, the line ends
// found once for the text however many places are asked for.
#include "game/engine/line_index.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LineIndex, ThePlacesOfATextHaveTheLinesCountedAtLf) {
    const std::string text = "ab\r\ncd\n\nef";
    LineIndex lines;
    lines.SetText(text);
    const struct {
        std::size_t offset;
        std::size_t line;
    } cases[] = {
        {0, 1}, {2, 1},                                   // the CR
        {3, 1},                                           // the LF ends its line
        {4, 2}, {6, 2}, {7, 3}, {8, 4}, {9, 4}, {10, 0},  // past the end
    };
    for (const auto& c : cases) EXPECT_EQ(lines.LineOf(c.offset), c.line) << "offset " << c.offset;
}

TEST(LineIndex, TheTextIsLookedThroughOnceAndAgainOnlyWhenAnotherIsGiven) {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "line\r\n";
    LineIndex lines;
    lines.SetText(text);
    EXPECT_EQ(lines.ScannedBytes(), 0u) << "nothing asked, nothing looked through";
    for (std::size_t at = text.size(); at-- > 0;) ASSERT_EQ(lines.LineOf(at), 1 + at / 6);
    EXPECT_EQ(lines.ScannedBytes(), text.size());

    const std::string other = "one line only";
    lines.SetText(other);
    EXPECT_EQ(lines.LineOf(5), 1u) << "the old text's line ends are gone";
    EXPECT_EQ(lines.ScannedBytes(), other.size());
}

}  // namespace
