#pragma once
// What the engine's loading, voice and restoring operations answer. No file
// keeps these and no script sees them: the callers test them by name.

// CScenarioEngine::LoadConfig: how far the layout configuration was read.
enum class LayoutRead {
    kWhole,        // read to its end (GetConfigGap may still name what the game lacks)
    kUnreadable,   // the file could not be read
    kLineTooLong,  // a line of 255 bytes or more; a file with LF line ends reads as one such line
    kMalformed,    // a key whose values do not read
};

// CScenarioEngine::PollVoice: the current voice.
enum class VoiceStatus {
    kNone,        // no voice was ever started
    kPlaying,     // it plays
    kJustEnded,   // it ended: said on the first poll after the end only
    kNotPlaying,  // stopped, or its end was said already
};

// CScenarioEngine::RestoreState and CheckRestorable: whether the engine was
// (or can be) put back to a record. A refused record changed nothing.
enum class RestoreResult {
    kRestored,
    kRefused,
};
