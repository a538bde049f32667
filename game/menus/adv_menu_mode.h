#pragma once
// CAdvMode5: the in-game menu, opened from the reading and choice modes
// over the screen they captured, shown darkened. Six buttons (save, load,
// back to the resume point, settings, quit the story, back to the story),
// the fourteen menu marks of the game variables that are set
// (var::kMenuMarksFirst..kMenuMarksLast, var::kMenuMark14), their count, and
// a help line for what is under the cursor. Quitting asks in a yes/no box; a
// right click or Esc hides the window (mode::kWindowHidden).

#include <array>
#include <memory>

#include "game/menus/adv_mode.h"
#include "game/menus/yes_no_box.h"
#include "game/shell/button_list.h"
#include "graphics/plane.h"

class CGameVars;
class CPartGroup;

class CAdvMode5 : public CAdvMode {
public:
    static constexpr int kMarks = 14;
    static constexpr int kQuitQuestion = 81;
    static constexpr int kOpeningHelp = 6;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;
    void OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) override;

    int GetHelpIndex() const { return helpIndex_; }
    bool IsBoxOpen() const { return boxState_ == 1; }
    int GetMarkCount() const { return markCount_; }
    bool IsMarkShown(int i) const { return markShown_.at(static_cast<std::size_t>(i)); }
    CButtonList& Mark(int i) { return markButtons_.at(static_cast<std::size_t>(i)); }
    CYesNoBox* QuitBox() { return quitBox_.get(); }
    const CPlane& GetBackground() const { return background_; }
    // The darkened picture the quit box stands over while it is open.
    const CPlane& GetBoxBackground() const { return boxBackground_; }

private:
    CPartGroup& Group() const;
    CGameVars& Vars() const;
    void Jump(mode::ModeNo next);
    // The menu's pictures, marks and help line on the bare captured screen:
    // the settings show it darkened behind their pages.
    CPlane ComposeMenuPicture();
    // The menu as the player sees it: the darkened capture, the window
    // parts, the pictures, the marks and the help line.
    void DrawMenu(CPlane* target);
    void DrawMenuPictures(CPlane* target);
    void Press(int button);

    std::array<CButtonList, kMarks> markButtons_;
    int helpIndex_ = kOpeningHelp;
    int boxState_ = 0;
    std::unique_ptr<CYesNoBox> quitBox_;
    CPlane background_{smart_ptr<CSurface>()};
    CPlane boxBackground_{smart_ptr<CSurface>()};
    std::array<bool, kMarks> markShown_{};
    int markCount_ = 0;
};

// The captured screen (the game system's capture) copied into a new
// 640 x 480 plane, black when nothing was captured, darkened to half when
// asked.
CPlane CapturedScreen(CPartGroup& group, bool darken);
// What the menus show behind their own words: the captured screen with the
// message window's band cleared, as a window that keeps the picture above
// it (WINDOW) draws it, whichever way the story was read. With the whole
// picture behind the window (FULL) the story's sentence would otherwise stay
// readable under the menus' help and completion lines.
void ClearMessageArea(CPlane& picture);
