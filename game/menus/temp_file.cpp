#include "game/menus/temp_file.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "frame/memory_file.h"
#include "graphics/dib_surface.h"
#include "platform/diagnostics.h"
#include "platform/file_system.h"

namespace {

// The whole file at a system path, read by the host with no bound.
bool ReadWhole(const std::string& systemPath, std::vector<std::uint8_t>& bytes) {
    platform::InputFile file;
    std::uint64_t size = 0;
    if (!file.Open(systemPath) || !file.Size(size) || size == 0 || size > 0xFFFFFFFFu) return false;
    bytes.resize(static_cast<std::size_t>(size));
    return file.Read(bytes.data(), bytes.size()) && file.Close();
}

}  // namespace

CTempFile::CTempFile(const CPlane& plane, const char* prefix) : plane_(plane) {
    if (!plane_) {
        platform::ReportError("CTempFile: no plane to back up");
        return;
    }
    // The prefix is only the start of a file name: it must not lead out of
    // the temporary folder.
    const char* start = prefix ? prefix : "";
    if (std::strpbrk(start, "/\\")) {
        platform::ReportError(std::string("CTempFile: the prefix \"") + start + "\" is not a file name");
        return;
    }
    if (!platform::MakeTemporaryFile(start, name_)) {
        platform::ReportError("CTempFile: no temporary file could be made");
        name_.clear();
        return;
    }
    if (plane_->SaveBitmap(name_, nullptr) != 0) {
        platform::ReportError("CTempFile: the plane could not be saved to " + name_);
        platform::RemoveFile(name_);
        name_.clear();
        return;
    }
    created_ = true;
}

CTempFile::~CTempFile() { Remove(); }

int CTempFile::Remove() {
    if (!created_) return 0;
    created_ = false;
    const bool restored = Restore();
    if (!restored) platform::ReportError("CTempFile: the plane could not be read back from " + name_);
    const bool deleted = platform::RemoveFile(name_);
    if (!deleted) platform::ReportError("CTempFile: " + name_ + " could not be deleted");
    return restored && deleted ? 1 : 0;
}

bool CTempFile::Restore() {
    CSurface* surface = plane_.get();
    if (!surface) return false;
    int width = 0, height = 0;
    const bool hasPixels =
        surface->GetSize(&width, &height) == 0 && width > 0 && height > 0 && HasPixelLayout(surface->GetSurfaceType());
    // The picture is read into a surface of its own first, in the plane's
    // type when it has one, so that a file that does not read leaves the
    // plane untouched. The plane keeps its own memory, type, colour key and
    // the name of the picture it was loaded from, so a later display change
    // still finds that picture rather than this file, which is gone by then.
    //
    // The file is the game's own, not content: the bound that keeps the
    // content's names inside the game folder does not apply to it. It is
    // read here and handed to the picture loader as a block in memory.
    std::vector<std::uint8_t> bytes;
    if (!ReadWhole(name_, bytes)) return false;
    CDIBSurface picture(nullptr);
    const std::string memoryName = RegisterMemoryFile(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    const int loaded = picture.LoadFromFile(memoryName, hasPixels ? surface->GetSurfaceType() : Xrgb8888);
    UnregisterMemoryFile(bytes.data());
    if (loaded != 0) return false;
    int pictureWidth = 0, pictureHeight = 0;
    if (picture.GetSize(&pictureWidth, &pictureHeight) != 0) return false;
    if (!hasPixels || pictureWidth != width || pictureHeight != height) {
        if (surface->Resize(pictureWidth, pictureHeight) != 0) return false;
    }
    if (surface->BltMode0(&picture, 0, 0) != 0) return false;
    surface->UpdateColorKey();
    return true;
}
