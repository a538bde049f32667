#pragma once
// CScreenBandPart: the bands above and below the message window. Mode 0
// clears the top strip and the bottom band with the target's fill colour;
// any other mode darkens the bottom band to the percentage (100 leaves it).
// ClearMessageBand clears the bottom band as mode 0 does, whatever the mode.
// Mode and percentage are the settings the settings screens store into it;
// the plane and its place are the message window's, filled at start-up.

#include <cstdint>

#include "frame/smart_ptr.h"
#include "game/shell/screen_part.h"
#include "graphics/plane.h"

class CScreenBandPart : public CScreenPart {
public:
    void Update(CPlane*) override {}
    void Draw(CPlane* target) override;
    void SetVisible(bool visible) override { visible_ = visible; }
    bool IsVisible() override { return visible_; }
    virtual void DrawBand(CPlane* target);
    static void ClearMessageBand(CPlane* target);

    void SetMode(int mode) { mode_ = mode; }
    int GetMode() const { return mode_; }
    void SetPercentage(int percentage) { percentage_ = percentage; }
    int GetPercentage() const { return percentage_; }
    void SetPlane(const CPlane& plane, int x, int y) {
        plane_ = plane;
        x_ = x;
        y_ = y;
    }
    const CPlane& GetPlane() const { return plane_; }
    void GetPos(int& x, int& y) const {
        x = x_;
        y = y_;
    }

private:
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    CPlane plane_{smart_ptr<CSurface>()};
    bool visible_ = false;
    std::int32_t mode_ = 0;
    std::int32_t percentage_ = 0;
};
