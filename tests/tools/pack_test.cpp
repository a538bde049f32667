// morvel-pack, run as the game's authors run it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>

#include "frame/file.h"
#include "frame/pack_archive.h"
#include "tests/frame/file_test_support.h"

namespace {

// What one run of the tool left behind. An exit of -1 stands for a run that did not end in a
// normal exit, so it cannot pass for success.
struct Outcome {
    int exit = -1;
    std::string out;
    std::string err;
};

// Single quotes make the shell take blanks and backslashes as they are. The string must hold no
// single quote itself, since that would end the quoting.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Runs the tool built beside this test.
Outcome Pack(const ScratchFolder& dir, const std::vector<std::string>& args) {
    char self[4096];
    // readlink puts no zero at the end of the buffer, so the string is built from the returned
    // length. On failure n is -1 and the string is empty.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string tool = std::string(self, n > 0 ? static_cast<std::size_t>(n) : 0);
    // Swaps the test program's own file name for the tool's: "/build/pack_test" becomes
    // "/build/morvel-pack".
    tool = tool.substr(0, tool.rfind('/')) + "/morvel-pack";
    std::string command = Quote(tool);
    for (const auto& a : args) command += " " + Quote(a);
    // Both streams go to files in the scratch folder. They are removed before the return, so that
    // a test which lists the folder afterwards does not find them there.
    command += " >" + Quote(dir.host() + "/.out") + " 2>" + Quote(dir.host() + "/.err");
    Outcome o;
    const int status = std::system(command.c_str());
    o.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = dir.Get(".out");
    o.err = dir.Get(".err");
    ::unlink((dir.host() + "/.out").c_str());
    ::unlink((dir.host() + "/.err").c_str());
    return o;
}

// At least 3 MiB, mixing runs that repeat with bytes that do not. A round adds 47 bytes of text
// and 40 random ones, so 36158 rounds give 3145746 bytes. The fixed seed makes the content the
// same on each run.
std::string Big() {
    std::string s;
    std::mt19937 random(5);
    while (s.size() < (3u << 20)) {
        s += "a run of text that repeats itself now and then ";
        for (int i = 0; i < 40; ++i) s += static_cast<char>(random());
    }
    return s;
}

// Takes one set of files through create, extract, the game's own reader and list, once for each of
// the layouts 1 to 3. The files cover no bytes, one byte, megabytes, nested folders, a two-byte
// character and a name of the greatest length.
TEST(PackTool, CreateThenExtractGivesBackEveryFile) {
    const std::string big = Big();
    const std::string kanji = "\xE8\xA1\xA8";  // 表 on the host; its Shift-JIS form ends in a backslash
    for (int layout = 1; layout <= 3; ++layout) {
        ScratchFolder dir;
        // The longest name in bytes, folder included. Taking off the four bytes of "sub\" leaves
        // 27 letters for layouts 1 and 2, and 251 for layout 3.
        const std::size_t longest = layout == 3 ? 255 : 31;
        const std::string longName(longest - 4, 'L');  // "sub\" + name fills the field
        const std::vector<std::pair<std::string, std::string>> files = {
            {"empty", ""},
            {"one", "\x7f"},
            {"big.bin", big},
            {"sub/" + kanji + ".txt", "kanji name"},
            {"sub/" + longName, "longest name"},
            {"sub/deeper/zeros", std::string(100, '\0')},
        };
        for (const auto& [name, bytes] : files) dir.Put("in/" + name, bytes);
        const Outcome created =
            Pack(dir, {"create", "--layout", std::to_string(layout), dir.host() + "/data.dat", dir.host() + "/in"});
        ASSERT_EQ(created.exit, 0) << created.err;
        const Outcome extracted = Pack(dir, {"extract", dir.host() + "/data.dat", dir.host() + "/out"});
        ASSERT_EQ(extracted.exit, 0) << extracted.err;
        // The comparison stands inside EXPECT_TRUE so that a mismatch reports the layout and the
        // name, where EXPECT_EQ would print megabytes of content.
        for (const auto& [name, bytes] : files) EXPECT_TRUE(dir.Get("out/" + name) == bytes) << layout << " " << name;
        EXPECT_EQ(dir.List("out"), (std::vector<std::string>{"big.bin", "empty", "one", "sub"}));
        // The three are the kanji file, the long name and the folder "deeper".
        EXPECT_EQ(dir.List("out/sub").size(), 3u);

        // The game finds the same files in the archive.
        CFile file;
        // Folder and extension are asked for in capitals though they were packed in small letters,
        // so this also checks that the lookup ignores case. The leading "data" is the name of
        // data.dat without its extension.
        ASSERT_EQ(file.Read("data\\SUB\\表.TXT"), 0) << layout;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(file.GetMemory()), file.GetSize()), "kanji name");
        ASSERT_EQ(file.Read("data\\big.bin"), 0) << layout;
        EXPECT_TRUE(std::string(reinterpret_cast<char*>(file.GetMemory()), file.GetSize()) == big);

