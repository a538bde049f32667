#include "frame/load_cache.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "file_test_support.h"
#include "frame/exceptions.h"
#include "frame/trace.h"

namespace {

// Records every hook call as a short word: "size 3", "clear", "load 1",
// "release 0".
class RecordingList : public CLoadCache {
public:
    void OnSetSize(int count) override { calls.push_back("size " + std::to_string(count)); }
    void Clear() override { calls.push_back("clear"); }
    int OnLoad(int n) override {
        calls.push_back("load " + std::to_string(n));
        if (n == throwOn) throw CRuntimeException("load failed");
        return n == failOn ? 5 : 0;
    }
    int OnRelease(int n) override {
        calls.push_back("release " + std::to_string(n));
        return 0;
    }
    // Every entry holds 100 bytes; the entries in `held` are held elsewhere.
    std::size_t EntryBytes(int) override { return 100; }
    bool IsEntryHeld(int n) override { return held.count(n) > 0; }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;
    std::set<int> held;
    int failOn = -1;
    int throwOn = -1;
};

using Calls = std::vector<std::string>;

// A list of n entries named e0, e1, ... read from a scratch file.
void SetList(ScratchFolder& dir, RecordingList& list, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "e" + std::to_string(i) + "\r\n";
    dir.Put("list.txt", text);
    ASSERT_EQ(list.Set("list.txt"), 0);
    list.Take();
}

TEST(LoadCache, ListFileSkipsEmptyAndCommentLinesAndCutsAtTheTab) {
    ScratchFolder dir;
    dir.Put("bg.lst", "a.bmp\r\n\r\n// x\r\nb.bmp\tcomment\r\n/single slash.bmp");
    RecordingList list;
    ASSERT_EQ(list.Set("bg.lst"), 0);
    EXPECT_EQ(list.Take(), (Calls{"clear", "size 3"}));
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetName(0), "a.bmp");
    EXPECT_EQ(list.GetName(1), "b.bmp");
    EXPECT_EQ(list.GetName(2), "/single slash.bmp");
    EXPECT_EQ(list.GetName(3), "");
    EXPECT_EQ(list.GetName(-1), "");
}

