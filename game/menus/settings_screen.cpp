/*
 * Runs the settings as a tab bar over pages that are made when first opened. The constructor
 * prepares the shared part group and takes a dimmed copy of the captured picture as background.
 * Each frame OnMove updates the parts, picks the help text, runs the open page and turns clicks
 * into a tab change or an exit. OpenTab keeps the pages it makes, so that leaving without
 * confirming can call Revert on each one that was opened. OnDraw puts the parts, the help and the
 * open page over the background in that order.
 */
#include "game/menus/settings_screen.h"

#include "game/menus/menu_parts.h"
#include "game/shell/button.h"
#include "game/shell/button_list.h"
#include "game/shell/game_system.h"
#include "game/shell/html_page_view.h"
#include "game/shell/part_blt.h"
#include "game/shell/part_group.h"
#include "game/shell/picture_parts.h"
#include "game/transitions/game_screen.h"

namespace {

constexpr int kScreenTitle = 1;
constexpr int kOpeningHelp = 6;
constexpr int kMenuHelpBase = 31;
// Indexed by menu button: the four tabs latch, so the open one can stay down, while cancel and
// confirm are momentary.
constexpr ButtonState kMenuStates[CButtonGroup::kCount] = {ButtonState::kLatching,  ButtonState::kLatching,
                                                           ButtonState::kLatching,  ButtonState::kLatching,
                                                           ButtonState::kMomentary, ButtonState::kMomentary};
constexpr int kMenuPictures[CButtonGroup::kCount] = {20, 24, 28, 32, 36, 4};

}  // namespace

CSettingsScreen::CSettingsScreen(CPartGroup& group, CGameVars& vars) : group_(group), vars_(vars) {
    ShowGroupParts(group, true);
    if (CPartList* title = ScreenTitle(group)) title->SetIndex(kScreenTitle);
    if (CButtonGroup* menu = MenuButtons(group)) {
        for (int i = 0; i < CButtonGroup::kCount; ++i) {
            menu->SetStateAt(i, kMenuStates[i]);
            menu->SetParamAt(i, kMenuPictures[i]);
        }
    }
    if (CHtmlPageView* help = HelpPanel(group)) help->SetVisible(true);
    helpCode_ = kOpeningHelp;
    SetHelpCode(group, helpCode_);

    background_->Resize(game_screen::kWidth, game_screen::kHeight);
    const smart_ptr<CGameSystem> system = group.GetGameSystem();
    const smart_ptr<CSurface> capture = system ? system->GetAt(CGameSystem::kCaptureSlot) : smart_ptr<CSurface>();
    // Without a game system or a capture no picture is copied, but the fade below still runs on
    // the resized plane.
    if (capture) BltAuto(background_.get(), capture.get(), 0, 0);
    background_->FadeEffect(game_screen::kDimLevel, nullptr);
}

CSettingsScreen::~CSettingsScreen() = default;

bool CSettingsScreen::OnMove(CPlane* plane) {
    UpdateGroupParts(group_, plane);
    CButtonGroup* menu = MenuButtons(group_);

    // The opening help stays until a menu button is first highlighted. With button 2 highlighted
    // the code becomes 33; once the cursor leaves it the code falls to 0, not back to 6.
    if (helpCode_ != kOpeningHelp) helpCode_ = 0;
    if (menu) {
        for (int i = 0; i < CButtonGroup::kCount; ++i) {
            if (IsHighlighted(menu->GetButton(i))) helpCode_ = kMenuHelpBase + i;
        }
    }
    SetHelpCode(group_, helpCode_);
    if (current_ >= 0) pages_[static_cast<std::size_t>(current_)]->OnMove(plane);
    if (CHtmlPageView* help = HelpPanel(group_)) help->Update(plane);
    if (!menu) return false;

    for (int i = 0; i < CButtonGroup::kCount; ++i) {
        if (HighlightBegan(menu->GetButton(i))) PlayEffect(group_, SoundEffect::kButtonHover);
    }
    for (int k = 0; k < kTabs; ++k) {
        if (current_ != k && IsClicked(menu->GetButton(k))) OpenTab(k);
    }

    const bool cancel = CancelPushed(group_);
    const bool cancelButton = IsClicked(menu->GetButton(kCancelButton));
    const bool confirm = IsClicked(menu->GetButton(kConfirmButton));
    if (!cancel && !cancelButton && !confirm) return false;
    PlayEffect(group_, cancel ? SoundEffect::kCancel : SoundEffect::kButtonPress);
    // The click that closes the screen is not read again by the screen the
    // host shows next in this frame (the in-game menu has a button at the
    // same place).
    SetMouseGuard(group_, guard::kAfterClick);
    // Confirm takes precedence: when it comes in the same frame as a cancel, nothing is reverted.
    // Tabs that were never opened have a null page and are skipped.
    if (!confirm) {
        for (auto& page : pages_) {
            if (page) page->Revert();
        }
    }
    return true;
}

void CSettingsScreen::OpenTab(int tab) {
    PlayEffect(group_, SoundEffect::kButtonPress);
    SetMouseGuard(group_, guard::kAfterClick);
    std::unique_ptr<CConfigPage>& page = pages_[static_cast<std::size_t>(tab)];
    if (!page) {
        // Tab numbers and page class numbers differ, so the mapping is spelled out; the default
        // case is tab 3.
        switch (tab) {
            case 0: page = std::make_unique<CConfigPage4>(background_, group_, vars_); break;
            case 1: page = std::make_unique<CConfigPage1>(group_, vars_); break;
            case 2: page = std::make_unique<CConfigPage2>(group_, vars_); break;
            default: page = std::make_unique<CConfigPage3>(group_, vars_); break;
        }
    }
    // Set only once the page exists, because OnMove and OnDraw use pages_[current_] without a null
    // check.
    current_ = tab;
    if (CButtonGroup* menu = MenuButtons(group_)) {
        // Releases the other tabs so that only the clicked one stays latched. The loop ends at
        // kTabs, which leaves the exit buttons 4 and 5 alone.
        for (int j = 0; j < kTabs; ++j) {
            if (j != tab) menu->GetButton(j).Deactivate();
        }
    }
}

void CSettingsScreen::OnDraw(CPlane* plane) {
    // The background covers the whole screen: a plain copy, so that no black
    // pixel of it is taken for the colour key.
    if (plane && *plane && background_) (*plane)->BltMode0(background_.get(), 0, 0);
    DrawGroupParts(group_, plane);
    DrawHelp(group_, plane);
    if (current_ >= 0) pages_[static_cast<std::size_t>(current_)]->OnDraw(plane);
}