        const Outcome listed = Pack(dir, {"list", dir.host() + "/data.dat"});
        ASSERT_EQ(listed.exit, 0) << listed.err;
        // List shows names with the archive's backslash, but in the host's UTF-8 rather than in
        // Shift-JIS.
        EXPECT_NE(listed.out.find("sub\\" + kanji + ".txt"), std::string::npos) << listed.out;
        EXPECT_NE(listed.out.find("big.bin"), std::string::npos);
        // Newer layouts pack what packs: the stored size of the zeros is smaller.
        const auto line = listed.out.substr(0, listed.out.find("sub\\deeper\\zeros"));
        // The text was cut just before the name of the zeros, so it ends with the two numbers of
        // that row. The newline before them marks the row's start. If the row is the first there
        // is no newline, and npos + 1 wraps round to 0.
        const auto start = line.rfind('\n', line.size() - 3) + 1;
        unsigned size = 0, stored = 0;
        ASSERT_EQ(std::sscanf(line.c_str() + start, "%u %u", &size, &stored), 2);
        EXPECT_EQ(size, 100u);
        if (layout == 1)
            EXPECT_EQ(stored, 100u);
        else
            EXPECT_LT(stored, 92u);
    }
}

TEST(PackTool, ErrorsGoToStandardErrorWithAFailingExit) {
    ScratchFolder dir;
    dir.Put("in/a.txt", "a");
    // One byte more than the 31 that a name may take in layout 1.
    dir.Put("long/" + std::string(32, 'x'), "x");
    dir.Put("not.dat", "just some text");
    dir.Put("latin/\xC3\xBC.txt", "u with two dots: no Shift-JIS form");  // ü
    // Arguments for a run that must fail, with a piece of the message it must give. The "latin/"
    // folder is passed with a slash at its end, and the expected path shows that the slash is not
    // doubled.
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{}, "usage"},
        {{"create", "--layout", "4", dir.host() + "/a.dat", dir.host() + "/in"}, "layout"},
        {{"create", "--layout", "2", dir.host() + "/a.dat", dir.host() + "/missing"},
         "cannot list '" + dir.host() + "/missing'"},
        {{"create", "--layout", "3", dir.host() + "/a.dat", dir.host() + "/latin/"},
         "'" + dir.host() + "/latin/\xC3\xBC.txt': the name has no Shift-JIS form"},
        {{"create", "--layout", "1", dir.host() + "/a.dat", dir.host() + "/long"}, "does not fit"},
        {{"list", dir.host() + "/not.dat"}, "no archive"},
        {{"extract", dir.host() + "/missing.dat", dir.host() + "/out"}, "no archive"},
    };
    for (const auto& c : cases) {
        const Outcome o = Pack(dir, c.args);
        EXPECT_NE(o.exit, 0) << c.says;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        // Messages must name files by their host paths, as the author typed them, and not by a
        // path with a drive.
        EXPECT_EQ(o.err.find(":\\"), std::string::npos) << "a drive letter: " << o.err;
        EXPECT_EQ(o.out, "");
    }
    // Four of the cases try to create a.dat, and none may leave a file behind, not even an
    // unfinished one.
    EXPECT_EQ(dir.Get("a.dat"), "<missing>");
}

