#include "frame/pack_archive.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <numeric>
#include <set>

#include "frame/file.h"
#include "frame/file_name_bounds.h"
#include "frame/lzss.h"
#include "platform/heap_policy.h"

namespace {

constexpr PackArchiveLayout kLayouts[] = {
    {1, "dazizadu", 40, 32},
    {2, "braupkEx", 44, 32},
    {3, "braupkDx", 268, 256},
};

// Entries this large have their memory mapped in at once (smaller ones are
// not worth the call).
constexpr std::uint32_t kPrefaultBytes = 64u << 10;

// Directory entries are read this many at a time.
constexpr std::uint32_t kDirectoryChunk = 256;

std::uint32_t LoadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void StoreU32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

std::string Lowered(std::string text) {
    CFile::ToLower(text);
    return text;
}

// Whether byte c is the lead byte of a Shift-JIS pair.
bool IsLeadByte(std::uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// A stored name as Find compares it with a name lower-cased as CFile::ToLower
// does: up to its terminator or the end of its field, ASCII letters
// lower-cased but for the second byte of a double-byte character.
std::string StoredKey(const std::uint8_t* raw, std::size_t field) {
    std::string key;
    bool second = false;
    for (std::size_t i = 0; i < field && raw[i] != 0; ++i) {
        std::uint8_t c = raw[i];
        if (second)
            second = false;
        else if (IsLeadByte(c))
            second = true;
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<std::uint8_t>(c - 'A' + 'a');
        key += static_cast<char>(c);
    }
    return key;
}

// Archives whose directories are kept; a game has a few.
constexpr std::size_t kMostKeptDirectories = 8;
// A directory larger than this (some 15,000 entries of the longest layout)
// is searched as it is read, never held whole: its count is the file's
// word, and a damaged or hostile one may claim the whole file. The entries
// counted are those the file holds.
constexpr std::uint64_t kMostKeptDirectoryBytes = 4u << 20;

// Names not found in directories too large to keep, by the state of their
// file: a missing picture asked for on every frame would read the whole
// directory each time. At most this many names an archive; past them its
// names start afresh rather than grow.
constexpr std::size_t kMostRememberedMisses = 1024;

class UnkeptMisses {
public:
    bool Has(const platform::FileStamp& stamp, const std::string& key) {
        const std::lock_guard lock(mutex_);
        for (const Archive& archive : archives_)
            if (archive.stamp == stamp) return archive.keys.contains(key);
        return false;
    }

    void Add(const platform::FileStamp& stamp, const std::string& key) {
        const std::lock_guard lock(mutex_);
        auto at = std::find_if(archives_.begin(), archives_.end(),
                               [&stamp](const Archive& archive) { return archive.stamp == stamp; });
        if (at == archives_.end()) {
            // Another state of the same file goes.
            std::erase_if(archives_, [&stamp](const Archive& archive) {
                return archive.stamp.device == stamp.device && archive.stamp.inode == stamp.inode;
            });
            if (archives_.size() >= kMostKeptDirectories) archives_.erase(archives_.begin());
            at = archives_.insert(archives_.end(), Archive{stamp, {}});
        }
        if (at->keys.size() >= kMostRememberedMisses) at->keys.clear();
        at->keys.insert(key);
    }

private:
    struct Archive {
        platform::FileStamp stamp;
        std::set<std::string> keys;
    };
    std::mutex mutex_;
    std::vector<Archive> archives_;  // the latest last
};

UnkeptMisses& Misses() {
    static UnkeptMisses misses;
    return misses;
}

}  // namespace

const PackArchiveLayout* FindPackArchiveLayout(int number) {
    for (const auto& layout : kLayouts)
        if (layout.number == number) return &layout;
    return nullptr;
}

// ---------------------------------------------------------------- reading

bool PackArchiveReader::Open(const std::string& systemPath, const std::string& insideFolder) {
    layout_ = nullptr;
    count_ = read_ = 0;
    directory_.clear();
    directoryAt_ = 0;
    if (!file_.Open(systemPath, insideFolder)) return false;
    std::uint8_t header[12];
    if (!file_.Size(fileSize_) || !file_.Read(header, sizeof header)) {
        file_.Close();
        return false;
    }
    for (const auto& layout : kLayouts)
        if (std::memcmp(header, layout.magic, 8) == 0) layout_ = &layout;
    count_ = static_cast<std::int32_t>(LoadU32(header + 8));
    if (!layout_ || count_ <= 0) {
        file_.Close();
        return false;
    }
    return true;
}

const std::uint8_t* PackArchiveReader::NextRaw() {
    if (!layout_ || read_ >= count_) return nullptr;
    const std::uint32_t size = layout_->entrySize;
    if (directoryAt_ + size > directory_.size()) {
        // Read ahead as many entries as the file can still hold, up to a chunk.
        const std::uint64_t at = 12 + static_cast<std::uint64_t>(read_) * size;
        if (at + size > fileSize_) return nullptr;
        const std::uint64_t entries = std::min<std::uint64_t>(
            {static_cast<std::uint64_t>(count_ - read_), kDirectoryChunk, (fileSize_ - at) / size});
        directory_.resize(static_cast<std::size_t>(entries * size));
        directoryAt_ = 0;
        if (!file_.Seek(at) || !file_.Read(directory_.data(), directory_.size())) return nullptr;
    }
    const std::uint8_t* raw = directory_.data() + directoryAt_;
    directoryAt_ += size;
    ++read_;
    return raw;
}

void PackArchiveReader::Decode(const std::uint8_t* p, PackArchiveEntry& entry) const {
    const std::uint8_t* end = static_cast<const std::uint8_t*>(std::memchr(p, 0, layout_->nameField));
    entry.damaged = end == nullptr;
    entry.name.assign(reinterpret_cast<const char*>(p), end ? static_cast<std::size_t>(end - p) : layout_->nameField);
    const std::uint8_t* numbers = p + layout_->nameField;
    entry.offset = LoadU32(numbers);
    entry.size = LoadU32(numbers + 4);
    entry.storedSize = layout_->number == 1 ? entry.size : LoadU32(numbers + 8);
    if (static_cast<std::uint64_t>(entry.offset) + entry.storedSize > fileSize_) entry.damaged = true;
    if (entry.size > kPackArchiveMaxEntrySize) entry.damaged = true;
    // Each packed group of at most 17 bytes yields at most 8 x 18 bytes.
    if (entry.IsPacked() &&
        static_cast<std::uint64_t>(entry.size) > static_cast<std::uint64_t>(entry.storedSize) * 144 / 17 + 144)
        entry.damaged = true;
}

bool PackArchiveReader::Next(PackArchiveEntry& entry) {
    const std::uint8_t* raw = NextRaw();
    if (!raw) return false;
    Decode(raw, entry);
    return true;
}

// An archive's directory as far as it could be read, and its entries'
// numbers in the order of their keys (StoredKey), the first of equal keys
// first.
struct PackArchiveReader::KeptDirectory {
    platform::FileStamp stamp;
    const PackArchiveLayout* layout = nullptr;
    std::vector<std::uint8_t> raw;
    std::vector<std::uint32_t> order;

