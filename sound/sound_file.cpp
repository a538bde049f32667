#include "sound/sound_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "frame/failed_load.h"
#include "frame/file.h"
#include "sound/ogg_pages.h"

namespace {

// What the first bytes of a sound file say it is, as far as its read goes:
// one the readers take whole (RIFF WAVE, MPEG audio after an ID3 tag or from
// a frame sync), an Ogg stream (its capture pattern within the first part),
// or no kind the game reads.
enum class Kind { kUnknown, kWhole, kOgg, kNone };

Kind KindOf(const std::uint8_t* data, std::uint64_t have, std::uint64_t size) {
    const auto starts = [&](const char* magic, std::uint64_t n, std::uint64_t at = 0) {
        return have >= at + n && std::memcmp(data + at, magic, n) == 0;
    };
    if (starts("RIFF", 4) && starts("WAVE", 4, 8)) return Kind::kWhole;
    if (starts("ID3", 3) || (have >= 2 && data[0] == 0xFF && (data[1] & 0xE0) == 0xE0)) return Kind::kWhole;
    // The Ogg reader skips what stands before the first page as far as the
    // walk looks for a page.
    const std::uint64_t reach = std::min(size, ogg_pages::kResyncBytes);
    if (ogg_pages::FindCapture(data, 0, std::min(have, reach)) < std::min(have, reach)) return Kind::kOgg;
    if (have < reach) return Kind::kUnknown;
    return Kind::kNone;
}

// Where the data of a sound file ends: an Ogg stream's where its pages do;
// a WAVE's or an MP3's at the end of the file; a file of no kind the game
// reads where its first part ends, which is all its refusal looks at (a
// large file of zeros under a music name is not read whole to be refused).
struct Walked {
    const std::uint8_t* data = nullptr;
    std::uint64_t size = 0;
    Kind kind = Kind::kUnknown;
    ogg_pages::Walk walk;
    // Where the data was cut, once it was.
    std::uint64_t cut = UINT64_MAX;
};

CFile::DataEnd SoundDataEnd(const std::shared_ptr<Walked>& state) {
    using State = Walked;
    return [state](const std::uint8_t* data, std::uint64_t have, std::uint64_t size) -> std::uint64_t {
        // The data already cut where it ends (the read of a file a part at
        // a time, then looked at whole) is not walked again.
        if (state->data == data && have == size && size == state->cut) return size;
        // The walk goes on where it stopped while it walks the same bytes
        // (the read of one file, a part at a time); other bytes (another
        // place the read tried) are looked at from their start.
        if (state->data != data || state->size != size || state->walk.at > have) {
            *state = State();
            state->data = data;
            state->size = size;
        }
        if (state->kind == Kind::kUnknown) state->kind = KindOf(data, have, size);
        std::uint64_t end = size;
        switch (state->kind) {
            case Kind::kWhole: return size;
            case Kind::kUnknown: return std::min(size, ogg_pages::kResyncBytes);
            case Kind::kNone: end = have; break;
            case Kind::kOgg:
                end = ogg_pages::PagesEnd(data, have, size, state->walk);
                // No page at all: its first part says what it holds.
                if (end == 0) end = std::min(have, ogg_pages::kResyncBytes);
                break;
        }
        if (end <= have) state->cut = end;
        return end;
    };
}

// Ogg files whose pages take long to walk (their checksums over megabytes),
// by name: where their pages end and their last page starts, with the
// stamps of their places after the read. Read again while the stamps stay,
// a file is read to that end, and its last page checked, not walked again.
constexpr std::uint64_t kRememberedWalkBytes = 256u << 10;
constexpr std::size_t kMostRememberedWalks = 64;

struct KnownPages {
    LoadPlaces places;
    std::uint64_t size = 0;
    std::uint64_t end = 0;
    std::uint64_t lastPage = 0;
};

class KnownOggs {
public:
    bool Find(const std::string& name, KnownPages& known) {
        const std::lock_guard lock(mutex_);
        const auto it = known_.find(name);
        if (it == known_.end()) return false;
        known = it->second;
        return true;
    }
    void Set(const std::string& name, KnownPages known) {
        const std::lock_guard lock(mutex_);
        if (known_.size() >= kMostRememberedWalks) known_.clear();
        known_.insert_or_assign(name, std::move(known));
    }
    void Forget(const std::string& name) {
        const std::lock_guard lock(mutex_);
        known_.erase(name);
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::string, KnownPages> known_;
};

KnownOggs& Known() {
    static KnownOggs known;
    return known;
}

// The read of a file whose pages are known: to their end, and only there
// where the file has the size it had.
int ReadKnownPages(CFile& file, const std::string& name, const KnownPages& known) {
    const int result =
        file.ReadBounded(name, kMostSoundFileBytes, [known](const std::uint8_t*, std::uint64_t, std::uint64_t size) {
            return size == known.size ? known.end : size;
        });
    if (result != 0) return result;
    const std::uint64_t size = file.GetSize();
    // Its last page where it stood, whole and its checksum right.
    const bool holds = size == known.end && known.lastPage < size &&
                       ogg_pages::PageAt(file.GetMemory(), size, size, known.lastPage, true) == size;
    return holds ? 0 : -1;
}

FailedLoads& Remembered() {
    static FailedLoads memory([](CFile& file, const std::string& name) { return ReadSoundFile(file, name); });
    return memory;
}

}  // namespace

int ReadSoundFile(CFile& file, const std::string& name) {
    KnownPages known;
    if (Known().Find(name, known)) {
        if (StampLoadPlaces(name) == known.places && ReadKnownPages(file, name, known) == 0) return 0;
        Known().Forget(name);
    }
    auto walked = std::make_shared<Walked>();
    const int result = file.ReadBounded(name, kMostSoundFileBytes, SoundDataEnd(walked));
    if (result == 0 && walked->kind == Kind::kOgg && walked->walk.at >= kRememberedWalkBytes &&
        file.GetSize() == walked->walk.at && file.GetName() == name) {
        LoadPlaces places = StampLoadPlaces(name);
        // A name read from no place (a memory file) has nothing to watch.
        if (!places.stamps.empty())
            Known().Set(name, KnownPages{std::move(places), walked->size, walked->walk.at, walked->walk.lastPage});
    }
    return result;
}

std::string SoundTooLargeReason(std::uint64_t size, const std::string& archive) {
    return TooLargeReason(size, archive, kMostSoundFileBytes, "a sound file");
}

void RememberFailedSound(const std::string& name, CFile& read, int readResult, int result, const std::string& readers) {
    Remembered().Remember(name, read, readResult, result, readers);
}

int RecallFailedSound(const std::string& name, const std::string& readers) {
    return Remembered().Recall(name, readers);
}
