// Pack archives on the read road: layouts, the folder walk, case, and
// damaged directories.
#include "frame/pack_archive.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "file_test_support.h"
#include "frame/file.h"
#include "frame/file_name_bounds.h"
#include "frame/load_report.h"
#include "frame/lzss.h"

namespace {

std::vector<std::uint8_t> V(const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); }

std::string Archive(int layout, const std::vector<PackArchiveFile>& files) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(BuildPackArchive(layout, files, bytes, error)) << error;
    return std::string(bytes.begin(), bytes.end());
}

// Overwrites a 32-bit field of directory entry `index` (0 offset, 1 size, 2 stored).
void Patch(std::string& archive, int layout, int index, int field, std::uint32_t value) {
    const PackArchiveLayout* l = FindPackArchiveLayout(layout);
    const std::size_t at = 12 + index * l->entrySize + l->nameField + 4 * field;
    for (int k = 0; k < 4; ++k) archive[at + k] = static_cast<char>(value >> (8 * k));
}

std::string Loaded(CFile& file) { return std::string(reinterpret_cast<const char*>(file.GetMemory()), file.GetSize()); }

std::string Compressible(std::size_t n) {
    std::string s;
    while (s.size() < n) s += "the same words again and again, ";
    s.resize(n);
    return s;
}

TEST(PackArchive, EveryLayoutIsFoundIgnoringCase) {
    for (int layout = 1; layout <= 3; ++layout) {
        ScratchFolder dir;
        dir.Put("data.dat",
                Archive(layout, {{"img\\a.bmp", V("small")}, {"IMG\\B.BMP", V(Compressible(5000))}, {"empty", {}}}));
        CFile file;
        ASSERT_EQ(file.Read("data\\img\\A.BMP"), 0) << layout;
        EXPECT_EQ(Loaded(file), "small");
        EXPECT_EQ(file.GetMemory()[file.GetSize()], 0);
        ASSERT_EQ(file.Read("data/img/b.bmp"), 0) << layout;
        EXPECT_EQ(Loaded(file), Compressible(5000));
        ASSERT_EQ(file.Read("DATA\\EMPTY"), 0) << layout;  // the archive itself matched in any case
        EXPECT_EQ(file.GetSize(), 0u);
        EXPECT_EQ(file.Read("data\\img\\c.bmp"), 1);
    }
}

TEST(PackArchive, PackedOnlyWhenSmallerInTheNewerLayouts) {
    const std::string text = Compressible(100);
    const std::string plain = Archive(2, {{"a", V("0123456789abcdefghij")}});
    const std::string packed = Archive(2, {{"a", V(text)}});
    const std::string old = Archive(1, {{"a", V(text)}});
    std::uint32_t size, stored;
    std::memcpy(&size, plain.data() + 12 + 36, 4);
    std::memcpy(&stored, plain.data() + 12 + 40, 4);
    EXPECT_EQ(size, 20u);
    EXPECT_EQ(stored, 20u);
    std::memcpy(&size, packed.data() + 12 + 36, 4);
    std::memcpy(&stored, packed.data() + 12 + 40, 4);
    EXPECT_EQ(size, 100u);
    EXPECT_LT(stored, 92u);
    EXPECT_EQ(old.size(), 12u + 40u + 100u);
    ScratchFolder dir;
    dir.Put("p.dat", packed);
    CFile file;
    ASSERT_EQ(file.Read("p\\a"), 0);
    EXPECT_EQ(Loaded(file), text);  // unpacked to exactly 100 bytes
    // Equal sizes mean stored as is, whatever the bytes look like.
    std::string raw;
    for (int i = 0; i < 100; ++i) raw += static_cast<char>(i * 37 + (i >> 2));
    const std::string asIs = Archive(2, {{"r", V(raw)}});
    std::memcpy(&stored, asIs.data() + 12 + 40, 4);
    ASSERT_EQ(stored, 100u);
    dir.Put("r.dat", asIs);
    ASSERT_EQ(file.Read("r\\r"), 0);
    EXPECT_EQ(Loaded(file), raw);
}