// A line that looks like no entry but counts as one shifts every entry
// after it: it is said when the list is read, with its line, once however
// often the list is read; the entries stay as they were numbered.
TEST(LoadCache, ALineThatCountsUnseenIsSaidWhenTheListIsRead) {
    ScratchFolder dir;
    const std::string bom = "\xEF\xBB\xBF";
    const std::string blanks =
        ": the line names nothing, blanks only before any tab, yet it is not skipped as an empty "
        "line is: it is ";
    const std::string mark = ":1: the file begins with the UTF-8 byte-order mark, which the list reads as text: ";
    const struct {
        const char* file;
        std::string text;
        std::vector<std::string> names;
        std::vector<std::string> said;  // the start of each line said, after "morvel: "
    } cases[] = {
        {"plain.lst", "// x\r\na.bmp\r\n\r\nb.bmp\tnote\r\n", {"a.bmp", "b.bmp"}, {}},
        {"tab.lst", "// x\r\na.bmp\r\n\t\r\nb.bmp\r\n", {"a.bmp", "", "b.bmp"}, {"tab.lst:3" + blanks + "entry 1,"}},
        {"spaces.lst",
         "a.bmp\r\n   \r\n \tnote\r\n\tnote\r\nb.bmp\r\n",
         {"a.bmp", "   ", " ", "", "b.bmp"},
         {"spaces.lst:2" + blanks + "entry 1,", "spaces.lst:3" + blanks + "entry 2,",
          "spaces.lst:4" + blanks + "entry 3,"}},
        {"comment.lst",
         bom + "// x\r\na.bmp\r\n",
         {bom + "// x", "a.bmp"},
         {"comment.lst" + mark + "this // comment is entry 0, and the entries below it count on from it"}},
        {"empty.lst",
         bom + "\r\na.bmp\r\n",
         {bom, "a.bmp"},
         {"empty.lst" + mark + "this line, naming nothing but the mark, is entry 0, and the entries"}},
        {"named.lst",
         bom + "a.bmp\r\nb.bmp\r\n",
         {bom + "a.bmp", "b.bmp"},
         {"named.lst" + mark + "entry 0's name is the mark's three bytes and the name written"}},
        // Only the file's first line can hold the mark.
        {"later.lst", "a.bmp\r\n" + bom + "b.bmp\r\n", {"a.bmp", bom + "b.bmp"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        dir.Put(c.file, c.text);
        RecordingList list;
        ::testing::internal::CaptureStderr();
        ASSERT_EQ(list.Set(c.file), 0);
        ASSERT_EQ(list.Set(c.file), 0);
        const std::string said = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(list.GetCount(), static_cast<int>(c.names.size()));
        for (std::size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(list.GetName(static_cast<int>(i)), c.names[i]);
        std::vector<std::string> lines;
        for (std::size_t at = 0, end; (end = said.find('\n', at)) != std::string::npos; at = end + 1)
            lines.push_back(said.substr(at, end - at));
        // A file with the mark is also said to be UTF-8.
        std::erase_if(lines, [](const std::string& line) { return line.find("saved as UTF-8") != std::string::npos; });
        ASSERT_EQ(lines.size(), c.said.size()) << said;
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].rfind("morvel: " + c.said[i], 0), 0u) << lines[i];
    }
}

TEST(LoadCache, LineLengthLimit) {
    ScratchFolder dir;
    RecordingList list;
    dir.Put("ok.lst", std::string(254, 'a') + "\r\nb\r\n");
    ASSERT_EQ(list.Set("ok.lst"), 0);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetName(0).size(), 254u);
    list.Take();

    // 255 characters no longer fit: the old list stays and no hook runs.
    dir.Put("long.lst", "x\r\n" + std::string(255, 'a') + "\r\n");
    EXPECT_EQ(list.Set("long.lst"), 1);
    EXPECT_EQ(list.Set("missing.lst"), 1);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_TRUE(list.Take().empty());
}

