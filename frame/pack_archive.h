#pragma once
// Pack archives: one file standing in for a folder. 'C:\game\data.dat' holds
// what would be the loose files under 'C:\game\data\', under names relative
// to that folder with "\" between folders, matched without regard to ASCII
// case.
//
// File layout, little-endian: an 8-byte magic naming the layout, a signed
// 32-bit entry count, the directory entries, and the entries' data anywhere
// after them at absolute offsets.
//   layout 1 "dazizadu": 40-byte entries  {name[32], offset, size}
//   layout 2 "braupkEx": 44-byte entries  {name[32], offset, size, stored size}
//   layout 3 "braupkDx": 268-byte entries {name[256], offset, size, stored size}
// In layouts 2 and 3 an entry whose stored size differs from its size is an
// LZSS stream of the stored size.
//
// The directory is outside data: names are bounded by their field, data must
// lie inside the file and sizes are capped before anything is allocated.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

class CFile;

struct PackArchiveLayout {
    int number;  // 1, 2 or 3
    const char* magic;
    std::uint32_t entrySize;
    std::uint32_t nameField;
};

// The layout of a number (1 to 3), or null.
const PackArchiveLayout* FindPackArchiveLayout(int number);

struct PackArchiveEntry {
    std::string name;  // as stored
    std::uint32_t offset = 0;
    std::uint32_t size = 0;  // unpacked
    std::uint32_t storedSize = 0;
    bool damaged = false;  // unterminated name, data outside the file or an impossible size

    bool IsPacked() const { return storedSize != size; }
};

// Entries larger than this are taken as damaged.
constexpr std::uint32_t kPackArchiveMaxEntrySize = 1u << 30;

// Reads an archive's directory front to back and the data of its entries.
class PackArchiveReader {
public:
    // False when the file does not open or is no archive (short header,
    // unknown magic, no entries). With `insideFolder`, the file opens only
    // where it lies inside that folder once links are followed
    // (platform::InputFile::Open).
    bool Open(const std::string& systemPath, const std::string& insideFolder = std::string());
    // The archive file as the last Open left it (why it did not open).
    const platform::InputFile& File() const { return file_; }
    std::int32_t Count() const { return count_; }
    // The next directory entry; false at the end of the directory or when it
    // cannot be read.
    bool Next(PackArchiveEntry& entry);
    // Reads on to the first entry whose name equals `name` but for ASCII case
    // (Shift-JIS aware); false when the directory ends without one.
    bool Find(const std::string& name, PackArchiveEntry& entry);
    // The entry Find finds in a directory read from its start, looked up in
    // the archive's whole directory as last read: kept for the process while
    // the file stays as it was (its stamp), so that the game's many reads of
    // one archive read and search its directory once. Leaves the directory's
    // reading where it was. A directory too large to keep (over 4 MB of
    // the entries its count claims and the file holds) is searched by Find
    // instead, from its first entry, and the names it does not hold are
    // remembered while the file stays as it was. Why the stamp alone is
    // trusted here: frame/file.h.
    bool FindKept(const std::string& name, PackArchiveEntry& entry);
    // Reads an entry's data into a new[] block of size + 1 bytes whose last
    // byte is 0. 0 done, 3 no memory, 4 damaged or unreadable. `whole` also
    // takes a packed entry as damaged when its stream ends before its stored
    // size (bytes over it unpack to the size with bytes to spare); the game
    // reads such an entry as it unpacks, the pack tool checks it.
    int ReadData(const PackArchiveEntry& entry, std::uint8_t*& block, bool whole = false);
    // Reads a stored (not packed) entry's data into the block `file` adopts
    // (CFile::AdoptBlock) as the read road reads a loose file, a part at a
    // time and no further than the read under way says its data goes
    // (CFile::ReadData). 0 done, 3 no memory, 4 damaged or unreadable.
    int ReadStored(const PackArchiveEntry& entry, CFile& file);
    // False when closing failed.
    bool Close() { return file_.Close(); }

private:
    struct KeptDirectory;
    // The whole directory of the open file (`stamp`), read now (from its
    // first entry) or kept from before; null when it is too large to keep.
    std::shared_ptr<const KeptDirectory> DirectoryKept(const platform::FileStamp& stamp);
    // Find over the directory from its first entry, the reading left where
    // it was; `wholly`: whether the search reached the directory's end.
    bool FindFromStart(const std::string& name, PackArchiveEntry& entry, bool& wholly);
    // The next raw directory entry, or null.
    const std::uint8_t* NextRaw();
    void Decode(const std::uint8_t* raw, PackArchiveEntry& entry) const;

    platform::InputFile file_;
    const PackArchiveLayout* layout_ = nullptr;
    std::int32_t count_ = 0;
    std::int32_t read_ = 0;
    std::uint64_t fileSize_ = 0;
    std::vector<std::uint8_t> directory_;  // entries read ahead
    std::size_t directoryAt_ = 0;
};

// Where the read road looks for a full path that did not open on disk: the
// archive standing in for each of its folders, from the nearest up, and the
// entry's name in it. The walk stays inside the base folder for paths
// beneath it, and inside `insideFolder` when one is given.
struct PackArchivePlace {
    std::string archive;  // its full path
    std::string inner;    // the entry's name in it
};
std::vector<PackArchivePlace> PackArchivePlaces(const std::string& fullPath, const std::string& insideFolder);

// The fall-back of CFile's read road for a full path that did not open on
// disk: walks up its folders, trying the archive standing in for each, and
// on a hit installs the entry's data in `file`. The walk stays inside the
// base folder for paths beneath it, and inside `insideFolder` when one is
// given: an archive there that is a symbolic link leading out of it is not
// read, and `refusal` gets why. 0 found, 1 in no archive, 3 no memory, 4 the
// entry is damaged or cannot be read, 5 closing the archive failed, 7 in no
// archive, and one on the way was refused; 3 also for an entry beyond the
// bound of the file's read (CFile::ReadBounded), which is not read.
int ReadFromPackArchives(CFile& file, const std::string& fullPath, const std::string& insideFolder = std::string(),
                         std::string* refusal = nullptr);

struct PackArchiveFile {
    std::string name;  // relative, "\" between folders
    std::vector<std::uint8_t> data;
};

// Builds an archive of the given layout. Layouts 2 and 3 store an entry
// LZSS-packed when that is smaller. False (with a reason in `error`) for an
// unknown layout, an empty name or one too long for the layout, two names
// equal but for case, or more data than 32-bit offsets reach.
bool BuildPackArchive(int layout, const std::vector<PackArchiveFile>& files, std::vector<std::uint8_t>& archive,
                      std::string& error);
