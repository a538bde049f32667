#pragma once
// Scene 12: replays one heroine's events. The heroine select answers with
// the heroine's index, which arrives as the fourth value of the creation
// message; the scene runs her event scenario in the engine under the event
// replay mode and returns, without writing, once the story stops (the
// routing then opens the heroine select again). A message without a heroine
// index in 0..3 starts nothing and returns at once.

#include "game/shell/mode_numbers.h"
#include "game/shell/scene_base.h"

class CEventSelectScene : public CScene {
public:
    static constexpr int kSceneNo = 12;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    bool IsPlaying() const { return m_playing; }

    // "scenario/" + the heroine's long key + "_event.html"; empty for an
    // index outside 0..3.
    static std::string EventScenario(int heroine);

private:
    bool m_playing = false;
};
