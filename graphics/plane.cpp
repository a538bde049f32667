/*
 * Gives a new plane its surface from the calling thread's factory, and installs that factory.
 */
#include "graphics/plane.h"

#include <new>

#include "graphics/dib_surface.h"

CThreadLocal<smart_ptr<CPlaneFactory>> CThreadLocalPlaneFactory;

CPlane::CPlane() {
    smart_ptr<CPlaneFactory> factory = *CThreadLocalPlaneFactory.GetRef();
    if (!factory) throw CRuntimeException("factoryの設定されていないCPlane");
    // CreatePlane may answer null when memory runs out; Reset then leaves the new plane empty,
    // without a throw.
    Reset(factory->CreatePlane());
}

void CPlane::Reset(CSurface* surface) {
    Release();
    if (surface) *static_cast<smart_ptr<CSurface>*>(this) = smart_ptr<CSurface>(surface, true);
}

CSurface* CPlaneFactory::CreatePlane() { return new (std::nothrow) CDIBSurface(screen_); }

void CPlaneFactory::BindToThread(CScreenBinding* screen) {
    CThreadLocalPlaneFactory.Set(MakeSmart<CPlaneFactory>(screen));
}
