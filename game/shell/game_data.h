#pragma once
// CGameData: the game variables, the system flags, the shared part group and
// the accessor scenes use, and the dispatcher that turns the message a scene
// ended with into the creation message of the next scene.

#include <cstdint>

#include "frame/serialize.h"
#include "frame/smart_ptr.h"
#include "game/shell/flag_table.h"
#include "game/shell/game_vars.h"
#include "game/shell/part_group.h"
#include "game/shell/scene_numbers.h"

// Scene 38 is no scene: the message that names it ends the game.
constexpr int kQuitScene = 38;

class CGameData {
public:
    CGameData();
    virtual ~CGameData();
    CGameData(const CGameData&) = delete;
    CGameData& operator=(const CGameData&) = delete;

    void SetVarTable(smart_ptr<CVarTable> vars) { vars_ = vars; }
    smart_ptr<CFlagTable> GetFlagTable() const { return flags_; }
    void SetFlagTable(smart_ptr<CFlagTable> flags) { flags_ = flags; }
    smart_ptr<CPartGroup> GetPartGroup() const { return partGroup_; }
    // Unchecked views for the accessor: null while a table is not set.
    CVarTable* VarTablePtr() const { return vars_.get(); }
    CFlagTable* FlagTablePtr() const { return flags_.get(); }
    smart_ptr<CGameVars> GetGameVars() const { return gameVars_; }

    // The references that travel in messages in place of the objects.
    std::int32_t GetPartGroupRef() const { return partGroupRef_; }
    std::int32_t GetGameVarsRef() const { return gameVarsRef_; }

    smart_ptr<CSerialize> DispatchMessage(smart_ptr<CSerialize> request);
    smart_ptr<CSerialize> MakeMessage(int n);
    smart_ptr<CSerialize> MakeMessage(scene::SceneNo s) { return MakeMessage(scene::Number(s)); }
    smart_ptr<CSerialize> MakeQuitMessage();

private:
    smart_ptr<CSerialize> MakeEventSelectMessage(CSerialize& request);
    void ResetVars();

    smart_ptr<CVarTable> vars_;
    smart_ptr<CFlagTable> flags_;
    smart_ptr<CPartGroup> partGroup_;
    smart_ptr<CGameVars> gameVars_;
    std::int32_t partGroupRef_ = 0;
    std::int32_t gameVarsRef_ = 0;
};
