#include "game/shell/game_vars.h"

#include "game/shell/game_data.h"
#include "game/shell/name_tables.h"
#include "game/shell/part_group_links.h"

namespace {

bool IsFlagIndex(int i) { return i >= 0 && i < kTableSize; }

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
    changed_ = changed_ || slot != v;
    slot = v;
}

void CGameVars::SetDirect(int i, int v) {
    CFlagTable* flags = flagsData_->FlagTablePtr();
    if (flags && IsFlagIndex(i)) flags->At(i) = v;
}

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

bool CGameVars::IsVarFrom26(int i) const { return GetVar(i == 13 ? 48 : 26 + i) != 0; }

int CGameVars::CountVarsFrom26() const {
    int count = 0;
    for (int i = 26; i <= 38; ++i) count += GetVar(i) != 0;
    return count + (GetVar(48) != 0);
}

bool CGameVars::IsFlagFrom1500(int k) const {
    if (k < 0 || k > 3) return false;
    return GetFlag(1500 + EndingFlagOffsets[k]) != 0;
}

int CGameVars::CountFlagsFrom1500() const {
    int count = 0;
    for (int k = 0; k < 4; ++k) count += IsFlagFrom1500(k);
    return count;
}

void CGameVars::SetFlag102(int v) {
    SetFlag(102, v);
    ApplyBandSettings(*flagsData_->GetPartGroup(), GetFlag(115), v);
}

void CGameVars::SetFlag115(int v) {
    SetFlag(115, v);
    ApplyBandSettings(*flagsData_->GetPartGroup(), v, GetFlag(102));
}

void CGameVars::SetFlag103(int v) {
    SetFlag(103, v);
    ApplyMusicVolume(*flagsData_->GetPartGroup(), VolumeToCentibel(v));
}

void CGameVars::SetFlag104(int v) {
    SetFlag(104, v);
    ApplySoundListVolume(*flagsData_->GetPartGroup(), VolumeToCentibel(v));
}

void CGameVars::SetFlag107(int v) {
    ApplyMusicEnable(*flagsData_->GetPartGroup(), v != 0);
    SetFlag(107, v);
}

void CGameVars::SetFlag108(int v) {
    SetFlag(108, v);
    ApplySoundListEnable(*flagsData_->GetPartGroup(), v != 0);
}

void CGameVars::SetFlag116(int v) {
    SetFlag(116, v);
    ApplyMessageTextOption(*flagsData_->GetPartGroup(), v != 0, GetFlag126() == 27);
}

void CGameVars::SetDefaultSettings() {
    SetFlag102(50);
    SetFlag103(75);
    SetFlag104(100);
    SetFlag105(100);
    SetFlag(106, 1);
    SetFlag107(1);
    SetFlag108(1);
    for (int i = 109; i <= 113; ++i) SetFlag(i, 1);
    SetFlag115(0);
    SetFlag116(0);
    SetFlag1(0);
    SetFlag(1000, 1);
}

void CGameVars::ApplyLoadedSettings() {
    SetFlag2(0);
    SetFlag(127, 0);
    SetFlag(130, 1);
    for (int i = 131; i <= 134; ++i) SetFlag(i, 0);
    SetFlag103(GetFlag(103));
    SetFlag104(GetFlag(104));
    SetFlag107(GetFlag(107));
    SetFlag108(GetFlag(108));
    SetFlag115(GetFlag(115));
    // The ruby setting reaches the message text like the others reach their
    // objects; without it a stored "ruby shown" is never applied.
    SetFlag116(GetFlag(116));
    SetFlag126(2);
}

void CGameVars::InitGameVars() {
    for (int i = 0; i <= 219; ++i) SetVar(i, 0);
    for (int i = 13; i <= 25; ++i) SetVar(i, GetFlag(i));
    SetVar(47, GetFlag(47));
    // Variable 220 comes from flag 336 although the clearing stops at 219.
    for (int i = 84; i <= 220; ++i) SetVar(i, GetFlag(i + 116));
}

void CGameVars::MergeIntoSystemFlags() {
    for (int i = 13; i <= 25; ++i) SetFlag(i, GetFlag(i) | GetVar(i + 13));
    SetFlag(47, GetFlag(47) | GetVar(48));
    for (int i = 84; i <= 220; ++i) SetFlag(i + 116, (GetVar(i) != 0 || GetFlag(i + 116) != 0) ? 1 : 0);
}

void CGameVars::MarkScenarioSeen(const std::string& name) {
    for (int k = 0; k < kRecollectionNameCount; ++k) {
        if (name.find(RecollectionNameTable[k]) != std::string::npos) {
            SetFlag(1600 + k, 1);
            break;
        }
    }
    for (int k = 0; k < kStoryScenarioNameCount; ++k) {
        const std::string file = std::string("scenario/") + StoryScenarioNameTable[k] + ".html";
        if (name.find(file) != std::string::npos) SetFlag(1700 + k, 1);
    }
}

bool CGameVars::CheckCgSeen(const std::string& name, bool mark) {
    int k = 0;
    while (k < kCgNameCount && name.find(CgNameTable[k]) == std::string::npos) ++k;
    if (k == kCgNameCount) return false;
    // "cg_n017" is contained in "cg_n017b", which is the next entry.
    if (std::string(CgNameTable[k]) == "cg_n017" && name.find("cg_n017b") != std::string::npos) ++k;
    const bool seen = GetFlag(1100 + k) != 0;
    if (mark) SetFlag(1100 + k, 1);
    return seen;
}
