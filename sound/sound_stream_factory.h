#pragma once
// CSoundStreamFactory: makes the reader for a sound file, chosen by the
// file's extension; a null reader when nothing can read it.

#include <string>

#include "frame/smart_ptr.h"
#include "sound/sound_stream.h"

class CSoundStreamFactory {
public:
    virtual ~CSoundStreamFactory() = default;
    virtual smart_ptr<ISoundStream> CreateStream(const std::string& name);
};
