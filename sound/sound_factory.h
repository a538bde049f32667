#pragma once
// CSoundFactory: the only maker of sounds. It owns the output devices (the
// sound device, the MIDI performance and the wave output on the sound
// device), makes each on first use and deletes it when the last sound that
// uses it is gone, keeps the list of live sounds, and picks the
// implementation from the file name. Where no device can serve, a CNullSound
// takes the sound's place, so Create never hands out an empty handle.

#include <list>
#include <memory>
#include <string>

#include "frame/smart_ptr.h"
#include "sound/sound.h"
#include "sound/sound_buffer_options.h"

class CDirectSound;
class CDirectMusic;
class CWaveOutputDirectSound;

class CSoundFactoryBase {
public:
    virtual smart_ptr<ISound> Create(const std::string& name) = 0;
    virtual smart_ptr<ISound> CreateWave() = 0;
    virtual smart_ptr<ISound> CreateMIDI() = 0;
    virtual std::list<ISound*>& GetSoundList() = 0;
    virtual void AddRefDirectSound() = 0;
    virtual void ReleaseDirectSound() = 0;
    virtual CDirectSound* GetDirectSound() = 0;
    virtual void AddRefDirectMusic() = 0;
    virtual void ReleaseDirectMusic() = 0;
    virtual CDirectMusic* GetDirectMusic() = 0;
    virtual void AddRefWaveOutput() = 0;
    virtual void ReleaseWaveOutput() = 0;
    virtual CWaveOutputDirectSound* GetWaveOutput() = 0;
    virtual void SetMIDIKinds(int primary, int fallback) = 0;
    virtual smart_ptr<CSoundBufferOptions> GetOptions() = 0;
    virtual void SetOptions(smart_ptr<CSoundBufferOptions> options) = 0;
    virtual void SetStreamMode(bool on) = 0;
    virtual bool IsStreamMode() = 0;
    virtual ~CSoundFactoryBase() = default;
};

// Device creators: one small object per device slot. What they make the
// factory owns, and deletes.
class CDirectSoundCreator {
public:
    virtual ~CDirectSoundCreator() = default;
    virtual CDirectSound* Create();
};

class CDirectMusicCreator {
public:
    virtual ~CDirectMusicCreator() = default;
    // Null while no MIDI performance can be made.
    virtual CDirectMusic* Create(CDirectSound* device);
};

class CWaveOutputCreator {
public:
    virtual ~CWaveOutputCreator() = default;
    virtual CWaveOutputDirectSound* Create(CDirectSound* device);
};

class CSoundFactory : public CSoundFactoryBase {
public:
    CSoundFactory();
    // Sounds may outlive the factory: the devices they use then stay until
    // the last of them is released.
    ~CSoundFactory() override;
    CSoundFactory(const CSoundFactory&) = delete;
    CSoundFactory& operator=(const CSoundFactory&) = delete;

    // Opens the sound: ".mid" (any case) makes a MIDI sound, anything else a
    // wave sound. The result of Open is not checked.
    smart_ptr<ISound> Create(const std::string& name) override;
    smart_ptr<ISound> CreateWave() override;
    smart_ptr<ISound> CreateMIDI() override;
    std::list<ISound*>& GetSoundList() override;
    void AddRefDirectSound() override;
    void ReleaseDirectSound() override;
    CDirectSound* GetDirectSound() override;
    void AddRefDirectMusic() override;
    void ReleaseDirectMusic() override;
    CDirectMusic* GetDirectMusic() override;
    void AddRefWaveOutput() override;
    void ReleaseWaveOutput() override;
    CWaveOutputDirectSound* GetWaveOutput() override;
    void SetMIDIKinds(int primary, int fallback) override;
    smart_ptr<CSoundBufferOptions> GetOptions() override;
    void SetOptions(smart_ptr<CSoundBufferOptions> options) override;
    void SetStreamMode(bool on) override;
    bool IsStreamMode() override;

    // Kind 0 null, 1 and 2 MIDI, 3 wave; an empty handle when the kind
    // cannot be served.
    smart_ptr<ISound> CreateSound(int kind);
    // The factory of the readers of wave sounds.
    smart_ptr<CSoundStreamFactory> GetStreamFactory();

    // The devices' reference counts (for tests).
    int GetDirectSoundCount() const;
    int GetDirectMusicCount() const;
    int GetWaveOutputCount() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};
