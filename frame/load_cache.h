#pragma once
// CLoadCache: the base of the game's numbered resource lists. A list file
// names the resources, one a line; the game then refers to them by index.
// Entries are loaded on demand, and when more than the cache maximum are
// loaded the least recently used ones are released. The base keeps names,
// loaded state and ages; a subclass keeps the loaded objects and supplies the
// hooks that size its storage, load one entry and release one.
//
// Besides the count, a list may be held to a number of bytes (SetByteLimit):
// once the loaded entries hold more, the least recently used ones are
// released down to it, but never an entry in use: one the subclass says is
// held elsewhere (IsEntryHeld: a picture a caller still keeps), or one used
// within the last kRecentFrames frames of the frame loop (the pictures a
// screen draws every frame, or every few frames as a button blinks, would
// otherwise go and come back over and over). A released entry loads again
// when it is next asked for, as after any release.
//
// List file: lines ending in CR LF, at most 254 characters each; empty lines
// and lines beginning with "//" are skipped; every other line is one entry,
// named by its text up to the first TAB (further columns are the subclass's).
// A line that counts without looking like an entry (blanks only, or a first
// line the UTF-8 byte-order mark begins) is said as the list is read.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "frame/smart_ptr.h"

struct LoadCacheEntry {
    std::string name;
    // The line of the list file that names it (1 is the first), 0 when the
    // list was not read from a file.
    int line = 0;
    bool loaded = false;
    // -1 while not loaded; 0 for the entry used last; otherwise the number of
    // other entries used since.
    std::int32_t age = -1;
    // What the subclass counted for it when it loaded (EntryBytes).
    std::size_t bytes = 0;
    // The frame of the frame loop (TraceFrame) it was last asked for in.
    std::uint32_t usedFrame = 0;
};

// Lets a subclass's getter redirect a requested index before it loads it.
// The default leaves the index as it is; the base never calls it.
class IndexMap {
public:
    virtual void Map(int& index);
    virtual ~IndexMap() = default;
};

class CLoadCache {
public:
    CLoadCache();
    CLoadCache(const CLoadCache&) = delete;
    CLoadCache& operator=(const CLoadCache&) = delete;

    // Reads the list. 0 done (also while the list is disabled); 1 the file
    // cannot be read or holds a line too long; the old list then stays.
    virtual int Set(const std::string& listFile);
    // Makes entry n the most recently used and loads it when needed. -1 out
    // of range; 0 already loaded; else OnLoad's result. A failed OnLoad
    // leaves the entry unloaded, so the next Load tries again.
    virtual int Load(int n);
    // -1 out of range or not loaded; else OnRelease's result.
    virtual int Release(int n);
    // Release of every entry; the bitwise OR of their results.
    virtual int ReleaseAll();
    // Sets how many of the most recently used entries may stay loaded and
    // releases the others.
    virtual void SetCacheMax(int n);
    // The frames after its last use during which an entry counts as in use
    // for the byte limit.
    static constexpr std::uint32_t kRecentFrames = 10;
    // Sets how many bytes (by EntryBytes) the loaded entries may hold
    // together, 0 for no limit (the default), and releases entries down to
    // it as far as they are not in use. `recentFrames`: the frames after its
    // last use during which an entry counts as in use; fewer than
    // kRecentFrames only for a list whose pictures never blink (one on
    // screen is asked for every frame).
    void SetByteLimit(std::size_t bytes, std::uint32_t recentFrames = kRecentFrames);
    std::size_t GetByteLimit() const { return byteLimit_; }
    // The bytes the loaded entries hold, by EntryBytes.
    std::size_t GetLoadedBytes() const { return loadedBytes_; }
    virtual int GetCount();
    // Whether entry n is loaded; false for an index out of range.
    bool IsLoaded(int n) const { return InRange(n) && entries_[static_cast<std::size_t>(n)]->loaded; }
    // Counts the times the list was read anew (Set) or let go of all its
    // entries (ReleaseAll): what was handed out before is then out of date.
    std::uint32_t GetGeneration() const { return generation_; }
    // The name of entry n; empty for an index out of range.
    virtual std::string GetName(int n);
    // The list file the entries were last read from; empty before that.
    const std::string& GetListFile() const { return listFile_; }
    virtual void SetIndexMap(smart_ptr<IndexMap> map);
    virtual smart_ptr<IndexMap> GetIndexMap();
    virtual void SetListEnable(bool enable);
    virtual ~CLoadCache();

    // The file and key that name this list's file ("cfg/layout_define.txt",
    // "#BG_DEFINE"), for the message of an entry missing from a list that
    // was never read.
    void SetListOrigin(std::string file, std::string key) {
        originFile_ = std::move(file);
        originKey_ = std::move(key);
    }
    // Why the last Set did not read its file ("cfg/a.txt cannot be read",
    // "cfg/a.txt:4: a line of at most 254 bytes expected, ..."); empty when
    // it did.
    const std::string& GetSetProblem() const { return setProblem_; }
    // Why entry n is not in the list, naming the list file and, when its
    // reading failed, the line that stopped it: the detail of the
    // out-of-range error a subclass raises.
    std::string DescribeMissingEntry(int n);

    // Hooks of the subclass.
    virtual void OnSetSize(int count) = 0;
    virtual void Clear() = 0;
    virtual int OnLoad(int n) = 0;
    virtual int OnRelease(int n) = 0;
    // The bytes loaded entry n holds, counted against the byte limit; read
    // once, after it loaded. 0 by default.
    virtual std::size_t EntryBytes(int n);
    // Whether loaded entry n is still in use outside the list (a picture a
    // caller keeps); the byte limit never releases such an entry. False by
    // default.
    virtual bool IsEntryHeld(int n);

private:
    // Releases every loaded entry whose age has reached the cache maximum,
    // except entry keep (the one being loaded).
    void Trim(int keep);
    // Releases the least recently used entries that are not in use, except
    // entry keep, until the loaded ones hold no more than the byte limit;
    // at most once a frame unless a load brought new bytes.
    void TrimBytes(int keep);
    bool InRange(int n) const { return n >= 0 && static_cast<std::size_t>(n) < entries_.size(); }

    std::vector<smart_ptr<LoadCacheEntry>> entries_;
    std::uint32_t generation_ = 0;
    std::string listFile_;
    std::int32_t cacheMax_ = 0x7fffffff;
    std::size_t byteLimit_ = 0;
    std::uint32_t recentFrames_ = kRecentFrames;
    std::size_t loadedBytes_ = 0;
    // The frame TrimBytes last ran in, and whether it ran at all.
    std::uint32_t trimmedFrame_ = 0;
    bool trimmed_ = false;
    bool listEnable_ = true;
    smart_ptr<IndexMap> indexMap_;
    // Why the last Set failed; empty when it read its file.
    std::string setProblem_;
    std::string originFile_;
    std::string originKey_;
};
