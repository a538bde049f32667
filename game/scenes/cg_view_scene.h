#pragma once
// Scene 19: one CG group full screen. It opens on the first seen CG of the
// group chosen in the gallery (system flag 132); a left click cross-fades to
// the group's next seen CG, and side buttons hide the interface, step to the
// next or previous group with a seen CG, or leave. Unseen CGs are never
// shown. Every search ends: a group without a seen CG shows its first CG, and
// with no seen group at all the group buttons keep the group.

#include "frame/counter_step.h"
#include "game/scenes/side_button_row.h"
#include "game/shell/scene_base.h"
#include "graphics/plane.h"

class CCGViewScene : public CScene {
public:
    static constexpr int kSceneNo = 19;
    static const SideButtonTable kButtons;
    static constexpr int kFirstHelp = 131;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    // The first seen CG of the current group at or after CG i, wrapping from
    // the group's end to its start; the group's first CG when none is seen.
    int NextSeenCg(int i) const;
    // The group shown: flag 132, or group 0 when the flag holds no group.
    int CurrentGroup() const;
    // "./res/bg/<name of CG i>.bmp".
    static std::string CgFile(int i);

    int GetCg() const { return m_cg; }
    bool IsHidden() const { return m_hidden; }
    int GetFadeLevel() const { return m_fade.current; }
    // The picture on screen once no cross-fade runs, and the one it faded from.
    const CPlane& GetShownPlane() const { return m_planes[m_current ^ 1]; }
    const CPlane& GetPreviousPlane() const { return m_planes[m_current]; }

private:
    void Show(int i);
    // The next (d = 1) or previous (d = -1) group with a seen CG.
    void StepGroup(int d);

    int m_helpText = kFirstHelp;
    bool m_hidden = false;
    CPlane m_planes[2] = {CPlane(smart_ptr<CSurface>()), CPlane(smart_ptr<CSurface>())};
    int m_current = 0;
    CSaturationCounter m_fade;
    int m_cg = 0;
    CSideButtonRow m_row{kButtons};
};