// The help names every command, option and layout, and goes to stdout.
TEST(PackTool, HelpExplainsCommandsAndLayouts) {
    ScratchFolder dir;
    const Outcome o = Pack(dir, {"--help"});
    EXPECT_EQ(o.exit, 0);
    // Help that was asked for is a success and leaves standard error empty, unlike a run without
    // arguments, which fails and prints its usage there.
    EXPECT_EQ(o.err, "");
    for (const char* word : {"list ARCHIVE", "extract ARCHIVE DIR", "create --layout", "--layout=N", "dazizadu",
                             "braupkEx", "braupkDx", "31 bytes", "255 bytes", "stored", "packed", "Shift-JIS"})
        EXPECT_NE(o.out.find(word), std::string::npos) << word;
}

// The names try a step up, a way down and then further up, a path from the root, a drive and an
// empty folder name. One such name refuses the whole archive, whereas a damaged entry is merely
// left out.
TEST(PackTool, ExtractRefusesNamesThatLeaveTheFolder) {
    ScratchFolder dir;
    for (const char* name : {"..\\evil", "a\\..\\..\\evil", "\\evil", "C:\\evil", "a\\\\b"}) {
        std::vector<std::uint8_t> archive;
        std::string error;
        // The builder accepts these names, so the refusal has to come from extract. The harmless
        // "fine" stands first to show that names are checked before anything is written.
        ASSERT_TRUE(BuildPackArchive(2, {{"fine", {1}}, {name, {2}}}, archive, error));
        dir.Put("bad.dat", std::string(archive.begin(), archive.end()));
        // The target lies two folders deep, so "..\evil" would land in out/evil, still within the
        // scratch folder, where the listing after the loop would show it.
        const Outcome o = Pack(dir, {"extract", dir.host() + "/bad.dat", dir.host() + "/out/x"});
        EXPECT_NE(o.exit, 0) << name;
        EXPECT_NE(o.err.find("outside"), std::string::npos) << o.err;
    }
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"bad.dat"}));  // nothing was written
}

TEST(PackTool, ListReportsDamagedEntries) {
    ScratchFolder dir;
    std::vector<std::uint8_t> archive;
    std::string error;
    ASSERT_TRUE(BuildPackArchive(1, {{"a", {1, 2, 3}}}, archive, error));
    // Byte 36 of the first directory entry, which follows the 12-byte header, is the low byte of
    // the size. It held 3.
    archive[12 + 36] = 0x40;  // size 64 from a 3-byte tail
    dir.Put("d.dat", std::string(archive.begin(), archive.end()));
    const Outcome listed = Pack(dir, {"list", dir.host() + "/d.dat"});
    EXPECT_NE(listed.exit, 0);
    EXPECT_NE(listed.out.find("(damaged)"), std::string::npos) << listed.out;
    const Outcome extracted = Pack(dir, {"extract", dir.host() + "/d.dat", dir.host() + "/out"});
    EXPECT_NE(extracted.exit, 0);
    EXPECT_NE(extracted.err.find("damaged"), std::string::npos) << extracted.err;
}

