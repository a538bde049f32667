#pragma once
// Mode 1, the player's auto-play: each message types out at the message
// speed and the next one starts by itself when its voice has ended or,
// without a voice, after the auto-play frame count. A click, Esc or window
// button 1 returns to the mode the player came from; button 0 cycles the
// speed.

#include "frame/counter.h"
#include "game/menus/adv_mode.h"

class CAdvMode1 : public CAdvMode {
public:
    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;
    void OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) override;

private:
    // Frames waited on a whole message; its end flag is true in the one
    // step that completes the wait.
    smart_ptr<CCounter> wait_;
};

// The three window marks, drawn by the modes that read on their own.
void DrawWindowMarks(CScenarioEngine& engine, CPlane* target);
