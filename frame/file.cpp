/*
 * Reads whole files into one memory block and hands out their bytes and lines, and writes, deletes
 * and names files. A read tries a registered memory block for names in '!', else the loose file
 * and then the pack archives; data that starts with the marker is unscrambled in place. The block,
 * its size and the cursor are shared by all the readers, and GetMemory and GetSize hide the marker
 * from callers. An object holds either a block or an open stream, since each opener calls Close
 * first. Names are Shift-JIS and relative ones start from the base folder.
 */
#include "frame/file.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "frame/file_name_bounds.h"
#include "frame/load_report.h"
#include "frame/memory_file.h"
#include "frame/pack_archive.h"
#include "frame/static_objects.h"
#include "platform/diagnostics.h"
#include "platform/text.h"

namespace {

// The first byte of a two-byte Shift-JIS character. Its second byte can equal a backslash (0x83
// 0x5C) or a letter, so the scans below step over both bytes together.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

constexpr char kMarker[4] = {'B', 'P', 'K', '1'};

// Swap the nibbles, then XOR with the key: with a key whose nibbles are equal
// this is its own inverse, so the same step scrambles and unscrambles.
void Scramble(std::uint8_t* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = bytes[i];
        bytes[i] = static_cast<std::uint8_t>(((b << 4) | (b >> 4)) ^ CFile::kScrambleKey);
    }
}

// Text mode writes CR LF for a line feed: the readers split lines on CR LF
// only. `lastWasCR` carries a CR at the end of one piece over to the next.
std::string ToTextMode(const std::string& text, bool& lastWasCR) {
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    for (char c : text) {
        // "a\nb" becomes "a\r\nb", while "a\r\n" stays as it is, even when the CR ended one piece
        // and the LF starts the next.
        if (c == '\n' && !lastWasCR) out += '\r';
        out += c;
        lastWasCR = c == '\r';
    }
    return out;
}

std::string& BaseFolder() {
    // Being local to the function, the string is built on first use, whichever file's static
    // initialization asks first.
    static std::string folder;
    return folder;
}

}  // namespace

smart_ptr<std::vector<std::string>> CFile::SearchPaths;

namespace {

// At start-up the base folder becomes the process's current directory
// (GetCurrentDir also takes it from there when it is still empty).
const bool baseFolderAtStart = [] {
    // The constant's value is not read; initializing it is what registers the callback.
    CStaticObjectList::GetInstance()->AddInitCallback(
        MakeSmart<CFunctionCallback>([] { CFile::SetCurrentDir(platform::CurrentDirectory()); }));
    return true;
}();

}  // namespace

CFile::~CFile() { Close(); }

// ---------------------------------------------------------------- reading

int CFile::Read(const std::string& name) {
    // Every name the content gives reaches the disk here, so this is where
    // a name that leads out of the game folder stops.
    if (const std::string why = WhyNameIsRefused(name); !why.empty()) {
        // Drops what an earlier read left, so that a refused name does not leave old bytes to be
        // taken for its own.
        Close();
        name_ = name;
        openError_ = why;
        ReportRefusedRead(name, why);
        return ReadCode(ReadResult::kRefused);
    }
    int result = ReadFromFileOrArchive(name);
    // A name that begins with one separator is taken from the base folder;
    // where nothing is there, it may be the host's absolute path of a file
    // inside the game folder, which is read as such.
    if (result == ReadCode(ReadResult::kNotFound) && name.size() >= 2 && IsSeparator(name[0]) &&
        !IsSeparator(name[1]) && !FolderHolding(GetFullPath("C:" + name)).empty()) {
        // The second try overwrites both the name and the error. When it fails they are put back,
        // so the caller sees the failure of the name it gave.
        const std::string notFoundError = openError_;
        if (ReadFromFileOrArchive("C:" + name) == 0) return 0;
        name_ = name;
        openError_ = notFoundError;
    }
    if (result == 0 || !SearchPaths.get()) return result;
    // The folders are tried after any failure, not just a missing file. The first one that gives
    // the file wins; if none does, the result is that of the last folder tried.
    for (const std::string& folder : *SearchPaths.get()) {
        result = ReadFromFileOrArchive(folder + "/" + name);
        if (result == 0) break;
    }
    return result;
}

int CFile::ReadBounded(const std::string& name, std::uint64_t mostBytes) { return ReadBounded(name, mostBytes, {}); }

