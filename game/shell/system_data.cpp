#include "game/shell/system_data.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "frame/file.h"
#include "frame/serialize.h"
#include "frame/thread_manager.h"
#include "game/shell/flag_table.h"
#include "game/shell/game_vars.h"
#include "game/shell/save_folder.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"
#include "platform/file_system.h"
#include "platform/text.h"

void LoadSystemDataImage(CFlagTable& flags, const std::vector<std::uint8_t>& bytes) {
    // The table is loaded from a whole image: the current values, overlaid
    // with every whole value the file holds. A short file thus leaves the
    // flags beyond its end as they are instead of reading past it.
    CSerialize stream;
    stream.SetStoring(true);
    stream.Serialize(flags);
    std::vector<std::uint8_t>& image = stream.GetBuffer();
    const std::size_t whole = std::min(bytes.size() / 4 * 4, kSystemDataSize);
    std::copy_n(bytes.begin(), whole, image.begin());
    stream.SetStoring(false);
    stream.Serialize(flags);
}

SystemDataRead LoadSystemData(CFlagTable& flags, std::string* why) {
    if (why) why->clear();
    std::vector<std::uint8_t> bytes;
    std::string reason;
    // Only the first 4096 values count: a longer file is read no further.
    switch (ReadSaveFile(kSystemDataName, bytes, kSystemDataSize, &reason, CSaveFolder::OverLimit::kCut)) {
        case CSaveFolder::Read::kRead: LoadSystemDataImage(flags, bytes); return SystemDataRead::kLoaded;
        case CSaveFolder::Read::kMissing: return SystemDataRead::kMissing;
        case CSaveFolder::Read::kLeftFolder: return SystemDataRead::kRefused;
        case CSaveFolder::Read::kTooLarge:
        case CSaveFolder::Read::kUnreadable: break;
    }
    if (why) *why = reason.empty() ? std::string("it cannot be read") : reason;
    return SystemDataRead::kRefused;
}

std::vector<std::uint8_t> SystemDataImage(CGameVars& vars, CFlagTable& flags) {
    vars.MarkSystemDataWritten();
    CSerialize stream;
    stream.Clear();
    stream.Serialize(flags);
    return std::move(stream.GetBuffer());
}

platform::WriteResult WriteSystemDataImage(const CSaveFolder* folder, const std::string& name,
                                           const std::vector<std::uint8_t>& bytes) {
    if (!folder) return platform::WriteResult::NotCreated;
    // Every start sets the settings again before loading them, which marks
    // the data changed although the table then holds what the file does; a
    // rewrite would wait on the disk twice (the new file, then its folder)
    // for nothing. A file that holds these bytes already stays.
    std::vector<std::uint8_t> held;
    if (folder->ReadFile(name, held, bytes.size()) == CSaveFolder::Read::kRead && held == bytes)
        return platform::WriteResult::Done;
    return folder->WriteFile(name, bytes.data(), bytes.size());
}

int SystemDataResult(platform::WriteResult result) {
    switch (result) {
        case platform::WriteResult::Done: return 0;
        case platform::WriteResult::NotCreated: return 1;
        case platform::WriteResult::WriteFailed: return 2;
        case platform::WriteResult::CloseFailed: return 3;
        case platform::WriteResult::LeftFolder: return kSystemDataLeftFolder;
    }
    return 1;
}

int SaveSystemData(CGameVars& vars, CFlagTable& flags) {
    const std::vector<std::uint8_t> bytes = SystemDataImage(vars, flags);
    const int result = SystemDataResult(WriteSystemDataImage(CSaveFolder::Get(true).get(), kSystemDataName, bytes));
    if (result == 0) vars.ClearChanged();
    return result;
}

smart_ptr<CSaveFileWriter> MakeSystemDataFileWriter(CSaveFileWriter::WriteFunction write) {
    // Failures are said by the system data writer, which knows the file
    // was the player's settings and keeps trying.
    return MakeSmart<CSaveFileWriter>(kSystemDataName, kSystemDataIntervalMs,
                                      write ? std::move(write) : CSaveFileWriter::WriteFunction(&WriteSystemDataImage),
                                      CSaveFileWriter::DescribeFunction());
}

smart_ptr<CSaveFileWriter> GetSystemDataFileWriter() {
    // The writer's last thread reports its end to the thread manager: the
    // manager is made first so that it is released after the writer, which
    // joins that thread.
    CThreadManager::GetInstance();
    static smart_ptr<CSaveFileWriter> holder = MakeSystemDataFileWriter();
    return holder;
}

void FlushSystemData() { GetSystemDataFileWriter()->Flush(); }

CSystemDataWriter::CSystemDataWriter(smart_ptr<CSaveFileWriter> files)
    : files_(files ? std::move(files) : GetSystemDataFileWriter()) {}

void CSystemDataWriter::KeepFile(const std::string& why) {
    keeping_ = true;
    if (why.empty()) return;
    const std::string path = platform::HostPath(CFile::GetFullPath(kSystemDataFile));
    platform::ReportError(platform::Utf8ToSjis(path) + ": the system data is not read: " + why +
                          "; the file is kept as it is, and what this run changes in the settings and in what is "
                          "unlocked is not saved");
}

void CSystemDataWriter::OnFrame(CGameVars& vars, CFlagTable& flags) {
    if (keeping_) return;
    TakeFailure(vars);
    if (retryWait_ > 0) {
        --retryWait_;
        return;
    }
    if (vars.IsChanged()) Hand(vars, flags);
}

int CSystemDataWriter::Save(CGameVars& vars, CFlagTable& flags) {
    if (keeping_) return kSystemDataLeftFolder;
    Hand(vars, flags);
    return Flush(vars);
}

int CSystemDataWriter::Flush(CGameVars& vars) {
    files_->Flush();
    return TakeFailure(vars);
}

void CSystemDataWriter::Hand(CGameVars& vars, CFlagTable& flags) {
    files_->Hand(SystemDataImage(vars, flags));
    vars.ClearChanged();
    retryWait_ = 0;
}

int CSystemDataWriter::TakeFailure(CGameVars& vars) {
    if (!files_->TakeFailure()) return 0;
    const int result = SystemDataResult(files_->GetLastResult());
    vars.MarkChanged();
    retryWait_ = kRetryFrames;
    // A link that leads out has been said, once, by the save folder.
    if (result != kSystemDataLeftFolder) ReportFailure(result);
    return result;
}

void CSystemDataWriter::ReportFailure(int result) {
    const std::uint32_t now = platform::NowMs();
    if (reported_ && now - lastReportMs_ < kReportIntervalMs) return;
    reported_ = true;
    lastReportMs_ = now;
    const char* why = result == 1   ? "the file cannot be made there (is the folder writable?)"
                      : result == 2 ? "a write failed (is the disk full?)"
                                    : "the new file could not be finished";
    // The name as the host spells it: the player looks for it there.
    const std::string path = platform::HostPath(CFile::GetFullPath(kSystemDataFile));
    platform::ReportError(platform::Utf8ToSjis(path) + ": the system data cannot be saved: " + why +
                          "; the game keeps trying");
}
