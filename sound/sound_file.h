#pragma once
// What the game holds a sound file to before its readers take it: a bound
// on its size, a read that stops where an Ogg stream's pages end (or, for a
// file of no kind the game reads, once its first bytes have said so), and a
// memory of the sounds whose files did not load, so that music played again
// and again (each time its scene comes) is not read again each time.

#include <cstdint>
#include <string>

class CFile;

// The most bytes a sound file may have: 64 MB, as a picture file. The game's
// music is compressed (Ogg Vorbis, MP3): an hour of it at 128 kbit/s is
// 58 MB; a WAVE of 16-bit stereo at 44.1 kHz holds six minutes. A larger
// file is not read at all: one of gigabytes under a music name held the
// frame thread for minutes and the memory of its whole size.
inline constexpr std::uint64_t kMostSoundFileBytes = std::uint64_t(64) << 20;

// Reads the sound file `name` into `file` for the readers: bounded by
// kMostSoundFileBytes (beyond it GetRefusedSize tells the size), an Ogg
// stream only as far as its pages go, and a file whose first bytes are of
// no kind the readers take (RIFF WAVE, MPEG audio, Ogg) no further than its
// first part, which tells what it holds. A loose file or an archive entry
// stored as it is is read no further than that. CFile::Read's result.
int ReadSoundFile(CFile& file, const std::string& name);

// Why a sound file (or archive entry, `archive` naming the archive) of
// `size` bytes is not read: it is beyond the bound.
std::string SoundTooLargeReason(std::uint64_t size, const std::string& archive);

// Remembers that the sound's file did not load (`result`, not 0), read as
// `read` (with `readResult`), as FailedLoads::Remember does; `readers`
// names the readers the load had (a reader registered since may take it).
void RememberFailedSound(const std::string& name, CFile& read, int readResult, int result, const std::string& readers);

// The result of the sound's last failed load with the same readers while
// the places of its name are as they were; 0 when it is not remembered or
// one of them changed.
int RecallFailedSound(const std::string& name, const std::string& readers);
