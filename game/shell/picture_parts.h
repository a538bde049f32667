#pragma once
// The simple picture parts: one picture of a plane list at a place.
// CPartHolder is visible from construction and is Set before it is drawn;
// CPartList starts hidden and draws nothing until it has pictures.

#include <cstdint>

#include "frame/smart_ptr.h"
#include "game/shell/plane_loader.h"
#include "game/shell/screen_part.h"

class CPartHolder : public CScreenPart {
public:
    void Update(CPlane*) override {}
    // Draws picture `index` when visible; without pictures it raises
    // CNullPointerException.
    void Draw(CPlane* target) override;
    void SetVisible(bool visible) override { visible_ = visible; }
    bool IsVisible() override { return visible_; }

    void Set(smart_ptr<CPlaneLoaderEx> pictures, int index, int x, int y);

private:
    bool visible_ = true;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    std::int32_t index_ = 0;
    smart_ptr<CPlaneLoaderEx> pictures_;
};

class CPartList : public CScreenPart {
public:
    void Update(CPlane*) override {}
    void Draw(CPlane* target) override;
    void SetVisible(bool visible) override { visible_ = visible; }
    bool IsVisible() override { return visible_; }

    void SetPictures(smart_ptr<CPlaneLoaderEx> pictures) { pictures_ = pictures; }
    void SetIndex(int index) { index_ = index; }
    void SetPos(int x, int y) {
        x_ = x;
        y_ = y;
    }

private:
    smart_ptr<CPlaneLoaderEx> pictures_;
    bool visible_ = false;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    std::int32_t index_ = 0;
};

// Draws picture `index` of the list at (x, y) on the target; nothing when the
// plane holds no surface.
void DrawListPicture(CPlane* target, CPlaneLoaderEx& pictures, int index, int x, int y);