// A list whose lines end in LF alone would read as one line (a comment
// first: no entry at all): it is not read, and the line ends are what its
// problem and a missing entry name.
TEST(LoadCache, AListWithLfLineEndsIsNotReadAndSaysSo) {
    ScratchFolder dir;
    dir.Put("two.lst", "a\r\nb\r\n");
    dir.Put("lf.lst", "// pictures\nbg\\a.bmp\nbg\\b.bmp\nbg\\c.bmp\n");
    dir.Put("mixed.lst", "a\r\nb\nc\r\n");
    RecordingList list;
    ASSERT_EQ(list.Set("two.lst"), 0);
    list.Take();
    for (const char* file : {"lf.lst", "mixed.lst"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(list.Set(file), 1);
        const std::string named = std::string(file) +
                                  ": its lines end in LF alone, and a line ends only at CR LF: the list is not read; "
                                  "convert it with sed 's/$/\\r/' (or save it with CR LF line ends)";
        EXPECT_EQ(list.GetSetProblem(), named);
        EXPECT_EQ(list.GetCount(), 2) << "the old list stays";
        EXPECT_TRUE(list.Take().empty());
        EXPECT_EQ(list.DescribeMissingEntry(3), "no entry 3: " + named + "; the list holds 2 entries");
    }
}

// An entry that a list does not have is told with the list's file and, when
// the reading stopped, the line that stopped it: the detail of the error that
// ends a game whose list is too short for it.
TEST(LoadCache, AMissingEntryIsToldWithTheListFileAndLine) {
    ScratchFolder dir;
    dir.Put("two.lst", "a\r\nb\r\n");
    dir.Put("long.lst", "x\r\ny\r\n" + std::string(255, 'a') + "\r\nz\r\n");
    const std::string tooLong = "long.lst:3: a line of at most 254 bytes expected, so the list was not read";
    const struct {
        std::vector<std::string> sets;  // the files read, in order
        bool named;                     // a layout file names the list
        int n;
        std::string says;
    } cases[] = {
        {{}, false, 0, "no entry 0: the list was never read"},
        {{}, true, 3, "no entry 3: cfg/layout.txt has no #BG_DEFINE line, so its list is empty"},
        {{"two.lst"}, true, 2, "no entry 2 in two.lst, which holds 2 entries"},
        {{"two.lst"}, false, -1, "no entry -1 in two.lst, which holds 2 entries"},
        {{"long.lst"}, true, 0, "no entry 0: " + tooLong + "; the list holds 0 entries"},
        {{"two.lst", "long.lst"}, false, 5, "no entry 5: " + tooLong + "; the list holds 2 entries"},
        {{"missing.lst"}, false, 1, "no entry 1: missing.lst cannot be read; the list holds 0 entries"},
        {{"long.lst", "two.lst"}, false, 7, "no entry 7 in two.lst, which holds 2 entries"},
    };
    for (const auto& c : cases) {
        RecordingList list;
        if (c.named) list.SetListOrigin("cfg/layout.txt", "#BG_DEFINE");
        for (const std::string& file : c.sets) list.Set(file);
        EXPECT_EQ(list.DescribeMissingEntry(c.n), c.says);
    }
}

TEST(LoadCache, EmptyListFileGivesNoEntriesAndNoSizing) {
    ScratchFolder dir;
    RecordingList list;
    SetList(dir, list, 2);
    ASSERT_EQ(list.Load(0), 0);
    dir.Put("empty.lst", "// nothing\r\n\r\n");
    ASSERT_EQ(list.Set("empty.lst"), 0);
    EXPECT_EQ(list.Take(), (Calls{"load 0", "clear"}));  // dropped without release
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.Load(0), -1);
}

TEST(LoadCache, DisabledListIgnoresSet) {
    ScratchFolder dir;
    RecordingList list;
    SetList(dir, list, 2);
    list.SetListEnable(false);
    dir.Put("other.lst", "x\r\n");
    EXPECT_EQ(list.Set("other.lst"), 0);
    EXPECT_EQ(list.GetCount(), 2);
    list.SetListEnable(true);
    EXPECT_EQ(list.Set("other.lst"), 0);
    EXPECT_EQ(list.GetCount(), 1);
}

// Runs a script of operations ("L n" load, "R n" release, "M n" cache max,
// "A" release all) and compares the hook calls and results.
struct Step {
    char op;
    int n;
    int result;
    Calls calls;
};

void RunSteps(RecordingList& list, const std::vector<Step>& steps) {
    int i = 0;
    for (const Step& s : steps) {
        int result = 0;
        switch (s.op) {
            case 'L': result = list.Load(s.n); break;
            case 'R': result = list.Release(s.n); break;
            case 'A': result = list.ReleaseAll(); break;
            case 'M': list.SetCacheMax(s.n); break;
            case 'B': list.SetByteLimit(static_cast<std::size_t>(s.n)); break;
            // The byte limit kept, entries count as in use for n frames.
            case 'W': list.SetByteLimit(list.GetByteLimit(), static_cast<std::uint32_t>(s.n)); break;
            // n frames of the frame loop go by.
            case 'F':
                for (int f = 0; f < s.n; ++f) AdvanceTraceFrame();
                break;
            case 'H': list.held.insert(s.n); break;
            case 'U': list.held.erase(s.n); break;
        }
        EXPECT_EQ(result, s.result) << "step " << i;
        EXPECT_EQ(list.Take(), s.calls) << "step " << i;
        ++i;
    }
}

