#include "game/menus/data_dialog.h"

#include <utility>

#include "frame/mouse.h"
#include "game/menus/menu_parts.h"
#include "game/menus/save_manager.h"
#include "game/shell/button.h"
#include "game/shell/button_list.h"
#include "game/shell/game_vars.h"
#include "game/shell/html_page_view.h"
#include "game/shell/part_blt.h"
#include "game/shell/part_group.h"
#include "game/shell/save_folder.h"
#include "game/shell/scenario_text_renderer.h"
#include "game/shell/scene_screen.h"
#include "game/transitions/game_screen.h"
#include "graphics/text_surface.h"
#include "platform/diagnostics.h"

namespace {

constexpr int kItemX[CDataDialog::kItems] = {0, 160, 320, 480, 0, 160, 320, 480};
constexpr int kItemY[CDataDialog::kItems] = {56, 56, 56, 56, 200, 200, 200, 200};
constexpr int kMenuPictures[CButtonGroup::kCount] = {272, 276, 0, 12, 8, 4};
// The menu row's buttons on the data screens.
enum MenuButton { kLoadButton = 0, kSaveButton = 1, kPreviousPage = 3, kNextPage = 4, kClose = 5 };

// The save screen in its lines on standard error: by its title, as the
// player sees it, and a slot by its label (1 to 40) and its file.
constexpr const char* kSaveScreen = "SAVE screen: ";
std::string SlotForPlayer(int slot) {
    return "slot " + std::to_string(slot + 1) + " (" + CSaveManager::SlotFileName(slot) + ")";
}

const char* const kWideDigits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};

int CountSet(const CGameVars& vars, int first, int last) {
    int count = 0;
    for (int i = first; i <= last; ++i) count += vars.GetFlag(i) != 0;
    return count;
}

// The count as `digits` full-width digits, leading zeros kept.
std::string Wide(int value, int digits) {
    std::string out;
    int divisor = 1;
    for (int i = 1; i < digits; ++i) divisor *= 10;
    for (; divisor > 0; divisor /= 10) out += kWideDigits[value / divisor % 10];
    return out;
}

}  // namespace

std::string CDataDialog::CompletionLine(const CGameVars& vars) {
    return "　エンディング・・・　" + Wide(CountSet(vars, 1500, 1514), 2) + "／１５<BR>" + "　ＣＧ回収・・・・・" +
           Wide(CountSet(vars, 1100, 1399), 3) + "／２７１<BR>" + "　回想回収・・・・・・" +
           Wide(CountSet(vars, 1600, 1640), 2) + "／４１<HR>";
}

CDataDialog::CDataDialog(CPartGroup& group, CGameVars& vars, IDataActions& actions)
    : group_(group), vars_(vars), actions_(actions) {
    pictures_.AddNew();
    RebuildItems();
    if (CButtonGroup* menu = MenuButtons(group)) {
        for (int i = 0; i < CButtonGroup::kCount; ++i) menu->SetParamAt(i, kMenuPictures[i]);
        menu->SetStateAll(ButtonState::kMomentary);
        for (int i = 0; i < 3; ++i) menu->SetStateAt(i, ButtonState::kDisabled);
    }
    LightPageButtons();
    ShowGroupParts(group, true);
    completionLine_ = CompletionLine(vars);
    MakeCompletionPlane();
    if (CHtmlPageView* help = HelpPanel(group)) {
        help->SetVisible(true);
        help->GetPos(helpX_, helpY_);
    }
    SetHelpCode(group, hoverCode_);
}

CDataDialog::~CDataDialog() {
    // The row is the group's: the next screen finds every button shown.
    if (CButtonGroup* menu = MenuButtons(group_))
        for (int i = 0; i < CButtonGroup::kCount; ++i) menu->GetButton(i).SetHidden(false);
}

void CDataDialog::MakeCompletionPlane() {
    CHtmlPageView* help = HelpPanel(group_);
    CScreenBinding* screen = ThreadScreenBinding();
    if (!help || !screen) return;
    // Laid out in the help panel's own style, like its other lines.
    CScenarioTextRenderer renderer;
    renderer.SetScreen(screen);
    CTextSource style = help->GetPages().GetTextSource();
    style.SetText(completionLine_);
    renderer.committed = style;
    renderer.Layout(true);
    CTextSurface* laidOut = renderer.GetPage();
    int width = 0, height = 0;
    if (!laidOut || laidOut->GetSize(&width, &height) != 0 || width <= 3 || height <= 3) return;
    completionPlane_ = MakeSmart<CTextSurface>(screen);
    completionPlane_->forceAlpha = true;
    if (completionPlane_->Resize(width - 3, height - 3) != 0) {
        completionPlane_.Release();
        return;
    }
    completionPlane_->BltMode0(laidOut, 0, 0);
}

