/*
 * Runs the sound settings as two views, switches and volumes, over one list of 31 buttons. A click
 * changes one member or the view; Synchronise then writes the whole page to the variables, and
 * HoldCurrent makes the held buttons match. The constructor keeps the flags as read for Revert
 * beside fitted copies for the buttons, and writes nothing itself.
 */
#include "game/menus/config_pages.h"
#include "game/menus/menu_parts.h"
#include "game/menus/settings_values.h"
#include "game/shell/button.h"
#include "game/shell/game_vars.h"

namespace {

// View 0 (switches): 0/1 music on/off, 2/3 sound effects on/off, 4..13 the
// five heroine voices on/off in pairs, 14 to the volumes. View 1: 15..19,
// 20..24 and 25..29 the music, sound-effect and voice volumes 0, 25, .. 100,
// 30 back to the switches.
std::vector<PageButtonSpec> MakeButtons() {
    std::vector<PageButtonSpec> buttons = {
        {206, 122, 196}, {272, 122, 200}, {206, 162, 196}, {272, 162, 200}, {206, 202, 196},
        {272, 202, 200}, {398, 202, 196}, {464, 202, 200}, {206, 242, 196}, {272, 242, 200},
        {398, 242, 196}, {464, 242, 200}, {206, 282, 196}, {272, 282, 200}, {398, 122, 204},
    };
    const int xs[5] = {184, 254, 324, 394, 464};
    for (int y : {162, 202, 242}) {
        // The push order fixes the indices: the row at y 162 becomes 15..19, 202 becomes 20..24
        // and 242 becomes 25..29, so the constants below depend on it.
        for (int i = 0; i < 5; ++i) buttons.push_back({xs[i], y, 176 + 4 * i});
    }
    buttons.push_back({398, 122, 208});
    return buttons;
}

const std::vector<PageLabel> kSwitchLabels = {
    {200, 224, 72},  {201, 96, 112},  {202, 115, 128}, {203, 116, 168}, {204, 112, 207},
    {205, 176, 207}, {206, 347, 207}, {207, 176, 247}, {208, 347, 247}, {209, 154, 287},
};
const std::vector<PageLabel> kVolumeLabels = {
    {210, 224, 72}, {201, 96, 112}, {202, 112, 168}, {203, 113, 208}, {204, 107, 247},
};
constexpr int kHelpBase = 54;
constexpr int kToVolumes = 14;
constexpr int kMusicVolume = 15;
constexpr int kEffectVolume = 20;
constexpr int kVoiceVolume = 25;
constexpr int kToSwitches = 30;

// Each step of 25 is one button: 75 percent with base 15 gives 15 + 3 = 18.
int VolumeButton(int base, int percent) { return base + HeldPercent(percent) / 25; }

}  // namespace

CConfigPage3::CConfigPage3(CPartGroup& group, CGameVars& vars)
    : group_(group),
      vars_(vars),
      buttons_(group, MakeButtons()),
      revertMusic_(vars.GetFlag(flag::kMusicOn)),
      music_(HeldSwitch(revertMusic_)),
      revertEffects_(vars.GetFlag(flag::kEffectsOn)),
      effects_(HeldSwitch(revertEffects_)),
      revertMusicVolume_(vars.GetFlag(flag::kMusicVolume)),
      musicVolume_(HeldPercent(revertMusicVolume_)),
      revertEffectVolume_(vars.GetFlag(flag::kEffectVolume)),
      effectVolume_(HeldPercent(revertEffectVolume_)),
      revertVoiceVolume_(vars.GetFlag(flag::kVoiceVolume)),
      voiceVolume_(HeldPercent(revertVoiceVolume_)) {
    for (int k = 0; k < kVoices; ++k) {
        revertVoice_[k] = vars.GetFlag(flag::HeroineVoice(k));
        voice_[k] = HeldSwitch(revertVoice_[k]);
    }
    // The two view buttons hold no setting, so they are momentary and HoldCurrent leaves them out.
    buttons_.At(kToVolumes).SetState(ButtonState::kMomentary);
    buttons_.At(kToSwitches).SetState(ButtonState::kMomentary);
    // The stored settings took effect at start-up: opening the page only
    // shows them.
    HoldCurrent();
}

