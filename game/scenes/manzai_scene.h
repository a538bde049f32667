#pragma once
// Scene 17: the comedy skits. One sound-only skit per heroine, played by the
// voice-cue player on its frame timeline; a heroine's skit opens once her
// ending has been seen. The screen stays still while a skit plays.

#include "frame/smart_ptr.h"
#include "game/scenes/side_button_row.h"
#include "game/scenes/voice_cue_player.h"
#include "game/shell/scene_base.h"

class CManzaiScene : public CScene {
public:
    static constexpr int kSceneNo = 17;
    static constexpr int kFirstHelp = 152;
    static const SideButtonTable kButtons;

    ~CManzaiScene() override;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    CVoiceCuePlayer* GetCuePlayer() const { return m_cuePlayer.get(); }

private:
    void Leave();

    int m_helpText = kFirstHelp;
    smart_ptr<CVoiceCuePlayer> m_cuePlayer;
    CSideButtonRow m_row{kButtons};
};
