#pragma once
// CResumeSaveWriter: writes the resume slot off the frame thread, as the
// save file writer does (game/shell/save_file_writer.h): the newest bytes
// win, a slow disk costs pages of history in the file, never frames. Pages
// turned faster than kMinIntervalMs apart (held Ctrl turns one every other
// frame) are written as the newest of them, not one file and two disk
// flushes each; the page read last is on disk when the game ends.

#include "frame/smart_ptr.h"
#include "game/shell/save_file_writer.h"

class CResumeSaveWriter : public CSaveFileWriter {
public:
    // The shortest time from the start of one write to the start of the
    // next, unless a flush asks for the bytes at once.
    static constexpr std::uint32_t kMinIntervalMs = 500;

    // Writes with `write`; the slot write of the save manager unless a test
    // gives its own.
    explicit CResumeSaveWriter(WriteFunction write = nullptr);

    // Reports that the resume save could not be written, at most once a
    // minute.
    void ReportFailure() { CSaveFileWriter::ReportFailure(platform::WriteResult::WriteFailed); }
};

// The process's one resume save writer, made by its first user.
smart_ptr<CResumeSaveWriter> GetResumeSaveWriter();
