// CFile: the read road, the readers over a loaded block and the writers.
#include "frame/file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstring>

#include "file_test_support.h"
#include "frame/file_name_bounds.h"
#include "frame/load_report.h"
#include "frame/memory_file.h"

namespace {

// Needs a loaded block. The size is passed along, so zero bytes inside the file are kept and the
// terminating zero after it is left out.
std::string Loaded(CFile& file) { return std::string(reinterpret_cast<const char*>(file.GetMemory()), file.GetSize()); }

// The stored form of one byte in a "BPK1" file.
std::uint8_t Scrambled(std::uint8_t b) {
    // Swaps the two halves of the byte and then applies the key, so 0x3C becomes 0xC3 before the
    // XOR; reading has to undo the key first and swap afterwards.
    return static_cast<std::uint8_t>(((b << 4) | (b >> 4)) ^ CFile::kScrambleKey);
}

TEST(FileRead, LoadsALooseFileWholeWithATerminatingZero) {
    ScratchFolder dir;
    dir.Put("data/a.txt", "hello");
    CFile file;
    ASSERT_EQ(file.Read("data\\a.txt"), 0);
    EXPECT_EQ(Loaded(file), "hello");
    EXPECT_EQ(file.GetMemory()[5], 0);
    EXPECT_EQ(file.GetName(), "data\\a.txt");
    EXPECT_EQ(file.GetSuffix(), "txt");
}

TEST(FileRead, NamesWrittenForWindowsFindFilesInAnyCase) {
    ScratchFolder dir;
    dir.Put("bg/title.bmp", "picture");
    CFile file;
    ASSERT_EQ(file.Read("BG\\Title.BMP"), 0);
    EXPECT_EQ(Loaded(file), "picture");
    ASSERT_EQ(file.Read("./bg/TITLE.bmp"), 0);
    EXPECT_EQ(Loaded(file), "picture");
}

// Code -1 is an empty name, 1 nothing found, 6 a memory name without its size part; !1000,20 is
// well formed and gives 1 further below. After a failure no block is left, so GetMemory is null.
TEST(FileRead, CodesOfTheReadRoad) {
    ScratchFolder dir;
    dir.Put("folder/x", "x");
    CFile file;
    EXPECT_EQ(file.Read(""), -1);
    EXPECT_EQ(file.Read("missing.txt"), 1);
    EXPECT_EQ(file.GetMemory(), nullptr);
    EXPECT_EQ(file.Read("folder"), 1);  // a folder is not a file
    EXPECT_EQ(file.Read("!1000"), 6);
    EXPECT_EQ(file.GetMemory(), nullptr);
}

TEST(FileRead, AFileAboveTheGameFolderIsNeverRead) {
    ScratchFolder dir;
    dir.Put("secret.txt", "secret");
    dir.Put("game/scenario/a.html", "a");
    CFile::SetCurrentDir(dir.system() + "game\\");  // the scratch folder puts the old base back
    BindReadsToGameFolder(true);
    // Lifts the process-wide bound when the test ends, also when an ASSERT returns early.
    struct Unbind {
        ~Unbind() { BindReadsToGameFolder(false); }
    } unbind;
    // The same file above the game folder in five spellings: by relative climbs, by its full path,
    // and by a full path that climbs after entering game.
    const std::string names[] = {"../secret.txt", "scenario/../../secret.txt", "scenario\\..\\..\\secret.txt",
                                 dir.system() + "secret.txt", dir.system() + "game\\..\\secret.txt"};
    for (const std::string& name : names) {
        CFile file;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(file.Read(name), 7) << name;
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(file.GetMemory(), nullptr) << name;
        EXPECT_EQ(ReadFailureReason(7, file.GetOpenError()).rfind("refused: ", 0), 0u) << name;
        EXPECT_NE(said.find("is not read: "), std::string::npos) << name << ": " << said;
    }
    // Said once for a name, however often it is asked for.
    CFile file;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(file.Read("../secret.txt"), 7);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // The game folder's own files still read, by any of their names.
    for (const std::string& name : std::vector<std::string>{"scenario/a.html", "../game/scenario/a.html",
                                                            dir.system() + "game\\scenario\\a.html"}) {
        ASSERT_EQ(file.Read(name), 0) << name;
        EXPECT_EQ(Loaded(file), "a");
    }
}

// A game folder unpacked from an archive may bring symbolic links: one
// that leads out is refused, said once naming the link, and the read goes
// on as for a missing file (an archive may still hold it); links that stay
// inside read.
TEST(FileRead, SymbolicLinksLeadNoReadOutOfTheGameFolder) {
    ScratchFolder dir;
    dir.Put("secret.txt", "secret");
    dir.Put("secret.dat", "not an archive");
    dir.Put("game/scenario/a.html", "a");
    const std::string game = dir.host() + "/game";
    // A relative target starts at the link's own folder, so from game/scenario this leads to the
    // scratch folder that holds secret.txt.
    ASSERT_EQ(::symlink("../..", (game + "/scenario/up").c_str()), 0);
    ASSERT_EQ(::symlink((dir.host() + "/secret.txt").c_str(), (game + "/abs.txt").c_str()), 0);
    ASSERT_EQ(::symlink("scenario/a.html", (game + "/same.html").c_str()), 0);
    // Stands where the archive for names under bg is looked for, so bg/x.bmp is refused on account
    // of bg.dat though no bg folder exists.
    ASSERT_EQ(::symlink("../secret.dat", (game + "/bg.dat").c_str()), 0);
    CFile::SetCurrentDir(dir.system() + "game\\");
    BindReadsToGameFolder(true);
    struct Unbind {
        ~Unbind() { BindReadsToGameFolder(false); }
    } unbind;
    const struct {
        const char* name;
        const char* said;
    } cases[] = {
        {"scenario/up/secret.txt",
         "\"scenario/up/secret.txt\" is not read: it leads out of the game folder through the symbolic link "
         "\"scenario/up\" (to \"../..\"); the game reads only files inside its folder\n"},
        {"abs.txt", "\"abs.txt\" is not read: it leads out of the game folder through the symbolic link \"abs.txt\""},
        {"bg/x.bmp",
         "\"bg/x.bmp\" is not read: it leads out of the game folder through the symbolic link \"bg.dat\" "
         "(to \"../secret.dat\")"},
    };
    for (const auto& c : cases) {
        // Each pass uses a new CFile, so the silent second pass shows that the names already
        // reported are remembered outside the object, while the refusal itself repeats.
        for (int time = 0; time < 2; ++time) {
            CFile file;
            ::testing::internal::CaptureStderr();
            EXPECT_EQ(file.Read(c.name), 7) << c.name;
            const std::string said = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(file.GetMemory(), nullptr) << c.name;
            EXPECT_EQ(ReadFailureReason(7, file.GetOpenError()).rfind("refused: it leads out", 0), 0u)
                << c.name << ": " << file.GetOpenError();
            if (time == 0)
                EXPECT_NE(said.find(c.said), std::string::npos) << said;
            else
                EXPECT_EQ(said, "") << "said once: " << c.name;
        }
    }
    CFile file;
    ASSERT_EQ(file.Read("same.html"), 0);
    EXPECT_EQ(Loaded(file), "a");
    // Without the bound (a tool, a test rig) links are followed.
    BindReadsToGameFolder(false);
    // This name was refused twice above, yet it reads as soon as the bound is off, so a refusal
    // does not stick to the name.
    ASSERT_EQ(file.Read("abs.txt"), 0);
    EXPECT_EQ(Loaded(file), "secret");
}

// A drive name is said once, quoted as written; the host's absolute path of
// a file inside the game folder is read, not "not found".
TEST(FileRead, DriveNamesAndAbsolutePathsAreSaidAsWritten) {
    ScratchFolder dir;
    dir.Put("game/bg/a.bmp", "a");
    CFile::SetCurrentDir(dir.system() + "game\\");
    BindReadsToGameFolder(true);
    struct Unbind {
        ~Unbind() { BindReadsToGameFolder(false); }
    } unbind;
    CFile file;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(file.Read("C:\\game\\x.bmp"), 7);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "morvel: \"C:\\game\\x.bmp\" is not read: it begins with the drive name \"C:\", outside the game "
              "folder; the game reads only files inside its folder\n");
    // The drive letter in the other case, a file of the game folder.
    std::string lower = dir.system() + "game\\bg\\a.bmp";
    lower[0] = 'c';
    ASSERT_EQ(file.Read(lower), 0);
    EXPECT_EQ(Loaded(file), "a");
    ASSERT_EQ(file.Read(dir.host() + "/game/bg/a.bmp"), 0);
    EXPECT_EQ(Loaded(file), "a");
    EXPECT_EQ(file.Read("/bg/a.bmp"), 0) << "one leading separator is taken from the game folder";
    EXPECT_EQ(file.Read(dir.host() + "/game/bg/none.bmp"), 1);
}

