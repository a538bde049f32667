#pragma once
// Helpers of the GUI part tests: a folder of small pictures with a list file,
// a plane factory bound to the test's thread, surfaces that record what is
// drawn on them, and a mouse the test moves frame by frame.

#include <cstdint>
#include <string>
#include <vector>

#include "frame/mouse.h"
#include "graphics/plane.h"
#include "graphics/surface.h"
#include "tests/graphics/image_test_support.h"

// A mouse whose position, buttons and guard time the test sets for each frame;
// it counts the clicks a part used up.
class ScriptedMouse : public CMouse {
public:
    int GetInfo(int* px, int* py, int* pbuttons) override {
        *px = x, *py = y, *pbuttons = buttons;
        return 0;
    }
    bool IsGuard() override { return guard; }
    void ResetButton() override { ++consumed; }
    void ResetLButton() override { ++consumed; }

    int x = 0, y = 0, buttons = 0;
    bool guard = false;
    int consumed = 0;
};

constexpr int kLeft = 2;  // bit 1 of the button word

// Binds a 32-bit screen's plane factory to the thread for the test's life.
class BoundScreen {
public:
    BoundScreen() { CPlaneFactory::BindToThread(&screen); }
    ~BoundScreen() { CThreadLocalPlaneFactory.ReleaseThread(); }
    FakeScreen screen{Xrgb8888};
};

// Pictures named p0.bmp.. of the given sizes, and "list.txt" naming them.
inline std::string WritePictureList(const TempFolder& folder, const std::vector<int>& sizes,
                                    const std::string& listName = "list.txt", std::uint32_t corner = 0xFFFFFF) {
    std::string list;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const int n = sizes[i];
        std::vector<std::uint32_t> pixels(std::size_t(n * n), 0x336699);
        pixels[0] = corner;
        const std::string name = "p" + std::to_string(i) + ".bmp";
        folder.Write(name, MakeBmp(n, n, pixels));
        list += folder.System(name) + "\r\n";
    }
    folder.Write(listName, Bytes(list.begin(), list.end()));
    return folder.System(listName);
}

inline int WidthOf(CSurface* surface) {
    int w = 0, h = 0;
    return surface && surface->GetSize(&w, &h) == 0 ? w : -1;
}

// A surface that keeps a record of the blits and effects asked of it.
class RecordingSurface : public CSurface {
public:
    struct Call {
        char kind;  // 'b' blit, 'e' effect
        std::uint32_t op;
        Rect rect;
        std::uint32_t value;  // the level of fades and level blends
        const CSurfaceInfo* source;
        bool operator==(const Call&) const = default;
    };

    int IsValid() override { return 1; }
    int GetSize(int* w, int* h) override {
        *w = 640, *h = 480;
        return 0;
    }
    int Resize(int, int) override { return 0; }
    int CreateSurface(int, int, SurfaceType) override { return 0; }
    int Blt(std::uint32_t op, const CSurfaceInfo* source, const BltParam* param, const void* pParam) override {
        Rect at{param->dstPoint->x, param->dstPoint->y, 0, 0};
        calls.push_back({'b', op, at, pParam ? *static_cast<const std::uint32_t*>(pParam) : 0, source});
        return 0;
    }
    int Effect(std::uint32_t op, const Rect* rect, const void* pParam) override {
        calls.push_back(
            {'e', op, rect ? *rect : Rect{}, pParam ? *static_cast<const std::uint32_t*>(pParam) : 0, nullptr});
        return 0;
    }

    std::vector<Call> calls;
};

// A plane handle on a recording surface.
inline CPlane RecordingPlane(RecordingSurface*& surface) {
    surface = new RecordingSurface;
    return CPlane(smart_ptr<CSurface>(surface, true));
}
