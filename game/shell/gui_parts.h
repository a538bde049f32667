#pragma once
// The two interfaces of the clickable parts. CGUIParts is the base of a part
// with a place on the screen and an owner (the frame's owner is the mouse it
// reads); its content is drawn at (x + offset x, y + offset y). IGUIEventPart
// is what a frame delivers mouse events to.

#include <cstdint>

class CMouse;
class CPlane;

class CGUIParts {
public:
    virtual ~CGUIParts() = default;
    virtual void SetPos(int x, int y) {
        x_ = x;
        y_ = y;
    }
    virtual void GetPos(int& x, int& y) {
        x = x_;
        y = y_;
    }
    virtual void SetOffset(int dx, int dy) {
        offsetX_ = dx;
        offsetY_ = dy;
    }
    virtual void GetOffset(int& dx, int& dy) {
        dx = offsetX_;
        dy = offsetY_;
    }
    virtual int Run(CPlane* target) { return Update(target) | Draw(target); }
    virtual int Update(CPlane*) { return 0; }
    virtual int Draw(CPlane*) { return 0; }
    virtual void SetOwner(CMouse* owner) {
        Reset();
        owner_ = owner;
    }
    virtual CMouse* GetOwner() { return owner_; }
    virtual void Reset() {}

protected:
    CMouse* owner_ = nullptr;
    std::int32_t x_ = 0;
    std::int32_t offsetX_ = 0;
    std::int32_t y_ = 0;
    std::int32_t offsetY_ = 0;
};

class IGUIEventPart {
public:
    virtual void ResetEvents() {}
    virtual void OnBit0Click() {}
    virtual void OnBit1Click() {}
    virtual void OnBit0Down() {}
    virtual void OnBit1Down() {}
    virtual void OnBit0Up() {}
    virtual void OnBit1Up() {}
    virtual bool HitTest(int, int) { return true; }
    virtual int Draw(CPlane*, int /*x*/, int /*y*/, bool /*pressed*/, bool /*hover*/) { return 0; }
    virtual bool IsClicked() { return false; }
    virtual bool IsBit0Clicked() { return false; }
    virtual ~IGUIEventPart() = default;
};