TEST(FileRead, SearchFoldersAreTriedInOrderAfterAMiss) {
    ScratchFolder dir;
    dir.Put("first/only_first.txt", "1");
    dir.Put("second/only_first.txt", "2");
    dir.Put("second/b.txt", "b");
    // Both folders are given without a closing separator and both hold only_first.txt with
    // different contents, so reading 1 proves the order.
    auto folders = new std::vector<std::string>{dir.system() + "first", dir.system() + "second"};
    CFile::SearchPaths.Add(folders);
    CFile file;
    EXPECT_EQ(file.Read("only_first.txt"), 0);
    EXPECT_EQ(Loaded(file), "1");
    EXPECT_EQ(file.Read("b.txt"), 0);
    EXPECT_EQ(Loaded(file), "b");
    EXPECT_EQ(file.Read("none.txt"), 1);
    CFile::SearchPaths.Release();
    EXPECT_EQ(file.Read("b.txt"), 1);  // an empty list: the first attempt's code
}

TEST(FileRead, MemoryNamesReachOnlyRegisteredBlocks) {
    // CFile points straight at these bytes, so they have to stay alive while the name is
    // registered.
    static const std::uint8_t block[32] = {1, 2, 3};
    const std::string name = RegisterMemoryFile(block, sizeof block);
    ASSERT_EQ(name[0], '!');
    {
        CFile file;
        ASSERT_EQ(file.Read(name), 0);
        EXPECT_EQ(file.GetMemory(), block);  // no copy
        EXPECT_EQ(file.GetSize(), 32u);
        // Afterwards the name is that of the temporary file, with BRW in it, and Close deletes the
        // file again.
        EXPECT_EQ(file.CreateTemporary(), 0);  // the block goes to a temporary file
        const std::string temporary = file.GetName();
        EXPECT_NE(CFile::GetPureFileName(temporary).find("BRW"), std::string::npos);
        EXPECT_TRUE(CFile::IsExist(temporary));
        file.Close();
        EXPECT_FALSE(CFile::IsExist(temporary));
    }  // closing never frees a registered block (the sanitizers would say so)

    char other[64];
    // A well-formed name for 4 bytes that begin one past the start of the registered block: lying
    // inside it is not enough to be read.
    std::snprintf(other, sizeof other, "!%jx,%x",
                  static_cast<std::uintmax_t>(reinterpret_cast<std::uintptr_t>(block)) + 1, 4);
    CFile file;
    EXPECT_EQ(file.Read("!1000,20"), 1);  // text never becomes an address
    EXPECT_EQ(file.Read(other), 1);
    UnregisterMemoryFile(block);
    EXPECT_EQ(file.Read(name), 1);
}

