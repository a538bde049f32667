#pragma once
// Scene 18: replays a heroine's memories ("./scenario/al_<key>_NN.html") on
// the scenario engine, which the bookmark scene has already set running.
// Besides reading (the engine's replay mode advances on a click) the window
// buttons offer skip, a review of the earlier messages with the choice to
// resume from one of them, three bookmarks per heroine (save slots
// 50 + 10 h + b, asking before one is overwritten) and the way back. A memory
// read to its end is marked seen and the heroine's next unlocked memory
// follows at once; after the last, or when the player leaves, the scene
// answers {18, 13} (back to the bookmarks).
//
// The heroine comes from system flag 131 (its low byte). One outside 0..3
// starts nothing: the scene answers {18, 13} at once.

#include <memory>
#include <string>

#include "frame/counter.h"
#include "game/scenes/side_button_row.h"
#include "game/shell/scene_base.h"
#include "game/shell/scene_numbers.h"
#include "graphics/plane.h"

class CScenarioEngine;
class CYesNoBox;

class CMemoryScene : public CScene {
public:
    static constexpr int kSceneNo = 18;
    static constexpr int kHeroines = 4;
    static constexpr int kBookmarks = 3;
    // The overwrite question's picture in the system picture list.
    static constexpr int kOverwriteQuestion = 234;
    static const SideButtonTable kButtons;

    enum State { kReading = 0, kSkipping = 1, kReviewing = 2 };

    ~CMemoryScene() override;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    // Memories of heroine h (0..3); 0 for any other number.
    static int MemoryCount(int heroine);
    // "./scenario/al_<h's key>_<j + 1>.html"; empty outside the heroine's
    // memories.
    static std::string MemoryScenario(int heroine, int j);
    // The save slot of bookmark b (0..2) of heroine h.
    static int BookmarkSlot(int heroine, int b) { return 50 + 10 * heroine + b; }
    // The memory a scenario name is (0-based): the two digits after
    // "/al_" + a three-letter key + "_", as long as both are digits within the
    // name and they number one of the heroine's memories; else -1.
    static int MemoryIndex(const std::string& name, int heroine);

    int GetState() const { return m_state; }
    int GetHeroine() const { return m_heroine; }
    // The open overwrite question's bookmark (0..2), else -1.
    int GetBookmarkSlot() const { return m_bookmarkSlot; }
    // While reviewing: one past the history entry shown.
    std::size_t GetHistoryPos() const { return m_historyPos; }
    bool IsAnswered() const { return m_answered; }
    CYesNoBox* GetDialog() const { return m_dialog.get(); }

private:
    CScenarioEngine* Engine() const;
    // The part of OnInit that also runs when the next memory starts.
    void Prepare();
    void ApplyButtons(bool onlyChanged);
    void StepHelp(CPlane* target);
    void MoveQuestion(CPlane* target, bool& skipRest);
    void MoveReading(CPlane* target);
    void MoveSkipping(CPlane* target);
    void MoveReviewing(CPlane* target);
    void PressBookmark(int b);
    void SaveBookmark(int b);
    void StartSkip();
    void EndSkip();
    void StartReview();
    void EndReview();
    void ShowHistoryEntry(std::size_t pos, bool wholeState);
    void Leave();
    void EndOfMemory();
    // What leaving and the end of a memory share: voices on, music and
    // sound effects stopped, the replay mode released, flag 127 set.
    void CloseRun();
    void Answer();
    void Guard(int frames);

    int m_helpText = 0;
    int m_state = kReading;
    int m_bookmarkSlot = -1;
    int m_heroine = 0;
    std::size_t m_historyPos = 0;
    CPlane m_snapshot{smart_ptr<CSurface>()};
    CCounter m_skipCounter;
    std::unique_ptr<CYesNoBox> m_dialog;
    bool m_answered = false;
};