int CFile::ReadBounded(const std::string& name, std::uint64_t mostBytes, DataEnd end) {
    // The bound and the end finder are members because the steps deep inside Read consult them.
    // They hold for this one call and are reset below, so a later plain Read has no limit.
    mostBytes_ = mostBytes;
    dataEnd_ = std::move(end);
    const int result = Read(name);
    // ReadData can stop early for a plain loose file alone; memory blocks, archive entries and
    // unscrambled data are cut here.
    if (result == 0) CutAtDataEnd();
    mostBytes_ = UINT64_MAX;
    dataEnd_ = nullptr;
    return result;
}

namespace {

// The first part of a loose file read for its DataEnd, and the least read
// after it: a few pages of any format's headers, and few reads for a file
// that is data to its end.
constexpr std::uint64_t kFirstPart = 64u << 10;
constexpr std::uint64_t kLeastNextPart = 256u << 10;

}  // namespace

// Fills the block the caller has already adopted, part by part, asking dataEnd_ after each part
// where the data ends. For a 1 MB file whose data ends at 100000, the first part is 65536 bytes,
// the next reaches 327680, and there the end lies within what was read: size_ becomes 100000 and
// the rest stays unread.
bool CFile::ReadData(platform::InputFile& file, std::uint64_t size) {
    if (!dataEnd_) return file.Read(image_, size);
    std::uint64_t have = 0;
    std::uint64_t want = std::min(size, kFirstPart);
    for (;;) {
        if (!file.Read(image_ + have, want - have)) return false;
        have = want;
        if (have == size) return true;
        // Scrambled data is told only once it is whole.
        const bool marked = have >= 4 && std::memcmp(image_, kMarker, 4) == 0;
        // For marked data the end is taken as the full size, so the next pass reads all the rest
        // at once.
        const std::uint64_t end = marked ? size : dataEnd_(image_, have, size);
        // `have` is below `size` here, so the closing 0 byte falls inside the block.
        if (end <= have) {
            size_ = static_cast<std::uint32_t>(end);
            image_[end] = 0;
            return true;
        }
        // At least 256 KB more is read even if the end lies just past the part, which keeps the
        // number of reads low when dataEnd_ moves on in small steps.
        want = std::min(size, std::max(end, have + kLeastNextPart));
    }
}

void CFile::CutAtDataEnd() {
    if (!dataEnd_ || !image_) return;
    const std::uint64_t size = GetSize();
    // An end finder may answer more than there is; the data never grows.
    const std::uint64_t end = std::min(dataEnd_(GetMemory(), size, size), size);
    if (end == size) return;
    // size_ counts the marker but GetSize does not, so the difference is taken off. With size_
    // 1004, GetSize 1000 and an end of 900, size_ becomes 904 and GetSize 900.
    size_ -= static_cast<std::uint32_t>(size - end);
    // The block carries one 0 byte after the data; a borrowed one is the
    // caller's and keeps its bytes.
    if (!borrowed_) image_[size_] = 0;
}

bool CFile::RefusesSize(std::uint64_t size) {
    // A file of exactly the bound still passes. The refused size is kept so that callers can tell
    // this failure apart and name the size.
    if (size <= mostBytes_) return false;
    refusedSize_ = size;
    return true;
}

std::vector<std::string> CFile::PlacesOf(const std::string& name) {
    // Memory names have no place on disk, and FailedLoads reads the empty list as nothing to
    // watch.
    if (name.empty() || name[0] == '!') return {};
    const std::string path = GetFullPath(name);
    std::vector<std::string> places{path};
    for (PackArchivePlace& place : PackArchivePlaces(path, BoundFolderOf(path)))
        places.push_back(std::move(place.archive));
    return places;
}

