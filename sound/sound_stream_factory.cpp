#include "sound/sound_stream_factory.h"

#include <memory>

#include "frame/dll_manager.h"
#include "frame/file.h"
#include "frame/load_report.h"
#include "frame/memory_file.h"
#include "sound/acm_stream.h"
#include "sound/riff_wave.h"
#include "sound/sound_file.h"
#include "sound/wave_stream.h"

namespace {

constexpr std::uint16_t kWaveFormatFloat = 3;
constexpr std::uint16_t kWaveFormatExtensible = 0xFFFE;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// "2 channels at 44100 Hz", as a WAVE header gives them.
std::string ChannelsAndRate(const platform::WaveFormat& f) {
    return std::to_string(f.channels) + (f.channels == 1 ? " channel" : " channels") + " at " +
           std::to_string(f.samplesPerSec) + " Hz";
}

constexpr const char* kPlayedForms = "(the game plays PCM of 8 or 16 bits; convert it to 16-bit PCM)";

// A WAVE whose samples are in a form the game does not play (PCM of more
// than 16 bits, floating point), said as that form; empty for any other
// file. The extensible header names its form by its sub-format.
std::string UnplayedSampleForm(const std::uint8_t* image, const RiffWave& riff) {
    const platform::WaveFormat& f = riff.format;
    std::uint16_t tag = f.formatTag;
    if (tag == kWaveFormatExtensible && riff.formatLength >= 40) tag = U16(image + riff.formatOffset + 24);
    const std::uint32_t bits = f.bitsPerSample;
    const bool wholeFrames = f.channels >= 1 && bits % 8 == 0 && f.blockAlign == f.channels * bits / 8;
    if (!wholeFrames) return std::string();
    if (tag == platform::kWaveFormatPcm && bits > 16)
        return "a WAVE of " + std::to_string(bits) + "-bit PCM samples, " + ChannelsAndRate(f) +
               ", a sample form the game does not play " + kPlayedForms;
    if (tag == kWaveFormatFloat && (bits == 32 || bits == 64))
        return "a WAVE of " + std::to_string(bits) + "-bit floating-point samples, " + ChannelsAndRate(f) +
               ", a sample form the game does not play " + kPlayedForms;
    return std::string();
}

// What a WAVE header gives when it is PCM in a form that no buffer plays;
// empty for any other file.
std::string UnplayablePcmHeader(const RiffWave& riff) {
    const platform::WaveFormat& f = riff.format;
    if (f.formatTag != platform::kWaveFormatPcm || platform::IsMixablePcm(f)) return std::string();
    return "a damaged WAVE header: it gives " + std::to_string(f.channels) +
           (f.channels == 1 ? " channel, " : " channels, ") + std::to_string(f.bitsPerSample) + "-bit samples at " +
           std::to_string(f.samplesPerSec) + " Hz in blocks of " + std::to_string(f.blockAlign) +
           " bytes (the game plays PCM of 1 or 2 channels, 8 or 16 bits, one frame a block)";
}

// A sound that the name's ending sent to the wrong reader: what it holds,
// the ending its reader is chosen by, and that this name says otherwise.
std::string NamedOtherwise(const std::string& format, const std::string& ending, const std::string& suffix) {
    return "it holds " + format + " data, which the game plays only under a name ending in ." + ending +
           ", and this name " + (suffix.empty() ? std::string("has no ending") : "ends in ." + suffix) +
           " (rename the file, or convert it to what its name says)";
}

// Why no reader took the sound, from the last reader's code and what the
// file (as read) holds; it then plays as silence. `otherEnding`: the ending
// of a name under which another reader took it, empty when none did.
std::string RefusalReason(CFile& file, int code, const std::string& suffix, const std::string& otherEnding) {
    const std::uint8_t* image = file.GetMemory();
    const std::uint32_t size = file.GetSize();
    const std::string format = SniffFormat(image, size);
    RiffWave riff;
    const bool wave = ParseRiffWave(image, size, riff) == 0;
    std::string why;
    if (!otherEnding.empty())
        why = NamedOtherwise(format.empty() ? std::string("sound") : format, otherEnding, suffix);
    else if (format == "MIDI" && suffix != "mid")
        why = NamedOtherwise(format, "mid", suffix);
    else if (const std::string form = wave ? UnplayedSampleForm(image, riff) : std::string(); !form.empty())
        why = form;
    else if (code == 3)
        why = "a compressed WAVE format with no decoder here (PCM WAVE, MP3 and Ogg Vorbis play)";
    else if (format == "Ogg")
        why = "an Ogg stream that no reader took (damaged" + InArchive(file.GetArchive()) +
              ", more than two channels, or no Ogg plug-in)";
    else if (const std::string header = wave ? UnplayablePcmHeader(riff) : std::string(); !header.empty())
        why = header;
    else if (format == "WAVE" || format == "MPEG audio")
        why = "damaged " + format + " data" + InArchive(file.GetArchive());
    else if (!format.empty())
        why = "it holds " + format + " data, not a sound the game streams (PCM WAVE, MP3, Ogg Vorbis)";
    else
        why = "not a sound the game reads (PCM WAVE, MP3, Ogg Vorbis)";
    return why + "; it plays as silence";
}

// A reader over the bytes the factory read: it holds them for as long as it
// reads from them (the readers take them as a memory file, not a copy).
class HeldFileStream : public CForwardingSoundStream {
public:
    HeldFileStream(std::unique_ptr<CFile> file, smart_ptr<ISoundStream> reader)
        : CForwardingSoundStream(*reader), file_(std::move(file)), reader_(std::move(reader)) {}

private:
    // Declared first: the reader goes before the bytes it reads.
    std::unique_ptr<CFile> file_;
    smart_ptr<ISoundStream> reader_;
};

// The bytes of a read file under their memory-file name while it lives.
class MemoryName {
public:
    explicit MemoryName(CFile& file) : bytes_(file.GetMemory()), name_(RegisterMemoryFile(bytes_, file.GetSize())) {}
    ~MemoryName() { UnregisterMemoryFile(bytes_); }
    MemoryName(const MemoryName&) = delete;
    MemoryName& operator=(const MemoryName&) = delete;
    const std::string& Name() const { return name_; }

private:
    const std::uint8_t* bytes_;
    std::string name_;
};

}  // namespace

