#include "game/menus/resume_save_writer.h"

#include <utility>

#include "frame/thread_manager.h"
#include "game/menus/save_manager.h"

namespace {

platform::WriteResult WriteIntoFolder(const CSaveFolder* folder, const std::string& name,
                                      const std::vector<std::uint8_t>& bytes) {
    return folder ? CSaveManager::WriteSlotFile(*folder, name, bytes) : platform::WriteResult::NotCreated;
}

}  // namespace

CResumeSaveWriter::CResumeSaveWriter(WriteFunction write)
    : CSaveFileWriter(CSaveManager::SlotName(-1), kMinIntervalMs,
                      write ? std::move(write) : WriteFunction(&WriteIntoFolder), [](platform::WriteResult) {
                          return std::string("the resume save (save/save-1.sav) could not be written; play goes on");
                      }) {}

smart_ptr<CResumeSaveWriter> GetResumeSaveWriter() {
    // The writer's last thread reports its end to the thread manager: the
    // manager is made first so that it is released after the writer, which
    // joins that thread.
    CThreadManager::GetInstance();
    static smart_ptr<CResumeSaveWriter> holder;
    if (!holder) holder.AddNew();
    return holder;
}
