#include "game/menus/save_manager.h"

#include <algorithm>

#include <cstdio>
#include <utility>
#include <vector>

#include "frame/file.h"
#include "frame/load_report.h"
#include "frame/serialize.h"
#include "game/engine/message_step.h"
#include "game/engine/scenario_engine.h"
#include "game/engine/scenario_state.h"
#include "game/shell/game_folder.h"
#include "game/shell/game_vars.h"
#include "game/shell/save_folder.h"
#include "game/shell/system_data.h"
#include "platform/diagnostics.h"
#include "platform/file_system.h"

namespace {

smart_ptr<SaveSlotRecord> EmptyRecord(int slot) {
    smart_ptr<SaveSlotRecord> record;
    record.AddNew();
    record->isResumeSlot = slot == -1;
    record->state.MarkUnloaded();
    return record;
}

}  // namespace

CSaveManager::CSaveManager() {
    Clear();
    RemoveStaleFiles();
}

void CSaveManager::RemoveStaleFiles() {
    // A new file in the save folder may be another copy's save in progress
    // unless this process holds the folder. No folder, nothing left there.
    const std::shared_ptr<CSaveFolder> folder = CSaveFolder::Get(false);
    if (!folder || ClaimGameFolder(nullptr, false) != GameFolderUse::Ours) return;
    // This process's own new file of the system data, being written on its
    // writer's thread, is no earlier run's: it is finished first.
    FlushSystemData();
    const int removed = folder->RemoveStale();
    if (removed > 0)
        platform::ReportError("CSaveManager: removed " + std::to_string(removed) +
                              " unfinished save file(s) left by an earlier run");
}

void CSaveManager::Clear() {
    saveCounter_ = 0;
    cleared_ = 0;
}

std::string CSaveManager::SlotFileName(int slot) {
    return std::string("./") + CSaveFolder::kName + "/" + SlotName(slot);
}

std::string CSaveManager::SlotName(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "save%02d.sav", slot);
    return name;
}

bool CSaveManager::WriteSlot(int slot, smart_ptr<SaveSlotRecord> record) {
    std::vector<std::uint8_t> bytes;
    return EncodeSlot(slot, record, bytes) && WriteSlotBytes(slot, bytes);
}

bool CSaveManager::EncodeSlot(int slot, smart_ptr<SaveSlotRecord> record, std::vector<std::uint8_t>& bytes) {
    if (!record) return false;
    record->isResumeSlot = slot == -1;
    const auto tooLarge = [&] {
        platform::ReportError("CSaveManager: the record for " + SlotFileName(slot) + " is too large to save");
        return false;
    };
    // A file the reader would refuse must not replace a good one. A record
    // that writes the engine's own histories (the resume save, on every page
    // with text) is measured as it is written instead: its thousands of
    // states lie all over the heap, and counting them first read each twice.
    // It is reserved as large as the last such record and a few pages more.
    const bool fromEngine = record->historyA || record->historyB;
    const std::size_t size =
        fromEngine ? std::max(lastViewBytes_, record->StoredSizeEstimate()) + 4 * CScenarioState::kMaxStoredSize
                   : record->StoredSize();
    if (!fromEngine && size > SaveSlotRecord::kMaxFileSize) return tooLarge();
    // Made in one piece (a resume save of long histories is megabytes), in
    // the memory the caller's vector already holds.
    CSerialize stream;
    stream.GetBuffer().swap(bytes);
    stream.SetStoring(true);
    stream.GetBuffer().reserve(size);
    stream.Serialize(*record);
    bytes.swap(stream.GetBuffer());
    if (!fromEngine) return true;
    lastViewBytes_ = bytes.size();
    return bytes.size() <= SaveSlotRecord::kMaxFileSize || tooLarge();
}

bool CSaveManager::WriteSlotBytes(int slot, const std::vector<std::uint8_t>& bytes) {
    const std::shared_ptr<CSaveFolder> folder = CSaveFolder::Get(true);
    return folder && WriteSlotFile(*folder, SlotName(slot), bytes) == platform::WriteResult::Done;
}

platform::WriteResult CSaveManager::WriteSlotFile(const CSaveFolder& folder, const std::string& name,
                                                  const std::vector<std::uint8_t>& bytes) {
    // A new file, then the rename and the folder flushed, in the folder held.
    return folder.WriteFile(name, bytes.data(), bytes.size());
}

smart_ptr<SaveSlotRecord> CSaveManager::ReadSlot(int slot) {
    const std::string name = SlotFileName(slot);
    // Only the loose file of the save folder, by its rule: a link that leads
    // out of it is not read (said once), and the slot reads as empty.
    std::vector<std::uint8_t> bytes;
    if (const CSaveFolder::Read read = ReadSaveFile(SlotName(slot), bytes, SaveSlotRecord::kMaxFileSize);
        read != CSaveFolder::Read::kRead) {
        if (read == CSaveFolder::Read::kTooLarge)
            platform::ReportError("CSaveManager: " + name + " is too large for a save; the slot reads as empty");
        return EmptyRecord(slot);
    }
    smart_ptr<SaveSlotRecord> record;
    record.AddNew();
    if (!ReadSlotRecord(bytes, slot == -1, *record))
        platform::ReportError("CSaveManager: " + name + " is damaged; the slot reads as empty");
    return record;
}

