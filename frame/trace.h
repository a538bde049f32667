#pragma once
// The run's trace, for automation (MORVEL_TRACE=FILE): one line per event,
// "FRAME kind N", written and flushed as it happens, so a test or a person
// can see where a run went even when it ends abruptly. FRAME counts the
// frames run before the event, from 0, as the headless input script does;
// the game's frame loop moves it on once per frame. Without an open trace
// every call here does nothing.
//
// Kinds in use: "scene" (a scene of the game entered, through its OnInit or
// its OnComeBack) and "mode" (a mode of the main screen entered).

#include <cstdint>
#include <string>

// Opens (creates or empties) the trace file; false with a reason when it
// cannot be written. An open trace is closed first.
bool OpenTrace(const std::string& path, std::string* error);
// Opens the file MORVEL_TRACE names; true with nothing done when it is unset
// or empty.
bool OpenTraceFromEnvironment(std::string* error);
void CloseTrace();
bool IsTraceOpen();

// Writes "FRAME kind number".
void TraceEvent(const char* kind, int number);

// The frame counter: the frame loop calls AdvanceTraceFrame at the end of
// every frame.
void AdvanceTraceFrame();
std::uint32_t TraceFrame();
void ResetTraceFrame();
