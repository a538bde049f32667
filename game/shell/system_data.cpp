#include "game/shell/system_data.h"

#include <algorithm>
#include <vector>

#include "frame/file.h"
#include "frame/serialize.h"
#include "game/shell/flag_table.h"
#include "game/shell/game_vars.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"
#include "platform/file_system.h"
#include "platform/text.h"

int LoadSystemData(CFlagTable& flags, const std::string& name) {
    std::vector<std::uint8_t> bytes;
    CFile file;
    const int result = file.ReadVector(name, bytes);
    if (result != 0) return result;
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
    return 0;
}

namespace {

// Whether the file at `path` holds exactly `bytes`.
bool FileHolds(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    platform::InputFile in;
    std::uint64_t size = 0;
    if (!in.Open(path) || !in.Size(size) || size != bytes.size()) return false;
    std::vector<std::uint8_t> held(bytes.size());
    return in.Read(held.data(), held.size()) && held == bytes;
}

}  // namespace

int SaveSystemData(CGameVars& vars, CFlagTable& flags, const std::string& name) {
    vars.MarkSystemDataWritten();
    CSerialize stream;
    stream.Clear();
    stream.Serialize(flags);
    // Every start sets the settings again before loading them, which marks
    // the data changed although the table then holds what the file does; a
    // rewrite would wait on the disk twice (the new file, then its folder)
    // before the first picture. A file that holds these bytes already stays.
    if (FileHolds(CFile::GetFullPath(name), stream.GetBuffer())) {
        vars.ClearChanged();
        return 0;
    }
    CFile file;
    int result = file.WriteVector(name, stream.GetBuffer());
    if (result != 0) {
        // The usual cause is a missing "save" folder: make the file's folder.
        std::string folder = CFile::GetFullPath(name);
        if (CFile::GetParentDir(folder) == 0) platform::MakeDirectory(folder);
        result = file.WriteVector(name, stream.GetBuffer());
    }
    if (result == 0) vars.ClearChanged();
    return result;
}

void CSystemDataWriter::OnFrame(CGameVars& vars, CFlagTable& flags) {
    if (retryWait_ > 0) {
        --retryWait_;
        return;
    }
    if (vars.IsChanged()) Save(vars, flags);
}

int CSystemDataWriter::Save(CGameVars& vars, CFlagTable& flags) {
    const int result = SaveSystemData(vars, flags);
    retryWait_ = result == 0 ? 0 : kRetryFrames;
    if (result != 0) ReportFailure(result);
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
