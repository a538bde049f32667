#pragma once
// Scene 30: the staff roll after an ending. Seventeen credit pictures scroll
// up through a window between black bars, fading in and out at its edges.
// After a heroine's ending her voice skit plays under the roll and sets its
// length; after any other ending music 1 plays once over a roll of fixed
// length. The first time a heroine's ending is seen her epilogue follows in
// the main scene (the ending is marked seen once the epilogue is read to its
// end); otherwise the ending is marked seen and the save screen follows.
// Holding the left button scrolls five times as fast, and leaves once the
// roll has reached its end. A story continued on its last page after it was
// finished (its roll seen to the end after that page) is not rolled again:
// the scene leaves at once for the save screen.

#include <vector>

#include "frame/counter_interpolate.h"
#include "frame/smart_ptr.h"
#include "game/scenes/staff_roll_layout.h"
#include "game/scenes/voice_cue_player.h"
#include "game/shell/scene_base.h"
#include "graphics/plane.h"

class CStaffRollScene : public CScene {
public:
    static constexpr int kSceneNo = 30;
    static constexpr int kBackground = 238;
    static constexpr int kPlainMusic = 1;

    ~CStaffRollScene() override;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    // The heroine (0..3) whose ending number n is, or -1.
    static int HeroineOfEnding(int n);

    int GetScroll() const { return m_scroll.current; }
    int GetSteps() const { return m_scroll.steps; }
    int GetEpilogue() const { return m_epilogue; }
    bool IsSeenBefore() const { return m_seenBefore; }
    CVoiceCuePlayer* GetCuePlayer() const { return m_cuePlayer.get(); }
    const CPlane& GetRollPicture(int i) const { return m_rollPlanes.at(static_cast<std::size_t>(i)); }

private:
    void DrawRollPicture(CPlane* target, int i, int scroll);
    // Starts the heroine's epilogue scenario in the engine.
    void StartEpilogue();

    std::vector<CPlane> m_rollPlanes;
    CInterpolateCounter m_scroll;
    smart_ptr<CVoiceCuePlayer> m_cuePlayer;
    int m_ending = 0;
    int m_epilogue = 0;
    bool m_seenBefore = false;
};