    std::string Key(std::uint32_t entry) const {
        return StoredKey(raw.data() + std::size_t(entry) * layout->entrySize, layout->nameField);
    }
};

std::shared_ptr<const PackArchiveReader::KeptDirectory> PackArchiveReader::DirectoryKept(
    const platform::FileStamp& stamp) {
    static struct {
        std::mutex mutex;
        std::vector<std::shared_ptr<const KeptDirectory>> held;  // the latest last
    } kept;
    // The entries the file holds of those its count claims: a count near
    // 2^31 over a small file holds few.
    const std::size_t count = static_cast<std::size_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(count_), (fileSize_ - 12) / layout_->entrySize));
    if (!stamp.exists || std::uint64_t(count) * layout_->entrySize > kMostKeptDirectoryBytes) return nullptr;
    {
        const std::lock_guard lock(kept.mutex);
        for (const auto& held : kept.held)
            if (held->stamp == stamp) return held;
    }
    // Read here, outside the lock, in one piece (each read of the directory
    // seeks first, so the reader's own place in it stays).
    auto directory = std::make_shared<KeptDirectory>();
    directory->stamp = stamp;
    directory->layout = layout_;
    directory->raw.resize(count * layout_->entrySize);
    if (!file_.Seek(12) || !file_.Read(directory->raw.data(), directory->raw.size())) return nullptr;
    std::vector<std::string> keys(count);
    for (std::size_t i = 0; i < count; ++i) keys[i] = directory->Key(static_cast<std::uint32_t>(i));
    directory->order.resize(count);
    std::iota(directory->order.begin(), directory->order.end(), 0u);
    std::stable_sort(directory->order.begin(), directory->order.end(),
                     [&keys](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    const std::lock_guard lock(kept.mutex);
    // Another state of the same file goes.
    std::erase_if(kept.held, [&stamp](const std::shared_ptr<const KeptDirectory>& held) {
        return held->stamp.device == stamp.device && held->stamp.inode == stamp.inode;
    });
    if (kept.held.size() >= kMostKeptDirectories) kept.held.erase(kept.held.begin());
    kept.held.push_back(directory);
    return directory;
}

bool PackArchiveReader::FindKept(const std::string& name, PackArchiveEntry& entry) {
    if (!layout_) return false;
    const std::string wanted = Lowered(name);
    if (wanted.size() > layout_->nameField) return false;
    const platform::FileStamp stamp = file_.Stamp();
    const std::shared_ptr<const KeptDirectory> directory = DirectoryKept(stamp);
    if (!directory) {
        // The stamp stands for what the search reads where it has the size
        // the search reads to.
        const bool stamped = stamp.exists && stamp.size == fileSize_;
        if (stamped && Misses().Has(stamp, wanted)) return false;
        bool wholly = false;
        if (FindFromStart(name, entry, wholly)) return true;
        // Remembered only where the search read the whole directory.
        if (stamped && wholly) Misses().Add(stamp, wanted);
        return false;
    }
    const auto first =
        std::lower_bound(directory->order.begin(), directory->order.end(), wanted,
                         [&](std::uint32_t at, const std::string& key) { return directory->Key(at) < key; });
    if (first == directory->order.end() || directory->Key(*first) != wanted) return false;
    Decode(directory->raw.data() + std::size_t(*first) * layout_->entrySize, entry);
    return true;
}

bool PackArchiveReader::FindFromStart(const std::string& name, PackArchiveEntry& entry, bool& wholly) {
    const std::int32_t read = read_;
    const std::size_t at = directoryAt_;
    std::vector<std::uint8_t> ahead = std::move(directory_);
    read_ = 0;
    directoryAt_ = 0;
    directory_.clear();
    const bool found = Find(name, entry);
    // Not where a read of the directory failed short of its end.
    wholly = read_ >= count_ || 12 + (static_cast<std::uint64_t>(read_) + 1) * layout_->entrySize > fileSize_;
    read_ = read;
    directoryAt_ = at;
    directory_ = std::move(ahead);
    return found;
}

bool PackArchiveReader::Find(const std::string& name, PackArchiveEntry& entry) {
    const std::string wanted = Lowered(name);
    const std::size_t field = layout_ ? layout_->nameField : 0;
    if (wanted.size() > field) return false;  // longer than any name the field holds
    while (const std::uint8_t* raw = NextRaw()) {
        if (StoredKey(raw, field) == wanted) {
            Decode(raw, entry);
            return true;
        }
    }
    return false;
}

int PackArchiveReader::ReadData(const PackArchiveEntry& entry, std::uint8_t*& block, bool whole) {
    block = nullptr;
    if (entry.damaged || !layout_) return 4;
    if (!file_.Seek(entry.offset)) return 4;
    std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(entry.size) + 1]);
    if (!data) return 3;
    // Read or unpacked whole right away: mapped in at once, not page by page.
    if (entry.size >= kPrefaultBytes) platform::PrefaultForWriting(data.get(), entry.size);
    data[entry.size] = 0;
    if (!entry.IsPacked()) {
        if (!file_.Read(data.get(), entry.size)) return 4;
    } else {
        std::unique_ptr<std::uint8_t[]> stored(new (std::nothrow)
                                                   std::uint8_t[entry.storedSize ? entry.storedSize : 1]);
        if (!stored) return 4;
        if (!file_.Read(stored.get(), entry.storedSize)) return 4;
        if (entry.size > 0) {
            // Unpacking works on the output alone: the codec's ring and
            // tree (some 55 kB) need no zeros.
            auto lzss = std::make_unique_for_overwrite<CLZSS>();
            std::uint8_t* out = data.get();
            if (lzss->Decode(stored.get(), entry.storedSize, &out, entry.size, false) != 0) return 4;
            if (whole && lzss->LastConsumed() != entry.storedSize) return 4;
        }
    }
    block = data.release();
    return 0;
}

