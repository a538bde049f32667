/*
 * Runs the in-game menu over a picture of the story's screen. Entry builds the yes/no box, copies
 * the marks out of the game variables and composes the background once; moves, draws and input do
 * nothing until that box exists. boxState_ then splits all three: at 1 only the box is updated,
 * drawn and asked, otherwise the menu is. Input turns highlights into a help number and passes a
 * clicked button to Press, which jumps to another mode, loads the resume save or opens the box.
 */
#include "game/menus/adv_menu_mode.h"

#include "frame/key_base.h"
#include "frame/mouse.h"
#include "frame/scene_control.h"
#include "frame/virtual_key_names.h"
#include "game/engine/scenario_engine.h"
#include "game/menus/engine_data_actions.h"
#include "game/menus/menu_parts.h"
#include "game/menus/save_manager.h"
#include "game/shell/band_part.h"
#include "game/shell/button.h"
#include "game/shell/button_list.h"
#include "game/shell/game_system.h"
#include "game/shell/game_vars.h"
#include "game/shell/html_page_view.h"
#include "game/shell/mode_numbers.h"
#include "game/shell/part_group.h"
#include "game/shell/picture_parts.h"
#include "game/transitions/game_screen.h"
#include "platform/diagnostics.h"
#include "sound/sound_list_player.h"

namespace {

// The marks fill three columns from the top, 144 pixels apart with 40 between rows: five, five and
// then four. Mark 7 is the third of the middle column, at 256, 206.
constexpr int kMarkX[CAdvMode5::kMarks] = {112, 112, 112, 112, 112, 256, 256, 256, 256, 256, 400, 400, 400, 400};
constexpr int kMarkY[CAdvMode5::kMarks] = {126, 166, 206, 246, 286, 126, 166, 206, 246, 286, 126, 166, 206, 246};
constexpr int kMenuPictures[CButtonGroup::kCount] = {80, 84, 88, 92, 96, 4};
// The values are positions in the button group, and their order matters: OnInput splits the help
// numbers at kSettings, so a button moved across it would get a number from the other range.
enum MenuButton { kSave, kLoad, kResume, kSettings, kQuit, kBack };
constexpr int kResumeSlot = -1;

// Each mark has a block of four numbers and uses the first two: mark 3 is 224, or 225 when
// hovered.
int MarkPicture(int i, bool hovered) { return 212 + 4 * i + (hovered ? 1 : 0); }

}  // namespace

CPlane CapturedScreen(CPartGroup& group, bool darken) {
    CPlane plane;
    plane->Resize(game_screen::kWidth, game_screen::kHeight);
    const smart_ptr<CGameSystem> system = group.GetGameSystem();
    const smart_ptr<CSurface> capture = system ? system->GetAt(CGameSystem::kCaptureSlot) : smart_ptr<CSurface>();
    // Without a capture the picture stays black.
    if (capture) plane->BltMode0(capture.get(), 0, 0);
    // Only the copy is dimmed; the capture itself keeps its brightness for the next caller.
    if (darken) plane->FadeEffect(game_screen::kDimLevel, nullptr);
    return plane;
}

void ClearMessageArea(CPlane& picture) { CScreenBandPart::ClearMessageBand(&picture); }

// Dereferences without a check. OnInit tests the pointer first, and the other callers run only
// once quitBox_ exists, which that test guards.
CPartGroup& CAdvMode5::Group() const { return *engine->GetPartGroup(); }

CGameVars& CAdvMode5::Vars() const { return *engine->GetGameVars(); }

void CAdvMode5::Jump(mode::ModeNo next) { JumpMode(next); }

