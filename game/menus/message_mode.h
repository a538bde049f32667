#pragma once
// Mode 0, reading: reveals the message at the chosen speed, shows the
// next-page indicator once it is whole, and turns a left click or a held
// Ctrl into the rest of the message or the next one, writing the resume save
// after each new page with text. The six window buttons and F1-F6 change the
// speed, start auto-play, skip or rewind, hide the picture area and go back
// to the last choice; a right click or Esc opens the in-game menu.

#include "game/menus/adv_mode.h"
#include "game/shell/button_list.h"

class CAdvMessageMode : public CAdvMode {
public:
    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;
    void OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) override;

private:
    // The cursor is over one of the six window buttons.
    bool overButtons_ = false;
};

// Where the six window buttons' highlight pictures go, and the first of
// them in the system picture list.
constexpr int kButtonHighlightX[CButtonGroup::kCount] = {52, 52, 52, 564, 564, 564};
constexpr int kButtonHighlightY[CButtonGroup::kCount] = {357, 394, 431, 357, 394, 431};
constexpr int kFirstButtonHighlight = 239;

// The window buttons' pictures while reading (button 4 by the picture-area
// flag) and their states: all on, auto-play and skip ready to stay pressed.
void SetReadingButtons(CScenarioEngine& engine);
// Back to the state of the last choice; false (nothing done) when there is
// none.
bool BackToLastChoice(CScenarioEngine& engine);
// The resume slot is written after each new page; a failure is reported at
// most once a minute and play goes on. The record is taken at once, the file
// written on the resume save writer's thread.
void WriteResumeSave(CScenarioEngine& engine);
// Returns once the last resume save handed over is in its file.
void FlushResumeSave();
