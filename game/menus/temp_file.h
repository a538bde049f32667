#pragma once
// CTempFile: the pixels of one plane kept in a temporary bitmap file for the
// length of a scope. A display change re-makes every surface in the new
// pixel format and loses what was drawn into them; pictures load again from
// their own files, but a composed plane (a darkened background, a screen
// capture) has no file, so it is saved here first and put back afterwards.
//
// The file is a 24-bit bitmap: the colours of a plane come back exactly; a
// plane with an alpha channel keeps its pixel format but comes back fully
// opaque.
//
// Failures are not fatal to the caller: when the backup cannot be made the
// plane is left as it is, and when the file cannot be read back the plane
// keeps whatever it holds at that moment. Either way Remove answers 0 and
// one line goes to the error output.

#include <string>

#include "graphics/plane.h"

class CTempFile {
public:
    // Saves the whole plane to a new file in the host's temporary folder whose
    // name starts with `prefix` (the settings screen uses "mor").
    CTempFile(const CPlane& plane, const char* prefix);
    CTempFile(const CTempFile&) = delete;
    CTempFile& operator=(const CTempFile&) = delete;
    // Remove, then lets go of the plane.
    ~CTempFile();

    // Puts the saved pixels back into the plane and deletes the file. Runs
    // once: later calls, and a backup that was never made, answer 0. Non-zero
    // when the plane got its pixels back and the file is gone.
    int Remove();

private:
    // Reads the file into the plane; the plane is only written once the
    // whole picture has been read.
    bool Restore();

    std::string name_;  // the file's system path
    CPlane plane_;
    bool created_ = false;
};