int CFile::ReadFromFileOrArchive(const std::string& name) {
    // Returns before Close, so an empty name leaves the data already held untouched.
    if (name.empty()) return -1;
    // Must come before name_ is set: Close clears the name, and for a temporary file deletes the
    // file it names.
    Close();
    name_ = name;
    openError_.clear();
    archive_.clear();
    refusedSize_ = 0;

    if (name[0] == '!') {
        const std::uint8_t* data = nullptr;
        std::uint32_t size = 0;
        switch (FindMemoryFile(name, data, size)) {
            case MemoryFileLookup::Malformed: return ReadCode(ReadResult::kBadMemoryName);
            case MemoryFileLookup::NotRegistered: return ReadCode(ReadResult::kNotFound);
            case MemoryFileLookup::Found: break;
        }
        // The registered block stays the caller's; readers only look at it.
        image_ = const_cast<std::uint8_t*>(data);
        size_ = size;
        cursor_ = image_;
        // Keeps ReleaseBlock from deleting the caller's memory. This path also returns before
        // ApplyMarker, which would unscramble in place and so change the caller's bytes.
        borrowed_ = true;
        marked_ = false;
        return 0;
    }

    borrowed_ = false;
    const std::string path = GetFullPath(name);
    // While reads are bound, the file must lie inside its folder once links
    // are followed; one that leads out is said and then missing, so that an
    // archive may still hold it.
    const std::string folder = BoundFolderOf(path);
    platform::InputFile file;
    if (!file.Open(path, folder)) {
        // A link that leads out is the first reason given; the archives' own reason counts when
        // there is none. Either is reported even if an archive then supplies the file.
        std::string why = file.LeftFolder() ? WhyLinkLeaves(file) : std::string();
        std::string archiveWhy;
        int result = ReadFromPackArchives(*this, path, folder, &archiveWhy);
        if (why.empty()) why = archiveWhy;
        if (!why.empty()) ReportRefusedRead(name, why);
        // For a damaged entry the error text is the archive's name, so the caller can say which
        // archive is at fault.
        if (result == ReadCode(ReadResult::kDamaged) && !archive_.empty()) {
            openError_ = archive_;
            return result;
        }
        if (result != 0) {
            // A missing file with a known reason becomes refused. Read retries a name as an
            // absolute path for kNotFound alone, so a refused name skips that retry.
            if (!why.empty() && result == ReadCode(ReadResult::kNotFound)) result = ReadCode(ReadResult::kRefused);
            openError_ = why.empty() ? file.OpenError() : why;
            return result;
        }
    } else {
        std::uint64_t size = 0;
        if (!file.Size(size)) return ReadCode(ReadResult::kNoSize);
        // The block carries one byte more than the data and counts in 32 bits.
        if (RefusesSize(size) || size >= 0xFFFFFFFFu) return ReadCode(ReadResult::kTooLarge);
        // The non-throwing form turns a lack of memory into a result code, as for any other file
        // that is too large.
        auto* block = new (std::nothrow) std::uint8_t[size + 1];
        if (!block) return ReadCode(ReadResult::kTooLarge);
        block[size] = 0;
        // Adopted before it is filled: ReadData writes through image_ and may lower size_, and
        // from here Close frees the block on failure.
        AdoptBlock(block, static_cast<std::uint32_t>(size), false);
        if (!ReadData(file, size)) {
            Close();
            return ReadCode(ReadResult::kDamaged);
        }
        if (!file.Close()) {
            Close();
            return ReadCode(ReadResult::kNotClosed);
        }
    }
    // Loose files and archive entries meet here, once all their bytes are in the block.
    ApplyMarker();
    return 0;
}

// Reads the entry into a passing CFile just to learn which archive holds it. A loose file of the
// same name is not considered, so the answer is what stands behind it.
std::string CFile::ArchiveBehind(const std::string& name) {
    if (name.empty() || name[0] == '!') return std::string();
    const std::string path = GetFullPath(name);
    CFile entry;
    if (ReadFromPackArchives(entry, path, BoundFolderOf(path)) != 0) return std::string();
    return entry.GetArchive();
}

// Takes ownership: the block must come from new[], as ReleaseBlock uses delete[], and must have
// room for one 0 byte after `size`. A block already held is not freed here, so the caller closes
// first.
void CFile::AdoptBlock(std::uint8_t* block, std::uint32_t size, bool fromArchive) {
    image_ = block;
    cursor_ = block;
    size_ = size;
    marked_ = false;
    borrowed_ = false;
    fromArchive_ = fromArchive;
}

void CFile::SetArchive(const std::string& fullPath) {
    // Inside the game folder the archive is named from there, as content
    // names files; elsewhere as the host spells its path.
    const std::string base = GetCurrentDir();
    std::string head = fullPath.substr(0, base.size());
    std::string lowerBase = base;
    ToLower(head);
    ToLower(lowerBase);
    // Letter case is ignored. With the base C:\game\, the path C:\Game\data\x.y gives "data/x.y",
    // while C:\game2\x.y does not match and keeps its host spelling.
    if (fullPath.size() > base.size() && head == lowerBase) {
        archive_ = fullPath.substr(base.size());
        for (char& c : archive_)
            if (c == '\\') c = '/';
    } else {
        archive_ = platform::Utf8ToSjis(platform::HostPath(fullPath));
    }
}

