#pragma once
// Scene 9: one button per heroine over the dimmed title background. Pointing
// at a heroine shows her picture and a help line; choosing her opens the
// event select with her index, the fifth button goes back to the title. A
// cancel only sounds: the back button is the way out.

#include "game/shell/scene_base.h"
#include "graphics/plane.h"

class CHeroineSelectScene : public CScene {
public:
    static constexpr int kSceneNo = 9;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    static std::string HeroinePicture(int h);

    int GetState() const { return m_state; }
    int GetIndex() const { return m_index; }

private:
    enum State { kWait0 = 0, kWait1 = 1, kChoosing = 2, kChosen = 3, kAnswer = 4 };
    int m_state = kWait0;
    int m_frame = 0;
    // The button under the pointer or chosen (0..4), -1 none.
    int m_index = -1;
    int m_help = 0;
    // One picture per heroine, then the background.
    static constexpr int kBackgroundPlane = 4;
    CPlane m_planes[5];
};
