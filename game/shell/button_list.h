#pragma once
// The button parts scenes use: CButtonList holds one button, CButtonGroup six
// (hit by the pixels of their keyed pictures, see CButton::SetPixelHit).
// Their input flag is the input of every update they run and doubles as their
// visible flag; it can only be set while they have pictures. Indexed forms
// raise CIndexOutOfBoundsException past the sixth button.

#include "frame/smart_ptr.h"
#include "game/shell/button.h"
#include "game/shell/plane_loader.h"
#include "game/shell/screen_part.h"

class CMouse;

class CButtonList : public CScreenPart {
public:
    CButtonList();

    void Update(CPlane* target) override;
    void Draw(CPlane* target) override;
    void SetVisible(bool visible) override { input_ = visible && pictures_; }
    bool IsVisible() override { return input_; }

    void Add(smart_ptr<CPlaneLoaderEx> pictures);
    void SetParam(int base);
    int GetParam() const { return button_->GetPictureBase(); }
    ButtonState GetState() const { return button_->GetState(); }
    bool SetState(ButtonState state);
    // The button's flag: set while it is active after a click, and while it
    // carries the mark.
    bool IsFlag() const { return button_->IsActive() || button_->IsMarked(); }
    void SetMark(bool marked) { button_->SetMark(marked); }
    void SetPartParams(CMouse* mouse);
    // 0 when the button was clicked this frame, else -1.
    int FindPressed() const { return button_->GetGui().IsClicked() ? 0 : -1; }
    void CallIfState2();
    void SetPos(int x, int y);
    CButton& GetButton() const { return *button_; }

private:
    smart_ptr<CButton> button_;
    smart_ptr<CPlaneLoaderEx> pictures_;
    bool input_ = false;
};

class CButtonGroup : public CScreenPart {
public:
    static constexpr int kCount = 6;

    CButtonGroup();

    void Update(CPlane* target) override { UpdateAll(target); }
    void Draw(CPlane* target) override { UpdateSimpleAll(target); }
    void SetVisible(bool visible) override { input_ = visible && pictures_; }
    bool IsVisible() override { return input_; }

    void AddAll(smart_ptr<CPlaneLoaderEx> pictures);
    // The picture list the six buttons share; empty before AddAll.
    smart_ptr<CPlaneLoaderEx> GetPictures() const { return pictures_; }
    void SetParamAt(int i, int base);
    int GetParamAt(int i) const { return At(i).GetPictureBase(); }
    ButtonState GetStateAt(int i) const { return At(i).GetState(); }
    bool SetStateAt(int i, ButtonState state);
    void SetStateAll(ButtonState state);
    bool IsFlagAt(int i) const { return At(i).IsActive(); }
    void SetPartParamsAll(CMouse* mouse);
    // The first button clicked this frame, or -1.
    int FindPressed() const;
    void CallIfState2(int i);
    // Places button 0.
    void SetPos(int x, int y) { At(0).GetFrame().SetPos(x, y); }
    void UpdateAll(CPlane* target);
    void UpdateSimpleAll(CPlane* target);
    CButton& GetButton(int i) const { return At(i); }

    // The same by the name a screen gives its buttons: a slot enumeration
    // whose values are 0..kCount-1 (ReadingButton, ReplayButton).
    template <ButtonSlot Slot>
    CButton& GetButton(Slot slot) const {
        return At(static_cast<int>(slot));
    }
    template <ButtonSlot Slot>
    bool SetStateAt(Slot slot, ButtonState state) {
        return SetStateAt(static_cast<int>(slot), state);
    }
    template <ButtonSlot Slot>
    void SetParamAt(Slot slot, int base) {
        SetParamAt(static_cast<int>(slot), base);
    }

private:
    CButton& At(int i) const;

    smart_ptr<CButton> buttons_;
    smart_ptr<CPlaneLoaderEx> pictures_;
    bool input_ = false;
};
