#pragma once
// CPlaneLoaderEx: the game's numbered list of pictures. The list file names
// one picture file a line; entry i is read into a new plane the first time it
// is asked for and dropped again by the list's least-recently-used trimming
// or an explicit release. Handed-out planes share the entry's surface, so a
// caller that keeps one keeps its pixels after the list has let go.
// Belongs to the drawing thread: planes are made by that thread's factory.

#include <cstdint>
#include <vector>

#include "frame/load_cache.h"
#include "frame/smart_ptr.h"
#include "graphics/plane.h"

class CPlaneLoaderEx : public CLoadCache {
public:
    CPlaneLoaderEx() = default;
    ~CPlaneLoaderEx() override;

    void OnSetSize(int count) override;
    void Clear() override;
    int OnLoad(int n) override;
    int OnRelease(int n) override;
    // The bytes of the picture's pixels.
    std::size_t EntryBytes(int n) override;
    // True while a plane handed out for the entry is still kept by a caller.
    bool IsEntryHeld(int n) override;
    // Pictures loaded from now on are keyed with this colour instead of
    // black. Planes already loaded keep their key.
    virtual void SetColorKeyRGB(int r, int g, int b);

    // A new reference to entry n's plane, loading it when needed. An index
    // outside the list raises CIndexOutOfBoundsException. A picture that could
    // not be read gives a plane without pixels.
    CPlane GetPlane(int n);
    CPlane& GetPlaneTo(CPlane& out, int n);

private:
    std::vector<smart_ptr<CPlane>> planes_;
    std::int32_t keyRed_ = 0;
    std::int32_t keyGreen_ = 0;
    std::int32_t keyBlue_ = 0;
};