void CAdvMode5::OnInit() {
    // An engine without its part group (a story run without the game's
    // screens) has no menu to show.
    if (!engine->GetPartGroup() || !engine->GetGameVars()) return;
    CPartGroup& group = Group();
    CGameVars& vars = Vars();
    quitBox_ = std::make_unique<CYesNoBox>(group, kQuitQuestion);
    helpIndex_ = kOpeningHelp;
    const smart_ptr<CPlaneLoaderEx> pictures = ButtonPictures(group);
    for (int i = 0; i < kMarks; ++i) {
        // The marks are read once here, so drawing, hovering and the count keep to the state at
        // entry even if a variable changes while the menu is open.
        markShown_[static_cast<std::size_t>(i)] = vars.IsMenuMarkSet(i);
        CButtonList& mark = Mark(i);
        if (pictures) mark.Add(pictures);
        mark.SetPartParams(GroupMouse(group));
        mark.SetState(ButtonState::kDisabled);
        mark.SetPos(kMarkX[i], kMarkY[i]);
        mark.SetVisible(markShown_[static_cast<std::size_t>(i)]);
        mark.SetParam(MarkPicture(i, false));
    }
    markCount_ = vars.CountMenuMarks();
    boxState_ = 0;

    if (CButtonGroup* menu = MenuButtons(group)) {
        // The whole group is set first, because the resume button is then disabled if its slot is
        // empty; the other way round would enable it again.
        menu->SetStateAll(ButtonState::kMomentary);
        if (!GetSaveManager()->IsSlotUsed(GetSaveManager()->ReadSlot(kResumeSlot)))
            menu->SetStateAt(kResume, ButtonState::kDisabled);
        for (int i = 0; i < CButtonGroup::kCount; ++i) menu->SetParamAt(i, kMenuPictures[i]);
        menu->SetPartParamsAll(GroupMouse(group));
    }
    ShowGroupParts(group, true);
    if (CPartList* title = ScreenTitle(group)) title->SetIndex(2);
    if (CHtmlPageView* help = HelpPanel(group)) help->SetVisible(true);
    SetHelpCode(group, helpIndex_);
    background_ = CapturedScreen(group, true);
    ClearMessageArea(background_);
}

void CAdvMode5::OnMove(CPlane* target) {
    if (!quitBox_) return;
    if (boxState_ == 1) {
        quitBox_->Update(target);
        return;
    }
    CPartGroup& group = Group();
    UpdateGroupParts(group, target);
    for (CButtonList& mark : markButtons_) mark.Update(target);
    if (CHtmlPageView* help = HelpPanel(group)) help->Update(target);
}

void CAdvMode5::DrawMenuPictures(CPlane* target) {
    CPartGroup& group = Group();
    DrawSystemPicture(group, target, 2, 96, 56);
    // The picture number follows the count: three marks give 214.
    DrawSystemPicture(group, target, 211 + markCount_, 429, 290);
    DrawSystemPicture(group, target, 6, 455, 290);
    DrawSystemPicture(group, target, 5, 472, 290);
}

void CAdvMode5::OnDraw(CPlane* target) {
    if (!quitBox_ || !target || !*target) return;
    if (boxState_ == 1) {
        if (boxBackground_) (*target)->BltMode0(boxBackground_.get(), 0, 0);
        quitBox_->Draw(target);
        return;
    }
    DrawMenu(target);
}

void CAdvMode5::DrawMenu(CPlane* target) {
    CPartGroup& group = Group();
    (*target)->BltMode0(background_.get(), 0, 0);
    DrawGroupParts(group, target);
    DrawMenuPictures(target);
    for (int i = 0; i < kMarks; ++i) {
        if (markShown_[static_cast<std::size_t>(i)]) Mark(i).Draw(target);
    }
    DrawHelp(group, target);
}

CPlane CAdvMode5::ComposeMenuPicture() {
    CPartGroup& group = Group();
    CPlane picture = CapturedScreen(group, false);
    DrawMenuPictures(&picture);
    for (int i = 0; i < kMarks; ++i) {
        if (markShown_[static_cast<std::size_t>(i)]) Mark(i).Draw(&picture);
    }
    DrawHelp(group, &picture);
    // The settings show this behind their own help line.
    ClearMessageArea(picture);
    return picture;
}

