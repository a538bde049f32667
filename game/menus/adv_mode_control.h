#pragma once
// CAdvModeControl: the engine's stack of main-screen modes. It is a scene
// control whose scenes are modes (numbers are mode numbers), with one more
// step: OnInput hands the key and the mouse to the top mode. Modes change
// only through JumpScene; the engine pops them with ReturnScene when a story
// run ends.

#include "frame/scene_control.h"
#include "frame/smart_ptr.h"
#include "game/shell/mode_numbers.h"

class CAdvMode;
class CKeyBase;
class CMouse;

class CAdvModeControl : public CSceneControl {
public:
    CAdvModeControl() = default;
    ~CAdvModeControl() override;

    // The top mode's input step; nothing when the stack is empty or the top
    // entry holds no mode.
    void OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse);
    // The top mode, or an empty handle.
    smart_ptr<CAdvMode> GetMode();
    // JumpScene and GetSceneNo by the mode's name.
    void JumpMode(mode::ModeNo next) { JumpScene(mode::Number(next)); }
    mode::ModeNo GetModeNo() { return mode::FromNumber(GetSceneNo()); }
};
