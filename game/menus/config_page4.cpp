#include <optional>

#include "game/menus/config_pages.h"
#include "game/menus/menu_parts.h"
#include "game/menus/settings_values.h"
#include "game/menus/temp_file.h"
#include "game/shell/game_main.h"
#include "game/shell/game_system.h"
#include "game/shell/game_vars.h"
#include "game/shell/html_page_view.h"
#include "game/shell/part_group.h"
#include "sound/sound_list_player.h"

namespace {

// Buttons 0..3 the display modes (button b stores the value b, the mode
// screen_mode::FromStored(b)), 4..8 the transparencies 0, 25, .. 100.
const std::vector<PageButtonSpec> kButtons = {
    {180, 162, 160}, {252, 162, 164}, {324, 162, 168}, {396, 162, 172}, {180, 242, 176},
    {252, 242, 180}, {324, 242, 184}, {396, 242, 188}, {468, 242, 192},
};
const std::vector<PageLabel> kLabels = {{25, 224, 72}, {29, 96, 112}, {33, 106, 167}, {38, 106, 246}};
constexpr int kHelpBase = 37;
constexpr int kFirstTransparency = 4;
static_assert(screen_mode::Stored(screen_mode::kWindow) == 0 &&
                  screen_mode::Stored(screen_mode::kFull32) == kFirstTransparency - 1,
              "a display button for each mode, in the modes' order");
constexpr int kLast = 8;

int TransparencyButton(int percent) { return kFirstTransparency + HeldPercent(percent) / 25; }

}  // namespace

CConfigPage4::CConfigPage4(const CPlane& background, CPartGroup& group, CGameVars& vars)
    : buttons_(group, kButtons),
      group_(group),
      vars_(vars),
      revertDisplayMode_(vars.GetScreenModeFlag()),
      revertTransparency_(vars.GetFlag(flag::kWindowTransparency)),
      displayMode_(screen_mode::FromStored(revertDisplayMode_)),
      transparency_(HeldPercent(revertTransparency_)),
      background_(background) {
    buttons_.HoldOnly(0, kFirstTransparency - 1, screen_mode::Stored(displayMode_));
    buttons_.HoldOnly(kFirstTransparency, kLast, TransparencyButton(transparency_));
}

void CConfigPage4::OnMove(CPlane* plane) {
    const std::vector<int> clicked = buttons_.Run(plane, 0, kLast, kHelpBase);
    // Only the last click of a frame counts: a display change is slow.
    if (!clicked.empty()) Click(clicked.back());
}

void CConfigPage4::Click(int b) {
    PlayEffect(group_, SoundEffect::kSettingClick);
    // The click sound starts before the display change holds the frame up.
    if (group_.soundListPlayer) group_.soundListPlayer->StartPending();
    if (b >= kFirstTransparency) {
        transparency_ = (b - kFirstTransparency) * 25;
        vars_.SetWindowTransparency(transparency_);
        buttons_.HoldOnly(kFirstTransparency, kLast, b);
        return;
    }
    displayMode_ = screen_mode::FromStored(ChangeDisplay(b, true));
    buttons_.HoldOnly(0, kFirstTransparency - 1, screen_mode::Stored(displayMode_));
}

int CConfigPage4::ChangeDisplay(int stored, bool releaseAllPictures) {
    // A display change makes every surface again and loses what was drawn
    // into them: the darkened background and the kept capture have no file
    // to load from, so they go to temporary files around the change. They
    // come back in the reverse order: capture first, then background.
    std::optional<CTempFile> backgroundBackup;
    if (background_) backgroundBackup.emplace(background_, "mor");
    std::optional<CTempFile> captureBackup;
    const smart_ptr<CGameSystem> system = group_.GetGameSystem();
    const CPlane capture(system ? system->GetAt(CGameSystem::kCaptureSlot) : smart_ptr<CSurface>());
    if (capture) captureBackup.emplace(capture, "mor");

    if (releaseAllPictures) {
        ReleaseGroupPictures(group_);
    } else if (CHtmlPageView* help = HelpPanel(group_)) {
        help->GetPages().ReleaseAll();
    }
    // The screen mode is marked changed like every other setting, so that the new
    // mode reaches the system data file at once.
    vars_.SetFlag(flag::kScreenMode, stored);
    CGameMain* main = group_.GetGameMain();
    const int inEffect = main ? screen_mode::Stored(main->ApplyScreenModeFlag()) : stored;
    vars_.SetFlag(flag::kScreenMode, inEffect);
    captureBackup.reset();
    return inEffect;
}

void CConfigPage4::Revert() {
    displayMode_ = screen_mode::FromStored(ChangeDisplay(revertDisplayMode_, false));
    transparency_ = revertTransparency_;
    vars_.SetWindowTransparency(revertTransparency_);
}

void CConfigPage4::OnDraw(CPlane* plane) {
    DrawLabels(group_, plane, Labels());
    buttons_.Draw(plane, 0, kLast);
}

const std::vector<PageLabel>& CConfigPage4::Labels() const { return kLabels; }
