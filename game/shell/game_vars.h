#pragma once
// CGameVars: what scenes and the scenario engine hold to read and write the
// system flags and the game variables. Changing a flag marks the system data
// as changed so that it is written on the next step; the named setting
// operations also apply the setting to the sound and message objects at once.

#include <string>

class CGameData;

class CGameVars {
public:
    explicit CGameVars(CGameData* data) : varsData_(data), flagsData_(data) {}
    virtual ~CGameVars() = default;

    // Flag indices come from scripts and save files: a bad read gives 0 and a
    // bad write is ignored.
    int GetFlag(int i) const;
    void SetFlag(int i, int v);

    int GetVar(int i) const;
    void SetVar(int i, int v);
    void AddVar(int i, int v);
    void SubVar(int i, int v);

    int GetFlag1() const { return GetFlag(1); }
    void SetFlag1(int v) { SetDirect(1, v); }
    int GetFlag2() const { return GetFlag(2); }
    void SetFlag2(int v) { SetDirect(2, v); }
    int GetScreenModeFlag() const { return GetFlag(101); }
    void SetScreenModeFlag(int v) { SetDirect(101, v); }
    int GetFlag126() const { return GetFlag(126); }
    void SetFlag126(int v) { SetDirect(126, v); }
    bool IsFlag128Clear() const { return GetFlag(128) == 0; }
    void MarkSystemDataWritten() { SetDirect(128, 1); }

    bool IsVarFrom26(int i) const;
    int CountVarsFrom26() const;
    bool IsFlagSet1600(int i) const { return GetFlag(1600 + i) != 0; }
    void MarkFlag1800(int i, int j) { SetFlag(1800 + 10 * i + j, 1); }
    bool IsFlag1800(int i, int j) const { return GetFlag(1800 + 10 * i + j) != 0; }
    bool IsFlag1700(int i, int j) const { return GetFlag(1700 + 10 * i + j) != 0; }
    void MarkFlag1000(int i) { SetFlag(1000 + i, 1); }
    bool IsFlagFrom1500(int k) const;
    int CountFlagsFrom1500() const;

    void SetFlag102(int v);
    void SetFlag103(int v);
    void SetFlag104(int v);
    void SetFlag105(int v) { SetFlag(105, v); }
    void SetFlag107(int v);
    void SetFlag108(int v);
    void SetFlag115(int v);
    void SetFlag116(int v);

    void InitGameVars();
    void MergeIntoSystemFlags();
    void MarkScenarioSeen(const std::string& name);
    bool CheckCgSeen(const std::string& name, bool mark);
    void SetDefaultSettings();
    void ApplyLoadedSettings();

    bool IsChanged() const { return changed_; }
    // Only the system data writer clears the mark.
    void ClearChanged() { changed_ = false; }

private:
    void SetDirect(int i, int v);

    CGameData* varsData_;
    CGameData* flagsData_;
    bool changed_ = false;
};
