#pragma once
// CSettingsScreen: the settings, in four tabs, over the darkened picture the
// game system keeps as its capture. Serves the settings scene and the
// in-game settings mode alike: the host makes it, runs OnMove and OnDraw
// once a frame and leaves when OnMove answers true.
//
// The group's six menu buttons serve as the tab bar (0..3) and as the exit
// buttons: 4 cancels (every opened page writes back what it read when it was
// made), 5 confirms. A right click or Esc cancels too. Every choice on a
// page takes effect at once; the screen itself writes no system flag.

#include <array>
#include <memory>

#include "game/menus/config_pages.h"
#include "graphics/plane.h"

class CGameVars;
class CPartGroup;

class CSettingsScreen {
public:
    static constexpr int kTabs = 4;
    static constexpr int kCancelButton = 4;
    static constexpr int kConfirmButton = 5;

    CSettingsScreen(CPartGroup& group, CGameVars& vars);
    virtual ~CSettingsScreen();
    CSettingsScreen(const CSettingsScreen&) = delete;
    CSettingsScreen& operator=(const CSettingsScreen&) = delete;

    // One frame of input; true when the player closed the screen.
    bool OnMove(CPlane* plane);
    virtual void OnDraw(CPlane* plane);

    // The tab shown, -1 before the first tab was opened.
    int GetCurrent() const { return current_; }
    // The page of a tab, null while that tab was never opened.
    CConfigPage* GetPage(int tab) const { return pages_.at(static_cast<std::size_t>(tab)).get(); }
    const CPlane& GetBackground() const { return background_; }

private:
    void OpenTab(int tab);

    CPartGroup& group_;
    CGameVars& vars_;
    CPlane background_;
    std::array<std::unique_ptr<CConfigPage>, kTabs> pages_;
    int current_ = -1;
    int helpCode_ = 6;
};
