#include "graphics/picture_file.h"

#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "frame/file.h"
#include "frame/load_report.h"

namespace {

struct FailedPicture {
    PicturePlaces places;
    int result = 0;
};

// More names than any content has pictures that fail; past them the memory
// starts afresh rather than grow.
constexpr std::size_t kMostRemembered = 1024;

struct Memory {
    std::mutex mutex;
    std::unordered_map<std::string, FailedPicture> failed;
};

Memory& Remembered() {
    static Memory memory;
    return memory;
}

}  // namespace

std::string PictureTooLargeReason(std::uint64_t size, const std::string& archive) {
    return "the file" + InArchive(archive) + " holds " + std::to_string(size) + " bytes, more than the " +
           std::to_string(kMostPictureFileBytes >> 20) + " MB (" + std::to_string(kMostPictureFileBytes) +
           " bytes) a picture file may hold; it is not read";
}

PicturePlaces StampPicturePlaces(const std::string& name) {
    PicturePlaces places;
    for (const std::string& place : CFile::PlacesOf(name)) places.stamps.push_back(platform::StampOf(place));
    return places;
}

namespace {

// Whether a read of the name now gives what `read` holds.
bool ReadsAlike(const std::string& name, CFile& read, int readResult) {
    CFile again;
    const int result = again.ReadBounded(name, kMostPictureFileBytes);
    if (result != readResult || again.GetRefusedSize() != read.GetRefusedSize() ||
        again.GetArchive() != read.GetArchive())
        return false;
    if (result != 0) return true;
    return again.GetSize() == read.GetSize() &&
           (read.GetSize() == 0 || std::memcmp(again.GetMemory(), read.GetMemory(), read.GetSize()) == 0);
}

}  // namespace

void RememberFailedPicture(const std::string& name, CFile& read, int readResult, int result) {
    if (result == 0) return;
    PicturePlaces places = StampPicturePlaces(name);
    // A name read from no place (a memory file) has nothing to watch.
    if (places.stamps.empty() || !ReadsAlike(name, read, readResult)) return;
    Memory& memory = Remembered();
    std::lock_guard lock(memory.mutex);
    if (memory.failed.size() >= kMostRemembered) memory.failed.clear();
    memory.failed.insert_or_assign(name, FailedPicture{std::move(places), result});
}

int RecallFailedPicture(const std::string& name) {
    Memory& memory = Remembered();
    FailedPicture failed;
    {
        std::lock_guard lock(memory.mutex);
        const auto it = memory.failed.find(name);
        if (it == memory.failed.end()) return 0;
        failed = it->second;
    }
    // Looked at outside the lock: the places are stamped on the disk.
    if (StampPicturePlaces(name) == failed.places) return failed.result;
    std::lock_guard lock(memory.mutex);
    memory.failed.erase(name);
    return 0;
}