// Two entries of one name (a hand-made or damaged archive: the same name but
// for case, or for the separator): the game reads the first. List marks
// both and fails; extract writes the first and every other entry, names the
// later one with the first and leaves it out, and fails.
TEST(PackTool, TwoEntriesOfOneNameAreMarkedAndTheSecondIsNotWrittenOverTheFirst) {
    // Both spellings of a pair stand for one file to the game. On a host that tells case apart,
    // the first pair would give two files, while the second pair would write the same file twice.
    const struct {
        const char* first;
        const char* second;  // written over a name of the same length
        const char* onDisk;
    } cases[] = {
        {"sub\\story.html", "SUB\\Story.HTML", "sub/story.html"},
        {"sub\\story.html", "sub/story.html", "sub/story.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        ScratchFolder dir;
        // The third entry is built under a run of x as long as the real name, so that patching the
        // name in later changes nothing else in the directory.
        const std::vector<PackArchiveFile> files = {
            {c.first, {'f', 'i', 'r', 's', 't'}},
            {"other.txt", {'o'}},
            {std::string(std::strlen(c.second), 'x'), {'s', 'e', 'c', 'o', 'n', 'd'}},
            {"last.txt", {'l'}},
        };
        std::vector<std::uint8_t> archive;
        std::string error;
        ASSERT_TRUE(BuildPackArchive(3, files, archive, error)) << error;
        // Entries of layout 3 take 268 bytes and begin with the name, so the third one starts at
        // 12 + 536 = 548.
        std::copy_n(c.second, std::strlen(c.second), archive.begin() + 12 + 268 * 2);
        dir.Put("data.dat", std::string(archive.begin(), archive.end()));

        const Outcome listed = Pack(dir, {"list", dir.host() + "/data.dat"});
        EXPECT_EQ(listed.exit, 1);
        std::vector<std::string> lines;
        std::istringstream out(listed.out);
        // Drops the 23 characters of numbers and blanks before the name. A shorter line would make
        // substr throw, which fails the test.
        for (std::string line; std::getline(out, line);) lines.push_back(line.substr(23));
        // Entries are numbered from 1, and the two marks point at each other.
        EXPECT_EQ(lines, (std::vector<std::string>{std::string(c.first) + "  (same name as entry 3)", "other.txt",
                                                   std::string(c.second) + "  (same name as entry 1)", "last.txt"}))
            << listed.out;
        // Two lines are marked but one entry is counted, because the first one is still good to
        // the game.
        EXPECT_NE(listed.err.find("1 entry has the name of an entry before it in '" + dir.host() + "/data.dat'"),
                  std::string::npos)
            << listed.err;

        const Outcome extracted = Pack(dir, {"extract", dir.host() + "/data.dat", dir.host() + "/out"});
        EXPECT_EQ(extracted.exit, 1);
        EXPECT_EQ(dir.Get(std::string("out/") + c.onDisk), "first");
        EXPECT_EQ(dir.Get("out/other.txt"), "o");
        EXPECT_EQ(dir.Get("out/last.txt"), "l");
        // A folder "SUB" here would mean that the later entry had been written beside the first
        // one instead of over it.
        EXPECT_EQ(dir.List("out"), (std::vector<std::string>{"last.txt", "other.txt", "sub"}));
        EXPECT_EQ(dir.List("out/sub"), (std::vector<std::string>{"story.html"}));
        EXPECT_NE(extracted.err.find(std::string("entry 3 '") + c.second + "' has the name of entry 1 '" + c.first +
                                     "', which the game reads; not written over it"),
                  std::string::npos)
            << extracted.err;
        EXPECT_NE(extracted.err.find("1 entry has the name of an entry before it in '" + dir.host() +
                                     "/data.dat'; the others are written"),
                  std::string::npos)
            << extracted.err;
    }
}

// Damage to the middle one of three entries: random bytes over its packed
// data, or its name zeroed. List marks it alone, and extract writes both
// intact files byte for byte, names the damaged one, leaves it out and ends
// with a failing exit.
struct Damage {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char* what;
    bool zeroName;
    const char* listed;  // its name in list's output
    const char* said;    // how extract names it
};

class PackToolDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(PackToolDamage, TheDamagedEntryIsMarkedAndTheIntactOnesAroundItAreExtracted) {
    const Damage& damage = GetParam();
    ScratchFolder dir;
    std::string text;
    // The line number starts again after 36, which makes the text repeat itself and so pack well.
    for (int i = 0; text.size() < 6000; ++i) text += "line " + std::to_string(i % 37) + " of a scenario\r\n";
    // The middle file is the text backwards and the last one lacks its first 7 bytes. As the three
    // differ, an entry extracted under another's name would be noticed.
    const std::vector<PackArchiveFile> files = {
        {"first.html", std::vector<std::uint8_t>(text.begin(), text.end())},
        {"middle.html", std::vector<std::uint8_t>(text.rbegin(), text.rend())},
        {"last.html", std::vector<std::uint8_t>(text.begin() + 7, text.end())},
    };
    std::vector<std::uint8_t> archive;
    std::string error;
    ASSERT_TRUE(BuildPackArchive(3, files, archive, error)) << error;
    // Written undamaged first, so that the reader can tell where the middle entry and its data
    // lie.
    dir.Put("scenario.dat", std::string(archive.begin(), archive.end()));
    PackArchiveEntry middle;
    std::size_t middleAt = 0;  // its directory entry
    {
        PackArchiveReader reader;
        ASSERT_TRUE(reader.Open(dir.system() + "scenario.dat"));
        // The first call yields first.html and the body sets middleAt to 12 + 268 = 280. The
        // second yields middle.html and ends the loop, leaving 280, the start of that entry.
        for (std::size_t i = 0; reader.Next(middle) && middle.name != "middle.html"; ++i) middleAt = 12 + 268 * (i + 1);
        ASSERT_EQ(middle.name, "middle.html");
        // The damage is meant for packed data. Were the entry stored plainly, the first case would
        // test something else.
        ASSERT_TRUE(middle.IsPacked()) << "text packs";
    }
    if (damage.zeroName) {
        // Clears the whole name field and leaves the entry's last 12 bytes alone, so its data can
        // still be found.
        std::fill_n(archive.begin() + static_cast<std::ptrdiff_t>(middleAt), 256, 0);
    } else {
        // The fixed seed gives the same damage on each run. It covers exactly the stored bytes of
        // this entry and so does not touch its neighbours.
        std::mt19937 random(65);
        for (std::uint32_t i = 0; i < middle.storedSize; ++i)
            archive[middle.offset + i] = static_cast<std::uint8_t>(random());
    }
    dir.Put("scenario.dat", std::string(archive.begin(), archive.end()));

    const Outcome listed = Pack(dir, {"list", dir.host() + "/scenario.dat"});
    EXPECT_EQ(listed.exit, 1);
    std::vector<std::string> marked;
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find("  (damaged)");
        // The name stands after the two numbers and two blanks.
        if (at != std::string::npos) marked.push_back(line.substr(23, at - 23));
    }
    // Comparing the whole list also proves that neither intact entry is marked.
    EXPECT_EQ(marked, (std::vector<std::string>{damage.listed})) << listed.out;
    EXPECT_NE(listed.err.find("1 damaged entry in '" + dir.host() + "/scenario.dat'"), std::string::npos) << listed.err;

    const Outcome extracted = Pack(dir, {"extract", dir.host() + "/scenario.dat", dir.host() + "/out"});
    EXPECT_EQ(extracted.exit, 1);
    EXPECT_TRUE(dir.Get("out/first.html") == text);
    EXPECT_TRUE(dir.Get("out/last.html") == text.substr(7));
    EXPECT_EQ(dir.Get("out/middle.html"), "<missing>");
    EXPECT_EQ(dir.List("out"), (std::vector<std::string>{"first.html", "last.html"}));
    // An entry without a name is told by its place, counted from 1, hence "2 (no name)".
    EXPECT_NE(extracted.err.find(std::string("entry ") + damage.said + " is damaged"), std::string::npos)
        << extracted.err;
    // The intact files must not be mentioned among the errors at all.
    EXPECT_EQ(extracted.err.find("first.html"), std::string::npos) << extracted.err;
    EXPECT_EQ(extracted.err.find("last.html"), std::string::npos) << extracted.err;
}

INSTANTIATE_TEST_SUITE_P(Kinds, PackToolDamage,
                         ::testing::Values(Damage{"PackedData", false, "middle.html", "'middle.html'"},
                                           Damage{"EmptyName", true, "(no name)", "2 (no name)"}),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.what); });

}  // namespace
