#pragma once
// Two modes that turn pages without waiting for the reader, on one design:
// a wrapping frame counter marks the message as shown once per period, and
// the input step then advances. Mode 2 skips: every page whole, one per
// "#SkipFrame" frames, until a click, Esc or window button 2. Mode 10 is the
// scenario's own auto-play ("autoplay" n): one page per n frames, deaf to
// the player, ended by "autoplay" 0.

#include "frame/counter.h"
#include "game/menus/adv_mode.h"

class CPageTimerMode : public CAdvMode {
public:
    void OnMove(CPlane* target) override;

protected:
    // Draws the picture, the window and the name plate, and the page whole
    // unless withText is false.
    void DrawPage(CPlane* target, bool withText);
    void StartTimer(int period);

    smart_ptr<CCounter> pageTimer_;
};

class CAdvMode2 : public CPageTimerMode {
public:
    void OnInit() override;
    void OnDraw(CPlane* target) override { DrawPage(target, true); }
    void OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) override;
};

class CAdvMode10 : public CPageTimerMode {
public:
    void OnInit() override;
    void OnDraw(CPlane* target) override;
    void OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) override;
};
