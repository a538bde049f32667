#include "sound/sound_stream_factory.h"

#include "frame/file.h"
#include "sound/wave_stream.h"

smart_ptr<ISoundStream> CSoundStreamFactory::CreateStream(const std::string& name) {
    std::string suffix = CFile::GetSuffix(name);
    CFile::ToLower(suffix);
    if (suffix == "wav") {
        smart_ptr<ISoundStream> wave(new CWaveStream, true);
        if (wave->Load(name) == 0) return wave;
    }
    return smart_ptr<ISoundStream>(new CNullSoundStream, true);
}