int PackArchiveReader::ReadStored(const PackArchiveEntry& entry, CFile& file) {
    if (entry.damaged || entry.IsPacked() || !layout_) return 4;
    if (!file_.Seek(entry.offset)) return 4;
    auto* block = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(entry.size) + 1];
    if (!block) return 3;
    block[entry.size] = 0;
    file.AdoptBlock(block, entry.size, true);
    if (!file.ReadData(file_, entry.size)) {
        file.Close();
        return 4;
    }
    return 0;
}

std::vector<PackArchivePlace> PackArchivePlaces(const std::string& fullPath, const std::string& insideFolder) {
    // For a path beneath the base folder (or the folder the read is bound
    // to), only archives inside it count: the folder's own archive would lie
    // outside it.
    const std::string& base = insideFolder.empty() ? CFile::GetCurrentDir() : insideFolder;
    const bool inside = fullPath.size() > base.size() && Lowered(fullPath.substr(0, base.size())) == Lowered(base);
    std::vector<PackArchivePlace> places;
    std::string folder = fullPath;
    for (;;) {
        CFile::GetParentDir(folder);
        std::string above = folder;
        CFile::GetParentDir(above);
        if (above == folder) return places;
        if (inside && folder.size() <= base.size()) return places;
        const std::string inner = fullPath.substr(folder.size());
        folder = folder.substr(0, folder.size() - 1) + ".dat";
        places.push_back({folder, inner});
    }
}

