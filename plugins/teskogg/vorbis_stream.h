#pragma once
// CVorbisStream: an Ogg Vorbis file as 16-bit PCM, for the sound system's
// wave sounds. It decodes from the file's bytes in memory, as far as its
// pages go (sound/ogg_pages.h): what follows them is never searched. The
// program names the file it has read already by its memory-file name
// ("!%x,%x"), whose bytes come from the program (IDllManager::FindMemoryFile)
// and are read where they lie: the program keeps them for as long as the
// reader it made from them lives, and has judged their pages already. A host
// path is read whole here, and only when it names a regular file, opened
// without waiting. Mono and stereo streams only: a stream of more channels is
// refused (Load 3) rather than guessed into two.
//
// A chained stream (links one after another, each with its own headers) is
// opened by the decoder link by link, every link's headers decoded, to know
// its length: seconds for hundreds of links. That length is remembered for
// the process against what the pages are (their places and checksums), and
// the same stream loaded again is opened as the decoder opens a stream it
// cannot seek in, its first link alone, with the length remembered: it plays
// on from link to link as it is read, and goes back to its start by opening
// again. Only a seek elsewhere than the start opens it link by link.

#include <cstdint>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "sound/sound_stream.h"

class IDllManager;

class CVorbisStream : public ISoundStream {
public:
    // `manager`: the program's, which resolves memory-file names (none: only
    // host paths load).
    explicit CVorbisStream(IDllManager* manager = nullptr) : manager_(manager) {}
    ~CVorbisStream() override;
    CVorbisStream(const CVorbisStream&) = delete;
    CVorbisStream& operator=(const CVorbisStream&) = delete;

    // 0 loaded; 1 the file cannot be read (also a name that is neither a
    // registered memory file nor a regular file); 2 not Ogg Vorbis; 3 more
    // than two channels or no length.
    int Load(const std::string& name) override;
    int Close() override;
    int GetLength() override;
    // 1 nothing loaded or negative, 2 at or past the end, 3 the seek failed.
    int SetCurrentPos(int ms) override;
    int GetCurrentPos() override;
    int Read(void* buffer, std::uint32_t bytes) override;
    platform::WaveFormat* GetFormat() override;

    // The bytes the decoder has taken from the image since the last Load:
    // what the open and the reads cost it, counted rather than timed.
    std::uint64_t BytesDecoderTook() const { return image_.taken; }

    // The reader of the memory image, for libvorbisfile's callbacks: the
    // bytes up to the end of the pages, in `owned` for a host file.
    struct Image {
        const unsigned char* bytes = nullptr;
        std::size_t size = 0;
        std::size_t at = 0;
        std::vector<unsigned char> owned;
        std::uint64_t taken = 0;
    };

private:
    // Opens the decoder on the image from its start: able to seek (every
    // link's headers decoded) or not (its first link's alone). 0 or the
    // decoder's error.
    int OpenDecoder(bool seekable);
    // A stream opened without seeking opened again so that it can seek.
    bool MakeSeekable();

    IDllManager* manager_;
    Image image_;
    OggVorbis_File vorbis_{};
    bool open_ = false;
    // Opened without seeking (a chained stream loaded before): the frames
    // read since its start stand for its place.
    bool streaming_ = false;
    std::uint64_t framesRead_ = 0;
    platform::WaveFormat format_;
    std::uint64_t lengthFrames_ = 0;
};