TEST(LoadCache, LeastRecentlyUsedSequences) {
    struct Scenario {
        const char* name;
        int entries;
        std::vector<Step> steps;
    };
    const Scenario scenarios[] = {
        {"max 2",
         3,
         {{'M', 2, 0, {}},
          {'L', 0, 0, {"load 0"}},
          {'L', 1, 0, {"load 1"}},
          {'L', 2, 0, {"release 0", "load 2"}},
          {'L', 1, 0, {}},
          {'L', 0, 0, {"release 2", "load 0"}}}},
        {"reload of a loaded entry calls nothing but makes it the newest",
         3,
         {{'M', 2, 0, {}},
          {'L', 0, 0, {"load 0"}},
          {'L', 1, 0, {"load 1"}},
          {'L', 0, 0, {}},
          {'L', 2, 0, {"release 1", "load 2"}}}},
        {"a smaller maximum releases the older ones at once",
         3,
         {{'L', 0, 0, {"load 0"}},
          {'L', 1, 0, {"load 1"}},
          {'L', 2, 0, {"load 2"}},
          {'M', 1, 0, {"release 0", "release 1"}},
          {'L', 2, 0, {}}}},
        {"a release leaves a gap in the ages",
         4,
         {{'M', 3, 0, {}},
          {'L', 0, 0, {"load 0"}},
          {'L', 1, 0, {"load 1"}},
          {'L', 2, 0, {"load 2"}},
          {'R', 1, 0, {"release 1"}},
          {'L', 3, 0, {"release 0", "load 3"}},
          {'R', 0, -1, {}},
          {'R', 2, 0, {"release 2"}},
          {'R', 3, 0, {"release 3"}}}},
        {"release all ORs the results",
         3,
         {{'L', 1, 0, {"load 1"}},
          {'A', 0, -1, {"release 1"}},
          {'A', 0, -1, {}},
          {'L', 0, 0, {"load 0"}},
          {'L', 1, 0, {"load 1"}},
          {'L', 2, 0, {"load 2"}},
          {'A', 0, 0, {"release 0", "release 1", "release 2"}}}},
        {"out of range",
         2,
         {{'L', -1, -1, {}}, {'L', 2, -1, {}}, {'R', 2, -1, {}}, {'R', -1, -1, {}}, {'R', 0, -1, {}}}},
        {"a maximum of 0 still loads the entry asked for",
         2,
         {{'M', 0, 0, {}}, {'L', 0, 0, {"load 0"}}, {'L', 1, 0, {"release 0", "load 1"}}, {'M', 0, 0, {"release 1"}}}},
    };
    for (const Scenario& sc : scenarios) {
        SCOPED_TRACE(sc.name);
        ScratchFolder dir;
        RecordingList list;
        SetList(dir, list, sc.entries);
        RunSteps(list, sc.steps);
    }
}