TEST(FileRead, MarkedFilesAreUnscrambled) {
    ScratchFolder dir;
    // Five bytes on disk, four of marker and one scrambled; reading strips the marker and leaves
    // one plain byte.
    dir.Put("one.bin", std::string("BPK1") + static_cast<char>(Scrambled(0x3C)));
    dir.Put("empty.bin", "BPK1");
    dir.Put("short.bin", "BPK");
    CFile file;
    ASSERT_EQ(file.Read("one.bin"), 0);
    EXPECT_EQ(file.GetSize(), 1u);
    EXPECT_EQ(file.GetMemory()[0], 0x3C);
    // Encode and Save give the stored file back byte for byte.
    EXPECT_EQ(file.Encode(), 1);  // already marked
    ASSERT_EQ(file.Read("one.bin"), 0);
    // A copy is needed because raw reads the registered bytes in place, while file may be loaded
    // anew; it must live until Save is done and the name is unregistered.
    std::vector<std::uint8_t> plain(file.GetMemory(), file.GetMemory() + file.GetSize());
    CFile raw;
    const std::string name = RegisterMemoryFile(plain.data(), static_cast<std::uint32_t>(plain.size()));
    ASSERT_EQ(raw.Read(name), 0);
    ASSERT_EQ(raw.Encode(), 0);
    EXPECT_EQ(raw.Encode(), 1);
    ASSERT_EQ(raw.Save("again.bin"), 0);
    UnregisterMemoryFile(plain.data());
    EXPECT_EQ(dir.Get("again.bin"), dir.Get("one.bin"));

    // A marker with nothing after it is a valid empty file: size 0, and the first ReadLine already
    // reports the end.
    ASSERT_EQ(file.Read("empty.bin"), 0);
    EXPECT_EQ(file.GetSize(), 0u);
    std::string line;
    EXPECT_EQ(file.ReadLine(line), 1);
    ASSERT_EQ(file.Read("short.bin"), 0);  // too short to carry the marker
    EXPECT_EQ(Loaded(file), "BPK");
    CFile none;
    EXPECT_EQ(none.Encode(), 2);
}