// The four marker bytes stay at the front of the block. A marked file of 10 bytes keeps size_ 10,
// while GetSize gives 6 and the cursor starts at offset 4.
void CFile::ApplyMarker() {
    if (size_ >= 4 && std::memcmp(image_, kMarker, 4) == 0) {
        marked_ = true;
        Scramble(image_ + 4, size_ - 4);
        cursor_ = image_ + 4;
    } else {
        marked_ = false;
        cursor_ = image_;
    }
}

int CFile::ReadVector(const std::string& name, std::vector<std::uint8_t>& bytes) {
    const int result = Read(name);
    // `bytes` keeps its old content when the read fails.
    if (result != 0) return result;
    bytes.assign(GetMemory(), GetMemory() + GetSize());
    return 0;
}

std::uint8_t* CFile::GetMemory() {
    // Null means that nothing is loaded. An empty loose file still has a block with its one 0
    // byte, so it gives a pointer and size 0.
    if (!image_) return nullptr;
    return marked_ ? image_ + 4 : image_;
}

// marked_ is set only for blocks of at least 4 bytes, and cutting removes data but never the
// marker, so this cannot wrap.
std::uint32_t CFile::GetSize() { return marked_ ? size_ - 4 : size_; }

std::size_t CFile::Remaining() const {
    // The offset and size_ both count from the start of the block, marker included, so no
    // correction is needed.
    const std::size_t at = CursorOffset();
    return at < size_ ? size_ - at : 0;
}

void CFile::Rewind() { cursor_ = GetMemory(); }

// Returns 0 with a line, 1 at the end, 3 when nothing is loaded. Only CR LF ends a line; a lone CR
// or LF stays in the text. "a\r\n" gives "a" and then 1, with no empty last line, and a last line
// without CR LF is still given.
int CFile::ReadLine(std::string& line) {
    if (!image_) return 3;
    std::size_t at = CursorOffset();
    if (at >= size_) return 1;
    const std::size_t start = at;
    while (at < size_ && !(image_[at] == '\r' && at + 1 < size_ && image_[at + 1] == '\n')) ++at;
    line.assign(reinterpret_cast<const char*>(image_ + start), at - start);
    cursor_ = image_ + (at < size_ ? at + 2 : size_);
    return 0;
}

// Returns 2 as soon as n - 1 bytes are copied, leaving the rest of the line for the next call.
// With n = 4, "abcdef\r\n" gives "abc" and 2, "def" and 2, then an empty string and 0: a line that
// exactly fills the buffer is followed by an empty one.
int CFile::ReadLine(char* buffer, int n) {
    if (!image_) return 3;
    std::size_t at = CursorOffset();
    if (at >= size_) return 1;
    // No room for even one character; the cursor stays where it was.
    if (!buffer || n - 1 <= 0) {
        if (buffer && n == 1) buffer[0] = '\0';
        return 2;
    }
    const std::size_t limit = static_cast<std::size_t>(n - 1);
    std::size_t copied = 0;
    for (;;) {
        if (at >= size_) break;
        if (image_[at] == '\r' && at + 1 < size_ && image_[at + 1] == '\n') {
            at += 2;
            break;
        }
        buffer[copied++] = static_cast<char>(image_[at++]);
        if (copied == limit) {
            buffer[copied] = '\0';
            cursor_ = image_ + at;
            return 2;
        }
    }
    buffer[copied] = '\0';
    cursor_ = image_ + at;
    return 0;
}

// Reads one quoted text, which may run over several lines. The lines `"ab` and `cd"` give
// "ab\ncd". Returns 1 at the line "END" in quotes or when the file ends before the closing quote.
int CFile::ReadQuotedLine(char* buffer, int n) {
    if (buffer && n > 0) buffer[0] = '\0';
    std::string line;
    if (ReadLine(line) != 0 || line == "\"END\"") return 1;
    // The first character is dropped as the opening quote without being looked at. The line `""`
    // leaves one quote, which closes an empty text.
    std::string out = line.empty() ? std::string() : line.substr(1);
    // An empty string so far has no closing quote yet.
    while (out.empty() || out.back() != '"') {
        if (ReadLine(line) != 0) return 1;
        out += '\n';
        out += line;
    }
    out.pop_back();
    // The text has been consumed by now. Unlike ReadLine, whatever does not fit is lost rather
    // than left for the next call.
    if (!buffer || n <= 0) return 2;
    const std::size_t room = static_cast<std::size_t>(n - 1);
    const std::size_t length = out.size() < room ? out.size() : room;
    std::memcpy(buffer, out.data(), length);
    buffer[length] = '\0';
    return out.size() > room ? 2 : 0;
}

