#include "frame/load_cache.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "frame/file.h"
#include "frame/load_report.h"
#include "frame/string_scanner.h"
#include "frame/text_encoding.h"
#include "frame/trace.h"
#include "platform/diagnostics.h"

void IndexMap::Map(int&) {}

namespace {

// A line that counts as an entry although it does not look like one: one
// whose name (up to the first tab) is empty or blanks, or a first line that
// the UTF-8 byte-order mark begins. Skipping such a line now would renumber
// every entry after it, and saved games keep entry numbers, so it stays an
// entry and the author is told what it did. Empty for any other line.
std::string LineThatMisleads(const char* line, bool marked, int entry) {
    const char* name = marked ? line + 3 : line;
    const char* end = name + std::strcspn(name, "\t");
    const bool blank = std::all_of(name, end, [](char c) { return c == ' '; });
    const bool comment = name[0] == '/' && name[1] == '/';
    const std::string shifted = ", and the entries below it count on from it";
    if (marked) {
        const std::string what = blank     ? "this line, naming nothing but the mark, is entry 0" + shifted
                                 : comment ? "this // comment is entry 0" + shifted
                                           : "entry 0's name is the mark's three bytes and the name written";
        return "the file begins with the UTF-8 byte-order mark, which the list reads as text: " + what;
    }
    if (!blank) return std::string();
    return "the line names nothing, blanks only before any tab, yet it is not skipped as an empty line is: it is "
           "entry " +
           std::to_string(entry) + shifted + " (empty the line if it is meant to be skipped)";
}

}  // namespace

CLoadCache::CLoadCache() : indexMap_(MakeSmart<IndexMap>()) {}

CLoadCache::~CLoadCache() = default;

int CLoadCache::Set(const std::string& listFile) {
    if (!listEnable_) return 0;
    CFile file;
    if (file.Read(listFile) != 0) {
        setProblem_ = listFile + " cannot be read";
        return 1;
    }
    const bool marked = StartsWithByteOrderMark(file.GetMemory(), file.GetSize());
    if (const std::string note =
            EncodingNote(listFile, "lists are Shift-JIS", file.GetMemory(), file.GetSize(),
                         file.GetArchive().empty() ? CFile::DiskSpelling(listFile) : std::string());
        !note.empty())
        platform::ReportErrorOnce("utf-8:" + listFile, note);
    // Lines that end in LF alone run on into one: the entries would be
    // wrong or none.
    if (HasLfLineEnds(file.GetMemory(), file.GetSize())) {
        setProblem_ = LfLineEndsMessage(listFile, "the list is not read");
        return 1;
    }
    // 254 characters and the terminating 0 fit; a longer line is refused
    // rather than split into two entries.
    char line[256];
    std::vector<std::pair<std::string, int>> names;
    std::vector<std::pair<int, std::string>> notes;
    for (int lineNo = 1;; ++lineNo) {
        const int result = file.ReadLine(line, sizeof line);
        if (result == 1) break;
        if (result != 0) {
            setProblem_ = listFile + ":" + std::to_string(lineNo) +
                          ": a line of at most 254 bytes expected, so the list was not read";
            return 1;
        }
        if (line[0] == '\0' || (line[0] == '/' && line[1] == '/')) continue;
        const int entry = static_cast<int>(names.size());
        if (std::string note = LineThatMisleads(line, marked && lineNo == 1, entry); !note.empty())
            notes.emplace_back(lineNo, std::move(note));
        char* cursor = line;
        names.emplace_back(CStringScanner::GetStrToTab(&cursor), lineNo);
    }
    // Said once the list is read, each as a mistake of the list.
    {
        const platform::ReportSource source(listFile);
        for (const auto& [lineNo, note] : notes)
            platform::ReportErrorOnce("list line:" + listFile + ":" + std::to_string(lineNo),
                                      listFile + ":" + std::to_string(lineNo) + ": " + note);
    }
    setProblem_.clear();
    entries_.clear();
    ++generation_;
    loadedBytes_ = 0;
    Clear();
    listFile_ = listFile;
    if (names.empty()) return 0;
    entries_.reserve(names.size());
    for (auto& [name, line] : names) {
        auto entry = MakeSmart<LoadCacheEntry>();
        entry->name = std::move(name);
        entry->line = line;
        entries_.push_back(std::move(entry));
    }
    OnSetSize(GetCount());
    return 0;
}

