/*
 * Runs CStringTable through its text file form, its typed getters and setters, key replacement and
 * its binary stream. The file tests create a ScratchFolder first, put input into it, and pass bare
 * relative names to Load and Save. Contents are mostly compared as a whole through GetMap, so an
 * extra entry fails a test as surely as a lost one. The stream tests use one CSerialize for both
 * directions, with SetStoring(false) turning it from writing to reading.
 */
#include "frame/string_table.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "file_test_support.h"

namespace {

using Map = std::map<std::string, std::string>;

TEST(StringTable, LoadReadsHashLinesOnly) {
    struct Case {
        const char* file;
        Map entries;
    };
    const Case cases[] = {
        {"#ogg  Class.Path\r\n// comment\r\n", {{"ogg", "Class.Path"}}},
        {"#key\r\n", {}},
        {"key value\r\n", {}},
        {"#a b c\r\n", {{"a", "b"}}},
        {"\r\n\r\n# x\t 1 \r\n#y 2", {{"x", "1"}, {"y", "2"}}},
        {"#k 1\r\n#k 2\r\n", {{"k", "2"}}},
        {"#名前 値\r\n", {{"名前", "値"}}},
        {"", {}},
        // Saved elsewhere with bare line feeds: every line still counts.
        {"#a 1\n#b 2\r\n#c 3\n", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
    };
    for (const Case& c : cases) {
        ScratchFolder dir;
        dir.Put("table.txt", c.file);
        CStringTable table;
        // A successful load replaces the table, so this entry must be gone afterwards, even when
        // the file yields no entries.
        table.SetString("old", "gone");
        ASSERT_EQ(table.Load("table.txt"), 0) << c.file;
        EXPECT_EQ(table.GetMap(), c.entries) << c.file;
    }
}

TEST(StringTable, FailedLoadKeepsTheTable) {
    ScratchFolder dir;
    CStringTable table;
    table.SetString("keep", "me");
    EXPECT_EQ(table.Load("missing.txt"), 1);
    EXPECT_EQ(table.Load(""), -1);
    EXPECT_EQ(table.GetMap(), (Map{{"keep", "me"}}));
}

TEST(StringTable, SaveWritesSortedCrLfLinesThatReloadWhole) {
    ScratchFolder dir;
    // The input is out of order and has a comment line: Save writes from the map, so the order
    // changes and the comment is lost.
    dir.Put("in.txt", "// header\r\n#zeta 26\r\n#alpha 1\r\n#日本 語\r\n#Beta 2\r\n");
    CStringTable table;
    ASSERT_EQ(table.Load("in.txt"), 0);
    ASSERT_EQ(table.Save("out.txt"), 0);
    // Byte order of the keys: upper case before lower case, Shift-JIS last.
    EXPECT_EQ(dir.Get("out.txt"), std::string("#Beta 2\r\n#alpha 1\r\n#zeta 26\r\n#日本 語\r\n"));

    CStringTable again;
    ASSERT_EQ(again.Load("out.txt"), 0);
    EXPECT_EQ(again.GetMap(), table.GetMap());
    EXPECT_EQ(again.GetMap().size(), 4u);
}

TEST(StringTable, SaveReportsAFileThatCannotBeOpened) {
    ScratchFolder dir;
    CStringTable table;
    table.SetString("a", "1");
    EXPECT_EQ(table.Save("no_such_folder\\t.txt"), 1);
    // Makes "plain" an ordinary file, so the next path fails on its folder part although that name
    // exists.
    dir.Put("plain", "");
    EXPECT_EQ(table.Save("plain\\t.txt"), 1);  // a file is no folder
}

TEST(StringTable, SaveReportsAFailedWriteAndKeepsTheOldFile) {
    ScratchFolder dir;
    dir.Put("table.txt", "#old 1\r\n");
    CStringTable table;
    for (int i = 0; i < 2000; ++i) table.SetNum("key" + std::to_string(i), i);  // about 24 KiB
    // Files may not grow past 1 KiB for a moment.
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ ends the process by default; once ignored, a write past the limit returns an error
    // that Save can report.
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit drops. The hard limit stays, so the process may raise the soft one again
    // afterwards.
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit is restored, so that test output is not
    // cut short by it.
    const int result = table.Save("table.txt");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);
    // Either code counts as a failed write; what matters is that the old file survives whole.
    EXPECT_TRUE(result == 2 || result == 3) << result;
    EXPECT_EQ(dir.Get("table.txt"), "#old 1\r\n");
}

TEST(StringTable, NumbersAndFallbacks) {
    CStringTable table;
    table.SetNum("n", -42);
    table.SetNum("big", std::int64_t{-9876543210});
    table.SetString("text", "12abc");
    table.SetString("word", "abc");
    table.SetString("empty", "");
    table.SetString("null", static_cast<const char*>(nullptr));

    EXPECT_EQ(table.GetNum("n", 0), -42);
    EXPECT_EQ(table.GetNum("x", 7), 7);
    // Leading digits are enough: "12abc" reads as 12, while "abc" has none and gives the fallback.
    EXPECT_EQ(table.GetNum("text", 0), 12);
    EXPECT_EQ(table.GetNum("word", 5), 5);
    EXPECT_EQ(table.GetNum("big", std::int64_t{0}), -9876543210);
    // The 32-bit getter truncates and does not fall back: -9876543210 comes out as -1286608618.
    EXPECT_EQ(table.GetNum("big", 0),
              static_cast<std::int32_t>(static_cast<std::uint32_t>(-9876543210LL)));  // low 32 bits

    std::int64_t value = 99;
    // This overload returns a status: 0 for a number, 1 for text that is no number, -1 for a
    // missing key. A failed lookup leaves 0 in the output, not the earlier value.
    EXPECT_EQ(table.GetNum("big", value), 0);
    EXPECT_EQ(value, -9876543210);
    EXPECT_EQ(table.GetNum("word", value), 1);
    EXPECT_EQ(table.GetNum("missing", value), -1);
    EXPECT_EQ(value, 0);

    std::string s = "stale";
    EXPECT_EQ(table.GetString("n", s), 0);
    EXPECT_EQ(s, "-42");
    EXPECT_EQ(table.GetString("missing", s), -1);
    EXPECT_EQ(s, "");
    EXPECT_EQ(table.GetString("empty", "fallback"), "fallback");
    EXPECT_EQ(table.GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(table.GetString("n", "fallback"), "-42");
    EXPECT_EQ(table.GetString("null", "fallback"), "fallback");

    EXPECT_TRUE(table.Remove("n"));
    EXPECT_FALSE(table.Remove("n"));
    table.Clear();
    EXPECT_TRUE(table.GetMap().empty());
}

TEST(StringTable, ReplaceKeysGoesInKeyOrder) {
    CStringTable table;
    table.SetString("AB", "2");
    table.SetString("A", "1");
    std::string text = "AB";
    // "A" sorts before "AB" and is replaced first, turning "AB" into "1B"; the longer key then
    // finds nothing to match.
    table.ReplaceKeys(text, true);
    EXPECT_EQ(text, "1B");

    std::string lower = "ab";
    table.ReplaceKeys(lower, true);
    EXPECT_EQ(lower, "ab");
    // With false, letter case is ignored, so key "A" matches the "a".
    table.ReplaceKeys(lower, false);
    EXPECT_EQ(lower, "1b");
}

TEST(StringTable, StreamForm) {
    CStringTable empty;
    CSerialize s;
    empty.Serialize(s);
    EXPECT_EQ(s.GetBuffer(), (std::vector<std::uint8_t>{0, 0, 0, 0}));

    CStringTable table;
    table.SetString("b", "2");
    table.SetString("a", "");
    CSerialize t;
    table.Serialize(t);
    // A 32-bit count, low byte first, then key and value, both NUL-terminated: the pair b=2 is
    // 'b', 0, '2', 0.
    EXPECT_EQ(t.GetBuffer(), (std::vector<std::uint8_t>{2, 0, 0, 0, 'a', 0, 0, 'b', 0, '2', 0}));

    t.SetStoring(false);
    CStringTable back;
    back.SetString("stale", "x");
    back.Serialize(t);
    EXPECT_EQ(back.GetMap(), table.GetMap());
    EXPECT_FALSE(t.IsFailed());
}

TEST(StringTable, DamagedStreamLeavesTheTableAsItWas) {
    CSerialize s;
    // The count claims 4294967295 pairs, but only k=v is complete and 'x' lacks its terminator.
    // The pair that did read must not reach the table either.
    s.GetBuffer() = {0xFF, 0xFF, 0xFF, 0xFF, 'k', 0, 'v', 0, 'x'};
    s.SetStoring(false);
    CStringTable table;
    table.SetString("keep", "me");
    table.Serialize(s);
    EXPECT_TRUE(s.IsFailed());
    EXPECT_EQ(table.GetMap(), (Map{{"keep", "me"}}));
}

}  // namespace
