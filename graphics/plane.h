#pragma once
// CPlane: the handle through which game code makes and shares surfaces. A
// new plane asks the plane factory of the calling thread for a surface bound
// to that thread's screen; copies share the surface, which goes with the last
// of them. A plane can only be made on a thread whose screen installed its
// factory (CPlaneFactory::BindToThread); elsewhere construction throws.

#include "frame/smart_ptr.h"
#include "frame/thread_local.h"
#include "graphics/surface.h"

class CScreenBinding;

class CPlane : public smart_ptr<CSurface> {
public:
    // A new surface from the calling thread's factory; throws
    // CRuntimeException "factoryの設定されていないCPlane" without one.
    CPlane();
    // Shares a surface already held.
    CPlane(const smart_ptr<CSurface>& surface) : smart_ptr<CSurface>(surface) {}

    // Releases what the handle held, then holds the surface with ownership.
    void Reset(CSurface* surface);
};

class CPlaneFactory {
public:
    explicit CPlaneFactory(CScreenBinding* screen) : screen_(screen) {}
    virtual ~CPlaneFactory() = default;

    // A new DIB surface bound to the factory's screen; null without memory.
    virtual CSurface* CreatePlane();

    // Makes a factory bound to the screen the calling thread's factory,
    // replacing its previous one (planes made before stay with their screen).
    static void BindToThread(CScreenBinding* screen);

    CScreenBinding* GetScreen() const { return screen_; }

private:
    CScreenBinding* screen_;
};

// The plane factory of each thread.
extern CThreadLocal<smart_ptr<CPlaneFactory>> CThreadLocalPlaneFactory;