TEST(PackArchive, NearestSourceWins) {
    ScratchFolder dir;
    dir.Put("data.dat", Archive(1, {{"img\\a.bmp", V("far")}, {"img\\b.bmp", V("far b")}, {"img\\c.bmp", V("far c")}}));
    dir.Put("data/img.dat", Archive(2, {{"a.bmp", V("near")}, {"c.bmp", V("near c")}}));
    dir.Put("data/img/c.bmp", "loose");
    CFile file;
    ASSERT_EQ(file.Read("data\\img\\a.bmp"), 0);
    EXPECT_EQ(Loaded(file), "near");
    ASSERT_EQ(file.Read("data\\img\\b.bmp"), 0);
    EXPECT_EQ(Loaded(file), "far b");
    ASSERT_EQ(file.Read("data\\img\\c.bmp"), 0);
    EXPECT_EQ(Loaded(file), "loose");
    EXPECT_EQ(file.CreateTemporary(), 0);  // a loose file keeps its name
    EXPECT_EQ(file.GetName(), "data\\img\\c.bmp");
}

TEST(PackArchive, ArchivesThatAreNoArchivesAreSkipped) {
    ScratchFolder dir;
    dir.Put("data.dat", Archive(3, {{"img\\a.bmp", V("found")}}));
    const std::string bad[] = {
        std::string("notmagic\1\0\0\0", 12),  // unknown magic
        "dazizadu",                           // no count
        std::string("braupkDx\0\0\0\0", 12),  // no entries
        "braupkEx\xff\xff\xff\xff",           // a negative count
        std::string("dazizadu\1\0\0\0", 12),  // a directory cut short
        "dazi",
    };
    for (const std::string& header : bad) {
        dir.Put("data/img.dat", header);
        CFile file;
        ASSERT_EQ(file.Read("data\\img\\a.bmp"), 0) << header;
        EXPECT_EQ(Loaded(file), "found");
    }
}

TEST(PackArchive, TheWalkStaysInsideTheBaseFolder) {
    ScratchFolder dir;
    dir.Put("game.dat", Archive(1, {{"a.txt", V("outside")}}));
    dir.Put("game/data.dat", Archive(1, {{"a.txt", V("inside")}}));
    const std::string saved = CFile::GetCurrentDir();
    CFile::SetCurrentDir(dir.system() + "game");
    CFile file;
    EXPECT_EQ(file.Read("a.txt"), 1);
    ASSERT_EQ(file.Read("data\\a.txt"), 0);
    EXPECT_EQ(Loaded(file), "inside");
    CFile::SetCurrentDir(saved);
    // A path directly under a root has no folder to walk: no archive at all.
    EXPECT_EQ(file.Read("C:\\a.bmp"), 1);
}

