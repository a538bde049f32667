#pragma once
// Mode 3, the choice: the scene darkens to half brightness over 16 frames
// and freezes as a picture; one to four choice buttons stand over it. A pick
// requests the chosen scenario, records the choice point, brightens the
// scene back over 16 frames and returns to the reading mode the player came
// from (0, or the skip mode 2), or to the event replay. Window buttons 3
// (rewind) and 5 (back to the last choice) and the menu stay usable.

#include "frame/counter_step.h"
#include "game/menus/adv_mode.h"
#include "graphics/plane.h"

class CChoiceButtonRow;

class CAdvScenarioListMode : public CAdvMode {
public:
    CAdvScenarioListMode();
    ~CAdvScenarioListMode() override;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;
    void OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) override;

    const CChoiceButtonRow* Row() const { return row_.get(); }
    int FadeLevel() const { return fade_.current; }
    bool IsFading() const { return fading_; }

private:
    void DrawScene(CPlane* target);

    smart_ptr<CChoiceButtonRow> row_;
    int choiceCount_ = 0;
    CClampCounter fade_;
    bool fading_ = false;
    bool snapshotPending_ = false;
    smart_ptr<CSurface> snapshot_;
    int picked_ = -1;
};
