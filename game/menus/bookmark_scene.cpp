/*
 * Runs the bookmark menu of one heroine and shows a saved scene behind it. Init rebuilds the whole
 * menu from the packed memory-choice flag, both on entry and after a change of heroine. From then
 * on previewed_ decides what is seen: at 0 the heroine's two still pictures are drawn, otherwise
 * the move and draw steps run the engine's scene under the menu. Starting, resuming or leaving
 * ends in Request, which answers with the next scene and returns from this one.
 */
#include "game/menus/bookmark_scene.h"

#include "frame/mouse.h"
#include "game/engine/message_step.h"
#include "game/engine/popup_window.h"
#include "game/engine/scenario_engine.h"
#include "game/menus/engine_data_actions.h"
#include "game/menus/menu_parts.h"
#include "game/menus/save_manager.h"
#include "game/shell/button.h"
#include "game/shell/button_list.h"
#include "game/shell/game_vars.h"
#include "game/shell/html_page_view.h"
#include "game/shell/mode_numbers.h"
#include "game/shell/part_blt.h"
#include "game/shell/part_group.h"
#include "game/shell/picture_parts.h"
#include "game/shell/plane_loader.h"
#include "game/shell/playback_names.h"
#include "game/shell/scene_answer.h"
#include "game/shell/scene_numbers.h"
#include "game/shell/sound_player.h"
#include "platform/diagnostics.h"

namespace {

constexpr int kMenuPictures[CButtonGroup::kCount] = {268, 368, 372, 376, 364, 4};
// Indexed by button number like the pictures above; the three bookmark buttons share code 0.
constexpr int kHelpCodes[CButtonGroup::kCount] = {153, 0, 0, 0, 154, 155};
constexpr int kOpeningHelp = 156;
// Per heroine: character picture, background picture, ending flag.
constexpr int kCharacterPictures[CBookmarkScene::kHeroines] = {0, 72, 112, 152};
constexpr int kBackgroundPictures[CBookmarkScene::kHeroines] = {18, 19, 36, 29};
enum Button { kFromStart = 0, kNextHeroine = 4, kBack = 5 };

bool IsBookmarkButton(int i) { return i >= 1 && i <= 3; }

}  // namespace

// Null when there is no part group or it holds no engine, so the result is tested before the
// engine is used.
CScenarioEngine* CBookmarkScene::Engine() const { return partGroup ? partGroup->GetEngine().get() : nullptr; }

void CBookmarkScene::OnInit() {
    TakeCreationMessage();
    // Made here and not in Init, because Init runs again at each change of heroine and the actions
    // do not depend on her.
    actions_ = std::make_unique<CEngineDataActions>(Engine());
    Init();
}

void CBookmarkScene::Init() {
    CPartGroup& group = *partGroup;
    CButtonGroup* menu = MenuButtons(group);
    if (menu) {
        // Puts back the buttons that were disabled for the heroine shown before; the slot test
        // further down disables the empty ones again.
        for (int i = 0; i < CButtonGroup::kCount; ++i) {
            menu->SetStateAt(i, ButtonState::kMomentary);
            menu->SetParamAt(i, kMenuPictures[i]);
        }
    }
    ShowGroupParts(group, true);
    if (CPartList* title = ScreenTitle(group)) title->SetIndex(13);
    helpCode_ = kOpeningHelp;
    SetHelpCode(group, helpCode_);
    if (CHtmlPageView* help = HelpPanel(group)) help->SetVisible(true);

    // The flag comes from the system data file: a heroine out of range is
    // heroine 0, pictures past their lists are not drawn.
    const int packed = gameVars->GetFlag(flag::kMemoryChoice);
    // The mask keeps the value in 0..255, so the upper bound is the one left to test. For example
    // 2387970 is 36 * 65536 + 112 * 256 + 2: heroine 2, character picture 112, background picture
    // 36.
    heroine_ = packed & 0xFF;
    if (heroine_ >= kHeroines) {
        platform::ReportError("bookmarks: heroine " + std::to_string(heroine_) + " out of range 0..3, using 0");
        heroine_ = 0;
    }
    characterPicture_ = (packed >> 8) & 0xFF;
    backgroundPicture_ = (packed >> 16) & 0xFF;

    for (int k = 1; k <= 3; ++k) {
        // Heroine 2 has slots 70, 71 and 72 (10 * 2 + 49 + k).
        const bool used = GetSaveManager()->IsSlotUsed(GetSaveManager()->ReadSlot(BookmarkSlot(heroine_, k)));
        if (menu) menu->SetStateAt(k, used ? ButtonState::kMomentary : ButtonState::kDisabled);
    }
    if (CScenarioEngine* engine = Engine()) engine->SetBaseMode(mode::kReading);
    // Drops a preview of the former heroine, so that drawing goes back to the still pictures.
    previewed_ = 0;
}