class LoadedText : public ::testing::Test {
protected:
    void Load(const std::string& bytes) {
        text_ = bytes;
        // The block is used without a copy, which is why the bytes are kept in the member text_
        // and not left in the argument.
        name_ = RegisterMemoryFile(text_.data(), static_cast<std::uint32_t>(text_.size()));
        ASSERT_EQ(file_.Read(name_), 0);
    }
    void TearDown() override {
        // Closed first, so the file lets go of the block before its name is withdrawn.
        file_.Close();
        UnregisterMemoryFile(text_.data());
    }
    std::string text_;
    std::string name_;
    CFile file_;
};

// The buffer length counts the closing zero. With 4, abc fills the three places and gives 2, line
// not finished; the next call finds only the CR LF and gives an empty string with 0; def fills the
// buffer again and gives 2. With 5 a place stays free, so both lines come back whole with 0.
TEST_F(LoadedText, LineBufferSplitsLongLinesAcrossCalls) {
    Load("abc\r\ndef");
    const struct {
        int n;
        std::vector<std::pair<const char*, int>> steps;
    } cases[] = {
        {4, {{"abc", 2}, {"", 0}, {"def", 2}}},
        {5, {{"abc", 0}, {"def", 0}}},
    };
    for (const auto& c : cases) {
        file_.Rewind();
        char buffer[8];
        for (const auto& [line, result] : c.steps) {
            ASSERT_EQ(file_.ReadLine(buffer, c.n), result) << "n=" << c.n << " " << line;
            EXPECT_STREQ(buffer, line);
        }
        // At the end of the data the result is 1 and the buffer is not touched.
        std::strcpy(buffer, "kept");
        EXPECT_EQ(file_.ReadLine(buffer, c.n), 1);
        EXPECT_STREQ(buffer, "kept");
    }
    file_.Rewind();
    char one[1] = {'x'};
    // A length of 1 has room for the zero alone, so the line cannot be finished: 2 and an empty
    // string.
    EXPECT_EQ(file_.ReadLine(one, 1), 2);
    EXPECT_EQ(one[0], '\0');
    CFile none;
    EXPECT_EQ(none.ReadLine(one, 1), 3);
}

TEST_F(LoadedText, StringLinesSplitOnlyOnCrLf) {
    // A single CR or LF stays in the text, CR LF twice in a row gives an empty line, and the last
    // line counts without an ending.
    Load("a\rb\nc\r\n\r\nlast");
    std::string line;
    std::vector<std::string> lines;
    while (file_.ReadLine(line) == 0) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"a\rb\nc", "", "last"}));
    CFile none;
    EXPECT_EQ(none.ReadLine(line), 3);
}

