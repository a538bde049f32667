#pragma once
// CSaveManager: the numbered save slots. A slot is one file,
// "./save/save%02d.sav" under the base folder (slot -1, the resume slot, is
// "save-1.sav"); 0..39 are the data screen's, -1 the one the message mode
// rewrites on every page, 50..52, 60..62, 70..72 and 80..82 the bookmarks.
//
// Writing goes through the replace-by-rename road: a crash at any moment
// leaves the old file or the new one, never a torn one. Reading takes only
// the loose file (never an archive or a search folder, so a deleted slot
// cannot come back from elsewhere) and gives the empty-slot record for a
// file that is missing, unreadable or wrong in any way. Both keep to the
// rule of the save folder (game/shell/save_folder.h): a slot whose link
// leads out of it is neither read nor written.
//
// One manager serves the whole process (GetSaveManager); it also counts the
// saves made, for the serial number each record shows.

#include <cstdint>
#include <string>
#include <vector>

#include "frame/smart_ptr.h"
#include "game/menus/save_slot_record.h"
#include "platform/file_system.h"

class CSaveFolder;
class CScenarioEngine;

class CSaveManager {
public:
    // Clears the counters, and deletes what a save interrupted by a crash
    // left in the save folder (no save of this process is under way yet).
    CSaveManager();
    // Deletes the new files that saves interrupted by a crash left in the
    // save folder, and says how many went. The game does this first thing,
    // before it writes anything there; only when this process holds the game
    // folder (ClaimGameFolder), so never while another copy writes there.
    static void RemoveStaleFiles();
    virtual ~CSaveManager() = default;

    // Writes the engine's game into the slot. A clear-data save is marked as
    // such and takes the next number without counting it; a resume save
    // (slot -1) carries the current number; any other save counts one more.
    // True when the file was written.
    bool SaveGame(int slot, smart_ptr<CScenarioEngine> engine, bool clearData);
    // SaveGame without the write: the record it would write, with the
    // counters moved as SaveGame moves them.
    smart_ptr<SaveSlotRecord> MakeSaveRecord(int slot, smart_ptr<CScenarioEngine> engine, bool clearData);
    // MakeSaveRecord and EncodeSlot for the resume slot in one, the same
    // bytes, but with the histories written straight from the engine's
    // instead of copied into a record first. `bytes` is replaced; the memory
    // it holds is used for the new bytes where it is large enough.
    bool EncodeResumeSave(CScenarioEngine& engine, std::vector<std::uint8_t>& bytes);
    // Reads the slot and starts play from it; takes over its number and
    // cleared mark. False, with the engine and the counters untouched, when
    // the slot is empty or its game cannot be restored.
    bool LoadGame(int slot, smart_ptr<CScenarioEngine> engine);
    // A record of the engine's game now: the local time, the next number, the
    // shown page's state (the last of the state history, or a capture when
    // the history is empty) and copies of both histories.
    smart_ptr<SaveSlotRecord> MakeRecord(smart_ptr<CScenarioEngine> engine);
    // Starts play from a record. The story on screen goes first, as at its
    // end: its name plate, voice, sound effects and popups. A clear-data
    // record starts a new game (no music, fresh variables,
    // var::kFromClearData set, then "./scenario/1-02.html"); another is
    // restored with a transition and its histories replace the engine's.
    // False, with nothing changed, when the record cannot be started.
    bool StartGame(smart_ptr<SaveSlotRecord> record, smart_ptr<CScenarioEngine> engine);

    // False when the file could not be written, also after making the save
    // folder and trying once more; the old file is then left as it was.
    bool WriteSlot(int slot, smart_ptr<SaveSlotRecord> record);
    // WriteSlot in two steps: the file's bytes (false, with a report, when
    // the record is too large for a slot file), then the write of those
    // bytes, which touches nothing of the manager and may run on any thread.
    bool EncodeSlot(int slot, smart_ptr<SaveSlotRecord> record, std::vector<std::uint8_t>& bytes);
    static bool WriteSlotBytes(int slot, const std::vector<std::uint8_t>& bytes);
    // WriteSlotBytes to the file `name` of a save folder taken before
    // (game/shell/save_folder.h), so that a write on another thread does not
    // read the base folder. LeftFolder (said once) for a name whose link
    // leads out of the folder: nothing is written there.
    static platform::WriteResult WriteSlotFile(const CSaveFolder& folder, const std::string& name,
                                               const std::vector<std::uint8_t>& bytes);
    // Never fails: a slot that cannot be read yields the empty-slot record.
    smart_ptr<SaveSlotRecord> ReadSlot(int slot);
    // False for the empty-slot record (and for no record at all).
    bool IsSlotUsed(smart_ptr<SaveSlotRecord> record);
    // A new game: no saves counted, not descended from clear data.
    void Clear();

    // The serial number of the last save made or loaded.
    std::uint32_t GetSaveCounter() const { return saveCounter_; }
    // Set while the running game descends from a clear-data save.
    std::uint8_t GetCleared() const { return cleared_; }

    // "./save/save%02d.sav" for the slot, as the game names it.
    static std::string SlotFileName(int slot);
    // "save%02d.sav": its name in the save folder.
    static std::string SlotName(int slot);
    // Where a game started from clear data begins.
    static constexpr const char* kNewGameScenario = "./scenario/1-02.html";

private:
    // The checks StartGame makes before anything changes.
    static bool CanStart(const SaveSlotRecord& record, CScenarioEngine& engine);

    // A record of the engine's game without its histories: MakeRecord's time,
    // number, cleared mark and shown page.
    smart_ptr<SaveSlotRecord> MakeRecordHead(CScenarioEngine& engine);
    // Moves the save counter for a save into the slot, and marks a clear-data
    // record, as MakeSaveRecord describes.
    void CountSave(int slot, SaveSlotRecord& record, bool clearData);
    std::uint32_t saveCounter_ = 0;
    std::uint8_t cleared_ = 0;
    // The bytes of the last record encoded with the engine's own histories
    // (the resume save): the next one is reserved a little larger.
    std::size_t lastViewBytes_ = 0;
};

// The process's one save manager, made by its first user and destroyed at
// exit.
smart_ptr<CSaveManager> GetSaveManager();
