// Decoding cost of compressed music, and what opening music costs: Ogg Vorbis through our plug-in reader
// and MP3 through our compressed-file reader, each beside a bare decode loop
// of the same library on the same bytes (libvorbisfile, libmpg123); and the
// MIDI synthesiser with our sequencer and mixer beside bare FluidSynth
// rendering the same chords. Each iteration decodes or renders 10 seconds of
// 44.1 kHz stereo; after the run one line per pair gives the multiple of real
// time each reaches by CPU time and the ratio of CPU time ours / bare (above
// 1: ours takes longer). Fixtures are built before anything is timed.
// The opens alone of the Ogg file are timed too, as at every play after the
// first, with the megabytes each reads: plain, followed by 48 MB of zeros (a
// download cut short), by 60 MB that only look like pages, and a chain of
// 700 links; each should cost little more than the music's own pages.
//
// What is timed is checked first: the samples our Ogg and MP3 readers give
// must be those of the bare decoders, in number and in every byte; when they
// are not, the benchmark says where they part and stops with status 1
// instead of timing unequal work.

#include <benchmark/benchmark.h>
#include <fluidsynth.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "frame/dll_manager.h"
#include "platform/backend.h"
#include "platform/file_system.h"
#include "platform/headless/audio_headless.h"
#include "platform/midi_synth.h"
#include "sound/acm_stream.h"
#include "sound/direct_music.h"
#include "sound/direct_sound.h"
#include "sound/sound_stream_factory.h"
#include "tests/sound/encoders.h"