TEST(PackArchive, NamesUpToTheirField) {
    const std::string longName = std::string(190, 'n') + "\\" + std::string(9, 'x');  // 200 characters
    ScratchFolder dir;
    dir.Put("d.dat", Archive(3, {{longName, V("long")}}));
    CFile file;
    ASSERT_EQ(file.Read("d\\" + longName), 0);
    EXPECT_EQ(Loaded(file), "long");

    std::vector<std::uint8_t> bytes;
    std::string error;
    for (int layout = 1; layout <= 3; ++layout) {
        const std::size_t most = layout == 3 ? 255 : 31;
        EXPECT_TRUE(BuildPackArchive(layout, {{std::string(most, 'a'), {}}}, bytes, error)) << layout;
        EXPECT_FALSE(BuildPackArchive(layout, {{std::string(most + 1, 'a'), {}}}, bytes, error)) << layout;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(BuildPackArchive(2, {{"A.txt", {}}, {"a.TXT", {}}}, bytes, error));
    EXPECT_FALSE(BuildPackArchive(4, {{"a", {}}}, bytes, error));
}

TEST(PackArchive, DamagedEntriesFailWithoutReadingOutside) {
    const std::string text = Compressible(3000);
    struct Case {
        const char* what;
        int layout;
        int field;  // -1: the name field is filled to its end
        std::uint32_t value;
    } cases[] = {
        {"data past the end", 1, 0, 0xFFFFFF00u},
        {"size past the end", 1, 1, 1u << 20},
        {"size 0xFFFFFFFF", 2, 1, 0xFFFFFFFFu},
        {"stored past the end", 2, 2, 1u << 20},
        {"stream shorter than its size", 3, 1, 3001u},
        {"impossible ratio", 2, 1, 1u << 29},
        {"unterminated name", 2, -1, 0},
    };
    for (const auto& c : cases) {
        ScratchFolder dir;
        std::string archive = Archive(c.layout, {{"a.txt", V(text)}, {"b.txt", V("fine")}});
        if (c.field >= 0) {
            Patch(archive, c.layout, 0, c.field, c.value);
        } else {
            std::memset(&archive[12], 'a', 32);  // the name runs to the end of its field
        }
        dir.Put("d.dat", archive);
        CFile file;
        const std::string name = c.field >= 0 ? "d\\a.txt" : "d\\" + std::string(32, 'a');
        EXPECT_EQ(file.Read(name), 4) << c.what;
        EXPECT_EQ(file.GetMemory(), nullptr) << c.what;
        ASSERT_EQ(file.Read("d\\b.txt"), 0) << c.what;  // the rest of the archive still reads
        EXPECT_EQ(Loaded(file), "fine");
    }
}

TEST(PackArchive, ATruncatedArchiveEndsItsDirectory) {
    ScratchFolder dir;
    const std::string archive = Archive(2, {{"a", V("first")}, {"b", V("second")}});
    dir.Put("d.dat", archive.substr(0, 12 + 44 + 20));  // the second entry is cut
    CFile file;
    EXPECT_EQ(file.Read("d\\b"), 1);
    EXPECT_EQ(file.Read("d\\a"), 4);  // its data lay beyond the cut
}

TEST(PackArchive, ArchivedDataMayBeMarkedAndGoesToATemporaryFile) {
    ScratchFolder dir;
    std::string marked = "BPK1";
    for (unsigned char c : std::string("hi")) marked += static_cast<char>(((c << 4) | (c >> 4)) ^ CFile::kScrambleKey);
    dir.Put("d.dat", Archive(1, {{"m.bin", V(marked)}}));
    CFile file;
    ASSERT_EQ(file.Read("d\\m.bin"), 0);
    EXPECT_EQ(Loaded(file), "hi");
    ASSERT_EQ(file.CreateTemporary(), 0);
    const std::string temporary = file.GetName();
    EXPECT_TRUE(CFile::IsExist(temporary));
    CFile again;
    ASSERT_EQ(again.Read(temporary), 0);
    EXPECT_EQ(Loaded(again), "hi");
    file.Close();
    EXPECT_FALSE(CFile::IsExist(temporary));
}

// The file names the archive it took its data from, as the game folder
// names it, and for an entry that cannot be read whole the archive is what
// the read failure says.
TEST(PackArchive, TheArchiveOfAnEntryIsNamedAlsoWhenItIsDamaged) {
    ScratchFolder dir;
    std::string archive = Archive(3, {{"a.txt", V(Compressible(3000))}, {"b.txt", V("fine")}});
    Patch(archive, 3, 0, 1, 3001u);  // a.txt's stream ends before its size
    dir.Put("res/bg.dat", archive);
    dir.Put("loose.txt", "loose");
    CFile file;
    ASSERT_EQ(file.Read("res\\bg\\b.txt"), 0);
    EXPECT_EQ(file.GetArchive(), "res/bg.dat");
    ASSERT_EQ(file.Read("loose.txt"), 0);
    EXPECT_EQ(file.GetArchive(), "") << "a loose file";
    const int read = file.Read("res\\bg\\a.txt");
    ASSERT_EQ(read, 4);
    EXPECT_EQ(file.GetArchive(), "res/bg.dat");
    EXPECT_EQ(ReadFailureReason(read, file.GetOpenError()),
              "its entry in the archive res/bg.dat cannot be read whole (damaged)");
    EXPECT_EQ(ReadFailureReason(4), "the file cannot be read whole (damaged)");
}

// Bytes over a packed entry unpack to its size with packed bytes to spare:
// the game reads them as they unpack; read whole, they are damaged.
TEST(PackArchive, AStreamThatEndsBeforeItsStoredSizeIsNotWhole) {
    ScratchFolder dir;
    std::string archive = Archive(2, {{"a.txt", V(Compressible(3000))}});
    const PackArchiveLayout* layout = FindPackArchiveLayout(2);
    const std::size_t data = 12 + layout->entrySize;
    // Literal groups of 8 bytes: the 3000 bytes come out of 3375 packed bytes,
    // and the entry stores more than that.
    std::string stream;
    for (int group = 0; group < 375; ++group) stream += '\xFF' + std::string(8, 'x');
    std::string grown = archive.substr(0, data) + stream + std::string(40, 'y');
    Patch(grown, 2, 0, 2, static_cast<std::uint32_t>(stream.size() + 40));
    dir.Put("d.dat", grown);
    PackArchiveReader reader;
    ASSERT_TRUE(reader.Open(dir.system() + "d.dat"));
    PackArchiveEntry entry;
    ASSERT_TRUE(reader.Find("a.txt", entry));
    std::uint8_t* block = nullptr;
    ASSERT_EQ(reader.ReadData(entry, block), 0) << "the game's read";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 3000), std::string(3000, 'x'));
    delete[] block;
    EXPECT_EQ(reader.ReadData(entry, block, true), 4) << "read whole";
    EXPECT_EQ(block, nullptr);
    // The stream exactly as long as it says is whole.
    Patch(grown, 2, 0, 2, static_cast<std::uint32_t>(stream.size()));
    dir.Put("e.dat", grown);
    PackArchiveReader exact;
    ASSERT_TRUE(exact.Open(dir.system() + "e.dat"));
    ASSERT_TRUE(exact.Find("a.txt", entry));
    ASSERT_EQ(exact.ReadData(entry, block, true), 0);
    delete[] block;
}