CSoundStreamFactory::CSoundStreamFactory() : extensions_(MakeSmart<CStringTable>()) {}

// The file is read once, here, and every reader is handed those bytes under
// their memory-file name: opened again by its path, the file could be
// another by then (swapped for a link out of the game folder, or for a named
// pipe that would hold the frame for ever), and a sound no reader takes
// would be read again by each. A file that no reader takes is remembered
// against the stamps of its places and not read again while they stay.
smart_ptr<ISoundStream> CSoundStreamFactory::CreateStream(const std::string& name) {
    const std::string path = CFile::GetFullPath(name);
    const std::string readers = Readers();
    if (RecallFailedSound(path, readers) != 0) return MakeSmart<CNullSoundStream>();
    std::string suffix = CFile::GetSuffix(path);
    CFile::ToLower(suffix);
    auto file = std::make_unique<CFile>();
    const int read = ReadSoundFile(*file, path);
    // Only where the name itself was read (not a search folder's file).
    const auto fileFailed = [&] {
        if (file->GetName() == path) RememberFailedSound(path, *file, read, -1, readers);
        return MakeSmart<CNullSoundStream>();
    };
    if (read != 0) {
        if (file->GetRefusedSize() > 0) {
            ReportUnloadable("sound", name, SoundTooLargeReason(file->GetRefusedSize(), file->GetArchive()));
            return fileFailed();
        }
        ReportUnread("sound", name, read, file->GetOpenError());
        return read == ReadCode(ReadResult::kDamaged) ? fileFailed() : MakeSmart<CNullSoundStream>();
    }
    int result = 0;
    {
        const MemoryName bytes(*file);
        smart_ptr<ISoundStream> stream = ReaderOf(bytes.Name(), suffix, result);
        if (stream) return MakeSmart<HeldFileStream>(std::move(file), stream);
        const std::string otherEnding = EndingThatReads(bytes.Name(), suffix);
        ReportUnloadable("sound", name, RefusalReason(*file, result, suffix, otherEnding));
    }
    return fileFailed();
}

std::string CSoundStreamFactory::Readers() {
    IDllManager* manager = manager_ ? manager_ : GetDllManager();
    std::string readers = std::to_string(reinterpret_cast<std::uintptr_t>(manager));
    // Each class of the table with whether the manager makes it now: one
    // registered since a failure (its plug-in loaded late) may take the file.
    for (const auto& [key, className] : extensions_->GetMap()) {
        auto* object = static_cast<ISoundStream*>(manager->CreateInstance(className));
        readers += "\n" + key + "=" + className + (object ? " (made)" : " (none)");
        if (object) smart_ptr<ISoundStream> dropped(object, true);
    }
    return readers;
}

smart_ptr<ISoundStream> CSoundStreamFactory::ReaderOf(const std::string& bytes, const std::string& suffix,
                                                      int& result) {
    if (suffix == "wav") {
        smart_ptr<ISoundStream> wave = MakeSmart<CWaveStream>();
        if (wave->Load(bytes) == 0) return wave;
    }
    for (const auto& [key, className] : extensions_->GetMap()) {
        std::string lower = key;
        CFile::ToLower(lower);
        if (lower != suffix) continue;
        smart_ptr<ISoundStream> stream = CreateFromClass(className, bytes);
        if (stream) return stream;
    }
    smart_ptr<ISoundStream> compressed = MakeSmart<CACMStream>();
    result = compressed->Load(bytes);
    if (result == 0) return compressed;
    return smart_ptr<ISoundStream>();
}

std::string CSoundStreamFactory::EndingThatReads(const std::string& bytes, const std::string& suffix) {
    if (suffix != "wav" && MakeSmart<CWaveStream>()->Load(bytes) == 0) return "wav";
    for (const auto& [key, className] : extensions_->GetMap()) {
        std::string lower = key;
        CFile::ToLower(lower);
        if (lower != suffix && CreateFromClass(className, bytes)) return lower;
    }
    return std::string();
}

smart_ptr<ISoundStream> CSoundStreamFactory::CreateFromClass(const std::string& className, const std::string& bytes) {
    IDllManager* manager = manager_ ? manager_ : GetDllManager();
    auto* stream = static_cast<ISoundStream*>(manager->CreateInstance(className));
    if (!stream) return smart_ptr<ISoundStream>();
    smart_ptr<ISoundStream> handle(stream, true);
    if (handle->Load(bytes) != 0) return smart_ptr<ISoundStream>();
    return handle;
}
