#include "graphics/decoded_picture.h"

#include "frame/file.h"
#include "frame/file_name_bounds.h"
#include "graphics/graphic_loader.h"
#include "graphics/picture_file.h"
#include "graphics/surface_info.h"
#include "graphics/voz_format.h"
#include "platform/heap_policy.h"
#include "platform/image_decoder.h"

namespace {

// As CDIBSurface and LoadFromFile have them.
constexpr std::int64_t kMaxBytes = platform::kMaxImagePixels * 4;
constexpr std::size_t kPrefaultBytes = 64u << 10;

// Whether the loader will take the file as a BMP or a VOZ picture, the two
// it decodes straight into memory. The checks are the loader's own: a file
// that fails them would go on to the host's decoders and the plug-ins,
// which are left to the thread that draws.
bool DecodedDirectly(CFile& file) {
    const std::uint8_t* data = file.GetMemory();
    const std::size_t size = file.GetSize();
    if (!data) return false;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        platform::ImageInfo info;
        return platform::ProbeImage({data, size}, info).ok();
    }
    std::string suffix = file.GetSuffix();
    CFile::ToLower(suffix);
    voz::Header header;
    return suffix == "voz" && voz::Validate(data, size, &header) == voz::Check::Ok;
}

}  // namespace

bool DecodePictureFile(const std::string& name, SurfaceType type, DecodedPicture* out) {
    *out = DecodedPicture{};
    // A name the game may not read is said by the reader, on the thread
    // that draws.
    if (!WhyNameIsRefused(name).empty()) return false;
    CFile file;
    if (file.ReadBounded(name, kMostPictureFileBytes) != 0 || !DecodedDirectly(file)) return false;
    smart_ptr<CGraphicLoader> loader(CGraphicLoaderFactoryPtr->Create(), true);
    if (!loader || loader->Load(&file) != 0) return false;
    const SurfaceType create = loader->IsVOZ() ? AlphaTypeFor(type) : type;
    int width = 0, height = 0;
    if (loader->GetSize(&width, &height) != 0) return false;
    // The memory CreateDIB would make: a type with a layout, rows without
    // gaps, a size within the bounds.
    if (!HasPixelLayout(create) || create == Pal8 || width < 1 || height < 1 || width > platform::kMaxImageSide ||
        height > platform::kMaxImageSide)
        return false;
    const std::int64_t pitch = std::int64_t(width) * GetBytesPerPixel(create);
    if (pitch * height > kMaxBytes) return false;
    const std::size_t bytes = std::size_t(pitch) * std::size_t(height);
    PixelBlock pixels = AllocatePixelBlock(bytes);
    if (!pixels) return false;
    // Every pixel is written: the memory is mapped in at once, here rather
    // than page by page under the decoder.
    if (bytes >= kPrefaultBytes) platform::PrefaultForWriting(pixels.get(), bytes);
    CSurfaceInfo target;
    target.bits = pixels.get();
    target.pitch = std::int32_t(pitch);
    target.width = width;
    target.height = height;
    target.type = create;
    target.hasMemory = true;
    if (target.Lock() != 0) return false;
    const int decoded = loader->DecodeTo(&target);
    target.Unlock();
    if (decoded != 0) return false;
    out->pixels = std::move(pixels);
    out->width = width;
    out->height = height;
    out->pitch = std::int32_t(pitch);
    out->asked = type;
    out->type = create;
    return true;
}
