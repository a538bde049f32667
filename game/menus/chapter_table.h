#pragma once
// The chapter shown beside a saved game. A save does not store its chapter;
// it is read off the scenario file name of the saved state through a fixed
// table of name fragments. The first row whose fragment occurs in the name
// decides, so longer fragments stand before the shorter ones they contain
// ("scenario/D10.html" before "scenario/D1", "scenario/10" before
// "scenario/1"). Chapter 99 marks files outside the numbered chapters.

#include <cstddef>
#include <string_view>

struct ChapterNumberRow {
    const char* fragment;
    int number;
};

inline constexpr std::size_t kChapterNumberRows = 77;
extern const ChapterNumberRow ChapterNumberTable[kChapterNumberRows];

// The chapter of a scenario name: the number of the first row whose fragment
// occurs in it, 0 when none does. The name ends at its first zero byte.
int GetChapterNumber(std::string_view name);

// The same for a name kept in a fixed field of `capacity` bytes, as in a
// saved state: nothing past the field is read, also when the field holds no
// zero byte (a damaged record). A null name gives 0.
int GetChapterNumber(const char* name, std::size_t capacity);
