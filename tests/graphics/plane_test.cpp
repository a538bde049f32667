// Planes come from the calling thread's factory and stay bound to the screen
// that made them.

#include <gtest/gtest.h>

#include <thread>

#include "graphics/dib_surface.h"
#include "graphics/plane.h"
#include "image_test_support.h"

namespace {

// The cast is unchecked: it holds only for a plane whose surface is a CDIBSurface, as the planes
// in these tests are.
CScreenBinding* OwnerOf(const CPlane& plane) { return static_cast<CDIBSurface*>(plane.get())->GetOwner(); }

TEST(Plane, WithoutAFactoryConstructionThrowsEveryTime) {
    // A new thread has no factory bound, whatever other tests left on the main thread. The second
    // attempt shows that a failed construction leaves nothing behind that lets a later one pass.
    std::thread([] {
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                CPlane plane;
                ADD_FAILURE() << "made a plane without a factory";
            } catch (const CRuntimeException& e) {
                EXPECT_EQ(e.getMessage(), "factoryの設定されていないCPlane");
            }
        }
    }).join();
}

TEST(Plane, EachThreadBindsToItsOwnScreen) {
    FakeScreen first(Xrgb8888), second(Rgb565);
    CScreenBinding* seen[2] = {};
    SurfaceType types[2] = {};
    // Each thread writes only its own index of `seen` and `types`, and they are read after both
    // joins, so no lock is needed. The screens differ in type, so a plane bound to the wrong one
    // would show in both arrays.
    auto run = [&](int i, FakeScreen* screen) {
        CPlaneFactory::BindToThread(screen);
        CPlane plane;
        seen[i] = OwnerOf(plane);
        static_cast<CDIBSurface*>(plane.get())->CreateSurface(4, 4, false);
        types[i] = plane->GetSurfaceType();
        plane.Release();
        CThreadLocalPlaneFactory.ReleaseThread();
    };
    std::thread a(run, 0, &first), b(run, 1, &second);
    a.join();
    b.join();
    EXPECT_EQ(seen[0], &first);
    EXPECT_EQ(seen[1], &second);
    EXPECT_EQ(types[0], Xrgb8888);
    EXPECT_EQ(types[1], Rgb565);
}

TEST(Plane, BindingAgainReplacesTheFactoryNotOldPlanes) {
    std::thread([] {
        FakeScreen first(Xrgb8888), second(Xrgb8888);
        CPlaneFactory::BindToThread(&first);
        CPlane early;
        // Replaces the factory while `early` is still alive; its owner must stay `first`.
        CPlaneFactory::BindToThread(&second);
        CPlane late;
        EXPECT_EQ(OwnerOf(early), &first);
        EXPECT_EQ(OwnerOf(late), &second);
        CPlane copy = early;  // copies share the surface
        EXPECT_EQ(copy.get(), early.get());
        // `early` and `copy` hold the same surface, so both let go of it before the thread's
        // factory is released.
        early.Release();
        late.Release();
        copy.Release();
        CThreadLocalPlaneFactory.ReleaseThread();
    }).join();
}

}  // namespace
