#pragma once
// CGameVars: what scenes and the scenario engine hold to read and write the
// system flags and the game variables. Changing a flag marks the system data
// as changed so that it is written on the next step; the named setting
// operations also apply the setting to the sound and message objects at once.

#include <string>

#include "game/shell/game_numbers.h"
#include "game/shell/mode_numbers.h"
#include "game/shell/scene_numbers.h"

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

    // The setting and mark flags with their own accessors. The message speed,
    // the base mode and the running scene are written without marking the
    // system data as changed.
    int GetMessageSpeed() const { return GetFlag(flag::kMessageSpeed); }
    void SetMessageSpeed(int v) { SetDirect(flag::kMessageSpeed, v); }
    mode::ModeNo GetBaseMode() const { return mode::FromNumber(GetFlag(flag::kBaseMode)); }
    void SetBaseMode(mode::ModeNo m) { SetDirect(flag::kBaseMode, mode::Number(m)); }
    // The mode a choice or a rewind returns to (flag::kReturnMode).
    mode::ModeNo GetReturnMode() const { return mode::FromNumber(GetFlag(flag::kReturnMode)); }
    void SetReturnMode(mode::ModeNo m) { SetFlag(flag::kReturnMode, mode::Number(m)); }
    int GetScreenModeFlag() const { return GetFlag(flag::kScreenMode); }
    void SetScreenModeFlag(int v) { SetDirect(flag::kScreenMode, v); }
    scene::SceneNo GetRunningScene() const { return scene::FromNumber(GetFlag(flag::kRunningScene)); }
    // A scene stores its own kSceneNo; the others name the scene.
    void SetRunningScene(int v) { SetDirect(flag::kRunningScene, v); }
    void SetRunningScene(scene::SceneNo s) { SetRunningScene(scene::Number(s)); }
    bool IsSystemDataUnwritten() const { return GetFlag(flag::kSystemDataWritten) == 0; }
    void MarkSystemDataWritten() { SetDirect(flag::kSystemDataWritten, 1); }

    // Mark i (0..13) of the in-game menu, and how many are set.
    bool IsMenuMarkSet(int i) const;
    int CountMenuMarks() const;
    bool IsRecollectionSeen(int i) const { return GetFlag(flag::RecollectionSeen(i)) != 0; }
    void MarkAlbumEntrySeen(int h, int j) { SetFlag(flag::AlbumEntrySeen(10 * h + j), 1); }
    bool IsAlbumEntrySeen(int h, int j) const { return GetFlag(flag::AlbumEntrySeen(10 * h + j)) != 0; }
    // Memory j of heroine h: the story scenario 10 h + j read.
    bool IsMemoryScenarioRead(int h, int j) const { return GetFlag(flag::StoryScenarioRead(10 * h + j)) != 0; }
    void MarkMusicPlayed(int i) { SetFlag(flag::MusicPlayed(i), 1); }
    // Heroine k's (0..3) ending seen, and how many of the four are.
    bool IsHeroineEndingSeen(int k) const;
    void MarkHeroineEndingSeen(int k);
    int CountHeroineEndingsSeen() const;

    // The settings that reach their objects at once.
    void SetWindowTransparency(int v);
    void SetMusicVolume(int v);
    void SetEffectVolume(int v);
    void SetVoiceVolume(int v) { SetFlag(flag::kVoiceVolume, v); }
    void SetMusicOn(int v);
    void SetEffectsOn(int v);
    void SetWholePictureArea(int v);
    void SetRuby(int v);

    void InitGameVars();
    void MergeIntoSystemFlags();
    void MarkScenarioSeen(const std::string& name);
    bool CheckCgSeen(const std::string& name, bool mark);
    void SetDefaultSettings();
    void ApplyLoadedSettings();

    bool IsChanged() const { return changed_; }
    // Only the system data writer clears the mark, and sets it again when
    // the table it took could not be written.
    void ClearChanged() { changed_ = false; }
    void MarkChanged() { changed_ = true; }

private:
    void SetDirect(int i, int v);

    CGameData* varsData_;
    CGameData* flagsData_;
    bool changed_ = false;
};
