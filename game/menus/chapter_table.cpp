/*
 * Finds the chapter number of a scenario file by searching its name for the fragments of a fixed
 * table, from the top down. The first hit decides, so the order of the rows is part of the data.
 * The overload for fixed fields measures the name within its field and then uses the same search.
 */
#include "game/menus/chapter_table.h"

#include <cstring>

// The size is fixed by kChapterNumberRows: an extra row does not compile until the constant is
// raised, and a constant larger than the number of rows would leave null fragments, which the
// search cannot take.
const ChapterNumberRow ChapterNumberTable[kChapterNumberRows] = {
    // Files outside the numbered chapters; they stand first because the
    // shorter fragments below occur in some of them.
    {"scenario/D01.html", 99},
    {"scenario/D02.html", 99},
    {"scenario/D03.html", 99},
    {"scenario/D04.html", 99},
    {"scenario/D05.html", 99},
    {"scenario/D06.html", 99},
    {"scenario/D07.html", 99},
    {"scenario/D08.html", 99},
    {"scenario/D09.html", 99},
    {"scenario/D10.html", 99},
    {"scenario/D11.html", 99},
    {"scenario/D12.html", 99},
    {"scenario/D13.html", 99},
    {"scenario/D14.html", 99},
    {"scenario/D15.html", 99},
    {"scenario/kaitui1.html", 99},
    {"scenario/kaitui2.html", 99},
    {"scenario/kaitui3.html", 99},
    {"scenario/kaitui4.html", 99},
    {"scenario/10", 10},
    {"scenario/1", 1},
    {"scenario/2", 2},
    {"scenario/3", 3},
    {"scenario/4", 4},
    {"scenario/5", 5},
    {"scenario/6", 6},
    {"scenario/7", 7},
    {"scenario/8", 8},
    {"scenario/9", 9},
    {"scenario/A1", 10},
    {"scenario/A2", 11},
    {"scenario/A3", 12},
    {"scenario/A4", 13},
    {"scenario/B1", 10},
    {"scenario/B2", 11},
    {"scenario/C1", 10},
    {"scenario/C2", 11},
    {"scenario/D1", 10},
    {"scenario/D2", 11},
    {"scenario/E1", 10},
    {"scenario/E2", 11},
    {"scenario/F1", 10},
    {"scenario/F2", 11},
    {"scenario/F3", 12},
    {"scenario/G1", 5},
    {"scenario/G2", 6},
    {"scenario/G3", 7},
    {"scenario/J1", 10},
    {"scenario/H01", 1},
    {"scenario/H02", 2},
    {"scenario/H03", 3},
    {"scenario/H04", 4},
    {"scenario/H05", 5},
    {"scenario/H06", 6},
    {"scenario/H07", 7},
    {"scenario/H08", 8},
    {"scenario/H09", 9},
    {"scenario/H10", 10},
    {"scenario/HA1", 10},
    {"scenario/HA2", 11},
    {"scenario/HA3", 12},
    {"scenario/HA4", 13},
    {"scenario/HB1", 10},
    {"scenario/HB2", 11},
    {"scenario/HC1", 10},
    {"scenario/HC2", 11},
    {"scenario/HD1", 10},
    {"scenario/HD2", 11},
    {"scenario/HE1", 10},
    {"scenario/HE2", 11},
    {"scenario/HF1", 10},
    {"scenario/HF2", 11},
    {"scenario/HF3", 12},
    {"scenario/HG1", 5},
    {"scenario/HG2", 6},
    {"scenario/HG3", 7},
    {"scenario/HJ1", 10},
};

int GetChapterNumber(std::string_view name) {
    // Without a zero byte, find gives npos and substr keeps the whole name.
    name = name.substr(0, name.find('\0'));
    for (const ChapterNumberRow& row : ChapterNumberTable) {
        // The fragment may stand anywhere in the name, and case matters. "scenario/D12.html" hits
        // its own row and gives 99; lower down it would also match "scenario/D1" and give 10.
        // "scenario/12.html" gives 1 through "scenario/1".
        if (name.find(row.fragment) != std::string_view::npos) return row.number;
    }
    return 0;
}

int GetChapterNumber(const char* name, std::size_t capacity) {
    if (!name) return 0;
    // The length stops at the capacity, so a full field without a zero byte is searched whole.
    return GetChapterNumber(std::string_view(name, ::strnlen(name, capacity)));
}
