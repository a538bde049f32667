#pragma once
// The four pages of the settings screen, one per tab. Each reads its system
// flags when it is made (the revert values) and keeps the current values
// beside them; every choice takes effect at once, and Revert writes the
// values read at opening back through the same setters.
//
//   tab 0  CConfigPage4  display mode (101), window transparency (102)
//   tab 1  CConfigPage1  transition effects (106)
//   tab 2  CConfigPage2  message speed (1), ruby shown (116)
//   tab 3  CConfigPage3  music (107), sound effects (108), the five heroine
//                        voices (109..113), the three volumes (103..105);
//                        two views, switches and volumes
//
// A stored value outside its range holds the button of the nearest valid
// value (settings_values.h) and is written back only when the player clicks.

#include <vector>

#include "game/menus/page_buttons.h"
#include "game/shell/game_numbers.h"
#include "graphics/plane.h"

class CGameVars;
class CPartGroup;

class CConfigPage {
public:
    virtual ~CConfigPage() = default;
    virtual void OnMove(CPlane* plane) = 0;
    virtual void OnDraw(CPlane* plane) = 0;
    virtual void Revert() = 0;
    // The label pictures the page draws now, at their places.
    virtual const std::vector<PageLabel>& Labels() const = 0;
};

class CConfigPage4 : public CConfigPage {
public:
    CConfigPage4(const CPlane& background, CPartGroup& group, CGameVars& vars);
    void OnMove(CPlane* plane) override;
    void OnDraw(CPlane* plane) override;
    void Revert() override;
    const std::vector<PageLabel>& Labels() const override;

    CPageButtons& Buttons() { return buttons_; }

private:
    void Click(int b);
    // Stores `stored` in flag::kScreenMode and changes the display to it with
    // the background and the kept capture backed up around the change; the
    // flag ends holding the mode in effect, whose stored value is returned.
    int ChangeDisplay(int stored, bool releaseAllPictures);

    CPageButtons buttons_;
    CPartGroup& group_;
    CGameVars& vars_;
    int revertDisplayMode_;
    int revertTransparency_;
    screen_mode::ScreenMode displayMode_;
    int transparency_;
    CPlane background_;
};

class CConfigPage1 : public CConfigPage {
public:
    CConfigPage1(CPartGroup& group, CGameVars& vars);
    void OnMove(CPlane* plane) override;
    void OnDraw(CPlane* plane) override;
    void Revert() override;
    const std::vector<PageLabel>& Labels() const override;

    CPageButtons& Buttons() { return buttons_; }

private:
    CPartGroup& group_;
    CGameVars& vars_;
    CPageButtons buttons_;
    int revertTransitions_;
    int transitions_;
};

class CConfigPage2 : public CConfigPage {
public:
    CConfigPage2(CPartGroup& group, CGameVars& vars);
    void OnMove(CPlane* plane) override;
    void OnDraw(CPlane* plane) override;
    void Revert() override;
    const std::vector<PageLabel>& Labels() const override;

    CPageButtons& Buttons() { return buttons_; }

private:
    CPartGroup& group_;
    CGameVars& vars_;
    CPageButtons buttons_;
    int revertSpeed_;
    int speed_;
    int revertRuby_;
    int ruby_;
};

class CConfigPage3 : public CConfigPage {
public:
    static constexpr int kVoices = 5;

    CConfigPage3(CPartGroup& group, CGameVars& vars);
    void OnMove(CPlane* plane) override;
    void OnDraw(CPlane* plane) override;
    void Revert() override;
    const std::vector<PageLabel>& Labels() const override;

    int GetView() const { return view_; }
    CPageButtons& Buttons() { return buttons_; }

private:
    void Click(int b);
    // Writes every setting of the page and holds the buttons of the current
    // values.
    void Synchronise();
    void HoldCurrent();

    CPartGroup& group_;
    CGameVars& vars_;
    CPageButtons buttons_;
    int revertMusic_, music_;
    int revertEffects_, effects_;
    int revertVoice_[kVoices], voice_[kVoices];
    int revertMusicVolume_, musicVolume_;
    int revertEffectVolume_, effectVolume_;
    int revertVoiceVolume_, voiceVolume_;
    int view_ = 0;
};
