// A skit's voice-cue file on any bytes, read and played as the skit scene and
// the staff roll do: the cues fire frame by frame into voices that sound for
// a while each. No more than the player's limit of voices ever sound at
// once, every voice is opened from the voice folder, and the roll's length
// stays within its bounds whatever the last cue's time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "frame/memory_file.h"
#include "game/scenes/staff_roll_layout.h"
#include "game/scenes/voice_cue_player.h"
#include "sound/sound.h"
#include "sound/sound_factory.h"

namespace {

int frame = 0;
int sounding = 0;

// A voice that sounds from its Play for a fixed number of frames.
class TimedVoice : public CNullSound {
public:
    ~TimedVoice() override { Stop(); }
    int Open(const std::string& name) override {
        constexpr std::string_view kFolder = "./snd/manzai/";
        // A name that would leave the voice folder is never opened.
        if (name.compare(0, kFolder.size(), kFolder) != 0 || name.find('/', kFolder.size()) != std::string::npos)
            std::abort();
        return 0;
    }
    int Play() override {
        if (until_ < 0) ++sounding;
        until_ = frame + 40;
        return 0;
    }
    int Stop() override {
        if (until_ >= 0) --sounding;
        until_ = -1;
        return 0;
    }
    bool IsPlay() override {
        if (until_ >= 0 && frame >= until_) Stop();
        return until_ >= 0;
    }

private:
    int until_ = -1;
};

class VoiceFactory : public CSoundFactory {
public:
    smart_ptr<ISound> CreateWave() override { return MakeSmart<TimedVoice>(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static VoiceFactory factory;
    std::vector<std::uint8_t> block(data, data + size);
    const std::string name = RegisterMemoryFile(block.data(), static_cast<std::uint32_t>(block.size()));
    {
        CVoiceCuePlayer player{smart_ptr<CSoundFactory>(&factory, false)};
        player.LoadCueFile(name);
        const int last = player.GetLastCueTime();
        if (last < 0) std::abort();
        const int steps = RollSteps(last);
        if (steps < kRollTailFrames || steps > kRollMaxDuration + kRollTailFrames) std::abort();
        for (frame = 0; frame < 600 && frame <= std::int64_t{last} + 1; ++frame) {
            player.Update();
            if (sounding > static_cast<int>(CVoiceCuePlayer::kMaxVoices)) std::abort();
        }
        player.Clear();
        if (sounding != 0) std::abort();
    }
    UnregisterMemoryFile(block.data());
    return 0;
}
