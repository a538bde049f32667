/*
 * Works on two tables fetched anew through the game data on each call: the flags, which outlast a
 * play-through, and the variables of the current story. SetFlag notes real changes in changed_,
 * while SetDirect writes past that note. The setting operations store a flag and also push the
 * value to the objects of the part group. InitGameVars fills a new story's variables from kept
 * flags and MergeIntoSystemFlags carries results back, so both must use the same index mapping.
 */
#include "game/shell/game_vars.h"

#include "game/shell/game_data.h"
#include "game/shell/mode_numbers.h"
#include "game/shell/name_tables.h"
#include "game/shell/part_group_links.h"
#include "game/shell/scene_numbers.h"

namespace {

bool IsFlagIndex(int i) { return i >= 0 && i < kTableSize; }

// The flag that keeps game variable i (var::kKeptVarsFirst..) over play-throughs.
constexpr int KeptVarFlag(int i) { return flag::kKeptVarsFirst + (i - var::kKeptVarsFirst); }
// 25 - 13 + 1 = 13 marks; the fourteenth lies outside the run and needs its own line wherever the
// marks are copied.
constexpr int kKeptMarks = flag::kKeptMarksLast - flag::kKeptMarksFirst + 1;

}  // namespace

int CGameVars::GetFlag(int i) const {
    CFlagTable* flags = flagsData_->FlagTablePtr();
    if (!flags || !IsFlagIndex(i)) return 0;
    return flags->At(i);
}

void CGameVars::SetFlag(int i, int v) {
    CFlagTable* flags = flagsData_->FlagTablePtr();
    if (!flags || !IsFlagIndex(i)) return;
    std::int32_t& slot = flags->At(i);
    // Tested before the slot is overwritten, and sticky: storing 75 over 75 raises no mark, but
    // neither does it drop one raised earlier.
    changed_ = changed_ || slot != v;
    slot = v;
}

void CGameVars::SetDirect(int i, int v) {
    CFlagTable* flags = flagsData_->FlagTablePtr();
    if (flags && IsFlagIndex(i)) flags->At(i) = v;
}

// Without a variable table a read gives -1, where GetFlag gives 0 without its table; the writes
// below are then dropped.
int CGameVars::GetVar(int i) const {
    CVarTable* vars = varsData_->VarTablePtr();
    return vars ? vars->Get(i) : -1;
}

void CGameVars::SetVar(int i, int v) {
    if (CVarTable* vars = varsData_->VarTablePtr()) vars->Set(i, v);
}

void CGameVars::AddVar(int i, int v) {
    if (CVarTable* vars = varsData_->VarTablePtr()) vars->Add(i, v);
}

void CGameVars::SubVar(int i, int v) {
    if (CVarTable* vars = varsData_->VarTablePtr()) vars->Sub(i, v);
}

bool CGameVars::IsMenuMarkSet(int i) const {
    // Mark 12 is variable 38, the last of the run; mark 13 would land on 39, so it is taken from
    // variable 48 instead.
    return GetVar(i == 13 ? var::kMenuMark14 : var::kMenuMarksFirst + i) != 0;
}

int CGameVars::CountMenuMarks() const {
    int count = 0;
    for (int i = var::kMenuMarksFirst; i <= var::kMenuMarksLast; ++i) count += GetVar(i) != 0;
    return count + (GetVar(var::kMenuMark14) != 0);
}

bool CGameVars::IsHeroineEndingSeen(int k) const {
    if (k < 0 || k > 3) return false;
    return GetFlag(flag::kEndingsSeenFirst + EndingFlagOffsets[k]) != 0;
}

void CGameVars::MarkHeroineEndingSeen(int k) {
    if (k >= 0 && k <= 3) SetFlag(flag::kEndingsSeenFirst + EndingFlagOffsets[k], 1);
}

int CGameVars::CountHeroineEndingsSeen() const {
    int count = 0;
    for (int k = 0; k < 4; ++k) count += IsHeroineEndingSeen(k);
    return count;
}

// The band depends on two flags together, so this and SetWholePictureArea each pass their new
// value along with the stored other one.
void CGameVars::SetWindowTransparency(int v) {
    SetFlag(flag::kWindowTransparency, v);
    ApplyBandSettings(*flagsData_->GetPartGroup(), GetFlag(flag::kWholePictureArea), v);
}

void CGameVars::SetWholePictureArea(int v) {
    SetFlag(flag::kWholePictureArea, v);
    ApplyBandSettings(*flagsData_->GetPartGroup(), v, GetFlag(flag::kWindowTransparency));
}

void CGameVars::SetMusicVolume(int v) {
    SetFlag(flag::kMusicVolume, v);
    ApplyMusicVolume(*flagsData_->GetPartGroup(), VolumeToCentibel(v));
}

void CGameVars::SetEffectVolume(int v) {
    SetFlag(flag::kEffectVolume, v);
    ApplySoundListVolume(*flagsData_->GetPartGroup(), VolumeToCentibel(v));
}

void CGameVars::SetMusicOn(int v) {
    ApplyMusicEnable(*flagsData_->GetPartGroup(), v != 0);
    SetFlag(flag::kMusicOn, v);
}

void CGameVars::SetEffectsOn(int v) {
    SetFlag(flag::kEffectsOn, v);
    ApplySoundListEnable(*flagsData_->GetPartGroup(), v != 0);
}

