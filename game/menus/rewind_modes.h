#pragma once
// Two modes over the engine's state history (one state per message read).
// Mode 12, rewind: the player steps back message by message; each old
// message shows in the backlog colour with its text, name plate and game
// variables while the picture and the music stay. A left click (on the
// window's buttons too, but for the rewind button's own steps) goes back to
// the newest message with its whole state, cutting the history to the
// message shown last; a right click or Esc goes back to the newest text and
// keeps the history. Mode 13, history replay: reads forward, dropping the
// states it passes, and returns to reading when it catches up.

#include <cstddef>

#include "game/menus/adv_mode.h"

class CAdvMode12 : public CAdvMode {
public:
    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;
    void OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) override;

private:
    mode::ModeNo ReturnTarget() const;

    std::size_t position_ = 0;
};

class CAdvMode13 : public CAdvMode {
public:
    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;
    void OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) override;
};
