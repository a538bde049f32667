#pragma once
// LineIndex: the line of a place in a loaded text, counted from 1 at each
// LF. Its line ends are found once, on the first question after the text
// was given, and every answer after that is a binary search among them: a
// file of a hundred thousand mistakes has each told with its line at the
// same small cost, where counting from the file's start for each would take
// the frame thread minutes.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class LineIndex {
public:
    // The text the lines are of; its line ends are found when they are
    // first needed. The text must outlive the questions.
    void SetText(std::string_view text);
    // The line of the byte at `offset` of the text (an LF belongs to the
    // line it ends); 0 for an offset outside the text, and for every offset
    // of a text of 4 GB or more.
    std::size_t LineOf(std::size_t offset) const;
    // The bytes looked through for line ends since the text was given: the
    // text's size once any line was asked for, 0 before.
    std::size_t ScannedBytes() const { return scanned_; }

private:
    std::string_view text_;
    // The offsets of the LFs: four bytes a line (a read file is less than
    // 4 GB), only once a line is asked for.
    mutable std::vector<std::uint32_t> ends_;
    mutable bool found_ = false;
    mutable std::size_t scanned_ = 0;
};