TEST_F(LoadedText, QuotedLinesJoinAcrossLinesAndStayInTheirBuffer) {
    Load("\"one\"\r\n\"two\r\nlines\"\r\n\"\r\n\"\r\n\"a long one\"\r\n\"END\"\r\n\"after\"");
    char buffer[16];
    ASSERT_EQ(file_.ReadQuotedLine(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "one");
    // The quote closes on the next line; the CR LF between comes back as one LF.
    ASSERT_EQ(file_.ReadQuotedLine(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "two\nlines");
    ASSERT_EQ(file_.ReadQuotedLine(buffer, sizeof buffer), 0);  // a lone quote opens, the next closes
    EXPECT_STREQ(buffer, "\n");
    // Six bytes hold five characters and the zero, so the text is cut to a lon; the rest is
    // skipped, since the next call meets END.
    ASSERT_EQ(file_.ReadQuotedLine(buffer, 6), 2);  // cut to the buffer
    EXPECT_STREQ(buffer, "a lon");
    EXPECT_EQ(file_.ReadQuotedLine(buffer, sizeof buffer), 1);  // "END"
    file_.Rewind();
    std::string line;
    // END stops the quoted reading, so the way to the text after it is counted in plain lines: one
    // for the first text, two for the joined one, two for the lone quotes, one for the long text
    // and one for END.
    for (int i = 0; i < 7; ++i) file_.ReadLine(line);
    EXPECT_EQ(file_.ReadQuotedLine(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "after");
    EXPECT_EQ(file_.ReadQuotedLine(buffer, sizeof buffer), 1);
}

TEST_F(LoadedText, UnclosedQuoteAtTheEndFails) {
    Load("\"open\r\nstill");
    char buffer[64];
    EXPECT_EQ(file_.ReadQuotedLine(buffer, sizeof buffer), 1);
}

TEST_F(LoadedText, RawReadsNeverPassTheBlock) {
    Load("0123456789");
    char buffer[16] = {};
    ASSERT_EQ(file_.Read(buffer, 4u), 0);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(file_.Read(buffer + 4, 7u), 1);  // only 6 left: nothing copied
    EXPECT_EQ(buffer[4], 0);
    // The refused read did not move the position, so the remaining six bytes follow as 456789.
    ASSERT_EQ(file_.Read(buffer + 4, 6u), 0);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    EXPECT_EQ(file_.Read(buffer, 1u), 1);
    CFile none;
    EXPECT_EQ(none.Read(buffer, 1u), 2);
}

TEST(FileWrite, WritesVectorsAndReplacesWholeFiles) {
    ScratchFolder dir;
    CFile file;
    // No save folder exists; the '..' is folded as text before the disk is asked.
    ASSERT_EQ(file.WriteVector("save\\..\\s.dat", {1, 2, 3}), 0);
    EXPECT_EQ(dir.Get("s.dat"), std::string("\1\2\3"));
    ASSERT_EQ(file.WriteVector("s.dat", {}), 0);
    EXPECT_EQ(dir.Get("s.dat"), "");
    // Starts with an element, so reading the empty file has to clear the vector and not just add
    // nothing.
    std::vector<std::uint8_t> back{9};
    ASSERT_EQ(file.ReadVector("S.DAT", back), 0);
    EXPECT_TRUE(back.empty());
    EXPECT_EQ(file.Write("no_such_folder\\x.dat", "x", 1), 1);
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"s.dat"}));  // no stray files
}

TEST(FileWrite, AFailedWriteLeavesTheOldFileWhole) {
    ScratchFolder dir;
    const std::string old(100, 'o');
    dir.Put("system.sav", old);
    // Files may not grow past 1 KiB for a moment: the write of 64 KiB fails.
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the limit raises SIGXFSZ, which ends the process by default; ignored, it lets the
    // write fail with an error instead.
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::vector<std::uint8_t> big(65536, 'n');
    CFile file;
    // The result is kept and checked after the limit is restored, so a failure report is not
    // written under it.
    const int result = file.WriteVector("system.sav", big);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(dir.Get("system.sav"), old);
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"system.sav"}));
}