// All or nothing: when fewer than n bytes remain it returns 1, copies nothing and leaves the
// cursor in place.
int CFile::Read(void* buffer, std::uint32_t n) {
    if (!image_) return 2;
    if (CursorOffset() >= size_) return 1;
    if (n > Remaining()) return 1;
    if (n) std::memcpy(buffer, cursor_, n);
    cursor_ += n;
    return 0;
}

// ---------------------------------------------------------------- streams

int CFile::OpenFILEWithPath(const std::string& name, const std::string& mode) {
    // The base folder comes first, then the search folders in order. Each try closes what the
    // object held, even if the try then fails.
    if (OpenFILE(GetFullPath(name), mode) == 0) return 0;
    if (SearchPaths.get())
        for (const std::string& folder : *SearchPaths.get())
            if (OpenFILE(folder + "/" + name, mode) == 0) return 0;
    return 1;
}

int CFile::OpenFILE(const std::string& path, const std::string& mode) {
    Close();
    platform::Stream stream;
    if (!platform::OpenStream(path, mode.c_str(), stream, BoundFolderOf(GetFullPath(path)))) return 1;
    stream_ = std::move(stream);
    // Without 'b' in the mode, PutLine itself turns line feeds into CR LF.
    textStream_ = mode.find('b') == std::string::npos;
    lastWasCR_ = false;
    name_ = path;
    return 0;
}

// Adds no line end: the text brings its own "\n". Returns -1 when no stream is open or the write
// falls short.
int CFile::PutLine(const std::string& text) {
    if (!stream_.file) return -1;
    const std::string out = textStream_ ? ToTextMode(text, lastWasCR_) : text;
    if (!out.empty() && std::fwrite(out.data(), 1, out.size(), stream_.file) != out.size()) {
        stream_.failed = true;
        return -1;
    }
    return 0;
}

int CFile::Close() {
    // With a stream open there is no block to free, so closing it is all there is to do.
    if (stream_.file) return platform::CloseStream(stream_);
    ReleaseBlock();
    if (temporary_) {
        // The flag is cleared first and the name last, because Delete still needs the name.
        temporary_ = false;
        Delete(name_);
    }
    // The error text, the archive and the refused size are kept: failed reads pass through here
    // and callers ask for them afterwards. The next read clears them.
    fromArchive_ = false;
    name_.clear();
    return 0;
}

void CFile::ReleaseBlock() {
    if (!borrowed_) delete[] image_;
    // With everything reset, a second call deletes a null pointer, which does nothing.
    image_ = nullptr;
    cursor_ = nullptr;
    size_ = 0;
    marked_ = false;
    borrowed_ = false;
}

// ---------------------------------------------------------------- writing

int CFile::Write(const std::string& name, const void* data, std::uint32_t size) {
    // Gives ReplaceFile a valid address for null data, which is written as an empty file whatever
    // `size` says.
    static const std::uint8_t nothing = 0;
    // While reads are bound to the game folder, writes are bound alike.
    const std::string path = GetFullPath(name);
    switch (platform::ReplaceFile(path, data ? data : &nothing, data ? size : 0, BoundFolderOf(path))) {
        case platform::WriteResult::Done: return 0;
        case platform::WriteResult::NotCreated: return 1;
        // A target outside the folder is reported and then counts as not created.
        case platform::WriteResult::LeftFolder: ReportRefusedWrite(name); return 1;
        case platform::WriteResult::WriteFailed: return 2;
        case platform::WriteResult::CloseFailed: return 3;
    }
    return 2;
}

// Data that was read scrambled is saved plain, since GetMemory skips the marker. After Encode
// marked_ is false, so the marker and the scrambled bytes are written. With nothing loaded the
// file becomes empty.
int CFile::Save(const std::string& name) { return Write(name, GetMemory(), GetSize()); }

