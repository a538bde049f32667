#pragma once
// Scene 26: "quit?" over a dimmed copy of the title. Yes answers 38, which
// ends the game after a short pause that lets the choice sound play; no, or
// a cancel once the dialog has stood for a moment, goes back to the title.

#include "game/shell/button_list.h"
#include "game/shell/scene_base.h"

class CConfirmScene : public CScene {
public:
    static constexpr int kSceneNo = 26;
    // The pause after yes, so the choice sound is heard before the game ends.
    static constexpr unsigned kQuitPauseMs = 750;
    // Of the system picture list: the box and the question in it.
    static constexpr int kFramePicture = 61;
    static constexpr int kQuestionPicture = 115;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    int GetState() const { return m_state; }
    int GetFrame() const { return m_frame; }

private:
    enum State { kStart = 0, kAsking = 1, kAnswer = 2 };
    int m_state = kStart;
    // Counts two a frame while asking: a cancel is taken once it passes 15.
    int m_frame = 0;
    int m_choice = 1;
    CButtonList m_buttons[2];
};
