#pragma once
// The system data file: the 4096 system flags, kept over every play-through,
// as 4096 little-endian signed 32-bit values in index order (16384 bytes, no
// header). It is written whole, through a new file renamed over the old one.

#include <cstddef>
#include <cstdint>
#include <string>

class CFlagTable;
class CGameVars;

constexpr const char* kSystemDataFile = "./save/morvel.sav";
constexpr std::size_t kSystemDataSize = 16384;

// Loads the flags from the file. A file shorter than 16384 bytes gives the
// whole values it holds and leaves the other flags as they are; a longer one
// gives its first 4096 values. 0 when the file was read (the flags changed),
// else the read codes of CFile and the flags stay as they were.
int LoadSystemData(CFlagTable& flags, const std::string& name = kSystemDataFile);

// Sets flag 128 to 1 through the accessor, stores the table and writes the
// file; when the write fails the folder is made and the write tried once
// more. A file that already holds exactly the table is not written again.
// 0 written (or already held), else the write code of CFile. The changed
// mark is cleared only when the file holds the table.
int SaveSystemData(CGameVars& vars, CFlagTable& flags, const std::string& name = kSystemDataFile);

// Writes the system data whenever a flag changed. A write that failed leaves
// the changed mark set and is tried again a while later, not on every frame.
// The first failure is reported on standard error, later ones at most once a
// minute, so that a save folder the player cannot write is not a silent loss.
class CSystemDataWriter {
public:
    // Frames to wait after a failed write before the next try.
    static constexpr int kRetryFrames = 30;
    // The least time between two reports of failed writes.
    static constexpr std::uint32_t kReportIntervalMs = 60000;

    // Once per frame: writes when the mark is set and no wait is running.
    void OnFrame(CGameVars& vars, CFlagTable& flags);
    // Writes now, whatever the mark and the wait say.
    int Save(CGameVars& vars, CFlagTable& flags);
    int GetRetryWait() const { return retryWait_; }

private:
    void ReportFailure(int result);

    int retryWait_ = 0;
    bool reported_ = false;
    std::uint32_t lastReportMs_ = 0;
};
