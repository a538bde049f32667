// A picture file of any bytes on the road a game picture takes: a plane
// bound to a screen loads it by name (read from the disk, decoded straight
// into a surface of the screen's type or painted into a DIB plane and copied
// over with conversion, VOZ into the alpha type), keys it, and is drawn onto
// a screen-sized plane with and without its key. The first byte picks the
// file's extension, the screen's type and whether the plane takes alpha; the
// rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/file.h"
#include "fuzz/scratch_folder.h"
#include "graphics/dib_surface.h"
#include "graphics/graphic_loader.h"
#include "tests/graphics/image_test_support.h"

namespace {

// A loaded file without a disk, to learn the picture's size first.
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

// Pictures of more pixels are skipped: each input decodes quickly.
constexpr std::int64_t kFuzzMaxPixels = std::int64_t(1) << 20;
const SurfaceType kScreens[] = {Pal8, Rgb565, Rgb555, Rgb888, Bgr888, Xrgb8888, Xbgr8888};
const char* const kNames[] = {"a.bmp", "a.voz", "a.VOZ", "a.jpg", "a.gif", "a.mvt"};

// The screens, one of each type, made once: a screen holds a primary
// surface of its own size, which would cost more than the rest of an input.
FakeScreen& Screen(int type) {
    static FakeScreen* screens[7] = {};
    if (!screens[type]) screens[type] = new FakeScreen(kScreens[type]);
    return *screens[type];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const fuzz_rig::ScratchFolder& folder = fuzz_rig::Scratch();
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    const char* name = kNames[data[0] % 6];
    {
        BytesFile file(bytes, name);
        CGraphicLoader loader;
        int width = 0, height = 0;
        if (loader.Load(&file) == 0 && loader.GetSize(&width, &height) == 0 &&
            std::int64_t(width) * height > kFuzzMaxPixels)
            return 0;
    }
    folder.Write(name, bytes);

    FakeScreen& screen = Screen((data[0] / 6) % 7);
    CDIBSurface picture(&screen);
    picture.forceAlpha = (data[0] & 0x80) != 0;
    if (picture.Load(folder.System(name)) != 0) return 0;
    int width = 0, height = 0;
    if (picture.GetSize(&width, &height) != 0 || width < 1 || height < 1) std::abort();
    picture.SetColorKeyPos(0, 0);

    CDIBSurface target(&screen);
    if (target.CreateSurface(64, 48, Xrgb8888) != 0) return 0;
    target.BltAuto(&picture, -width / 2, 8);
    target.BltMode0(&picture, 3, -height / 2, nullptr, nullptr, nullptr);
    return 0;
}
