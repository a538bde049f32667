#include "sound/sound_stream_factory.h"

smart_ptr<ISoundStream> CSoundStreamFactory::CreateStream(const std::string& /*name*/) {
    // Readers register here as they are written; until one takes the file,
    // the null reader keeps the sound silent.
    return smart_ptr<ISoundStream>(new CNullSoundStream, true);
}
