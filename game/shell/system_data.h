#pragma once
// The system data file: the 4096 system flags, kept over every play-through,
// as 4096 little-endian signed 32-bit values in index order (16384 bytes, no
// header). It is written whole, through a new file renamed over the old one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CFlagTable;
class CGameVars;

// The file as the game names it, and its name in the save folder
// (game/shell/save_folder.h), which is read and written by its rule.
constexpr const char* kSystemDataFile = "./save/morvel.sav";
constexpr const char* kSystemDataName = "morvel.sav";
constexpr std::size_t kSystemDataSize = 16384;

// Loads the flags from a file's bytes. A file shorter than 16384 bytes gives
// the whole values it holds and leaves the other flags as they are; a longer
// one gives its first 4096 values.
void LoadSystemDataImage(CFlagTable& flags, const std::vector<std::uint8_t>& bytes);

// kRefused: something stands under the name that is not read (a link that
// leads out of the save folder, a file that cannot be read): the file is the
// player's all the same, and nothing may be written over it.
enum class SystemDataRead { kLoaded, kMissing, kRefused };

// Loads the flags from the file in the save folder as LoadSystemDataImage
// does. Unless it is kLoaded, the flags stay as they were; with kRefused,
// `why` says what stands there (empty when that was said already).
SystemDataRead LoadSystemData(CFlagTable& flags, std::string* why = nullptr);

// Sets flag 128 to 1 through the accessor, stores the table and writes the
// file, making the save folder when it is missing. A file that already holds
// exactly the table is not written again. 0 written (or already held), else
// the write code of CFile (1 not created, 2 write failed, 3 not finished), or
// kSystemDataLeftFolder when the name is a link that leads out of the save
// folder (said once; nothing is written). The changed mark is cleared only
// when the file holds the table.
constexpr int kSystemDataLeftFolder = 4;
int SaveSystemData(CGameVars& vars, CFlagTable& flags);

// Writes the system data whenever a flag changed. A write that failed leaves
// the changed mark set and is tried again a while later, not on every frame.
// The first failure is reported on standard error, later ones at most once a
// minute, so that a save folder the player cannot write is not a silent loss.
// After a load that was refused, it keeps the file as it is: nothing is
// written for the rest of the run.
class CSystemDataWriter {
public:
    // Keeps the file that the load refused: no write from now on. Says so
    // once, with why the file was not read, unless `why` is empty (the
    // refusal was said already).
    void KeepFile(const std::string& why);
    bool IsKeepingFile() const { return keeping_; }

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
    bool keeping_ = false;
    bool reported_ = false;
    std::uint32_t lastReportMs_ = 0;
};
