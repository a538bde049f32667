#include "sound/sound_file.h"

#include <algorithm>
#include <cstring>
#include <memory>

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
CFile::DataEnd SoundDataEnd() {
    struct State {
        const std::uint8_t* data = nullptr;
        std::uint64_t size = 0;
        Kind kind = Kind::kUnknown;
        ogg_pages::Walk walk;
        // Where the data was cut, once it was.
        std::uint64_t cut = UINT64_MAX;
    };
    auto state = std::make_shared<State>();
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

FailedLoads& Remembered() {
    static FailedLoads memory([](CFile& file, const std::string& name) { return ReadSoundFile(file, name); });
    return memory;
}

}  // namespace

int ReadSoundFile(CFile& file, const std::string& name) {
    return file.ReadBounded(name, kMostSoundFileBytes, SoundDataEnd());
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
