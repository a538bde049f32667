// The whole picture road on arbitrary bytes: the loader's decoders in order,
// the direct decode into a surface of a chosen type, and the painting road
// into a DIB plane. The first byte picks the file's extension and the
// surface type; the rest is the file.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "frame/file.h"
#include "graphics/dib_bitmap.h"
#include "graphics/dib_surface.h"
#include "graphics/graphic_loader.h"

namespace {

// A loaded file without a disk: the bytes and the name the loader asks about.
class BytesFile : public CFile {
public:
    BytesFile(std::vector<std::uint8_t>& bytes, std::string name) : bytes_(bytes), name_(std::move(name)) {}
    std::string GetName() override { return name_; }
    std::string GetSuffix() override { return CFile::GetSuffix(name_); }
    std::uint8_t* GetMemory() override { return bytes_.data(); }
    std::uint32_t GetSize() override { return std::uint32_t(bytes_.size()); }

private:
    std::vector<std::uint8_t>& bytes_;
    std::string name_;
};

constexpr std::int64_t kFuzzMaxPixels = std::int64_t(1) << 20;
const SurfaceType kTypes[] = {Rgb565, Rgb555, Rgb888, Bgr888, Xrgb8888, Xbgr8888, Argb565, Argb555, Argb8888, Abgr8888};
const char* const kNames[] = {"a.bmp", "a.voz", "a.VOZ", "a.jpg", "a.gif", "a.mvt"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    BytesFile file(bytes, kNames[data[0] % 6]);
    CGraphicLoader loader;
    if (loader.Load(&file) != 0) return 0;
    int width = 0, height = 0;
    if (loader.GetSize(&width, &height) != 0 || std::int64_t(width) * height > kFuzzMaxPixels) return 0;

    CDIBSurface surface(nullptr);
    if (surface.CreateSurface(width, height, kTypes[(data[0] / 6) % 10]) != 0) return 0;
    CSurfaceInfo* info = surface.GetSurfaceInfo();
    info->Lock();
    const int decoded = loader.DecodeTo(info);
    info->Unlock();
    if (decoded == 0) return 0;
    CDIBitmap plane;
    if (plane.CreateSurface(width, height, (data[0] & 0x80) ? 16 : 24, false) == 0) loader.Draw(plane.GetDC());
    PaletteEntry palette[256];
    loader.GetPalette(palette);
    return 0;
}
