#pragma once
// Scene 8: the hub of the extras. Six side buttons lead to the CG gallery,
// the recollections, the music room, the album, the skits and back to the
// title; each of the first five opens only once the story has unlocked
// something of its extra. Entering the menu sends the three select screens
// back to their first page.

#include "game/scenes/side_button_row.h"
#include "game/shell/button_list.h"
#include "game/shell/scene_base.h"
#include "game/shell/scene_numbers.h"

class CGameVars;

// Album entries seen: the non-zero flags among 1800..1837 (entry k is
// flag 1800 + 10 (k / 10) + k % 10).
int CountUnlocked(const CGameVars& vars);

class CExtraMenuScene : public CScene {
public:
    static constexpr int kSceneNo = 8;
    static const SideButtonTable kButtons;
    // The scene each button opens.
    static constexpr scene::SceneNo kTargets[CButtonGroup::kCount] = {scene::kCgGallery, scene::kRecollectionSelect,
                                                                      scene::kMusicRoom, scene::kAlbumSelect,
                                                                      scene::kManzai,    scene::kTitle};

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    int GetHelpText() const { return m_helpText; }

private:
    CSideButtonRow m_row{kButtons};
    int m_helpText = 118;
};
