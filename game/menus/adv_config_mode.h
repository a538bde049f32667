#pragma once
// CAdvConfigMode: the settings screen inside a running story (mode 11). The
// in-game menu opens it; when the player leaves the screen the mode asks for
// the menu again. Each entry builds a new screen.

#include <memory>

#include "game/menus/adv_mode.h"
#include "game/menus/settings_screen.h"

class CAdvConfigMode : public CAdvMode {
public:
    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    CSettingsScreen* GetScreen() const { return screen_.get(); }

private:
    std::unique_ptr<CSettingsScreen> screen_;
};