// The directory kept for the process finds what reading the directory from
// its start finds: the first of names equal but for case, the second byte of
// a double-byte character never lower-cased, nothing for a name past the
// field or an entry the directory cannot reach; and, once the archive is
// written anew, what the new one holds.
TEST(PackArchiveKeptDirectory, FindsWhatAReadOfTheDirectoryFinds) {
    ScratchFolder dir;
    std::string archive = Archive(1, {{"a.txt", V("first")},
                                      {"b.txt", V("second")},
                                      {"\x83\x41.bmp", V("katakana a")},
                                      {"sub\\c.txt", V("in a folder")},
                                      {"z.txt", V("last")}});
    // The second entry renamed "A.TXT": two names equal but for case.
    std::memcpy(&archive[12 + 40], "A.TXT", 5);
    // The directory says one entry more than the file holds.
    Patch(archive, 1, 0, 0, 12 + 6 * 40);  // data still inside the file
    archive[8] = 6;
    dir.Put("d.dat", archive);
    const std::vector<std::string> names = {"a.txt",      "A.TXT", "b.txt",       "\x83\x41.bmp",      "\x83\x61.bmp",
                                            "SUB\\C.TXT", "z.txt", "missing.txt", std::string(40, 'a')};
    const auto lookups = [&] {
        std::vector<std::string> found;
        for (const std::string& name : names) {
            PackArchiveReader plain, kept;
            EXPECT_TRUE(plain.Open(dir.system() + "d.dat"));
            EXPECT_TRUE(kept.Open(dir.system() + "d.dat"));
            PackArchiveEntry a, b;
            const bool inPlain = plain.Find(name, a);
            EXPECT_EQ(kept.FindKept(name, b), inPlain) << name;
            EXPECT_EQ(b.name, a.name) << name;
            EXPECT_EQ(b.offset, a.offset) << name;
            EXPECT_EQ(b.size, a.size) << name;
            EXPECT_EQ(b.damaged, a.damaged) << name;
            found.push_back(inPlain ? a.name : "-");
        }
        return found;
    };
    EXPECT_EQ(lookups(),
              (std::vector<std::string>{"a.txt", "a.txt", "-", "\x83\x41.bmp", "-", "sub\\c.txt", "z.txt", "-", "-"}));
    // Written anew (another size): the new directory is read.
    dir.Put("d.dat", Archive(1, {{"b.txt", V("now")}, {"new.txt", V("new")}}));
    EXPECT_EQ(lookups(), (std::vector<std::string>{"-", "-", "b.txt", "-", "-", "-", "-", "-", "-"}));
    // A directory that claims more than is kept whole (the count near 2^31,
    // the file 8 MB of zeros after its entries) is searched as it is read.
    std::string claimed = Archive(1, {{"a.txt", V("first")}, {"z.txt", V("last")}});
    for (int k = 0; k < 4; ++k) claimed[8 + k] = k == 3 ? '\x7F' : '\xFF';
    claimed.resize(8u << 20);
    dir.Put("d.dat", claimed);
    EXPECT_EQ(lookups(), (std::vector<std::string>{"a.txt", "a.txt", "-", "-", "-", "-", "z.txt", "-", "-"}));
}