void CBookmarkScene::Request(scene::SceneNo next) { AnswerAndReturn(*this, {kSceneNo, next}); }

void CBookmarkScene::Preview(int button) {
    CScenarioEngine* engine = Engine();
    if (!engine) return;
    // The slot is read again and tested: it may have changed since the
    // buttons were set up, and an empty slot has nothing to show.
    smart_ptr<SaveSlotRecord> record = GetSaveManager()->ReadSlot(BookmarkSlot(heroine_, button));
    // Set before the test for an empty slot: OnMove compares it with the highlighted button, and
    // without it the slot would be read again in each frame the pointer rests there.
    previewed_ = button;
    if (!GetSaveManager()->IsSlotUsed(record)) return;
    smart_ptr<CScenarioState> state;
    // The engine gets a new state object built from the record.
    state = MakeSmart<CScenarioState>(record->state);
    engine->RestoreState(state, false, false);
    engine->ClearHistory();
    if (partGroup->musicPlayer) partGroup->musicPlayer->Stop();
}

// Looks at the other three heroines in turn, wrapping round: from heroine 2 the order is 3, 0, 1.
// When none of their endings was seen, the heroine stays and the menu is simply set up anew.
void CBookmarkScene::NextHeroine() {
    for (int step = 1; step < kHeroines; ++step) {
        const int h = (heroine_ + step) % kHeroines;
        if (gameVars->IsHeroineEndingSeen(h)) {
            heroine_ = h;
            break;
        }
    }
    // The flag has to be written before Init, which reads the heroine and both pictures back from
    // it.
    gameVars->SetFlag(flag::kMemoryChoice,
                      PackChoice(heroine_, kCharacterPictures[heroine_], kBackgroundPictures[heroine_]));
    Init();
}