smart_ptr<SaveSlotRecord> CSaveManager::MakeRecordHead(CScenarioEngine& engine) {
    smart_ptr<SaveSlotRecord> record;
    record.AddNew();
    record->time = platform::GetLocalTime();
    record->serial = saveCounter_ + 1;
    record->cleared = cleared_;
    // The page shown now is the last state of the history; before the first
    // page advance (a load of a slot without lists, a memory scene) there is
    // none yet, and the engine is asked directly.
    smart_ptr<CScenarioState> shown;
    if (!engine.GetStateHistory().empty()) shown = engine.GetStateHistory().back();
    if (!shown) shown = engine.CaptureState();
    record->state = *shown;
    return record;
}

smart_ptr<SaveSlotRecord> CSaveManager::MakeRecord(smart_ptr<CScenarioEngine> engine) {
    smart_ptr<SaveSlotRecord> record = MakeRecordHead(*engine);
    record->stateListA.reserve(engine->GetStateHistory().size());
    record->stateListB.reserve(engine->GetChoiceHistory().size());
    for (const smart_ptr<CScenarioState>& s : engine->GetStateHistory())
        if (s) record->stateListA.push_back(*s);
    for (const smart_ptr<CScenarioState>& s : engine->GetChoiceHistory())
        if (s) record->stateListB.push_back(*s);
    return record;
}

bool CSaveManager::SaveGame(int slot, smart_ptr<CScenarioEngine> engine, bool clearData) {
    const smart_ptr<SaveSlotRecord> record = MakeSaveRecord(slot, engine, clearData);
    return record && WriteSlot(slot, record);
}

smart_ptr<SaveSlotRecord> CSaveManager::MakeSaveRecord(int slot, smart_ptr<CScenarioEngine> engine, bool clearData) {
    if (!engine) return smart_ptr<SaveSlotRecord>();
    smart_ptr<SaveSlotRecord> record = MakeRecord(engine);
    CountSave(slot, *record, clearData);
    return record;
}

bool CSaveManager::EncodeResumeSave(CScenarioEngine& engine, std::vector<std::uint8_t>& bytes) {
    smart_ptr<SaveSlotRecord> record = MakeRecordHead(engine);
    // Written from where they are: no copy of the histories, which a long
    // play makes thousands of states long.
    record->historyA = &engine.GetStateHistory();
    record->historyB = &engine.GetChoiceHistory();
    CountSave(-1, *record, false);
    return EncodeSlot(-1, record, bytes);
}

void CSaveManager::CountSave(int slot, SaveSlotRecord& record, bool clearData) {
    if (clearData) {
        record.cleared = 1;
        record.time.wDayOfWeek = SaveSlotRecord::kClearDataDay;
    } else {
        if (slot == -1) --record.serial;
        saveCounter_ = record.serial;
    }
}

bool CSaveManager::LoadGame(int slot, smart_ptr<CScenarioEngine> engine) {
    const smart_ptr<SaveSlotRecord> record = ReadSlot(slot);
    if (!engine || !IsSlotUsed(record) || !CanStart(*record, *engine)) return false;
    saveCounter_ = record->serial;
    cleared_ = record->cleared;
    if (!StartGame(record, engine)) return false;
    // Only CONTINUE (the resume slot) comes back to where the story stood:
    // the page it shows is the resume point's until the story is read on.
    // Any other game loaded is another reading, whatever page it shows.
    engine->SetOnResumedPage(record->isResumeSlot);
    return true;
}

bool CSaveManager::CanStart(const SaveSlotRecord& record, CScenarioEngine& engine) {
    if (!record.IsClearData()) return CheckRestorable(engine, record.state) == RestoreResult::kRestored;
    CFile file;
    std::vector<std::uint8_t> text;
    const int read = file.ReadVector(kNewGameScenario, text);
    if (read == 0) return true;
    platform::ReportError(std::string("CSaveManager: a game from clear data cannot start: \"") + kNewGameScenario +
                          "\" not loaded: " + ReadFailureReason(read, file.GetOpenError()));
    return false;
}

bool CSaveManager::StartGame(smart_ptr<SaveSlotRecord> record, smart_ptr<CScenarioEngine> engine) {
    if (!record || !engine || !IsSlotUsed(record) || !CanStart(*record, *engine)) return false;
    // The story on screen (a load from the in-game menu) ends here as one
    // ended before a load from the title: no plate, voice or sound of it
    // carries over into the game loaded.
    engine->ClearStoryLeftovers();
    if (record->IsClearData()) {
        // A new game begins in silence, as from the title; its scenario
        // starts its own music.
        engine->PlayBgm(-1, true);
        engine->ClearHistory();
        // The new game's variables are in place before its first message runs.
        if (engine->GetGameVars()) {
            engine->GetGameVars()->InitGameVars();
            engine->GetGameVars()->SetVar(var::kFromClearData, 1);
        }
        return engine->StartScenario(kNewGameScenario) != MessageStep::kNotStarted;
    }
    auto state = MakeSmart<CScenarioState>(record->state);
    if (engine->RestoreState(state, false, true) == RestoreResult::kRefused) return false;
    std::vector<smart_ptr<CScenarioState>> states;
    std::vector<smart_ptr<CScenarioState>> choices;
    states.reserve(record->stateListA.size());
    choices.reserve(record->stateListB.size());
    for (const CScenarioState& s : record->stateListA) states.push_back(MakeSmart<CScenarioState>(s));
    for (const CScenarioState& s : record->stateListB) choices.push_back(MakeSmart<CScenarioState>(s));
    engine->SetHistory(std::move(states), std::move(choices));
    return true;
}

bool CSaveManager::IsSlotUsed(smart_ptr<SaveSlotRecord> record) { return record && !record->state.IsUnloaded(); }

smart_ptr<CSaveManager> GetSaveManager() {
    static smart_ptr<CSaveManager> holder;
    if (!holder) holder.AddNew();
    return holder;
}
