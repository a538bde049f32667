#pragma once
// CYesNoBox: the confirmation of the in-game menu (quit the story) and of the
// data screen (overwrite a save). A frame picture with the question picture
// in it and two buttons below, yes and no, all from the shared part group's
// lists. The box only draws and runs its buttons; its owner reads the clicks
// and decides.

#include "frame/smart_ptr.h"
#include "game/shell/button_list.h"
#include "game/shell/picture_parts.h"

class CPartGroup;
class CPlane;

class CYesNoBox {
public:
    static constexpr int kYesPicture = 152;
    static constexpr int kNoPicture = 156;
    static constexpr int kYesX = 235, kNoX = 331, kButtonY = 211;
    static constexpr int kFramePicture = 61;
    static constexpr int kFrameX = 192, kFrameY = 128;
    static constexpr int kQuestionX = 212, kQuestionY = 148;

    // `question` is a picture of the group's system picture list.
    CYesNoBox(CPartGroup& group, int question);
    virtual ~CYesNoBox() = default;
    CYesNoBox(const CYesNoBox&) = delete;
    CYesNoBox& operator=(const CYesNoBox&) = delete;

    // Both buttons, only while enabled.
    virtual void Update(CPlane* target);
    // Frame, question, both buttons, only while enabled.
    virtual void Draw(CPlane* target);
    virtual void SetEnabled(bool enabled) { enabled_ = enabled; }
    virtual bool IsEnabled() const { return enabled_; }

    CButtonList& Yes() { return yes_; }
    CButtonList& No() { return no_; }
    int GetQuestion() const { return question_; }
    bool YesClicked() const;
    bool NoClicked() const;
    // The cursor came onto either button this frame while it was on neither
    // before. One flag serves every box, since only one is shown at a time.
    bool HoverBegan();

private:
    CPartGroup& group_;
    CButtonList yes_;
    CButtonList no_;
    int question_;
    bool enabled_ = true;
};
