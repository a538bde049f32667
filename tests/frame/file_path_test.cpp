// Path rules of CFile: pure string work on Windows-style Shift-JIS names.
#include <gtest/gtest.h>

#include "frame/file.h"
#include "frame/file_name_bounds.h"

namespace {

class FilePathTest : public ::testing::Test {
protected:
    // The base folder and the read bound are process-wide, so the old folder is saved first;
    // TearDown restores it and lifts the bound for the tests that follow.
    void SetUp() override {
        saved_ = CFile::GetCurrentDir();
        CFile::SetCurrentDir("C:\\game\\data\\");
        BindReadsToGameFolder(true);
    }
    void TearDown() override {
        BindReadsToGameFolder(false);
        CFile::SetCurrentDir(saved_);
    }
    std::string saved_;
};

// The name is joined to the base folder unless it begins with a drive or a double backslash, '/'
// becomes a backslash, and dot parts are folded. Surplus '..' parts stop at the drive root: four
// of them from two folders deep give C:\a. A single leading backslash still means the base folder,
// hence data\data in that row.
TEST_F(FilePathTest, FullPathResolvesAgainstTheBaseFolder) {
    const struct {
        const char* name;
        const char* full;
    } cases[] = {
        {"../a.bmp", "C:\\game\\a.bmp"},
        {"./x/y.txt", "C:\\game\\data\\x\\y.txt"},
        {"D:/a/b", "D:\\a\\b"},
        {"\\\\srv\\share/x", "\\\\srv\\share\\x"},
        {"\\data\\a.bmp", "C:\\game\\data\\data\\a.bmp"},
        {"..\\..\\..\\..\\a", "C:\\a"},
        {"a.bmp", "C:\\game\\data\\a.bmp"},
        // The second byte of 表 is a backslash and never a separator.
        {"表/a", "C:\\game\\data\\表\\a"},
    };
    for (const auto& c : cases) EXPECT_EQ(CFile::GetFullPath(c.name), c.full) << c.name;
}

// WhyNameIsRefused gives an empty string for a name that may be read, otherwise the reason. The
// '..' parts are judged by where the path ends up: ../data/a.bmp goes out of data and back in and
// is allowed, while scenario/../../a.html goes one down and two up and is refused. Device names
// are refused as whole path parts, even with a suffix, so con.html fails and console.bmp passes.
TEST_F(FilePathTest, NamesThatLeaveTheGameFolderAreRefused) {
    // The base folder is C:\game\data\; a reason is expected to begin so.
    const struct {
        const char* name;
        const char* refused;  // empty: the name may be read
    } cases[] = {
        {"scenario/a.html", ""},
        {"./bg/../bg/a.bmp", ""},
        {"scenario/../a.html", ""},
        {"../data/a.bmp", ""},              // out and back in: the same file
        {"/bg/a.bmp", ""},                  // one leading separator is taken from the base folder
        {"C:\\game\\data\\bg\\a.bmp", ""},  // the program's own spelling of a full path
        {"c:\\game\\data\\bg\\a.bmp", ""},  // a drive letter in either case
        {"C:/game/data/bg/a.bmp", ""},
        {"表/a.bmp", ""},
        {"!1000,20", ""},  // a memory name, not a file
        {"../a.bmp", "its \"..\" climbs out"},
        {"scenario/../../a.html", "its \"..\" climbs out"},
        {"bg/x/../../../secret", "its \"..\" climbs out"},
        {"..\\..\\..\\..\\etc\\passwd", "its \"..\" climbs out"},
        {"C:\\game\\data\\..\\secret", "its \"..\" climbs out"},
        {"C:\\game\\secret", "it begins with the drive name \"C:\", outside"},
        {"D:\\game\\data\\a.bmp", "it begins with the drive name \"D:\""},
        {"c:\\etc\\passwd", "it begins with the drive name \"c:\""},
        {"\\\\bg\\a.bmp", "an absolute path outside"},
        {"\\\\srv\\share\\a.bmp", "an absolute path outside"},
        {"\\\\.\\PhysicalDrive0", "an absolute path outside"},
        {"x:secret", "it begins with the drive name \"x:\""},
        {"bg/a.bmp:stream", "it holds a drive, stream or device name"},
        {"\\\\?\\C:\\secret", "it holds a drive, stream or device name"},
        {"COM1:", "it holds a drive, stream or device name"},
        {"C:\\game\\data\\bg\\a:b", "it holds a drive or stream name (\"a:b\")"},
        {"snd/NUL", "it names a device (\"NUL\")"},
        {"con.html", "it names a device (\"con.html\")"},
        {"bg/lpt9 .bmp", "it names a device"},
        {"scenario/aux/a.html", "it names a device"},
        {"com10.bmp", ""},
        {"console.bmp", ""},
    };
    // The bound is off here, so even a climbing name gets no reason; it must be back on before the
    // table runs.
    BindReadsToGameFolder(false);
    EXPECT_EQ(WhyNameIsRefused("../a.bmp"), "") << "a tool or a test rig reads anywhere";
    BindReadsToGameFolder(true);
    for (const auto& c : cases) {
        const std::string why = WhyNameIsRefused(c.name);
        if (*c.refused == '\0')
            EXPECT_EQ(why, "") << c.name;
        else
            EXPECT_TRUE(why.starts_with(c.refused)) << c.name << ": " << why;
    }
}

TEST_F(FilePathTest, SearchFoldersBoundNamesAsTheBaseFolderDoes) {
    // Written with '/' and no closing separator, yet it bounds names spelled with backslashes;
    // '..' may be used below it but not to leave it.
    CFile::SearchPaths = MakeSmart<std::vector<std::string>>(std::initializer_list<std::string>{"E:/extra", "more"});
    EXPECT_EQ(WhyNameIsRefused("E:\\extra\\snd\\a.wav"), "");
    EXPECT_EQ(WhyNameIsRefused("E:/extra/more/../a.wav"), "");
    EXPECT_NE(WhyNameIsRefused("E:\\extra\\..\\a.wav"), "");
    EXPECT_NE(WhyNameIsRefused("E:\\other\\a.wav"), "");
    // Without the list the first name above, inside E:\extra, is refused again.
    CFile::SearchPaths.Release();
    EXPECT_NE(WhyNameIsRefused("E:\\extra\\snd\\a.wav"), "");
    // A folder given without its last separator, ending in ソ.
    EXPECT_EQ(WhyNameLeavesFolders("C:\\ソ\\a.wav", "C:\\ソ\\a.wav", {"C:\\ソ"}), "");
    // ソ is 83 5C in Shift-JIS, so the folder ends in a backslash byte that is no separator;
    // C:\ソa.wav is a sibling of the folder, not inside it.
    EXPECT_NE(WhyNameLeavesFolders("C:\\ソa.wav", "C:\\ソa.wav", {"C:\\ソ"}), "");
}

TEST(FilePath, ParentDirCutsTheLastComponent) {
    const struct {
        const char* path;
        const char* cut;
        int result;
    } cases[] = {
        {"a\\b\\c\\", "a\\b\\", 0},
        {"C:\\", "C:\\", 1},
        {"a\\b\\c.bmp", "a\\b\\", 0},
        {"abc", "abc\\", 0},
        {"", "", 1},
        {"\\\\srv\\share\\", "\\\\srv\\share\\", 1},
        {"\\\\srv", "\\\\srv", 1},
        {"\\\\srv\\share\\x\\", "\\\\srv\\share\\", 0},
        {"a/表", "a/", 0},
        {"表\\", "表\\", 1},
    };
    for (const auto& c : cases) {
        std::string path = c.path;
        // Cuts the path in place, and returns 1 with the path unchanged when there is nothing to
        // cut, as for an empty string, a drive root or a share root. The name abc only gains a
        // separator, with result 0.
        EXPECT_EQ(CFile::GetParentDir(path), c.result) << c.path;
        EXPECT_EQ(path, c.cut) << c.path;
    }
}

TEST(FilePath, PureNameAndSuffix) {
    const struct {
        const char* name;
        const char* pure;
        const char* suffix;
    } cases[] = {
        {"a\\b.c.bmp", "b.c.bmp", "bmp"},
        {"dir.old\\file", "file", ""},
        {"x/y.txt", "y.txt", "txt"},
        {"plain", "plain", ""},
        {"", "", ""},
        {"表.txt", "表.txt", "txt"},
        {"dir\\", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CFile::GetPureFileName(c.name), c.pure) << c.name;
        // The suffix is looked for in the last component only, after its last dot: dir.old\file
        // has none and b.c.bmp gives bmp.
        EXPECT_EQ(CFile::GetSuffix(c.name), c.suffix) << c.name;
    }
}

TEST(FilePath, ToLowerLeavesDoubleByteCharactersAlone) {
    std::string text = "IMG\\アB.BMP";  // the second byte of ア is 'A'
    // ア is 83 41; lowering its second byte to 61 would turn it into another character.
    CFile::ToLower(text);
    EXPECT_EQ(text, "img\\アb.bmp");
}

TEST(FilePath, SetCurrentDirTakesTheFolderOfAQuotedProgramPath) {
    const std::string saved = CFile::GetCurrentDir();
    CFile::SetCurrentDir("\"C:\\game\\morvel.exe\"");
    EXPECT_EQ(CFile::GetCurrentDir(), "C:\\game\\");
    CFile::SetCurrentDir("C:\\game");
    EXPECT_EQ(CFile::GetCurrentDir(), "C:\\game\\");
    // The closing '/' already counts as a separator, so nothing is added and the spelling is kept.
    CFile::SetCurrentDir("C:/game/");
    EXPECT_EQ(CFile::GetCurrentDir(), "C:/game/");
    // The second byte of 表 is the byte of "\\", not a separator.
    CFile::SetCurrentDir("C:\\game\\表");
    EXPECT_EQ(CFile::GetCurrentDir(), "C:\\game\\表\\");
    EXPECT_EQ(CFile::GetFullPath("a.bmp"), "C:\\game\\表\\a.bmp");
    CFile::SetCurrentDir(saved);
}

}  // namespace

#include "frame/static_objects.h"
#include "platform/file_system.h"

namespace {

TEST(FilePath, TheStartUpListSetsTheBaseFolderToTheCurrentDirectory) {
    const std::string saved = CFile::GetCurrentDir();
    // A folder the start-up callbacks have to overwrite, so the check cannot pass on an earlier
    // value.
    CFile::SetCurrentDir("C:\\elsewhere\\");
    CStaticObjectList::GetInstance()->RunInitCallbacks();
    EXPECT_EQ(CFile::GetCurrentDir(), platform::CurrentDirectory());
    CFile::SetCurrentDir(saved);
}

}  // namespace