int CFile::WriteVector(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return Write(name, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

int CFile::WriteLines(const std::string& name, const std::vector<std::string>& lines) {
    platform::Stream stream;
    const std::string path = GetFullPath(name);
    if (!platform::OpenStream(path, "w", stream, BoundFolderOf(path))) return 1;
    // Carried across the entries, as one may end in CR and the next begin with LF. The entries
    // bring their own line ends.
    bool lastWasCR = false;
    for (const std::string& line : lines) {
        const std::string out = ToTextMode(line, lastWasCR);
        if (!out.empty() && std::fwrite(out.data(), 1, out.size(), stream.file) != out.size()) {
            stream.failed = true;
            break;
        }
    }
    const bool failed = stream.failed;
    // CloseStream stands on the left of the || so that it runs after a failed write too.
    return platform::CloseStream(stream) != 0 || failed ? 2 : 0;
}

int CFile::Encode() {
    if (!image_) return 2;
    // The first test catches data that was read scrambled, the second a block this method has just
    // made, whose marked_ is false but whose cursor stands at the marker.
    if (marked_ || (Remaining() >= 4 && std::memcmp(cursor_, kMarker, 4) == 0)) return 1;
    // Four marker bytes and the closing 0 byte are added; beyond this limit the total would not
    // fit in 32 bits.
    if (size_ > 0xFFFFFFFFu - 5) return 3;
    auto* block = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size_) + 5];
    if (!block) return 3;
    // Close sets size_ to 0 and frees image_, so the size is kept here and the bytes are copied
    // before it is called.
    const std::uint32_t size = size_;
    std::memcpy(block, kMarker, 4);
    if (size) std::memcpy(block + 4, image_, size);
    Scramble(block + 4, size);
    block[size + 4] = 0;
    Close();
    AdoptBlock(block, size + 4, false);
    return 0;
}

int CFile::Delete(const std::string& name) {
    // GetFullPath turns an empty name into the base folder itself, which must not reach
    // RemoveFile.
    if (name.empty()) return -1;
    return platform::RemoveFile(GetFullPath(name)) ? 0 : 1;
}

// Gives up the memory but leaves the data on disk under name_. A loose file is there already;
// archive entries and memory blocks are first written to a temporary file, which Close deletes
// later.
int CFile::CreateTemporary() {
    if (!image_) return 1;
    if (!fromArchive_ && !borrowed_) {
        // Close clears name_, which the caller still needs to find the file.
        const std::string name = name_;
        Close();
        name_ = name;
        return 0;
    }
    std::string path;
    if (GetTempFileName(path) != 0) return 2;
    if (Save(path) != 0) {
        platform::RemoveFile(path);
        return 2;
    }
    Close();
    // Set after Close: with the flag already up, Close would delete the file under the old name.
    temporary_ = true;
    name_ = path;
    return 0;
}

// ---------------------------------------------------------------- names

std::string CFile::GetFullPath(const std::string& name) {
    std::string result;
    // A name that starts with two backslashes or contains a colon is taken as complete.
    if ((name.size() >= 2 && name[0] == '\\' && name[1] == '\\') || name.find(':') != std::string::npos) {
        result = name;
    } else {
        std::string folder = GetCurrentDir();
        std::size_t at = 0;
        for (;;) {
            const std::string_view rest(name.data() + at, name.size() - at);
            if (rest.size() >= 3 && rest[0] == '.' && rest[1] == '.' && IsSeparator(rest[2])) {
                at += 3;
                GetParentDir(folder);
            } else if (rest.size() >= 2 && rest[0] == '.' && IsSeparator(rest[1])) {
                at += 2;
            } else if (!rest.empty() && IsSeparator(rest[0])) {
                at += 1;
            } else {
                break;
            }
        }
        result = folder + name.substr(at);
    }
    return WithBackslashes(result);
}

