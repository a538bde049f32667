/*
 * Keeps one process-wide memory of failed picture loads, shared by remembering and recalling, and
 * words the refusal of oversized files.
 */
#include "graphics/picture_file.h"

#include "frame/failed_load.h"
#include "frame/file.h"

namespace {

// Built on first use; its reader carries the picture bound, so reads made through it are bounded
// too.
FailedLoads& Remembered() {
    static FailedLoads memory(
        [](CFile& file, const std::string& name) { return file.ReadBounded(name, kMostPictureFileBytes); });
    return memory;
}

}  // namespace

std::string PictureTooLargeReason(std::uint64_t size, const std::string& archive) {
    return TooLargeReason(size, archive, kMostPictureFileBytes, "a picture file");
}

void RememberFailedPicture(const std::string& name, CFile& read, int readResult, int result) {
    Remembered().Remember(name, read, readResult, result);
}

int RecallFailedPicture(const std::string& name) { return Remembered().Recall(name); }
