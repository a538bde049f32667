#pragma once
// CSoundBufferOptions: what every sound buffer made from now on asks for,
// and the factory that makes the readers of wave sounds. Shared by the sound
// factory and the wave output.

#include "frame/smart_ptr.h"
#include "sound/sound_stream_factory.h"

class CSoundBufferOptions {
public:
    CSoundBufferOptions() = default;
    virtual ~CSoundBufferOptions() = default;

    virtual void SetGlobalFocus(bool on) { globalFocus_ = on; }
    virtual bool IsGlobalFocus() { return globalFocus_; }
    virtual void SetPanControl(bool on) { panControl_ = on; }
    virtual bool IsPanControl() { return panControl_; }
    virtual void SetFrequencyControl(bool on) { frequencyControl_ = on; }
    virtual bool IsFrequencyControl() { return frequencyControl_; }
    virtual void SetStreamFactory(smart_ptr<CSoundStreamFactory> factory) { streamFactory_ = factory; }
    virtual smart_ptr<CSoundStreamFactory> GetStreamFactory() { return streamFactory_; }

private:
    bool globalFocus_ = false;
    bool panControl_ = false;
    bool frequencyControl_ = false;
    smart_ptr<CSoundStreamFactory> streamFactory_;
};