void CAdvMode5::OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) {
    if (!quitBox_) return;
    CPartGroup& group = Group();
    const bool cancel = (mouse && mouse->IsPushRButton()) || (key && key->IsKeyPush(vkey::kEscape));

    // The open box takes the input alone, and a call acts on one answer at most: No before Yes
    // before cancel. Here Esc or a right click closes just the box and does not hide the window.
    if (boxState_ == 1) {
        CYesNoBox& box = *quitBox_;
        if (box.HoverBegan()) PlayEffect(group, SoundEffect::kYesNoHover);
        if (box.NoClicked()) {
            SetMouseGuard(group, guard::kAfterClick);
            PlayEffect(group, SoundEffect::kYesNoPress);
            boxState_ = 0;
        } else if (box.YesClicked()) {
            SetMouseGuard(group, guard::kAfterClick);
            PlayEffect(group, SoundEffect::kYesNoPress);
            engine->StopAllKeepMark();
        } else if (cancel) {
            SetMouseGuard(group, guard::kAfterClick);
            PlayEffect(group, SoundEffect::kCancel);
            boxState_ = 0;
        }
        return;
    }

    CButtonGroup* menu = MenuButtons(group);
    // The opening line stays until a button or mark is highlighted. After that the number starts
    // from 0 on each call, so the help code falls back to 0 when nothing is highlighted.
    if (helpIndex_ != kOpeningHelp) helpIndex_ = 0;
    if (menu) {
        for (int i = 0; i < CButtonGroup::kCount; ++i) {
            if (!IsHighlighted(menu->GetButton(i))) continue;
            // Settings, quit and back give 10, 11 and 12; save, load and resume give 102, 103 and
            // 104. A disabled resume button leaves the number as it was.
            if (i >= kSettings)
                helpIndex_ = 10 + (i - kSettings);
            else if (menu->GetStateAt(i) != ButtonState::kDisabled)
                helpIndex_ = 102 + i;
        }
    }
    for (int i = 0; i < kMarks; ++i) {
        if (!markShown_[static_cast<std::size_t>(i)]) continue;
        CButtonList& mark = Mark(i);
        if (HighlightBegan(mark.GetButton())) PlayEffect(group, SoundEffect::kMarkHover);
        const bool hovered = IsHighlighted(mark.GetButton());
        // Marks come after the buttons, so a highlighted mark has the last word: mark 0 gives 17
        // and mark 13 gives 30.
        if (hovered) helpIndex_ = 17 + i;
        mark.SetParam(MarkPicture(i, hovered));
    }
    SetHelpCode(group, helpIndex_);
    if (!menu) return;

    for (int i = 0; i < CButtonGroup::kCount; ++i) {
        if (menu->GetStateAt(i) != ButtonState::kDisabled && HighlightBegan(menu->GetButton(i)) &&
            group.soundListPlayer)
            group.soundListPlayer->PlayIfStopped(EffectIndex(SoundEffect::kButtonHover));
    }
    // A disabled button (no resume save) reports no press.
    for (int i = 0; i < CButtonGroup::kCount; ++i) {
        // The first clicked button ends the call, so a cancel arriving with it is not acted on and
        // cannot ask for a second jump.
        if (menu->GetStateAt(i) != ButtonState::kDisabled && IsClicked(menu->GetButton(i))) {
            Press(i);
            return;
        }
    }
    if (cancel) {
        SetMouseGuard(group, guard::kAfterClick);
        Jump(mode::kWindowHidden);
        PlayEffect(group, SoundEffect::kCancel);
    }
}

void CAdvMode5::Press(int button) {
    CPartGroup& group = Group();
    PlayEffect(group, SoundEffect::kButtonPress);
    SetMouseGuard(group, guard::kAfterClick);
    switch (button) {
        case kSave: Jump(mode::kSave); break;
        case kLoad: Jump(mode::kLoad); break;
        case kResume:
            // A resume save that cannot be continued keeps the menu open.
            if (CEngineDataActions(engine).Load(kResumeSlot)) {
                Jump(mode::kReading);
            } else {
                platform::ReportError("in-game menu: the resume point could not be loaded");
                PlayEffect(group, SoundEffect::kCancel);
            }
            break;
        case kSettings:
            // Stored before the jump, so that the capture slot holds the menu picture and not the
            // bare story screen when the settings open. Without a game system the jump still
            // happens.
            if (const smart_ptr<CGameSystem> system = group.GetGameSystem())
                system->SetAt(ComposeMenuPicture(), CGameSystem::kCaptureSlot);
            Jump(mode::kSettings);
            break;
        case kQuit:
            // The box stands over the menu as the player saw it, darkened. The
            // help line drawn straight onto the bright capture (without the
            // window parts that dim the page under it) would lie on the page's
            // own text, and neither could be read.
            boxBackground_ = CPlane();
            boxBackground_->Resize(game_screen::kWidth, game_screen::kHeight);
            DrawMenu(&boxBackground_);
            // background_ was already dimmed at entry, so the story's picture is dimmed twice
            // here, but the buttons, marks and help line once.
            boxBackground_->FadeEffect(game_screen::kDimLevel, nullptr);
            boxState_ = 1;
            break;
        default: Jump(engine->GetBaseMode()); break;
    }
}