void CDataDialog::RebuildItem(int slot) {
    const int k = slot % kItems;
    items_[static_cast<std::size_t>(k)] =
        std::make_unique<CDataSlotItem>(group_, pictures_, slot, kItemX[k], kItemY[k]);
}

void CDataDialog::LightPageButtons() {
    CButtonGroup* menu = MenuButtons(group_);
    if (!menu) return;
    // The page stops at the first and the last page: a button with no page
    // to go to stays dark, as a button that does nothing.
    const std::pair<int, bool> pageButtons[] = {{kPreviousPage, page_ > 0}, {kNextPage, page_ < kPages - 1}};
    for (const auto& [i, lit] : pageButtons) {
        const ButtonState state = lit ? ButtonState::kMomentary : ButtonState::kDisabled;
        // Set only on a change: setting a state ends the pressed look.
        if (menu->GetStateAt(i) != state) menu->SetStateAt(i, state);
    }
}

bool CDataDialog::IsDark(int i) const {
    CButtonGroup* menu = MenuButtons(group_);
    return menu && (i == kPreviousPage || i == kNextPage) && menu->GetStateAt(i) == ButtonState::kDisabled;
}

void CDataDialog::RebuildItems() {
    for (int k = 0; k < kItems; ++k) RebuildItem(kItems * page_ + k);
}

int CDataDialog::OnMove(CPlane* target) {
    if (confirmOpen_) return MoveConfirmation(target);

    UpdateGroupParts(group_, target);
    CButtonGroup* menu = MenuButtons(group_);
    if (menu) {
        for (int i = 0; i < CButtonGroup::kCount; ++i) {
            if (HighlightBegan(menu->GetButton(i)) && !IsDark(i)) PlayEffect(group_, SoundEffect::kButtonHover);
        }
    }
    if (CHtmlPageView* help = HelpPanel(group_)) help->Update(target);
    if (hoverCode_ != kOpeningHelp) hoverCode_ = 0;
    if (menu) {
        if (menu->IsFlagAt(0) || menu->IsFlagAt(1)) hoverCode_ = 101;
        for (int i = 0; i < CButtonGroup::kCount; ++i) {
            if (IsHighlighted(menu->GetButton(i)) && !IsDark(i)) hoverCode_ = 94 + i;
        }
    }
    SetHelpCode(group_, hoverCode_);

    if (menu) {
        const bool back = IsClicked(menu->GetButton(kPreviousPage)) && !IsDark(kPreviousPage);
        const bool forward = IsClicked(menu->GetButton(kNextPage)) && !IsDark(kNextPage);
        if (back || forward) {
            page_ = std::clamp(page_ + (forward ? 1 : -1), 0, kPages - 1);
            LightPageButtons();
            RebuildItems();
            PlayEffect(group_, SoundEffect::kButtonPress);
            SetMouseGuard(group_, guard::kAfterClick);
            // The click turned the page; a slot under the same place does
            // not take it as well.
            return 0;
        }
        if (IsClicked(menu->GetButton(kClose))) {
            PlayEffect(group_, SoundEffect::kButtonPress);
            SetMouseGuard(group_, guard::kAfterClick);
            return -1;
        }
        if (IsClicked(menu->GetButton(kLoadButton))) {
            PlayEffect(group_, SoundEffect::kButtonPress);
            SetMouseGuard(group_, guard::kAfterClick);
        }
    }

    // The row is drawn over the slots: where one of its buttons that take
    // clicks is under the cursor, the click is the row's and not the slot's
    // beneath it.
    bool onRow = false;
    for (int i = 0; menu && i < CButtonGroup::kCount; ++i)
        onRow = onRow || (menu->GetStateAt(i) != ButtonState::kDisabled && IsHighlighted(menu->GetButton(i)));
    CMouse* mouse = GroupMouse(group_);
    for (int k = 0; k < kItems; ++k) {
        CDataSlotItem& item = Item(k);
        item.Update(target);
        if (onRow) continue;
        const CButton& button = item.Button().GetButton();
        if (HighlightBegan(button) && !(mouse && mouse->IsGuard())) PlayEffect(group_, SoundEffect::kSlotHover);
        if (IsClicked(button)) {
            PlayEffect(group_, SoundEffect::kSlotChoose);
            SetMouseGuard(group_, guard::kAfterClick);
            item.Update(target);
            return Decide(kItems * page_ + k);
        }
    }
    return 0;
}

int CDataDialog::MoveConfirmation(CPlane* target) {
    CYesNoBox& box = *confirmBox_;
    box.Update(target);
    if (box.HoverBegan()) PlayEffect(group_, SoundEffect::kYesNoHover);
    const bool yes = box.YesClicked();
    const bool no = !yes && box.NoClicked();
    const bool cancel = !yes && !no && CancelPushed(group_);
    if (!yes && !no && !cancel) return 0;
    SetMouseGuard(group_, guard::kAfterClick);
    PlayEffect(group_, cancel ? SoundEffect::kCancel : SoundEffect::kYesNoPress);
    confirmOpen_ = false;
    return OnConfirm(yes);
}