int ReadFromPackArchives(CFile& file, const std::string& fullPath, const std::string& insideFolder,
                         std::string* refusal) {
    int notFound = 1;
    for (const PackArchivePlace& place : PackArchivePlaces(fullPath, insideFolder)) {
        PackArchiveReader archive;
        if (!archive.Open(place.archive, insideFolder)) {
            if (archive.File().LeftFolder()) {
                notFound = 7;
                if (refusal && refusal->empty()) *refusal = WhyLinkLeaves(archive.File());
            }
            continue;
        }
        PackArchiveEntry entry;
        if (!archive.FindKept(place.inner, entry)) {
            archive.Close();
            continue;
        }
        file.SetArchive(place.archive);
        // An entry beyond the read's bound is not unpacked.
        if (file.RefusesSize(entry.size)) {
            archive.Close();
            return 3;
        }
        // A stored entry whose read keeps only its data up to where the data
        // ends is read no further than that, as a loose file is.
        int result = 0;
        if (!entry.IsPacked() && file.HasDataEnd()) {
            result = archive.ReadStored(entry, file);
        } else {
            std::uint8_t* block = nullptr;
            result = archive.ReadData(entry, block);
            if (result == 0) file.AdoptBlock(block, entry.size, true);
        }
        if (result != 0) {
            archive.Close();
            file.Close();
            return result;
        }
        if (!archive.Close()) {
            file.Close();
            return 5;
        }
        return 0;
    }
    return notFound;
}

// ---------------------------------------------------------------- writing

bool BuildPackArchive(int layoutNumber, const std::vector<PackArchiveFile>& files, std::vector<std::uint8_t>& archive,
                      std::string& error) {
    archive.clear();
    const PackArchiveLayout* layout = FindPackArchiveLayout(layoutNumber);
    if (!layout) {
        error = "unknown layout " + std::to_string(layoutNumber) + " (1, 2 or 3)";
        return false;
    }
    if (files.empty() || files.size() > 0x7FFFFFFF) {
        error = "an archive holds at least one file";
        return false;
    }
    std::set<std::string> seen;
    for (const auto& f : files) {
        if (f.name.empty() || f.name.size() >= layout->nameField || f.name.find('\0') != std::string::npos) {
            error = "name '" + f.name + "' does not fit layout " + std::to_string(layoutNumber) + " (1 to " +
                    std::to_string(layout->nameField - 1) + " bytes)";
            return false;
        }
        if (!seen.insert(Lowered(f.name)).second) {
            error = "two names differ only in case: '" + f.name + "'";
            return false;
        }
        if (f.data.size() > kPackArchiveMaxEntrySize) {
            error = "file '" + f.name + "' is larger than 1 GiB";
            return false;
        }
    }

    const std::uint64_t directoryEnd = 12 + static_cast<std::uint64_t>(files.size()) * layout->entrySize;
    archive.assign(static_cast<std::size_t>(directoryEnd), 0);
    std::memcpy(archive.data(), layout->magic, 8);
    StoreU32(archive.data() + 8, static_cast<std::uint32_t>(files.size()));
    auto lzss = std::make_unique<CLZSS>();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& f = files[i];
        const std::uint32_t size = static_cast<std::uint32_t>(f.data.size());
        const std::uint64_t offset = archive.size();
        std::uint32_t stored = size;
        std::uint8_t* made = nullptr;
        if (layout->number != 1 && size > 0 && lzss->Encode(f.data.data(), &made, size, &stored, true) != 0)
            stored = size;
        const std::unique_ptr<std::uint8_t[]> packed(made);
        if (offset + stored > 0xFFFFFFFFu) {
            error = "the archive would pass 4 GiB";
            archive.clear();
            return false;
        }
        if (packed) {
            archive.insert(archive.end(), packed.get(), packed.get() + stored);
        } else {
            archive.insert(archive.end(), f.data.begin(), f.data.end());
        }
        std::uint8_t* entry = archive.data() + 12 + i * layout->entrySize;
        std::memcpy(entry, f.name.data(), f.name.size());
        StoreU32(entry + layout->nameField, static_cast<std::uint32_t>(offset));
        StoreU32(entry + layout->nameField + 4, size);
        if (layout->number != 1) StoreU32(entry + layout->nameField + 8, stored);
    }
    return true;
}