int CLoadCache::Load(int n) {
    if (!InRange(n)) return -1;
    LoadCacheEntry& entry = *entries_[n].get();
    const std::int32_t age = entry.age == -1 ? 0x7fffffff : entry.age;
    // Every picture drawn asks for its entry each frame, and lists run to
    // hundreds of entries: the entries (never null) are walked unchecked.
    if (age != 0) {
        for (const smart_ptr<LoadCacheEntry>& other : entries_) {
            LoadCacheEntry* e = other.get();
            if (e->age != -1 && e->age < age) ++e->age;
        }
    }
    entry.age = 0;
    const std::uint32_t frame = TraceFrame();
    entry.usedFrame = frame;
    if (entry.loaded) {
        // Over the byte limit with every entry in use when it was last
        // looked at: once a frame, another look.
        if (byteLimit_ != 0 && loadedBytes_ > byteLimit_ && !(trimmed_ && trimmedFrame_ == frame)) TrimBytes(n);
        return 0;
    }
    entry.loaded = true;
    Trim(n);
    // An entry that did not load is not loaded: the next Load tries again.
    int result = 0;
    try {
        // A file that does not load is said with the list line naming it,
        // as a mistake of the list.
        const LoadAsker asker(listFile_.empty() || entry.line == 0 ? std::string()
                                                                   : listFile_ + " line " + std::to_string(entry.line));
        const platform::ReportSource source(listFile_.empty() ? std::string("a list") : listFile_);
        result = OnLoad(n);
    } catch (...) {
        entry.loaded = false;
        entry.age = -1;
        throw;
    }
    if (result != 0) {
        entry.loaded = false;
        entry.age = -1;
        return result;
    }
    entry.bytes = EntryBytes(n);
    loadedBytes_ += entry.bytes;
    if (byteLimit_ != 0 && loadedBytes_ > byteLimit_) TrimBytes(n);
    return 0;
}

int CLoadCache::Release(int n) {
    if (!InRange(n) || !entries_[n]->loaded) return -1;
    entries_[n]->loaded = false;
    entries_[n]->age = -1;
    loadedBytes_ -= entries_[n]->bytes;
    entries_[n]->bytes = 0;
    return OnRelease(n);
}

int CLoadCache::ReleaseAll() {
    ++generation_;
    int result = 0;
    for (int i = 0; i < GetCount(); ++i) result |= Release(i);
    return result;
}

void CLoadCache::SetCacheMax(int n) {
    cacheMax_ = n;
    Trim(-1);
}

void CLoadCache::SetByteLimit(std::size_t bytes, std::uint32_t recentFrames) {
    byteLimit_ = bytes;
    recentFrames_ = recentFrames;
    if (byteLimit_ != 0 && loadedBytes_ > byteLimit_) TrimBytes(-1);
}

std::size_t CLoadCache::EntryBytes(int) { return 0; }

bool CLoadCache::IsEntryHeld(int) { return false; }

void CLoadCache::TrimBytes(int keep) {
    const std::uint32_t frame = TraceFrame();
    trimmed_ = true;
    trimmedFrame_ = frame;
    while (loadedBytes_ > byteLimit_) {
        // The oldest entry not in use; ages are distinct among loaded entries.
        int oldest = -1;
        for (int i = 0; i < GetCount(); ++i) {
            const LoadCacheEntry* e = entries_[static_cast<std::size_t>(i)].get();
            if (i == keep || !e->loaded || frame - e->usedFrame < recentFrames_) continue;
            if (oldest >= 0 && e->age <= entries_[static_cast<std::size_t>(oldest)]->age) continue;
            if (IsEntryHeld(i)) continue;
            oldest = i;
        }
        if (oldest < 0) return;
        Release(oldest);
    }
}

void CLoadCache::Trim(int keep) {
    for (int i = 0; i < GetCount(); ++i) {
        const LoadCacheEntry* e = entries_[static_cast<std::size_t>(i)].get();
        if (i != keep && e->loaded && e->age >= cacheMax_) Release(i);
    }
}

int CLoadCache::GetCount() { return static_cast<int>(entries_.size()); }

std::string CLoadCache::GetName(int n) { return InRange(n) ? entries_[n]->name : std::string(); }

void CLoadCache::SetIndexMap(smart_ptr<IndexMap> map) { indexMap_ = std::move(map); }

smart_ptr<IndexMap> CLoadCache::GetIndexMap() { return indexMap_; }

void CLoadCache::SetListEnable(bool enable) { listEnable_ = enable; }

std::string CLoadCache::DescribeMissingEntry(int n) {
    const std::string entry = "no entry " + std::to_string(n);
    const std::string count = std::to_string(GetCount());
    // A read that failed left the list as it was.
    if (!setProblem_.empty()) return entry + ": " + setProblem_ + "; the list holds " + count + " entries";
    if (!listFile_.empty()) return entry + " in " + listFile_ + ", which holds " + count + " entries";
    if (!originFile_.empty())
        return entry + ": " + originFile_ + " has no " + originKey_ + " line, so its list is empty";
    return entry + ": the list was never read";
}
