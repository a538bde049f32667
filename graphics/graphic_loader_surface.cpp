// CSurface::LoadFromFile: a picture file into this surface, decoded straight
// into its memory where the format allows, else painted into a 24-bit DIB
// plane and copied with conversion. A picture that cannot be loaded is
// reported once, with its name and why; one whose file is at fault is
// remembered (graphics/picture_file.h).

#include "frame/file.h"
#include "frame/load_report.h"
#include "graphics/dib_bitmap.h"
#include "graphics/graphic_loader.h"
#include "graphics/picture_file.h"
#include "graphics/surface.h"
#include "graphics/voz_format.h"
#include "platform/heap_policy.h"

namespace {

// Smaller pictures are not worth the call.
constexpr std::size_t kPrefaultBytes = 64u << 10;

// Why no decoder took the file: what it holds, when that is known.
std::string RefusalReason(CFile& file, const CGraphicLoader& loader) {
    const std::uint8_t* data = file.GetMemory();
    const std::size_t size = file.GetSize();
    std::string suffix = file.GetSuffix();
    CFile::ToLower(suffix);
    voz::Header header;
    if (suffix != "voz" && voz::Validate(data, size, &header) == voz::Check::Ok)
        return "it holds a VOZ picture, which is read only under a .voz name";
    const std::string format = SniffFormat(data, size);
    if (format == "PNG")
        return "it is a PNG picture; the game reads BMP, VOZ, JPEG and GIF (morvel-image convert makes BMP or VOZ "
               "of it)";
    if (format == "WebP")
        return "it is a WebP picture, a kind the game does not read; the game reads BMP, VOZ, JPEG and GIF (save it "
               "as PNG, of which morvel-image convert makes BMP or VOZ)";
    if (!format.empty() && format != "BMP" && format != "JPEG" && format != "GIF")
        return "it holds " + format + " data, not a picture";
    if (!loader.LastError().empty())
        return "damaged or unreadable" + InArchive(file.GetArchive()) + ": " + loader.LastError();
    return "not a picture the game reads (BMP, VOZ, JPEG or GIF)";
}

std::string DamageReason(const CFile& file, const CGraphicLoader& loader) {
    return "damaged" + InArchive(file.GetArchive()) + ": " +
           (loader.LastError().empty() ? std::string("its data does not decode") : loader.LastError());
}

}  // namespace

int CSurface::LoadFromFile(const std::string& name, SurfaceType type) {
    smart_ptr<CGraphicLoader> loader(CGraphicLoaderFactoryPtr->Create(), true);
    CFile file;
    if (!loader) return -1;
    int read = 0;
    // A file that is no picture is remembered, with its places as they are.
    const auto fileFailed = [&](int result) {
        // Only where the name itself was read (not a search folder's file).
        if (file.GetName() == name) RememberFailedPicture(name, file, read, result);
        return result;
    };
    if (read = file.ReadBounded(name, kMostPictureFileBytes); read != 0) {
        if (file.GetRefusedSize() > 0) {
            ReportUnloadable("picture", name, PictureTooLargeReason(file.GetRefusedSize(), file.GetArchive()));
            return fileFailed(-1);
        }
        ReportUnread("picture", name, read, file.GetOpenError());
        return read == ReadCode(ReadResult::kDamaged) ? fileFailed(-1) : -1;
    }
    if (loader->Load(&file) != 0) {
        ReportUnloadable("picture", name, RefusalReason(file, *loader));
        return fileFailed(-2);
    }
    const SurfaceType create = loader->IsVOZ() ? AlphaTypeFor(type) : type;
    int width = 0, height = 0;
    if (loader->GetSize(&width, &height) != 0) {
        ReportUnloadable("picture", name, DamageReason(file, *loader));
        return fileFailed(-2);
    }
    if (CreateSurface(width, height, create) != 0) return -3;

    CSurfaceInfo* info = GetSurfaceInfo();
    // The decoders below write every pixel: the new memory is mapped in at
    // once rather than page by page under them.
    if (info->bits && std::size_t(info->pitch) * std::size_t(height) >= kPrefaultBytes)
        platform::PrefaultForWriting(info->bits, std::size_t(info->pitch) * std::size_t(height));
    const int locked = info->Lock();
    const int decoded = loader->DecodeTo(info);
    if (locked == 0) info->Unlock();
    if (decoded == 0) return 0;
    if (loader->IsVOZ()) {
        // VOZ only decodes directly: painting cannot do better.
        ReportUnloadable(
            "picture", name,
            "damaged" + InArchive(file.GetArchive()) + ": the VOZ data does not unpack to the picture's size");
        Clear(nullptr);
        return fileFailed(-5);
    }

    CDIBitmap plane;
    if (plane.CreateSurface(width, height, 24, false) != 0) return -4;
    if (loader->Draw(plane.GetDC()) != 0) {
        ReportUnloadable("picture", name, DamageReason(file, *loader));
        Clear(nullptr);
        return fileFailed(-5);
    }
    BltParam param;
    return static_cast<int>(info->GeneralBlt(BltOp_Copy, plane.GetSurfaceInfo(), &param, nullptr));
}
