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
//
// For measuring, MORVEL_TRACE_CPU=1 (read only with MORVEL_TRACE; 0 or empty
// is off) adds three lines at the end of every frame, each counted from the
// end of the frame before (for frame 0, from ResetTraceFrame):
//   FRAME cpu MICROSECONDS      the processor time of the frame loop's thread;
//   FRAME elapsed MICROSECONDS  the host's time that passed: on the virtual
//                               clock, where a frame's sleep takes no time,
//                               what the frame took as a player waits it,
//                               the frame loop's waits for other threads
//                               included;
//   FRAME threads MICROSECONDS  the processor time of all the process's
//                               threads (the frame loop's, the picture
//                               workers', the sound's).

#include <cstdint>
#include <string>

// Opens (creates or empties) the trace file; false with a reason when it
// cannot be written. An open trace is closed first.
bool OpenTrace(const std::string& path, std::string* error);
// Opens the file MORVEL_TRACE names, with the frames' processor times when
// MORVEL_TRACE_CPU asks for them; true with nothing done when MORVEL_TRACE
// is unset or empty. False with a message naming the variable when the file
// cannot be written or MORVEL_TRACE_CPU is neither 0 nor 1.
bool OpenTraceFromEnvironment(std::string* error);
// Whether each frame's end writes its processor time (off after OpenTrace).
void SetTraceFrameTimes(bool on);
void CloseTrace();
bool IsTraceOpen();

// Writes "FRAME kind number".
void TraceEvent(const char* kind, int number);

// The frame counter: the frame loop calls AdvanceTraceFrame at the end of
// every frame (and ResetTraceFrame before the first), on its own thread.
void AdvanceTraceFrame();
std::uint32_t TraceFrame();
void ResetTraceFrame();