// The message text is also told whether the main scene is running, so the result depends on the
// running-scene flag at the time of the call.
void CGameVars::SetRuby(int v) {
    SetFlag(flag::kRuby, v);
    ApplyMessageTextOption(*flagsData_->GetPartGroup(), v != 0, GetRunningScene() == scene::kMain);
}

void CGameVars::SetDefaultSettings() {
    SetWindowTransparency(50);
    SetMusicVolume(75);
    SetEffectVolume(100);
    SetVoiceVolume(100);
    SetFlag(flag::kTransitionsOn, 1);
    SetMusicOn(1);
    SetEffectsOn(1);
    for (int k = 0; k < flag::kHeroineVoices; ++k) SetFlag(flag::HeroineVoice(k), 1);
    SetWholePictureArea(0);
    SetRuby(0);
    SetMessageSpeed(0);
    SetFlag(flag::MusicPlayed(0), 1);
}

// Runs the loaded values through their own setters: the flags keep their values, so these calls
// raise no change mark, but the sound and message objects receive them.
void CGameVars::ApplyLoadedSettings() {
    SetBaseMode(mode::kReading);
    SetFlag(flag::kScriptAutoPlayEnded, 0);
    SetFlag(flag::kNewStory, 1);
    for (int i = flag::kMemoryChoice; i <= flag::kAlbumEntry; ++i) SetFlag(i, 0);
    SetMusicVolume(GetFlag(flag::kMusicVolume));
    SetEffectVolume(GetFlag(flag::kEffectVolume));
    SetMusicOn(GetFlag(flag::kMusicOn));
    SetEffectsOn(GetFlag(flag::kEffectsOn));
    // Applies the stored window transparency too, so that setting needs no call of its own here.
    SetWholePictureArea(GetFlag(flag::kWholePictureArea));
    // The ruby setting reaches the message text like the others reach their
    // objects; without it a stored "ruby shown" is never applied.
    SetRuby(GetFlag(flag::kRuby));
    SetRunningScene(scene::kLogo);
}

// Clearing must come first, since the ranges filled afterwards lie inside the cleared one.
// Variable 84 is filled from flag 200, and variable 220 from flag 336.
void CGameVars::InitGameVars() {
    for (int i = 0; i < var::kKeptVarsLast; ++i) SetVar(i, 0);
    for (int n = 0; n < kKeptMarks; ++n) SetVar(var::kKeptMarksFirst + n, GetFlag(flag::kKeptMarksFirst + n));
    SetVar(var::kKeptMark14, GetFlag(flag::kKeptMark14));
    // The last kept variable comes from its flag although the clearing stops
    // before it.
    for (int i = var::kKeptVarsFirst; i <= var::kKeptVarsLast; ++i) SetVar(i, GetFlag(KeptVarFlag(i)));
}

void CGameVars::MergeIntoSystemFlags() {
    for (int n = 0; n < kKeptMarks; ++n) {
        // Marks are joined bit by bit, so a kept mark is never lost: flag 1 with variable 2 gives
        // 3. The source is the menu run from 26, while InitGameVars returns the flags to the run
        // from 13.
        SetFlag(flag::kKeptMarksFirst + n, GetFlag(flag::kKeptMarksFirst + n) | GetVar(var::kMenuMarksFirst + n));
    }
    SetFlag(flag::kKeptMark14, GetFlag(flag::kKeptMark14) | GetVar(var::kMenuMark14));
    for (int i = var::kKeptVarsFirst; i <= var::kKeptVarsLast; ++i) {
        // Unlike the marks, these shrink to 0 or 1: a variable holding 5 comes back as 1 in the
        // next story.
        SetFlag(KeptVarFlag(i), (GetVar(i) != 0 || GetFlag(KeptVarFlag(i)) != 0) ? 1 : 0);
    }
}

void CGameVars::MarkScenarioSeen(const std::string& name) {
    for (int k = 0; k < kRecollectionNameCount; ++k) {
        // Only the first table entry contained in the name is marked, so the table's order decides
        // between overlapping names.
        if (name.find(RecollectionNameTable[k]) != std::string::npos) {
            SetFlag(flag::RecollectionSeen(k), 1);
            break;
        }
    }
    for (int k = 0; k < kStoryScenarioNameCount; ++k) {
        const std::string file = std::string("scenario/") + StoryScenarioNameTable[k] + ".html";
        if (name.find(file) != std::string::npos) SetFlag(flag::StoryScenarioRead(k), 1);
    }
}

// Reports whether the picture was seen before this call, even when it marks it: the first marking
// call gives false, the next true. A name matching no entry gives false and marks nothing.
bool CGameVars::CheckCgSeen(const std::string& name, bool mark) {
    int k = 0;
    while (k < kCgNameCount && name.find(CgNameTable[k]) == std::string::npos) ++k;
    if (k == kCgNameCount) return false;
    // "cg_n017" is contained in "cg_n017b", which is the next entry.
    if (std::string(CgNameTable[k]) == "cg_n017" && name.find("cg_n017b") != std::string::npos) ++k;
    const bool seen = GetFlag(flag::CgSeen(k)) != 0;
    if (mark) SetFlag(flag::CgSeen(k), 1);
    return seen;
}
