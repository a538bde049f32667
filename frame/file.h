#pragma once
// CFile: the one road from the game to its data. A named file is loaded whole
// into one block (from disk, from a pack archive up the folders of its path,
// or from a memory block the program registered), then read as lines, quoted
// strings or raw bytes; whole blocks and line lists are written back to disk.
//
// Names are Shift-JIS, Windows style: "\" or "/" between folders, relative
// names taken under the process-wide base folder.
//
// What the read road keeps between reads. Each memory is held against the
// stamps of the places it came from (platform/file_stamp.h: identity, size,
// times) and dropped when one differs; they differ in what more they ask:
// - A folder's names by case (platform/host_path.cpp): the folder's
//   identity and times, and its last change two seconds old. A folder's
//   size does not follow its names and its times tick coarsely: files
//   copied in one after another within a tick would leave the times a
//   table read between them has.
// - An archive's directory, and the names not in one too large to keep
//   (PackArchiveReader::FindKept): the archive's stamp alone, taken from the
//   open file before its directory is read. Archives are made whole and put
//   in place by a rename (a new identity), not edited in place.
// - A picture or sound file that did not load (FailedLoads,
//   frame/failed_load.h): the stamps of its file and of the archives that
//   may stand in for its folders, and a second read after them that fails
//   alike. They are taken only after a read failed, sparing every load that
//   succeeds, and a file saved in place may have been caught half written:
//   only a read after the stamps ties the failure to the state they stamp.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "frame/smart_ptr.h"
#include "platform/file_system.h"

class IFile {
public:
    virtual ~IFile() = default;

    virtual int OpenFILEWithPath(const std::string& name, const std::string& mode) = 0;
    virtual int Write(const std::string& name, const void* data, std::uint32_t size) = 0;
    virtual int PutLine(const std::string& text) = 0;
    virtual int Close() = 0;
    virtual std::FILE* GetFILE() = 0;
    virtual int Read(const std::string& name) = 0;
    virtual std::string GetName() = 0;
    virtual std::string GetPureFileName() = 0;
    virtual std::string GetSuffix() = 0;
    virtual std::uint8_t* GetMemory() = 0;
    virtual std::uint32_t GetSize() = 0;
    virtual int ReadLine(std::string& line) = 0;
    virtual int ReadLine(char* buffer, int n) = 0;
    virtual int ReadQuotedLine(char* buffer, int n) = 0;
    virtual void Rewind() = 0;
    virtual int Read(void* buffer, std::uint32_t n) = 0;
    virtual int Save(const std::string& name) = 0;
    virtual int Encode() = 0;
    virtual int Delete(const std::string& name) = 0;
    virtual int CreateTemporary() = 0;
    virtual int ReadVector(const std::string& name, std::vector<std::uint8_t>& bytes) = 0;
    virtual int WriteLines(const std::string& name, const std::vector<std::string>& lines) = 0;
    virtual int WriteVector(const std::string& name, const std::vector<std::uint8_t>& bytes) = 0;
};

class CFile : public IFile {
public:
    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    ~CFile() override;