namespace {

constexpr std::uint32_t kRate = 44100;
constexpr std::uint32_t kSeconds = 10;

struct Fixture {
    std::vector<std::uint8_t> ogg, mp3;
    std::string oggName, mp3Name, paddedOggName, plantedOggName, claimedOggName, chainOggName;
    Fixture() {
        const auto pcm = fixtures::Sine(kRate, 2, kRate * kSeconds, 330.0);
        ogg = fixtures::EncodeOgg(pcm, 2, kRate);
        mp3 = fixtures::EncodeMp3(pcm, 2, kRate, 160);
        oggName = Write("bench_decode.ogg", ogg);
        mp3Name = Write("bench_decode.mp3", mp3);
        paddedOggName = Write("bench_decode_padded.ogg", ogg);
        std::filesystem::resize_file("/tmp/bench_decode_padded.ogg", ogg.size() + (48u << 20));
        // Tails that look like pages, to 60 MB: the capture pattern every
        // 60 kB of zeros, and headers that each claim the largest body.
        constexpr std::size_t kTail = 60u << 20;
        std::vector<std::uint8_t> tail = ogg;
        for (std::size_t at = ogg.size(); at + 27 < kTail; at += 60u << 10) fixtures::PlantPageHeader(tail, at, {});
        tail.resize(kTail);
        plantedOggName = Write("bench_decode_planted.ogg", tail);
        tail = ogg;
        const std::vector<std::uint8_t> fullBody(255, 255);
        for (std::size_t at = ogg.size(); at + 27 + 255 < kTail; at += 27 + 255 + 255 * 255)
            fixtures::PlantPageHeader(tail, at, fullBody);
        tail.resize(kTail);
        claimedOggName = Write("bench_decode_claimed.ogg", tail);
        // A chain of 700 links of 4 s each.
        const auto piece = fixtures::EncodeOgg(fixtures::Sine(kRate, 2, kRate * 4, 330.0), 2, kRate);
        chainOggName = Write("bench_decode_chain.ogg", fixtures::ChainOgg(piece, 700));
    }
    static std::string Write(const std::string& leaf, const std::vector<std::uint8_t>& bytes) {
        const std::string path = "/tmp/" + leaf;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return platform::SystemPathFromHost(path);
    }
};

Fixture& Files() {
    static Fixture fixture;
    return fixture;
}

using Samples = std::vector<char>;

// Reads the whole stream; the bytes also go to `keep` when given. -1 when
// the stream did not open.
long long Drain(const smart_ptr<ISoundStream>& stream, std::vector<char>& block, Samples* keep) {
    if (!stream || !stream->GetFormat()) return -1;
    long long total = 0;
    for (int n; (n = stream->Read(block.data(), static_cast<std::uint32_t>(block.size()))) > 0;) {
        total += n;
        if (keep) keep->insert(keep->end(), block.data(), block.data() + n);
    }
    return total;
}

void DrainStream(benchmark::State& state, smart_ptr<ISoundStream> (*open)()) {
    std::vector<char> block(65536);
    for (auto _ : state) {
        const long long total = Drain(open(), block, nullptr);
        if (total < 0) {
            state.SkipWithError("the reader did not open the file");
            return;
        }
        benchmark::DoNotOptimize(total);
    }
}

CSoundStreamFactory& OggFactory() {
    static CDllManager manager;
    static CSoundStreamFactory factory;
    static bool ready = [] {
        manager.LoadDLL("teskogg.dll");
        factory.SetDllManager(&manager);
        factory.GetExtensionTable()->SetString("ogg", "Tesk.brauKit.Plugin.CVorbisStream");
        return true;
    }();
    (void)ready;
    return factory;
}

smart_ptr<ISoundStream> OpenOgg() { return OggFactory().CreateStream(Files().oggName); }

smart_ptr<ISoundStream> OpenMp3() {
    smart_ptr<ISoundStream> stream = MakeSmart<CACMStream>();
    stream->Load(Files().mp3Name);
    return stream;
}

void OggOurs(benchmark::State& state) { DrainStream(state, OpenOgg); }
void Mp3Ours(benchmark::State& state) { DrainStream(state, OpenMp3); }

struct Memory {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at;
};

const ov_callbacks kMemoryCallbacks = {
    [](void* out, size_t size, size_t count, void* source) -> size_t {
        auto* m = static_cast<Memory*>(source);
        const size_t items = std::min(count, (m->bytes->size() - m->at) / size);
        std::memcpy(out, m->bytes->data() + m->at, items * size);
        m->at += items * size;
        return items;
    },
    [](void* source, ogg_int64_t offset, int whence) -> int {
        auto* m = static_cast<Memory*>(source);
        const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->at : m->bytes->size();
        m->at = static_cast<size_t>(base + offset);
        return 0;
    },
    nullptr, [](void* source) -> long { return static_cast<long>(static_cast<Memory*>(source)->at); }};

// The bare libvorbisfile loop over the Ogg fixture, 16-bit little-endian
// signed samples; -1 when the library refuses the file.
long long OggBareDecode(std::vector<char>& block, Samples* keep) {
    Memory memory{&Files().ogg, 0};
    OggVorbis_File vf;
    if (ov_open_callbacks(&memory, &vf, nullptr, 0, kMemoryCallbacks) != 0) return -1;
    long long total = 0;
    int section = 0;
    for (long n; (n = ov_read(&vf, block.data(), static_cast<int>(block.size()), 0, 2, 1, &section)) > 0;) {
        total += n;
        if (keep) keep->insert(keep->end(), block.data(), block.data() + n);
    }
    ov_clear(&vf);
    return total;
}

void OggBare(benchmark::State& state) {
    std::vector<char> block(65536);
    for (auto _ : state) {
        const long long total = OggBareDecode(block, nullptr);
        if (total < 0) {
            state.SkipWithError("libvorbisfile refused the file");
            return;
        }
        benchmark::DoNotOptimize(total);
    }
}

// The bare libmpg123 loop over the MP3 fixture, in its default output form.
long long Mp3BareDecode(std::vector<char>& block, Samples* keep) {
    const auto& bytes = Files().mp3;
    mpg123_handle* mh = mpg123_new(nullptr, nullptr);
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_open_feed(mh);
    mpg123_feed(mh, bytes.data(), bytes.size());
    long long total = 0;
    for (;;) {
        size_t done = 0;
        const int code = mpg123_read(mh, reinterpret_cast<unsigned char*>(block.data()), block.size(), &done);
        total += static_cast<long long>(done);
        if (keep) keep->insert(keep->end(), block.data(), block.data() + done);
        if (code == MPG123_NEW_FORMAT || (code == MPG123_OK && done > 0)) continue;
        break;
    }
    mpg123_delete(mh);
    return total;
}

void Mp3Bare(benchmark::State& state) {
    std::vector<char> block(65536);
    for (auto _ : state) benchmark::DoNotOptimize(Mp3BareDecode(block, nullptr));
}

// Whether our reader's samples are the bare decoder's, in number and
// content; says where they part when they are not.
bool SameSamples(const char* what, const Samples& ours, const Samples& bare) {
    if (ours == bare && !ours.empty()) {
        std::printf("%s: our samples are the bare decoder's (%zu bytes)\n", what, ours.size());
        return true;
    }
    const auto parted = std::mismatch(ours.begin(), ours.end(), bare.begin(), bare.end());
    std::printf(
        "%s: OUR SAMPLES DIFFER FROM THE BARE DECODER'S: %zu bytes against %zu, first difference at byte "
        "%zu; the figures would not compare the same work\n",
        what, ours.size(), bare.size(), static_cast<std::size_t>(parted.first - ours.begin()));
    return false;
}

// Both readers checked against their bare decoders before anything is timed.
bool CheckSamples() {
    std::vector<char> block(65536);
    Samples oggOurs, oggBare, mp3Ours, mp3Bare;
    Drain(OpenOgg(), block, &oggOurs);
    OggBareDecode(block, &oggBare);
    Drain(OpenMp3(), block, &mp3Ours);
    Mp3BareDecode(block, &mp3Bare);
    const bool ogg = SameSamples("ogg_10s", oggOurs, oggBare);
    const bool mp3 = SameSamples("mp3_10s", mp3Ours, mp3Bare);
    return ogg && mp3;
}

// A chord of four notes re-struck every half second on piano and strings.
std::vector<std::uint8_t> Chords() {
    std::vector<std::uint8_t> track = {0x00, 0xC0, 0x00, 0x00, 0xC1, 48};
    for (std::uint32_t beat = 0; beat < kSeconds * 2; ++beat) {
        const std::uint8_t d = beat == 0 ? 0 : 1;
        const std::uint8_t chord[] = {d,    0x90, 48, 100, 0, 0x90, 55, 100, 0, 0x91, 64, 90, 0, 0x91, 67, 90, 0x83,
                                      0x5F, 0x80, 48, 0,   0, 0x80, 55, 0,   0, 0x81, 64, 0,  0, 0x81, 67, 0};
        track.insert(track.end(), chord, chord + sizeof chord);
    }
    track.insert(track.end(), {0x01, 0xFF, 0x2F, 0x00});
    std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
    const auto length = static_cast<std::uint32_t>(track.size());
    for (int i = 3; i >= 0; --i) file.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

void MidiOurs(benchmark::State& state) {
    platform::SelectBackend(platform::Backend::Headless);
    CDirectSound sound;
    CDirectMusic music(&sound);
    auto output = platform::HeadlessAudioDevice::Current();
    if (music.GetStatus() != 0 || !output) {
        state.SkipWithError("no synthesiser (sound font) or no output");
        return;
    }
    output->FollowClock(false);
    auto sequence = std::make_shared<CMidiFile>();
    const auto bytes = Chords();
    sequence->Parse(bytes.data(), bytes.size());
    CMidiPlayback playback(&music);
    playback.SetSequence(sequence);
    for (auto _ : state) {
        playback.Start(0, false);
        for (std::uint32_t s = 0; s < kSeconds; ++s) output->Pump(kRate);
        state.PauseTiming();
        output->ClearCapture();
        state.ResumeTiming();
    }
}

void MidiBare(benchmark::State& state) {
    std::string error;
    auto probe = platform::MidiSynth::Create(kRate, error);
    if (!probe) {
        state.SkipWithError("no sound font");
        return;
    }
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", kRate);
    fluid_settings_setint(settings, "synth.polyphony", 64);
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_synth_sfload(synth, platform::MidiSynth::SoundFontPath().c_str(), 1);
    fluid_synth_program_change(synth, 1, 48);
    std::vector<float> left(512), right(512);
    for (auto _ : state) {
        for (std::uint32_t half = 0; half < kSeconds * 2; ++half) {
            for (int key : {48, 55}) fluid_synth_noteon(synth, 0, key, 100);
            for (int key : {64, 67}) fluid_synth_noteon(synth, 1, key, 90);
            for (std::uint32_t done = 0; done < kRate / 2; done += 512) {
                const int n = static_cast<int>(std::min<std::uint32_t>(512, kRate / 2 - done));
                fluid_synth_write_float(synth, n, left.data(), 0, 1, right.data(), 0, 1);
            }
            for (int key : {48, 55}) fluid_synth_noteoff(synth, 0, key);
            for (int key : {64, 67}) fluid_synth_noteoff(synth, 1, key);
        }
        benchmark::DoNotOptimize(left.data());
    }
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
}

// Bytes this process has read (any call that reads), from the kernel's
// account.
double BytesRead() {
    std::ifstream in("/proc/self/io");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("rchar:", 0) == 0) return std::stod(line.substr(6));
    return 0;
}

// The factory's open of an Ogg file, as at every play after the first: the
// plain file, and the same music followed by what is no music.
void OggOpen(benchmark::State& state, std::string Fixture::*file) {
    const std::string& name = Files().*file;
    if (!OggFactory().CreateStream(name)->GetFormat()) {
        state.SkipWithError("the reader did not open the file");
        return;
    }
    const double before = BytesRead();
    for (auto _ : state) {
        smart_ptr<ISoundStream> stream = OggFactory().CreateStream(name);
        benchmark::DoNotOptimize(stream->GetLength());
    }
    state.counters["MB_read"] =
        benchmark::Counter((BytesRead() - before) / (1 << 20), benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(OggOpen, plain, &Fixture::oggName)->Name("ogg_open/plain")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OggOpen, padded, &Fixture::paddedOggName)
    ->Name("ogg_open/padded_48mb")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OggOpen, planted, &Fixture::plantedOggName)
    ->Name("ogg_open/planted_pages_60mb")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OggOpen, claimed, &Fixture::claimedOggName)
    ->Name("ogg_open/claimed_bodies_60mb")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OggOpen, chain, &Fixture::chainOggName)
    ->Name("ogg_open/chain_700_links")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OggOurs)->Name("ogg_10s/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(OggBare)->Name("ogg_10s/bare")->Unit(benchmark::kMillisecond);
BENCHMARK(Mp3Ours)->Name("mp3_10s/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Mp3Bare)->Name("mp3_10s/bare")->Unit(benchmark::kMillisecond);
BENCHMARK(MidiOurs)->Name("midi_10s/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(MidiBare)->Name("midi_10s/bare")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Encode the fixtures and load the plug-in before anything is timed.
    Files();
    OggFactory();
    if (!CheckSamples()) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const char* what : {"ogg_10s", "mp3_10s", "midi_10s"}) {
        const auto ours = reporter.cpu.find(std::string(what) + "/ours");
        const auto bare = reporter.cpu.find(std::string(what) + "/bare");
        if (ours == reporter.cpu.end() || bare == reporter.cpu.end() || ours->second <= 0 || bare->second <= 0)
            continue;
        std::printf("%s: ours %.0fx real time, bare library %.0fx (CPU time ours / bare %.2f%s)\n", what,
                    kSeconds / ours->second, kSeconds / bare->second, ours->second / bare->second,
                    reporter.Mark(ours->first, bare->first));
    }
    benchmark::Shutdown();
    return 0;
}
