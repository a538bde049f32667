#include "game/menus/save_manager.h"

#include <cstdio>
#include <vector>

#include "frame/file.h"
#include "frame/serialize.h"
#include "platform/diagnostics.h"
#include "platform/file_system.h"

namespace {

// The bytes of a loose file under the base folder; false when there is none
// or it cannot be read whole, or it is larger than any slot file.
bool ReadLooseFile(const std::string& name, std::vector<std::uint8_t>& bytes, bool& tooLarge) {
    tooLarge = false;
    platform::InputFile file;
    if (!file.Open(CFile::GetFullPath(name))) return false;
    std::uint64_t size = 0;
    if (!file.Size(size)) return false;
    if (size > SaveSlotRecord::kMaxFileSize) {
        tooLarge = true;
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    return (size == 0 || file.Read(bytes.data(), bytes.size())) && file.Close();
}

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
    const int removed = platform::RemoveStaleReplacements(CFile::GetFullPath(kSaveFolder));
    if (removed > 0)
        platform::ReportError("CSaveManager: removed " + std::to_string(removed) +
                              " unfinished save file(s) left by an earlier run");
}

void CSaveManager::Clear() {
    saveCounter_ = 0;
    cleared_ = 0;
}

std::string CSaveManager::SlotFileName(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "./save/save%02d.sav", slot);
    return name;
}

bool CSaveManager::WriteSlot(int slot, smart_ptr<SaveSlotRecord> record) {
    if (!record) return false;
    const std::string name = SlotFileName(slot);
    record->isResumeSlot = slot == -1;
    CSerialize stream;
    stream.Clear();
    stream.SetStoring(true);
    stream.Serialize(*record);
    // A file the reader would refuse must not replace a good one.
    if (stream.GetBuffer().size() > SaveSlotRecord::kMaxFileSize) {
        platform::ReportError("CSaveManager: the record for " + name + " is too large to save");
        return false;
    }
    if (stream.Save(name) == 0) return true;
    platform::MakeDirectory(CFile::GetFullPath(kSaveFolder));
    return stream.Save(name) == 0;
}

smart_ptr<SaveSlotRecord> CSaveManager::ReadSlot(int slot) {
    const std::string name = SlotFileName(slot);
    std::vector<std::uint8_t> bytes;
    bool tooLarge = false;
    if (!ReadLooseFile(name, bytes, tooLarge)) {
        if (tooLarge) platform::ReportError("CSaveManager: " + name + " is too large for a save; the slot reads as empty");
        return EmptyRecord(slot);
    }
    smart_ptr<SaveSlotRecord> record;
    record.AddNew();
    if (!ReadSlotRecord(bytes, slot == -1, *record))
        platform::ReportError("CSaveManager: " + name + " is damaged; the slot reads as empty");
    return record;
}

bool CSaveManager::IsSlotUsed(smart_ptr<SaveSlotRecord> record) {
    return record && !record->state.IsUnloaded();
}

smart_ptr<CSaveManager> GetSaveManager() {
    static smart_ptr<CSaveManager> holder;
    if (!holder) holder.AddNew();
    return holder;
}