    // 0 opened, 1 not opened (also after trying every search folder).
    int OpenFILEWithPath(const std::string& name, const std::string& mode) override;
    // Replaces the file as one step (a failure leaves the old file whole).
    // 0 done, 1 not created, 2 write failed, 3 flush, close or rename failed.
    int Write(const std::string& name, const void* data, std::uint32_t size) override;
    // Writes the text to the open stream. On a text-mode stream (no "b" in its
    // mode) a line feed not preceded by a carriage return is written as CR LF,
    // the line end the readers split on. -1 no stream or the write failed.
    int PutLine(const std::string& text) override;
    int Close() override;
    std::FILE* GetFILE() override { return stream_.file; }
    // The read road with the search folders; 0 loaded, else the codes of
    // ReadFromFileOrArchive.
    int Read(const std::string& name) override;
    // Read, but a file or archive entry of more than `mostBytes` is refused
    // (3, too large) before any of its bytes is read; GetRefusedSize then
    // tells its size.
    int ReadBounded(const std::string& name, std::uint64_t mostBytes);
    // Where a file's data ends, told from its front: given the first `have`
    // bytes of `size`, the offset the data ends at (at most `have`: nothing
    // beyond is needed), or more than `have`: the bytes wanted next. With
    // `have` equal to `size` it gives at most `size`.
    using DataEnd = std::function<std::uint64_t(const std::uint8_t* data, std::uint64_t have, std::uint64_t size)>;
    // ReadBounded, which keeps only the data up to where `end` says it ends.
    // A loose file or an archive entry stored as it is is read a part at a
    // time and no further than that (a file padded with zeros after its data
    // costs a read of its data, not of its padding); a packed entry or a
    // scrambled file is read whole and cut.
    int ReadBounded(const std::string& name, std::uint64_t mostBytes, DataEnd end);
    // For the read road: reads `size` bytes from where `file` stands into
    // the adopted block (AdoptBlock), a part at a time and no further than
    // the DataEnd of the read under way says, if it has one; false when a
    // read fails.
    bool ReadData(platform::InputFile& file, std::uint64_t size);
    // Whether the read under way keeps only the data up to where a DataEnd
    // says it ends.
    bool HasDataEnd() const { return static_cast<bool>(dataEnd_); }
    // For the read road: whether a file or entry of this size is beyond the
    // bound of the read under way, noting it for GetRefusedSize when it is.
    bool RefusesSize(std::uint64_t size);
    // The size of what the last read refused as beyond its bound; 0 when it
    // refused nothing so.
    std::uint64_t GetRefusedSize() const { return refusedSize_; }
    // The places the read road looks in for the name, in its order: the
    // file's full path, then the archives that may stand in for its folders
    // (see PackArchivePlaces); none for a memory file or an empty name.
    static std::vector<std::string> PlacesOf(const std::string& name);
    std::string GetName() override { return name_; }
    // After a read that found no file: why the loose file could not be
    // opened although something stands under its name (the host's error
    // text, or what the name is instead of a file); empty when nothing did.
    // After a read that found the entry damaged in an archive: that
    // archive, as the game folder names it ("bg.dat").
    const std::string& GetOpenError() const { return openError_; }
    // The archive the last read took its data from (or found damaged), as
    // the game folder names it ("bg.dat"); empty for a loose file.
    const std::string& GetArchive() const { return archive_; }
    std::string GetPureFileName() override { return GetPureFileName(name_); }
    std::string GetSuffix() override { return GetSuffix(name_); }
    std::uint8_t* GetMemory() override;
    std::uint32_t GetSize() override;
    // 3 nothing loaded, 1 at the end, 0 done. Lines end at CR LF only.
    int ReadLine(std::string& line) override;
    // 3 nothing loaded, 1 at the end, 2 truncated (the rest comes next), 0 done.
    int ReadLine(char* buffer, int n) override;
    // One double-quoted string that may span lines, joined with "\n", into a
    // buffer of n bytes. 1 at the end or at the line "END" in quotes,
    // 2 the string did not fit (cut, terminated, and consumed), 0 done.
    int ReadQuotedLine(char* buffer, int n) override;
    void Rewind() override;
    // Copies n bytes from the cursor. 2 nothing loaded; 1 at the end or fewer
    // than n bytes left (nothing is copied then); 0 done.
    int Read(void* buffer, std::uint32_t n) override;
    int Save(const std::string& name) override;
    // Scrambles the loaded block into the "BPK1" form. 1 already marked,
    // 2 nothing loaded, 0 done.
    int Encode() override;
    // -1 empty name, 1 not deleted, 0 done.
    int Delete(const std::string& name) override;
    // 1 nothing loaded, 2 no temporary file could be written, 0 done.
    int CreateTemporary() override;
    int ReadVector(const std::string& name, std::vector<std::uint8_t>& bytes) override;
    // Writes the strings one after the other in text mode (see PutLine) and
    // replaces the file on success. 1 cannot open, 2 a write or the close failed.
    int WriteLines(const std::string& name, const std::vector<std::string>& lines) override;
    int WriteVector(const std::string& name, const std::vector<std::uint8_t>& bytes) override;

    // -1 empty name, 0 loaded, 1 not found, 2 size unknown, 3 no memory,
    // 4 read failed or damaged archive entry, 5 close failed,
    // 6 a memory name that does not parse.
    int ReadFromFileOrArchive(const std::string& name);
    int OpenFILE(const std::string& path, const std::string& mode);

    static std::string GetFullPath(const std::string& name);
    static int GetParentDir(std::string& path);
    static void SetCurrentDir(const std::string& folder);
    static std::string GetCurrentDir();
    static int GetTempFileName(std::string& out);
    static bool IsExist(const std::string& name);
    // The archive, named as GetArchive names it, that holds an entry the
    // read road would take for the name were the loose file not there;
    // empty when none does.
    static std::string ArchiveBehind(const std::string& name);
    // The loose file a read of the name opens, spelled as on the disk
    // (found by case, "Story.html" may be STORY.HTML), relative to the
    // current folder where it lies below it; the name itself where the disk
    // spells it so. For messages that give the author a command to run.
    static std::string DiskSpelling(const std::string& name);
    static void ToLower(std::string& text);
    static std::string GetPureFileName(const std::string& name);
    static std::string GetSuffix(const std::string& name);

    // Folders tried in order after a name was not found.
    static smart_ptr<std::vector<std::string>> SearchPaths;

    // The scrambling key of "BPK1" data (its two nibbles are equal).
    static constexpr std::uint8_t kScrambleKey = 0xAA;

    // Installs a loaded block (used by the archive reader): the file owns it.
    // `size` bytes of data followed by one 0 byte.
    void AdoptBlock(std::uint8_t* block, std::uint32_t size, bool fromArchive);
    // Notes the archive (its full path) the read road looks into for the
    // data: GetArchive names it.
    void SetArchive(const std::string& fullPath);

private:
    void ReleaseBlock();
    void ApplyMarker();
    // Cuts the loaded data where dataEnd_ says it ends.
    void CutAtDataEnd();
    std::size_t CursorOffset() const { return static_cast<std::size_t>(cursor_ - image_); }
    std::size_t Remaining() const;

    platform::Stream stream_;
    bool textStream_ = false;  // the stream writes CR LF for a line feed
    bool lastWasCR_ = false;
    std::uint8_t* image_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint8_t* cursor_ = nullptr;
    std::string name_;
    std::string openError_;
    std::string archive_;
    bool marked_ = false;
    bool temporary_ = false;
    bool fromArchive_ = false;
    bool borrowed_ = false;
    // The bound of the read under way (ReadBounded), and what it refused.
    std::uint64_t mostBytes_ = UINT64_MAX;
    std::uint64_t refusedSize_ = 0;
    // Where the data of the read under way ends (ReadBounded); none: at the
    // end of the file.
    DataEnd dataEnd_;
};