std::string CFile::DiskSpelling(const std::string& name) {
    if (name.empty() || name[0] == '!') return name;
    // The components the name gives (after a drive), and where the first
    // begins.
    std::vector<std::string> parts;
    std::string part;
    std::size_t first = std::string::npos;
    const std::size_t from = name.size() >= 2 && name[1] == ':' ? 2 : 0;
    // Runs one step past the end, so that the last component is stored too.
    for (std::size_t i = from; i <= name.size(); ++i) {
        if (i == name.size() || IsSeparator(name[i])) {
            if (!part.empty()) parts.push_back(std::exchange(part, std::string()));
            continue;
        }
        if (first == std::string::npos) first = i;
        part += name[i];
        // Takes the second byte along, so that one equal to a backslash does not split the name.
        if (IsLeadByte(static_cast<unsigned char>(name[i])) && i + 1 < name.size()) part += name[++i];
    }
    if (parts.empty() ||
        std::any_of(parts.begin(), parts.end(), [](const std::string& p) { return p == "." || p == ".."; }))
        return name;
    // As many components from the end of the path the read opens.
    const std::string host = platform::HostPath(GetFullPath(name));
    std::vector<std::string> disk;
    for (std::size_t at = 0; at <= host.size();) {
        const std::size_t slash = std::min(host.find('/', at), host.size());
        if (slash > at) disk.push_back(host.substr(at, slash - at));
        at = slash + 1;
    }
    // The host path has fewer components than the name, so they cannot be matched from the end.
    if (disk.size() < parts.size()) return name;
    std::string spelled;
    bool same = true;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const std::string component = platform::Utf8ToSjis(disk[disk.size() - parts.size() + k]);
        same = same && component == parts[k];
        spelled += (k == 0 ? "" : "/") + component;
    }
    // If nothing differs, the name returns with its own separators. Otherwise what precedes the
    // first component is kept: "/Data\a.PNG" with a host path ending in data/A.png gives
    // "/data/A.png".
    return same ? name : name.substr(0, first) + spelled;
}

int CFile::GetParentDir(std::string& path) {
    if (path.empty()) return 1;
    std::size_t i = 0;
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
        i = 2;
        while (i < path.size() && !IsSeparator(path[i])) i += IsLeadByte(static_cast<unsigned char>(path[i])) ? 2 : 1;
        if (i >= path.size()) return 1;
        ++i;
    }
    std::size_t last = std::string::npos;
    std::size_t before = std::string::npos;
    for (; i < path.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(path[i]))) {
            ++i;
        } else if (IsSeparator(path[i])) {
            before = last;
            last = i;
        }
    }
    if (last != std::string::npos && last == path.size() - 1) {
        if (before == std::string::npos) return 1;
        path.resize(before + 1);
    } else if (last != std::string::npos) {
        path.resize(last + 1);
    } else {
        path += '\\';
    }
    return 0;
}

void CFile::SetCurrentDir(const std::string& folder) {
    std::string& base = BaseFolder();
    base = folder;
    if (base.empty()) return;
    // A leading quote marks a quoted path. If it contains a dot it is taken to name a file and cut
    // to its folder: "C:\game\run.exe" in quotes gives C:\game\, the closing quote going with the
    // file name.
    if (base[0] == '"') {
        base.erase(0, 1);
        if (base.find('.') != std::string::npos) {
            GetParentDir(base);
            return;
        }
    }
    // GetFullPath appends names directly, so the base must end in a separator.
    if (!platform::EndsWithSeparator(base)) base += '\\';
}

std::string CFile::GetCurrentDir() {
    if (BaseFolder().empty()) SetCurrentDir(platform::CurrentDirectory());
    return BaseFolder();
}

int CFile::GetTempFileName(std::string& out) { return platform::MakeTemporaryFile("BRW", out) ? 0 : 2; }

// The name is passed on as given, without GetFullPath or the search folders.
bool CFile::IsExist(const std::string& name) { return platform::FileExists(name); }

void CFile::ToLower(std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The second byte of a character may lie between 'A' and 'Z', as in 0x83 0x41; changing it
        // would give another character.
        if (IsLeadByte(c))
            ++i;
        else if (c >= 'A' && c <= 'Z')
            text[i] = static_cast<char>(c - 'A' + 'a');
    }
}

std::string CFile::GetPureFileName(const std::string& name) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(name[i])))
            ++i;
        else if (IsSeparator(name[i]))
            start = i + 1;
    }
    // A name that ends in a separator gives an empty string.
    return start <= name.size() ? name.substr(start) : std::string();
}

std::string CFile::GetSuffix(const std::string& name) {
    const std::string pure = GetPureFileName(name);
    // Searched in the pure name, so a dot in a folder does not count: "a.b/c" has no suffix and
    // "a.tar.gz" gives "gz". No second byte of Shift-JIS equals a dot, so a plain search will do.
    const auto dot = pure.rfind('.');
    return dot == std::string::npos ? std::string() : pure.substr(dot + 1);
}
