#pragma once
// CBookmarkScene (scene 13): the bookmarks of one heroine's memory play.
// Button 0 plays her memory from its first file, buttons 1..3 resume from
// her three bookmark slots (a bookmark under the cursor is shown behind the
// menu, played by the engine), button 4 goes on to the next heroine whose
// ending was seen, button 5 (or a right click or Esc) back to the memory
// select. The heroine and the pictures shown come packed in flag::kMemoryChoice.

#include <memory>

#include "game/menus/data_dialog.h"
#include "game/shell/scene_base.h"
#include "game/shell/scene_numbers.h"

class CScenarioEngine;

class CBookmarkScene : public CScene {
public:
    static constexpr int kSceneNo = 13;
    static constexpr int kHeroines = 4;

    // Bookmark k (1..3) of heroine h.
    static int BookmarkSlot(int heroine, int k) { return 10 * heroine + 49 + k; }
    // flag::kMemoryChoice: heroine in byte 0, character picture in byte 1, background
    // picture in byte 2.
    static int PackChoice(int heroine, int character, int background) {
        return (background & 0xFF) << 16 | (character & 0xFF) << 8 | (heroine & 0xFF);
    }

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    int GetHeroine() const { return heroine_; }
    int GetPreviewed() const { return previewed_; }
    int GetCharacterPicture() const { return characterPicture_; }
    int GetBackgroundPicture() const { return backgroundPicture_; }

private:
    CScenarioEngine* Engine() const;
    void Request(scene::SceneNo next);
    void Preview(int button);
    void NextHeroine();
    void Init();

    int helpCode_ = 156;
    int heroine_ = 0;
    int previewed_ = 0;
    int characterPicture_ = 0;
    int backgroundPicture_ = 0;
    std::unique_ptr<IDataActions> actions_;
};
