#include "sound/sound_stream_factory.h"

#include "frame/dll_manager.h"
#include "frame/file.h"
#include "frame/load_report.h"
#include "frame/memory_file.h"
#include "sound/acm_stream.h"
#include "sound/riff_wave.h"
#include "sound/wave_stream.h"

namespace {

// What a WAVE header gives when it is PCM in a form that no buffer plays;
// empty for any other file.
std::string UnplayablePcmHeader(CFile& file) {
    RiffWave riff;
    if (ParseRiffWave(file.GetMemory(), file.GetSize(), riff) != 0) return std::string();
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
// file holds; it then plays as silence. `otherEnding`: the ending of a name
// under which another reader took it, empty when none did. Empty for a
// name the read refused, which the read has said.
std::string RefusalReason(const std::string& path, int code, const std::string& suffix,
                          const std::string& otherEnding) {
    CFile file;
    if (const int read = file.Read(path); read != 0)
        return read == ReadCode(ReadResult::kRefused) ? std::string() : ReadFailureReason(read, file.GetOpenError());
    const std::string format = SniffFormat(file.GetMemory(), file.GetSize());
    std::string why;
    if (!otherEnding.empty())
        why = NamedOtherwise(format.empty() ? std::string("sound") : format, otherEnding, suffix);
    else if (format == "MIDI" && suffix != "mid")
        why = NamedOtherwise(format, "mid", suffix);
    else if (code == 3)
        why = "a compressed WAVE format with no decoder here (PCM WAVE, MP3 and Ogg Vorbis play)";
    else if (format == "Ogg")
        why = "an Ogg stream that no reader took (damaged" + InArchive(file.GetArchive()) +
              ", more than two channels, or no Ogg plug-in)";
    else if (const std::string header = UnplayablePcmHeader(file); !header.empty())
        why = header;
    else if (format == "WAVE" || format == "MPEG audio")
        why = "damaged " + format + " data" + InArchive(file.GetArchive());
    else if (!format.empty())
        why = "it holds " + format + " data, not a sound the game streams (PCM WAVE, MP3, Ogg Vorbis)";
    else
        why = "not a sound the game reads (PCM WAVE, MP3, Ogg Vorbis)";
    return why + "; it plays as silence";
}

}  // namespace

CSoundStreamFactory::CSoundStreamFactory() : extensions_(MakeSmart<CStringTable>()) {}

smart_ptr<ISoundStream> CSoundStreamFactory::CreateStream(const std::string& name) {
    const std::string path = CFile::GetFullPath(name);
    std::string suffix = CFile::GetSuffix(path);
    CFile::ToLower(suffix);
    if (suffix == "wav") {
        smart_ptr<ISoundStream> wave = MakeSmart<CWaveStream>();
        if (wave->Load(path) == 0) return wave;
    }
    for (const auto& [key, className] : extensions_->GetMap()) {
        std::string lower = key;
        CFile::ToLower(lower);
        if (lower != suffix) continue;
        smart_ptr<ISoundStream> stream = CreateFromClass(className, path);
        if (stream) return stream;
    }
    smart_ptr<ISoundStream> compressed = MakeSmart<CACMStream>();
    const int result = compressed->Load(path);
    if (result == 0) return compressed;
    if (const std::string why = RefusalReason(path, result, suffix, EndingThatReads(path, suffix)); !why.empty())
        ReportUnloadable("sound", name, why);
    return MakeSmart<CNullSoundStream>();
}

std::string CSoundStreamFactory::EndingThatReads(const std::string& path, const std::string& suffix) {
    if (suffix != "wav" && MakeSmart<CWaveStream>()->Load(path) == 0) return "wav";
    for (const auto& [key, className] : extensions_->GetMap()) {
        std::string lower = key;
        CFile::ToLower(lower);
        if (lower != suffix && CreateFromClass(className, path)) return lower;
    }
    return std::string();
}

// A plug-in reader takes files by name and reads them whole while loading. It
// is handed the bytes the game's own read took (from the file judged where it
// lies, or from an archive) under their memory-file name: opened again by its
// path, the file could be another by then (swapped for a link out of the game
// folder, or for a named pipe that would hold the frame for ever).
smart_ptr<ISoundStream> CSoundStreamFactory::CreateFromClass(const std::string& className, const std::string& path) {
    IDllManager* manager = manager_ ? manager_ : GetDllManager();
    auto* stream = static_cast<ISoundStream*>(manager->CreateInstance(className));
    if (!stream) return smart_ptr<ISoundStream>();
    smart_ptr<ISoundStream> handle(stream, true);
    CFile file;
    if (file.Read(path) != 0) return smart_ptr<ISoundStream>();
    const std::uint8_t* bytes = file.GetMemory();
    const std::string name = RegisterMemoryFile(bytes, file.GetSize());
    const int loaded = handle->Load(name);
    UnregisterMemoryFile(bytes);
    if (loaded != 0) return smart_ptr<ISoundStream>();
    return handle;
}