void CConfigPage3::OnMove(CPlane* plane) {
    // Only the buttons of the shown view are run, because the views overlap on screen: 14 and 30
    // stand at the same place.
    const int first = view_ == 0 ? 0 : kMusicVolume;
    const int last = view_ == 0 ? kToVolumes : kToSwitches;
    for (int b : buttons_.Run(plane, first, last, kHelpBase)) Click(b);
}

void CConfigPage3::Click(int b) {
    if (b <= 1) {
        music_ = b == 0 ? 1 : 0;
    } else if (b <= 3) {
        effects_ = b == 2 ? 1 : 0;
    } else if (b < kToVolumes) {
        // Pairs start at 4 with the even button on: b = 9 gives voice (9 - 4) / 2 = 2, switched
        // off.
        voice_[(b - 4) / 2] = b % 2 == 0 ? 1 : 0;
    } else if (b == kToVolumes) {
        view_ = 1;
    } else if (b == kToSwitches) {
        // Tested before the volume ranges, since the last branch would turn button 30 into a voice
        // volume of (30 - 25) * 25 = 125.
        view_ = 0;
    } else if (b < kEffectVolume) {
        musicVolume_ = (b - kMusicVolume) * 25;
    } else if (b < kVoiceVolume) {
        effectVolume_ = (b - kEffectVolume) * 25;
    } else {
        voiceVolume_ = (b - kVoiceVolume) * 25;
    }
    SetMouseGuard(group_, guard::kAfterClick);
    // Reached by a view change too, so any click on the page replaces out-of-range stored values
    // with the fitted ones.
    Synchronise();
}

void CConfigPage3::Synchronise() {
    vars_.SetMusicOn(music_);
    vars_.SetEffectsOn(effects_);
    for (int k = 0; k < kVoices; ++k) vars_.SetFlag(flag::HeroineVoice(k), voice_[k]);
    vars_.SetMusicVolume(musicVolume_);
    vars_.SetEffectVolume(effectVolume_);
    vars_.SetVoiceVolume(voiceVolume_);
    HoldCurrent();
}

void CConfigPage3::HoldCurrent() {
    buttons_.HoldOnly(0, 1, music_ ^ 1);
    buttons_.HoldOnly(2, 3, 2 + (effects_ ^ 1));
    // Voice 2 owns buttons 8 and 9; when it is off, 4 + 4 + 1 holds button 9.
    for (int k = 0; k < kVoices; ++k) buttons_.HoldOnly(4 + 2 * k, 5 + 2 * k, 4 + 2 * k + (voice_[k] ^ 1));
    buttons_.HoldOnly(kMusicVolume, kMusicVolume + 4, VolumeButton(kMusicVolume, musicVolume_));
    buttons_.HoldOnly(kEffectVolume, kEffectVolume + 4, VolumeButton(kEffectVolume, effectVolume_));
    buttons_.HoldOnly(kVoiceVolume, kVoiceVolume + 4, VolumeButton(kVoiceVolume, voiceVolume_));
}

void CConfigPage3::OnDraw(CPlane* plane) {
    DrawLabels(group_, plane, Labels());
    if (view_ == 0)
        buttons_.Draw(plane, 0, kToVolumes);
    else
        buttons_.Draw(plane, kMusicVolume, kToSwitches);
}

// Restores the variables from the unfitted values read at opening; the current members and the
// held buttons stay as they are.
void CConfigPage3::Revert() {
    vars_.SetMusicOn(revertMusic_);
    vars_.SetEffectsOn(revertEffects_);
    for (int k = 0; k < kVoices; ++k) vars_.SetFlag(flag::HeroineVoice(k), revertVoice_[k]);
    vars_.SetMusicVolume(revertMusicVolume_);
    vars_.SetEffectVolume(revertEffectVolume_);
    vars_.SetVoiceVolume(revertVoiceVolume_);
}

const std::vector<PageLabel>& CConfigPage3::Labels() const { return view_ == 0 ? kSwitchLabels : kVolumeLabels; }