TEST(FileWrite, TextWritersEndLinesWithCrLf) {
    ScratchFolder dir;
    CFile file;
    // A lone LF gets its CR, an existing CR LF is not doubled, and x gets no ending of its own.
    ASSERT_EQ(file.WriteLines(dir.system() + "lines.txt", {"#a 1\n", "#b 100%\r\n", "x"}), 0);
    EXPECT_EQ(dir.Get("lines.txt"), "#a 1\r\n#b 100%\r\nx");

    ASSERT_EQ(file.OpenFILEWithPath("table.txt", "w"), 0);
    EXPECT_NE(file.GetFILE(), nullptr);
    // The text is no format string: %s and %d are written as they stand.
    EXPECT_EQ(file.PutLine("#k %s %d\n"), 0);
    // CR and LF arrive in separate calls, so the writer must remember the last byte; otherwise the
    // LF would get a second CR.
    EXPECT_EQ(file.PutLine("end\r"), 0);
    EXPECT_EQ(file.PutLine("\n"), 0);
    EXPECT_EQ(dir.Get("table.txt"), "<missing>");  // appears whole on close
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(dir.Get("table.txt"), "#k %s %d\r\nend\r\n");
    // The reader gets the lines back.
    ASSERT_EQ(file.Read("table.txt"), 0);
    std::string line;
    ASSERT_EQ(file.ReadLine(line), 0);
    EXPECT_EQ(line, "#k %s %d");

    // The b in the mode turns the line-ending conversion off, so the LF stays alone.
    ASSERT_EQ(file.OpenFILE(dir.system() + "raw.bin", "wb"), 0);
    EXPECT_EQ(file.PutLine("a\nb"), 0);
    file.Close();
    EXPECT_EQ(dir.Get("raw.bin"), "a\nb");
    EXPECT_EQ(file.PutLine("x"), -1);
    EXPECT_EQ(file.OpenFILEWithPath("missing\\x.txt", "r"), 1);
}

TEST(FileWrite, DeleteAndTemporaryCopiesOfDiskFiles) {
    ScratchFolder dir;
    dir.Put("a.txt", "a");
    CFile file;
    ASSERT_EQ(file.Read("a.txt"), 0);
    EXPECT_EQ(file.CreateTemporary(), 0);  // already a disk file: its name is kept
    EXPECT_EQ(file.GetName(), "a.txt");
    EXPECT_EQ(file.GetMemory(), nullptr);
    // The call above dropped the loaded block, so there is nothing left to copy.
    EXPECT_EQ(file.CreateTemporary(), 1);
    EXPECT_EQ(file.Delete(""), -1);
    EXPECT_EQ(file.Delete("A.TXT"), 0);
    EXPECT_EQ(dir.Get("a.txt"), "<missing>");
    EXPECT_EQ(file.Delete("a.txt"), 1);
}

}  // namespace

// The file a read takes, spelled as on the disk for a command the author
// runs: a name found by case is spelled as the file is, relative to the game
// folder; a name the disk spells so, or one not there, is given back as it is.
TEST(FileRead, TheDiskSpellingOfANameIsTheFileRead) {
    ScratchFolder dir;
    dir.Put("scenario/Story_A.html", "a");
    dir.Put("scenario/公園.html", "b");
    const struct {
        const char* name;
        const char* spelled;
    } cases[] = {
        {"scenario/story_a.html", "scenario/Story_A.html"},
        {"SCENARIO\\STORY_A.HTML", "scenario/Story_A.html"},
        {"scenario/Story_A.html", "scenario/Story_A.html"},
        {"scenario\\Story_A.html", "scenario\\Story_A.html"},
        {"scenario\\\x8C\xF6\x89\x80.html", "scenario\\\x8C\xF6\x89\x80.html"},  // 公園 in Shift-JIS
        {"scenario/missing.html", "scenario/missing.html"},
    };
    for (const auto& c : cases) {
        // A corrected name comes back with '/' throughout, even if it was asked for with
        // backslashes; a name that already matches keeps its own separators.
        EXPECT_EQ(CFile::DiskSpelling(c.name), c.spelled) << c.name;
        CFile file;
        // Both reads must give the same code, 0 for the names found and 1 for the missing one.
        EXPECT_EQ(file.Read(CFile::DiskSpelling(c.name)), file.Read(c.name)) << "the same file: " << c.name;
    }
}