void CBookmarkScene::OnMove(CPlane* target) {
    CPartGroup& group = *partGroup;
    UpdateGroupParts(group, target);
    CButtonGroup* menu = MenuButtons(group);
    if (menu) {
        for (int i = 0; i < CButtonGroup::kCount; ++i) {
            // A disabled button neither changes the help nor makes a sound.
            if (menu->GetStateAt(i) == ButtonState::kDisabled) continue;
            // The code is kept in a member, so the help of the last highlighted button stays after
            // the pointer has left it.
            if (IsHighlighted(menu->GetButton(i))) helpCode_ = kHelpCodes[i];
            if (HighlightBegan(menu->GetButton(i))) PlayEffect(group, SoundEffect::kButtonHover);
        }
    }
    SetHelpCode(group, helpCode_);
    if (CHtmlPageView* help = HelpPanel(group)) help->Update(target);

    if (menu) {
        for (int i = 0; i < CButtonGroup::kCount; ++i) {
            // The comparison with previewed_ restores a bookmark once and then lets its scene play
            // on; restoring it in each frame would hold it at its first moment.
            if (IsBookmarkButton(i) && menu->GetStateAt(i) != ButtonState::kDisabled &&
                IsHighlighted(menu->GetButton(i)) && previewed_ != i)
                Preview(i);
        }
        int pressed = -1;
        // When several buttons report a click in one frame, the lowest number wins.
        for (int i = 0; i < CButtonGroup::kCount && pressed < 0; ++i) {
            if (IsClicked(menu->GetButton(i))) pressed = i;
        }
        if (pressed >= 0 && menu->GetStateAt(pressed) != ButtonState::kDisabled) {
            PlayEffect(group, SoundEffect::kButtonPress);
            SetMouseGuard(group, guard::kAfterClick);
            CScenarioEngine* engine = Engine();
            if (pressed == kFromStart) {
                const std::string file = ReplayScenarioPath(AlbumScenarioName(10 * heroine_));
                // The scene is left after a kShown result; with another result, or without an
                // engine, the player stays in the menu and hears the cancel sound.
                if (engine && engine->StartScenario(file) == MessageStep::kShown) {
                    Request(scene::kMemory);
                } else {
                    platform::ReportError("bookmarks: " + file + " could not be started");
                    PlayEffect(group, SoundEffect::kCancel);
                }
                // Returning here keeps a cancel in the same frame from sending a second answer.
                return;
            }
            if (IsBookmarkButton(pressed)) {
                // A bookmark that cannot be continued keeps the player here.
                if (actions_->Load(BookmarkSlot(heroine_, pressed))) {
                    Request(scene::kMemory);
                } else {
                    platform::ReportError("bookmarks: bookmark " + std::to_string(pressed) + " could not be loaded");
                    PlayEffect(group, SoundEffect::kCancel);
                    // Blocks further presses and previews of this bookmark until Init tests the
                    // slots again.
                    menu->SetStateAt(pressed, ButtonState::kDisabled);
                }
                return;
            }
            // This press does not return: the cancel test below still runs, but the engine is not
            // stepped because Init has set previewed_ to 0.
            if (pressed == kNextHeroine) {
                NextHeroine();
            } else {
                Request(scene::kMemorySelect);
                return;
            }
        }
    }

    if (CancelPushed(group)) {
        SetMouseGuard(group, guard::kAfterClick);
        Request(scene::kMemorySelect);
        return;
    }
    if (previewed_ != 0) {
        if (CScenarioEngine* engine = Engine()) {
            // The steps follow the order in which OnDraw paints the same layers: background,
            // effects 0, characters, popup, effects 8.
            engine->UpdateBackground(target);
            engine->StepEffects(target, 0);
            engine->UpdateStandCharacters(target);
            if (engine->GetPopup() && target) engine->GetPopup()->Update(target->get());
            engine->StepEffects(target, 8);
        }
    }
}

void CBookmarkScene::OnDraw(CPlane* target) {
    if (!target || !*target) return;
    CPartGroup& group = *partGroup;
    CScenarioEngine* engine = Engine();
    if (previewed_ != 0 && engine) {
        engine->DrawBackground(target);
        engine->DrawEffects(target, 0);
        engine->DrawStandCharacters(target);
        if (engine->GetPopup()) engine->GetPopup()->Draw(target->get());
        engine->DrawEffects(target, 8);
        // The menu goes over the previewed scene, and the name plate and message text go over the
        // menu. This path returns before the help is drawn.
        DrawGroupParts(group, target);
        engine->DrawNamePlate(target, engine->GetNameString());
        engine->DrawMessageText(target);
        return;
    }
    // Both picture numbers come from masked bytes and cannot be negative, so the upper bound is
    // enough.
    if (group.layerList0 && backgroundPicture_ < group.layerList0->GetCount()) {
        if (CPlane picture = group.layerList0->GetPlane(backgroundPicture_)) (*target)->BltMode0(picture.get(), 0, 0);
    }
    if (group.layerList1 && characterPicture_ < group.layerList1->GetCount()) {
        if (CPlane picture = group.layerList1->GetPlane(characterPicture_)) {
            int w = 0, h = 0;
            picture->GetSize(&w, &h);
            // Centres the picture on x 320: one 400 wide starts at x 120.
            BltAuto(target->get(), picture.get(), 320 - w / 2, 0);
        }
    }
    DrawGroupParts(group, target);
    DrawHelp(group, target);
}