void CDataDialog::OpenConfirmation() {
    snapshot_ = CPlane();
    snapshot_->Resize(game_screen::kWidth, game_screen::kHeight);
    OnDraw(&snapshot_);
    snapshot_->FadeEffect(game_screen::kDimLevel, nullptr);
    confirmBox_ = std::make_unique<CYesNoBox>(group_, kQuestionPicture);
    confirmOpen_ = true;
}

void CDataDialog::OnDraw(CPlane* target) {
    if (!target || !*target) return;
    if (confirmOpen_) {
        (*target)->BltMode0(snapshot_.get(), 0, 0);
        confirmBox_->Draw(target);
        return;
    }
    bool onItem = false;
    for (int k = 0; k < kItems; ++k) {
        Item(k).OnDraw(target);
        onItem = onItem || IsHighlighted(Item(k).Button().GetButton());
    }
    DrawGroupParts(group_, target);
    if (onItem && completionPlane_)
        BltAuto(target->get(), completionPlane_.get(), helpX_, helpY_);
    else if (!onItem)
        DrawHelp(group_, target);
    DrawSystemPicture(group_, target, 227, 592, 344);
    DrawSystemPicture(group_, target, 233, 608, 344);
    DrawSystemPicture(group_, target, 228 + page_, 576, 344);
}

CSaveDialog::CSaveDialog(CPartGroup& group, CGameVars& vars, IDataActions& actions, bool clearData)
    : CDataDialog(group, vars, actions), clearData_(clearData) {
    if (CButtonGroup* menu = MenuButtons(group)) {
        menu->SetStateAt(kSaveButton, ButtonState::kLatching);
        menu->GetButton(kSaveButton).Activate();
        // After the ending there is no game to load: the load button would
        // only change the help line, so it is not shown.
        if (clearData) menu->GetButton(kLoadButton).SetHidden(true);
    }
    if (CPartList* title = ScreenTitle(group)) title->SetIndex(5);
}

int CSaveDialog::Decide(int slot) {
    // A damaged file reads as an empty slot, but it is still somebody's
    // save: overwriting it asks as for a used slot.
    const bool used = GetSaveManager()->IsSlotUsed(GetSaveManager()->ReadSlot(slot));
    const std::shared_ptr<CSaveFolder> folder = CSaveFolder::Get(false);
    const bool fileThere = folder && folder->HasFile(CSaveManager::SlotName(slot));
    if (used || fileThere) {
        pendingSlot_ = slot;
        OpenConfirmation();
        return 0;
    }
    SaveInto(slot);
    return 0;
}

int CSaveDialog::OnConfirm(bool yes) {
    if (!yes || pendingSlot_ < 0) return 0;
    const int slot = pendingSlot_;
    pendingSlot_ = -1;
    if (!GetSaveManager()->IsSlotUsed(GetSaveManager()->ReadSlot(slot))) {
        const std::string file = CSaveManager::SlotName(slot);
        const std::shared_ptr<CSaveFolder> folder = CSaveFolder::Get(false);
        if (folder && folder->HasFile(file)) {
            // The damaged file is kept beside the new save, for whoever wants
            // to look into it.
            if (!folder->Rename(file, file + ".bad")) {
                platform::ReportError(kSaveScreen + SlotForPlayer(slot) +
                                      " is damaged and could not be kept aside; it is not overwritten");
                PlayEffect(group_, SoundEffect::kCancel);
                return 0;
            }
            platform::ReportError(kSaveScreen + SlotForPlayer(slot) + " was damaged; kept as " +
                                  CSaveManager::SlotFileName(slot) + ".bad");
        }
    }
    SaveInto(slot);
    return 0;
}

void CSaveDialog::SaveInto(int slot) {
    if (!actions_.Save(slot, clearData_)) {
        platform::ReportError(kSaveScreen + std::string("the game could not be saved into ") + SlotForPlayer(slot));
        PlayEffect(group_, SoundEffect::kCancel);
    }
    // Whatever happened, the item shows what the file holds now.
    RebuildItem(slot);
}

CLoadDialog::CLoadDialog(CPartGroup& group, CGameVars& vars, IDataActions& actions)
    : CDataDialog(group, vars, actions) {
    if (CButtonGroup* menu = MenuButtons(group)) {
        menu->SetStateAt(kLoadButton, ButtonState::kLatching);
        menu->GetButton(kLoadButton).Activate();
    }
    if (CPartList* title = ScreenTitle(group)) title->SetIndex(4);
}

int CLoadDialog::Decide(int slot) {
    if (actions_.Load(slot)) return 1;
    // An empty slot or a game that cannot be started: the player stays.
    PlayEffect(group_, SoundEffect::kCancel);
    return 0;
}
