#include "frame/failed_load.h"

#include <cstring>
#include <utility>

#include "frame/file.h"
#include "frame/load_report.h"

namespace {

// More names than any content has files that fail; past them the memory
// starts afresh rather than grow.
constexpr std::size_t kMostRemembered = 1024;

}  // namespace

std::string TooLargeReason(std::uint64_t size, const std::string& archive, std::uint64_t mostBytes,
                           const std::string& what) {
    return "the file" + InArchive(archive) + " holds " + std::to_string(size) + " bytes, more than the " +
           std::to_string(mostBytes >> 20) + " MB (" + std::to_string(mostBytes) + " bytes) " + what +
           " may hold; it is not read";
}

LoadPlaces StampLoadPlaces(const std::string& name) {
    LoadPlaces places;
    for (const std::string& place : CFile::PlacesOf(name)) places.stamps.push_back(platform::StampOf(place));
    return places;
}

// Whether a read of the name now gives what `read` holds.
bool FailedLoads::ReadsAlike(const std::string& name, CFile& read, int readResult) {
    CFile again;
    const int result = read_(again, name);
    if (result != readResult || again.GetRefusedSize() != read.GetRefusedSize() ||
        again.GetArchive() != read.GetArchive())
        return false;
    if (result != 0) return true;
    return again.GetSize() == read.GetSize() &&
           (read.GetSize() == 0 || std::memcmp(again.GetMemory(), read.GetMemory(), read.GetSize()) == 0);
}

void FailedLoads::Remember(const std::string& name, CFile& read, int readResult, int result, const std::string& with) {
    if (result == 0) return;
    LoadPlaces places = StampLoadPlaces(name);
    // A name read from no place (a memory file) has nothing to watch.
    if (places.stamps.empty() || !ReadsAlike(name, read, readResult)) return;
    std::lock_guard lock(mutex_);
    if (failed_.size() >= kMostRemembered) failed_.clear();
    failed_.insert_or_assign(name, Failed{std::move(places), with, result});
}

int FailedLoads::Recall(const std::string& name, const std::string& with) {
    Failed failed;
    {
        std::lock_guard lock(mutex_);
        const auto it = failed_.find(name);
        if (it == failed_.end() || it->second.with != with) return 0;
        failed = it->second;
    }
    // Looked at outside the lock: the places are stamped on the disk.
    if (StampLoadPlaces(name) == failed.places) return failed.result;
    std::lock_guard lock(mutex_);
    failed_.erase(name);
    return 0;
}
