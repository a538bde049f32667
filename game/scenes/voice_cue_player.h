#pragma once
// CVoiceCuePlayer: plays recorded voice lines on a frame timeline read from a
// small cue file. Each line of the file names a voice and the frame on which
// it starts:
//
//     // comment lines begin with a slash
//     120  voice_name    anything after the name is ignored
//
// The owning scene calls Update once per frame; the player counts the frames
// since the load, starts every voice whose frame has come, and forgets voices
// that have finished. It draws nothing and knows no scene.

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "frame/smart_ptr.h"
#include "sound/sound.h"
#include "sound/sound_factory.h"

struct CueRecord {
    std::int32_t time = 0;  // frame of the start, counted from the load
    std::string name;       // voice file name without folder and extension
};

class CVoiceCuePlayer {
public:
    // Lines are read into a buffer of this size; a longer line is cut.
    static constexpr int kLineBufferSize = 256;
    // Each voice streams on its own thread: a damaged file with thousands of
    // cues in one frame must not start thousands of threads. When a new voice
    // would pass this many, the oldest one is stopped to make room.
    static constexpr std::size_t kMaxVoices = 16;

    explicit CVoiceCuePlayer(smart_ptr<CSoundFactory> factory);

    // Replaces the timeline with the cues of the named file (loose file or
    // packed archive); what was playing is stopped. A file that cannot be
    // read leaves the player empty, silently.
    void LoadCueFile(std::string fileName);
    // One frame of the timeline.
    void Update();
    // Stops every voice and empties the timeline.
    void Clear();
    // The largest cue time, 0 without cues.
    int GetLastCueTime() const;

    static bool CompareCueTime(const CueRecord& a, const CueRecord& b) { return a.time < b.time; }
    // One line of a cue file. False for a line that holds no cue: a "/", an
    // LF or the end of the line before the first digit, or a time past the
    // int32 range.
    static bool ParseCueLine(const char* line, CueRecord& cue);
    // The path the voice of that name is opened from: under the base folder
    // when it is there, else under the last data-root folder. Empty for a
    // name that would leave the voice folder.
    static std::string VoicePath(const std::string& name);

private:
    void StartVoice(const CueRecord& cue);

    smart_ptr<CSoundFactory> factory_;
    std::list<smart_ptr<ISound>> voices_;
    std::vector<CueRecord> cues_;
    std::size_t nextCue_ = 0;  // cues_.size() when all have fired
    std::int32_t tick_ = 0;
};