// FindKept looks in the whole directory whatever the reader has read of it
// before, and leaves that reading where it was: so for a directory kept and
// for one too large to keep (its count near 2^31, the file 8 MB of zeros
// after its entries).
TEST(PackArchiveKeptDirectory, SearchesFromTheFirstEntryAndLeavesTheReadingAsItWas) {
    const std::string archive = Archive(1, {{"a.txt", V("first")}, {"z.txt", V("last")}});
    std::string claimed = archive;
    for (int k = 0; k < 4; ++k) claimed[8 + k] = k == 3 ? '\x7F' : '\xFF';
    claimed.resize(8u << 20);
    for (const std::string& bytes : {archive, claimed}) {
        ScratchFolder dir;
        dir.Put("d.dat", bytes);
        PackArchiveReader reader;
        ASSERT_TRUE(reader.Open(dir.system() + "d.dat"));
        PackArchiveEntry entry;
        ASSERT_TRUE(reader.Next(entry));
        ASSERT_EQ(entry.name, "a.txt");
        ASSERT_TRUE(reader.FindKept("A.TXT", entry)) << bytes.size();
        EXPECT_EQ(entry.name, "a.txt");
        EXPECT_EQ(entry.size, 5u);
        ASSERT_TRUE(reader.Next(entry)) << bytes.size();
        EXPECT_EQ(entry.name, "z.txt") << bytes.size();
    }
}

// The bytes this process has read from files so far, as the host counts
// them, less the reading of that count itself.
std::uint64_t BytesReadSoFar() {
    static std::uint64_t counting = 0;  // the bytes of the last look at the count
    const int fd = ::open("/proc/self/io", O_RDONLY);
    std::string text;
    char buffer[512];
    for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
    if (fd >= 0) ::close(fd);
    const std::size_t at = text.find("rchar: ");
    const std::uint64_t read = at == std::string::npos ? 0 : std::stoull(text.substr(at + 7));
    counting += text.size();
    return read - (counting - text.size());
}

