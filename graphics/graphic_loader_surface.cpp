// CSurface::LoadFromFile: a picture file into this surface, decoded straight
// into its memory where the format allows, else painted into a 24-bit DIB
// plane and copied with conversion.

#include "frame/file.h"
#include "graphics/dib_bitmap.h"
#include "graphics/graphic_loader.h"
#include "graphics/surface.h"

int CSurface::LoadFromFile(const std::string& name, SurfaceType type) {
    smart_ptr<CGraphicLoader> loader(CGraphicLoaderFactoryPtr->Create(), true);
    CFile file;
    if (!loader || file.Read(name) != 0) return -1;
    if (loader->Load(&file) != 0) return -2;
    const SurfaceType create = loader->IsVOZ() ? AlphaTypeFor(type) : type;
    int width = 0, height = 0;
    if (loader->GetSize(&width, &height) != 0) return -2;
    if (CreateSurface(width, height, create) != 0) return -3;

    CSurfaceInfo* info = GetSurfaceInfo();
    const int locked = info->Lock();
    const int decoded = loader->DecodeTo(info);
    if (locked == 0) info->Unlock();
    if (decoded == 0) return 0;

    CDIBitmap plane;
    if (plane.CreateSurface(width, height, 24, false) != 0) return -4;
    if (loader->Draw(plane.GetDC()) != 0) {
        Clear(nullptr);
        return -5;
    }
    BltParam param;
    return static_cast<int>(info->GeneralBlt(0, plane.GetSurfaceInfo(), &param, nullptr));
}
