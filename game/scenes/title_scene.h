#pragma once
// Scene 5: the title. The title picture is composed once (the background
// dimmed, the logo and the notice over it), fades in, offers six buttons and
// fades out after a choice; settings and quit skip the fade-out. Which rows
// work follows what the player has seen and whether the resume slot holds a
// game; the memories and extras rows carry a mark once any ending was seen.
// A resume slot that does not load keeps the player on the title with the
// row disabled. The first menu frame is kept in the game system for the
// scenes that draw over the title.

#include "game/shell/button_list.h"
#include "game/shell/scene_base.h"
#include "game/shell/scene_numbers.h"
#include "graphics/plane.h"

struct TitleMenuRow {
    int x;
    int y;
    int picture;
    scene::SceneNo target;
};
inline constexpr int kTitleMenuRows = 6;
extern const TitleMenuRow TitleMenuTable[kTitleMenuRows];

class CTitleScene : public CScene {
public:
    static constexpr int kSceneNo = 5;
    static constexpr int kFadeFrames = 60;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    int GetState() const { return m_state; }
    int GetLevel() const { return m_level; }
    const CButtonList& GetButton(int i) const { return m_buttons[i]; }

private:
    void DrawButtons(CPlane* target);
    // Restores the story from the resume slot; false when it holds none that
    // loads.
    bool Continue();

    enum State { kStart = 0, kFadeIn = 1, kMenu = 2, kFadeOut = 3, kAnswer = 4 };
    int m_state = kStart;
    int m_frame = 0;
    int m_level = 255;
    // The background receives the composition of all three.
    enum Plane { kLogoPlane = 0, kNoticePlane = 1, kCompositionPlane = 2 };
    CPlane m_planes[3];
    // Six menu rows, and a seventh that is never set up.
    CButtonList m_buttons[kTitleMenuRows + 1];
    int m_selected = 0;
    bool m_snapshotPending = true;
};
