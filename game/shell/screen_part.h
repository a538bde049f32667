#pragma once
// The interface of every part a scene draws: pictures, bands, buttons, the
// message window's parts. Update runs a part's input and drawing for the
// frame; Draw only draws.

class CPlane;

class CScreenPart {
public:
    // Reserved: no part of the game acts on it.
    virtual void Notify(int) {}
    virtual ~CScreenPart() = default;
    virtual void Update(CPlane* target) = 0;
    virtual void Draw(CPlane* target) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() = 0;
};
