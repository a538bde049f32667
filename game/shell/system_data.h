#pragma once
// The system data file: the 4096 system flags, kept over every play-through,
// as 4096 little-endian signed 32-bit values in index order (16384 bytes, no
// header). It is written whole, through a new file renamed over the old one,
// on a thread of its own during play.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/smart_ptr.h"
#include "game/shell/save_file_writer.h"
#include "platform/file_system.h"

class CFlagTable;
class CGameVars;
class CSaveFolder;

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

// The file's bytes for the table: sets flag 128 to 1 through the accessor
// first (every stored file holds 1 there), then stores the table.
std::vector<std::uint8_t> SystemDataImage(CGameVars& vars, CFlagTable& flags);

// Writes the bytes as the file `name` of the save folder `folder` (null when
// none could be had: NotCreated), unless the file there holds exactly them
// already. LeftFolder: the name is a link that leads out of the save folder
// (said once; nothing is written).
platform::WriteResult WriteSystemDataImage(const CSaveFolder* folder, const std::string& name,
                                           const std::vector<std::uint8_t>& bytes);

// SaveSystemData's result for a write's: 0 written (or already held), else
// the write code of CFile (1 not created, 2 write failed, 3 not finished), or
// kSystemDataLeftFolder when the name is a link that leads out of the save
// folder.
constexpr int kSystemDataLeftFolder = 4;
int SystemDataResult(platform::WriteResult result);

// Writes the table now, on the calling thread: SystemDataImage, then
// WriteSystemDataImage into the save folder, made when it is missing. The
// changed mark is cleared only when the file holds the table.
int SaveSystemData(CGameVars& vars, CFlagTable& flags);

// The shortest time from the start of one write of the system data to the
// start of the next, unless a flush asks for it at once: flags changed
// faster than that apart (a volume dragged, scenes entered one after the
// other) are written as the newest table.
constexpr std::uint32_t kSystemDataIntervalMs = 500;
// A writer of the system data file on a thread of its own, which writes
// with `write` (WriteSystemDataImage when null; a test gives its own).
smart_ptr<CSaveFileWriter> MakeSystemDataFileWriter(CSaveFileWriter::WriteFunction write = nullptr);
// The process's one, made by its first user.
smart_ptr<CSaveFileWriter> GetSystemDataFileWriter();
// Returns once the system data handed over to the process's writer is
// written (or its write failed).
void FlushSystemData();

// Writes the system data whenever a flag changed, off the frame thread: the
// table is handed to the file writer's thread, which writes the newest one
// it was given, so a slow disk never holds a frame. A write that failed sets
// the changed mark again, and the table is handed over again a while later,
// not on every frame. The first failure is reported on standard error,
// later ones at most once a minute, so that a save folder the player cannot
// write is not a silent loss. After a load that was refused, it keeps the
// file as it is: nothing is written for the rest of the run.
class CSystemDataWriter {
public:
    // Hands the tables to `files` (the process's system data file writer
    // when null).
    explicit CSystemDataWriter(smart_ptr<CSaveFileWriter> files = smart_ptr<CSaveFileWriter>());

    // Keeps the file that the load refused: no write from now on. Says so
    // once, with why the file was not read, unless `why` is empty (the
    // refusal was said already).
    void KeepFile(const std::string& why);
    bool IsKeepingFile() const { return keeping_; }

    // Frames to wait after a failed write before the next try.
    static constexpr int kRetryFrames = 30;
    // The least time between two reports of failed writes.
    static constexpr std::uint32_t kReportIntervalMs = 60000;

    // Once per frame: takes the end of a failed write, then hands the table
    // over when the mark is set and no wait is running. Never waits for the
    // disk; the mark is cleared as the table is handed over.
    void OnFrame(CGameVars& vars, CFlagTable& flags);
    // Hands the table over whatever the mark and the wait say, and returns
    // once it is written (the end of a run): SaveSystemData's result.
    int Save(CGameVars& vars, CFlagTable& flags);
    // Returns once what was handed over is written: 0, or SaveSystemData's
    // result for a write that failed (taken as OnFrame takes it).
    int Flush(CGameVars& vars);
    int GetRetryWait() const { return retryWait_; }

private:
    void Hand(CGameVars& vars, CFlagTable& flags);
    // A failed write of the newest table: the mark set again, the wait
    // started, the failure reported. Its result, else 0.
    int TakeFailure(CGameVars& vars);
    void ReportFailure(int result);

    smart_ptr<CSaveFileWriter> files_;
    int retryWait_ = 0;
    bool keeping_ = false;
    bool reported_ = false;
    std::uint32_t lastReportMs_ = 0;
};