TEST(LoadCache, AByteLimitReleasesTheLeastRecentlyUsedEntriesNotInUse) {
    constexpr int kOld = static_cast<int>(CLoadCache::kRecentFrames);
    struct Scenario {
        const char* name;
        std::vector<Step> steps;
    };
    const Scenario scenarios[] = {
        {"the oldest go, and load again when asked for",
         {{'B', 250, 0, {}},
          {'L', 0, 0, {"load 0"}},
          {'L', 1, 0, {"load 1"}},
          {'F', kOld, 0, {}},
          {'L', 2, 0, {"load 2", "release 0"}},
          {'L', 0, 0, {"load 0", "release 1"}},
          {'L', 2, 0, {}}}},
        {"an entry held elsewhere is never released",
         {{'B', 250, 0, {}},
          {'L', 0, 0, {"load 0"}},
          {'L', 1, 0, {"load 1"}},
          {'F', kOld, 0, {}},
          {'H', 0, 0, {}},
          {'L', 2, 0, {"load 2", "release 1"}},
          {'F', kOld, 0, {}},
          {'L', 3, 0, {"load 3", "release 2"}},
          {'U', 0, 0, {}},
          {'F', kOld, 0, {}},
          {'L', 4, 0, {"load 4", "release 0"}}}},
        {"entries used in the last frames stay, over the limit, until they age",
         {{'B', 150, 0, {}},
          {'L', 0, 0, {"load 0"}},
          {'F', kOld - 1, 0, {}},
          {'L', 1, 0, {"load 1"}},
          {'L', 2, 0, {"load 2"}},
          {'F', 1, 0, {}},
          // Entry 0 last used 30 frames ago; 1 and 2 just now: only 0 goes.
          {'L', 1, 0, {"release 0"}},
          {'L', 2, 0, {}},
          {'F', kOld - 1, 0, {}},
          // Both used within the last 30 frames.
          {'L', 1, 0, {}},
          {'F', 1, 0, {}},
          // Entry 2 has aged: looked at again once this frame, it goes.
          {'L', 1, 0, {"release 2"}}}},
        {"a list given a shorter time in use lets an entry go sooner",
         {{'B', 150, 0, {}},
          {'W', 2, 0, {}},
          {'L', 0, 0, {"load 0"}},
          {'F', 1, 0, {}},
          // Used in the frame before: still in use.
          {'L', 1, 0, {"load 1"}},
          {'F', 1, 0, {}},
          // Entry 0 last used two frames ago, 1 in the frame before.
          {'L', 2, 0, {"load 2", "release 0"}},
          {'W', int(CLoadCache::kRecentFrames), 0, {}},
          {'F', 2, 0, {}},
          {'L', 3, 0, {"load 3"}}}},
        {"a lower limit releases at once; no limit releases nothing",
         {{'L', 0, 0, {"load 0"}},
          {'L', 1, 0, {"load 1"}},
          {'L', 2, 0, {"load 2"}},
          {'F', kOld, 0, {}},
          {'B', 0, 0, {}},
          {'L', 3, 0, {"load 3"}},
          {'B', 200, 0, {"release 0", "release 1"}},
          {'R', 2, 0, {"release 2"}},
          {'L', 4, 0, {"load 4"}}}},
    };
    for (const Scenario& sc : scenarios) {
        SCOPED_TRACE(sc.name);
        ScratchFolder dir;
        RecordingList list;
        SetList(dir, list, 5);
        RunSteps(list, sc.steps);
    }
}

TEST(LoadCache, FailedLoadLeavesTheEntryUnloaded) {
    ScratchFolder dir;
    RecordingList list;
    SetList(dir, list, 3);
    list.failOn = 1;
    RunSteps(list, {{'M', 2, 0, {}},
                    {'L', 0, 0, {"load 0"}},
                    {'L', 1, 5, {"load 1"}},
                    // Tried again and the error reported again; the attempt counts
                    // as a use, so entry 0 has grown too old for a maximum of 2.
                    {'L', 1, 5, {"release 0", "load 1"}},
                    {'R', 1, -1, {}},
                    {'L', 2, 0, {"load 2"}}});
    list.failOn = -1;
    RunSteps(list, {{'L', 1, 0, {"load 1"}}});

    list.throwOn = 2;
    list.Release(2);
    list.Take();
    EXPECT_THROW(list.Load(2), CRuntimeException);
    list.Take();
    EXPECT_EQ(list.Release(2), -1);  // not loaded
    list.throwOn = -1;
    EXPECT_EQ(list.Load(2), 0);
    EXPECT_EQ(list.Take(), (Calls{"release 1", "load 2"}));
}

TEST(LoadCache, IndexMapIsHeldNotUsed) {
    struct Shift : IndexMap {
        void Map(int& index) override { index += 1; }
    };
    RecordingList list;
    smart_ptr<IndexMap> original = list.GetIndexMap();
    ASSERT_NE(original.get(), nullptr);
    int index = 4;
    original->Map(index);
    EXPECT_EQ(index, 4);

    smart_ptr<IndexMap> shift = MakeSmart<Shift>();
    list.SetIndexMap(shift);
    list.GetIndexMap()->Map(index);
    EXPECT_EQ(index, 5);
    EXPECT_EQ(list.GetIndexMap().get(), shift.get());
}

}  // namespace
