#pragma once
// ISoundStream: a reader that delivers a sound file as PCM. CNullSoundStream
// stands in when no reader can open a file.

#include <cstdint>
#include <string>

#include "platform/audio_format.h"

class ISoundStream {
public:
    virtual ~ISoundStream() = default;
    // 0 loaded.
    virtual int Load(const std::string& name) = 0;
    virtual int Close() = 0;
    // Milliseconds, -1 when unknown.
    virtual int GetLength() = 0;
    // 0 done.
    virtual int SetCurrentPos(int ms) = 0;
    virtual int GetCurrentPos() = 0;
    // Bytes delivered into buffer (at most bytes); 0 at the end of the data.
    virtual int Read(void* buffer, std::uint32_t bytes) = 0;
    // The format of the delivered PCM; null when nothing is loaded.
    virtual platform::WaveFormat* GetFormat() = 0;
};

class CNullSoundStream : public ISoundStream {
public:
    int Load(const std::string&) override { return -1; }
    int Close() override { return -1; }
    int GetLength() override { return -1; }
    int SetCurrentPos(int) override { return -1; }
    int GetCurrentPos() override { return -1; }
    int Read(void*, std::uint32_t) override { return 0; }
    platform::WaveFormat* GetFormat() override { return nullptr; }
};

// A stream that hands every call to another reader, for wrappers that add to
// one or two calls of it (or hold what it reads) and pass the rest on.
class CForwardingSoundStream : public ISoundStream {
public:
    int Load(const std::string& name) override { return inner_.Load(name); }
    int Close() override { return inner_.Close(); }
    int GetLength() override { return inner_.GetLength(); }
    int SetCurrentPos(int ms) override { return inner_.SetCurrentPos(ms); }
    int GetCurrentPos() override { return inner_.GetCurrentPos(); }
    int Read(void* buffer, std::uint32_t bytes) override { return inner_.Read(buffer, bytes); }
    platform::WaveFormat* GetFormat() override { return inner_.GetFormat(); }

protected:
    // The inner reader outlives this stream: the wrapper holds it.
    explicit CForwardingSoundStream(ISoundStream& inner) : inner_(inner) {}

private:
    ISoundStream& inner_;
};