// The bytes `times` reads of a missing name read, after a first.
std::uint64_t BytesOfMisses(const std::string& name, int times) {
    CFile file;
    EXPECT_EQ(file.Read(name), 1) << name;
    const std::uint64_t before = BytesReadSoFar();
    for (int i = 0; i < times; ++i) EXPECT_EQ(file.Read(name), 1) << name;
    return BytesReadSoFar() - before;
}

// A name missing from an archive whose count claims 2^31-1 entries costs,
// after its first look, what it costs in an archive of two entries: its
// directory is not read again, whether the file is small or holds 8 MB of
// what its count would make entries.
TEST(PackArchiveKeptDirectory, AMissingNameIsNoDearerAgainForACountClaimingTooMuch) {
    const std::string archive = Archive(1, {{"a.txt", V("first")}, {"z.txt", V("last")}});
    for (const std::size_t size : {archive.size(), std::size_t(8) << 20}) {
        ScratchFolder dir;
        std::string claimed = archive;
        for (int k = 0; k < 4; ++k) claimed[8 + k] = k == 3 ? '\x7F' : '\xFF';
        claimed.resize(size);
        dir.Put("plain.dat", archive);
        dir.Put("claimed.dat", claimed);
        const std::uint64_t plain = BytesOfMisses("plain\\missing.bmp", 20);
        EXPECT_GT(plain, 0u) << "each look reads the archive's header";
        EXPECT_EQ(BytesOfMisses("claimed\\missing.bmp", 20), plain) << size;
        CFile file;
        ASSERT_EQ(file.Read("claimed\\z.txt"), 0) << size;
        EXPECT_EQ(Loaded(file), "last");
        // Written anew with the name (another size): it is found.
        std::string now = Archive(1, {{"z.txt", V("last")}, {"missing.bmp", V("here now")}});
        for (int k = 0; k < 4; ++k) now[8 + k] = k == 3 ? '\x7F' : '\xFF';
        now.resize(std::max(now.size(), size + 1));
        dir.Put("claimed.dat", now);
        ASSERT_EQ(file.Read("claimed\\missing.bmp"), 0) << size;
        EXPECT_EQ(Loaded(file), "here now");
    }
}

// The game folder held open and then moved while the game runs: a file of
// an archive beside a folder, a loose file matched by case and a look for a
// file are still found in the moved folder, bound to it, and nothing is
// read from a folder put at the old name.
TEST(PackArchive, AHeldGameFolderIsReadWhereverItMoved) {
    ScratchFolder dir;
    dir.Put("game/data.dat", Archive(3, {{"img\\a.bmp", V("packed")}}));
    dir.Put("game/bg/loose.bmp", "loose");
    const std::string base = dir.system() + "game\\";
    CFile::SetCurrentDir(base);  // the scratch folder puts the old base back
    ASSERT_TRUE(platform::HoldFolder(base));
    BindReadsToGameFolder(true);
    struct LetGo {
        std::string base;
        ~LetGo() {
            BindReadsToGameFolder(false);
            platform::LetGoOfFolder(base);
        }
    } letGo{base};
    ASSERT_EQ(::rename((dir.host() + "/game").c_str(), (dir.host() + "/moved").c_str()), 0);
    dir.Put("game/bg/loose.bmp", "impostor");
    dir.Put("game/data/img/a.bmp", "impostor");

    CFile file;
    ASSERT_EQ(file.Read("data\\img\\A.BMP"), 0);
    EXPECT_EQ(Loaded(file), "packed");
    EXPECT_EQ(file.GetArchive(), "data.dat");
    ASSERT_EQ(file.Read("BG\\Loose.bmp"), 0);
    EXPECT_EQ(Loaded(file), "loose");
    EXPECT_TRUE(CFile::IsExist(CFile::GetFullPath("bg\\loose.bmp")));
    EXPECT_FALSE(CFile::IsExist(CFile::GetFullPath("data\\img\\a.bmp")));
}

}  // namespace
