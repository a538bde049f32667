// Which frames the headless dump keeps: the list's forms, the values it
// refuses, and every frame when no list is given.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/dump_frames.h"

namespace {

using platform::headless::DumpFrameList;

// Frames just outside each bound are probed as well: "1,10-12,400" must keep 10 and 12 yet drop 9
// and 13, so a range that is off by one at either end fails. "20,2" shows that the parts need not
// ascend.
TEST(DumpFrameList, ListsKeepTheirFramesAndNoOthers) {
    struct Case {
        const char* text;
        std::vector<std::uint64_t> in;
        std::vector<std::uint64_t> out;
    } cases[] = {
        {"7", {7}, {1, 6, 8}}, {"3-5", {3, 4, 5}, {2, 6}}, {"1,10-12,400", {1, 10, 11, 12, 400}, {2, 9, 13, 399, 401}},
        {"5-5", {5}, {4, 6}},  {"20,2", {2, 20}, {3, 19}},
    };
    for (const Case& c : cases) {
        DumpFrameList list;
        std::string reason;
        ASSERT_TRUE(DumpFrameList::Parse(c.text, &list, &reason)) << c.text << ": " << reason;
        for (std::uint64_t f : c.in) EXPECT_TRUE(list.Contains(f)) << c.text << " keeps " << f;
        for (std::uint64_t f : c.out) EXPECT_FALSE(list.Contains(f)) << c.text << " drops " << f;
    }
}

TEST(DumpFrameList, UnreadableListsAreRefusedNamingThePart) {
    struct Case {
        const char* text;
        // The quoted part expected somewhere in the reason: for "2,x-3" only "x-3", for "3," the
        // empty part after the comma. The twenty nines exceed the 64-bit maximum,
        // 18446744073709551615.
        const char* named;
    } cases[] = {
        {"", "\"\""},
        {"0", "\"0\""},
        {"3,", "\"\""},
        {"9-7", "\"9-7\""},
        {"a", "\"a\""},
        {"4-", "\"4-\""},
        {"-4", "\"-4\""},
        {"1 2", "\"1 2\""},
        {"2,x-3", "\"x-3\""},
        {"1-2-3", "\"1-2-3\""},
        {"99999999999999999999", "\"99999999999999999999\""},
    };
    for (const Case& c : cases) {
        DumpFrameList list;
        // Starts from a list holding only frame 8, so that a refused parse which cleared or
        // widened it would show in the last two checks.
        ASSERT_TRUE(DumpFrameList::Parse("8", &list, nullptr));
        std::string reason;
        EXPECT_FALSE(DumpFrameList::Parse(c.text, &list, &reason)) << c.text;
        EXPECT_NE(reason.find(c.named), std::string::npos) << c.text << ": " << reason;
        EXPECT_TRUE(list.Contains(8)) << c.text << ": a refused list changes nothing";
        EXPECT_FALSE(list.Contains(9)) << c.text;
    }
}

TEST(DumpFrameList, WithoutTheVariableEveryFrameIsKept) {
    ::unsetenv("MORVEL_DUMP_FRAMES");
    DumpFrameList list;
    // Narrowed to frame 2 first, so frames 1 and 3 pass below only if the unset variable replaces
    // the old list.
    ASSERT_TRUE(DumpFrameList::Parse("2", &list, nullptr));
    ASSERT_TRUE(DumpFrameList::FromEnvironment(&list, nullptr));
    for (std::uint64_t f : {1u, 2u, 3u, 1000000u}) EXPECT_TRUE(list.Contains(f)) << f;
    ::setenv("MORVEL_DUMP_FRAMES", "", 1);
    // Empty text succeeds here, although Parse refuses it.
    ASSERT_TRUE(DumpFrameList::FromEnvironment(&list, nullptr));
    EXPECT_TRUE(list.Contains(17));
    ::setenv("MORVEL_DUMP_FRAMES", "4-6", 1);
    // The list kept every frame until now, so dropping 7 proves the range took over.
    ASSERT_TRUE(DumpFrameList::FromEnvironment(&list, nullptr));
    EXPECT_TRUE(list.Contains(5));
    EXPECT_FALSE(list.Contains(7));
    ::unsetenv("MORVEL_DUMP_FRAMES");
}

}  // namespace
