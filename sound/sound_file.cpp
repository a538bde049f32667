#include "sound/sound_file.h"

#include <cstring>
#include <memory>

#include "frame/failed_load.h"
#include "frame/file.h"
#include "sound/ogg_pages.h"

namespace {

// Where the data of a sound file ends: an Ogg stream's where its pages do;
// any other sound's at the end of the file.
CFile::DataEnd SoundDataEnd() {
    struct Walk {
        const std::uint8_t* data = nullptr;
        std::uint64_t size = 0;
        std::uint64_t at = 0;
    };
    auto walk = std::make_shared<Walk>();
    return [walk](const std::uint8_t* data, std::uint64_t have, std::uint64_t size) -> std::uint64_t {
        if (have < 4 || std::memcmp(data, "OggS", 4) != 0) return size;
        // The walk goes on where it stopped while it walks the same bytes
        // (the read of one file, a part at a time, then cut); other bytes
        // (another place the read tried) are walked from their start.
        if (walk->data != data || walk->size != size || walk->at > have) *walk = Walk{data, size, 0};
        return ogg_pages::PagesEnd(data, have, size, walk->at);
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
