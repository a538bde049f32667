// The chapter read off a saved scenario name: first matching row wins, the
// row order settles overlapping fragments, and a damaged name field is never
// read past its end.
#include "game/menus/chapter_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(ChapterTable, RowsAreTheFragmentGroupsInTheirOrder) {
    // The table rebuilt group by group, independently of its source.
    std::vector<std::pair<std::string, int>> expected;
    char buffer[32];
    for (int i = 1; i <= 15; ++i) {
        std::snprintf(buffer, sizeof buffer, "scenario/D%02d.html", i);
        expected.emplace_back(buffer, 99);
    }
    for (int i = 1; i <= 4; ++i) expected.emplace_back("scenario/kaitui" + std::to_string(i) + ".html", 99);
    expected.emplace_back("scenario/10", 10);
    for (int i = 1; i <= 9; ++i) expected.emplace_back("scenario/" + std::to_string(i), i);
    const struct {
        const char* letters;
        int count, first;
    } routes[] = {{"A", 4, 10}, {"B", 2, 10}, {"C", 2, 10}, {"D", 2, 10},
                  {"E", 2, 10}, {"F", 3, 10}, {"G", 3, 5},  {"J", 1, 10}};
    for (const auto& r : routes)
        for (int i = 1; i <= r.count; ++i)
            expected.emplace_back(std::string("scenario/") + r.letters + std::to_string(i), r.first + i - 1);
    for (int i = 1; i <= 10; ++i) {
        std::snprintf(buffer, sizeof buffer, "scenario/H%02d", i);
        expected.emplace_back(buffer, i);
    }
    for (const auto& r : routes)
        for (int i = 1; i <= r.count; ++i)
            expected.emplace_back(std::string("scenario/H") + r.letters + std::to_string(i), r.first + i - 1);

    ASSERT_EQ(expected.size(), kChapterNumberRows);
    for (std::size_t i = 0; i < kChapterNumberRows; ++i) {
        EXPECT_STREQ(ChapterNumberTable[i].fragment, expected[i].first.c_str()) << "row " << i + 1;
        EXPECT_EQ(ChapterNumberTable[i].number, expected[i].second) << "row " << i + 1;
    }
}

TEST(ChapterTable, NamesGiveTheFirstMatchingRow) {
    const struct {
        const char* name;
        int chapter;
    } cases[] = {
        {"./scenario/1-02.html", 1},
        {"./scenario/5-03.html", 5},
        {"./scenario/9-11.html", 9},
        // "scenario/10" stands before "scenario/1".
        {"./scenario/10-01.html", 10},
        {"./scenario/10.html", 10},
        // The long D and kaitui rows stand before "scenario/D1".
        {"./scenario/D01.html", 99},
        {"./scenario/D10.html", 99},
        {"./scenario/D12.html", 99},
        {"./scenario/D15.html", 99},
        {"./scenario/kaitui3.html", 99},
        {"./scenario/D16.html", 10},
        {"./scenario/D1-01.html", 10},
        {"./scenario/D20.html", 11},
        // Only the whole "Dnn.html" fragment is a row: another suffix falls through.
        {"./scenario/D12.htm", 10},
        {"./scenario/kaitui5.html", 0},
        {"./scenario/A1-01.html", 10},
        {"./scenario/A4-02.html", 13},
        {"./scenario/B2.html", 11},
        {"./scenario/C1.html", 10},
        {"./scenario/E2.html", 11},
        {"./scenario/F3.html", 12},
        {"./scenario/G1.html", 5},
        {"./scenario/G3.html", 7},
        {"./scenario/J1.html", 10},
        {"./scenario/H03-1-01.html", 3},
        {"./scenario/H10.html", 10},
        {"./scenario/H11.html", 0},
        {"./scenario/HA2.html", 11},
        {"./scenario/HA4.html", 13},
        {"./scenario/HB1.html", 10},
        {"./scenario/HG2.html", 6},
        {"./scenario/HJ1.html", 10},
        // The fragment may stand anywhere in the name.
        {"C:\\game\\data/scenario/7-01.html", 7},
        // Nothing matches: the empty-slot name, other folders, other case.
        {"***unloaded***", 0},
        {"", 0},
        {"./scenario/K1.html", 0},
        {"./Scenario/1-02.html", 0},
        {"./scenario\\1-02.html", 0},
        {"scenario/", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetChapterNumber(std::string_view(c.name)), c.chapter) << c.name;
        char field[32] = {};
        std::strncpy(field, c.name, sizeof field - 1);
        EXPECT_EQ(GetChapterNumber(field, sizeof field), c.chapter) << c.name << " in a field";
    }
}

TEST(ChapterTable, EveryRowIsReachedByItsOwnFragment) {
    // No earlier row may hide a later one.
    for (const ChapterNumberRow& row : ChapterNumberTable) {
        const std::string name = std::string("./") + row.fragment;
        EXPECT_EQ(GetChapterNumber(name), row.number) << name;
    }
}

TEST(ChapterTable, TheNameEndsAtItsZeroAndAtTheEndOfItsField) {
    // A fragment after the terminating zero is not part of the name.
    const char afterZero[] = "./x\0scenario/1-02.html";
    EXPECT_EQ(GetChapterNumber(std::string_view(afterZero, sizeof afterZero - 1)), 0);
    EXPECT_EQ(GetChapterNumber(afterZero, sizeof afterZero), 0);

    // A damaged 32-byte field without any zero: the lookup must stop at the
    // field's end even though the bytes behind it would match.
    struct {
        char field[32];
        char behind[16];
    } record;
    std::memset(record.field, 'x', sizeof record.field);
    std::memcpy(record.field + sizeof record.field - 9, "scenario/", 9);
    std::memcpy(record.behind, "1-02.html", 10);
    EXPECT_EQ(GetChapterNumber(record.field, sizeof record.field), 0);
    // A fragment that ends on the field's last byte still counts.
    std::memcpy(record.field + sizeof record.field - 10, "scenario/3", 10);
    EXPECT_EQ(GetChapterNumber(record.field, sizeof record.field), 3);

    EXPECT_EQ(GetChapterNumber(nullptr, 32), 0);
    EXPECT_EQ(GetChapterNumber("scenario/2", 0), 0);
}

}  // namespace
