// CPU time of the software mixer per second of audio, with 16 static sounds
// (mixed rates and channel counts, so most are resampled) and 2 streaming
// rings playing, beside SDL2's SDL_MixAudioFormat mixing 18 sources that are
// already in the output format (it cannot resample, so it does less work).
// items_per_second counts output frames; after the run one line gives the
// share of one core each needs for real-time output and the ratio ours / peer
// (above 1: ours takes longer).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "platform/audio_mixer.h"

namespace {

constexpr std::uint32_t kRate = 44100;
constexpr std::uint32_t kBlock = 1024;  // frames per pull, as the SDL device asks

std::vector<std::uint8_t> Noise(std::size_t bytes, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> out(bytes);
    for (auto& b : out) b = static_cast<std::uint8_t>(rng() >> 3);
    return out;
}

void Fill(platform::AudioBuffer& buffer, std::uint32_t seed) {
    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstBytes = 0;
    std::uint32_t secondBytes = 0;
    buffer.Lock(0, buffer.Size(), &first, &firstBytes, &second, &secondBytes);
    const auto bytes = Noise(firstBytes, seed);
    std::memcpy(first, bytes.data(), firstBytes);
    buffer.Unlock(first, firstBytes, second, secondBytes);
}

void Ours(benchmark::State& state) {
    auto mixer = platform::AudioMixer::Create(kRate, 2);
    std::vector<std::shared_ptr<platform::AudioBuffer>> buffers;
    const platform::WaveFormat formats[] = {
        platform::MakePcmFormat(44100, 16, 2), platform::MakePcmFormat(22050, 16, 1),
        platform::MakePcmFormat(22050, 16, 2), platform::MakePcmFormat(11025, 8, 1)};
    for (int i = 0; i < 16; ++i) {
        const auto& format = formats[i % 4];
        auto buffer = mixer->CreateBuffer(format, format.avgBytesPerSec * 2);  // two-second effects
        Fill(*buffer, static_cast<std::uint32_t>(i));
        buffer->SetVolume(-100 * i);
        buffer->Play(true);
        buffers.push_back(buffer);
    }
    for (int i = 0; i < 2; ++i) {  // the streams' three-second rings
        auto buffer = mixer->CreateBuffer(formats[0], formats[0].avgBytesPerSec * 3);
        Fill(*buffer, 100u + static_cast<std::uint32_t>(i));
        buffer->Play(true);
        buffers.push_back(buffer);
    }
    std::vector<std::int16_t> out(kBlock * 2);
    for (auto _ : state) {
        for (std::uint32_t done = 0; done < kRate; done += kBlock) mixer->Mix(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * (kRate + kBlock - 1) / kBlock * kBlock);
}

void Sdl(benchmark::State& state) {
    std::vector<std::vector<std::uint8_t>> sources;
    for (int i = 0; i < 18; ++i)
        sources.push_back(Noise(static_cast<std::size_t>(kRate) * 4 * 2, static_cast<std::uint32_t>(i)));
    std::vector<std::uint8_t> out(kBlock * 4);
    for (auto _ : state) {
        for (std::uint32_t done = 0; done < kRate; done += kBlock) {
            std::memset(out.data(), 0, out.size());
            const std::size_t at = static_cast<std::size_t>(done) * 4 % (sources[0].size() - out.size());
            for (int i = 0; i < 18; ++i)
                SDL_MixAudioFormat(out.data(), sources[static_cast<std::size_t>(i)].data() + at, AUDIO_S16SYS,
                                   static_cast<Uint32>(out.size()), SDL_MIX_MAXVOLUME - i);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * (kRate + kBlock - 1) / kBlock * kBlock);
}

BENCHMARK(Ours)->Name("mix_1s/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Sdl)->Name("mix_1s/sdl")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.cpu.find("mix_1s/ours");
    const auto sdl = reporter.cpu.find("mix_1s/sdl");
    if (ours != reporter.cpu.end() && sdl != reporter.cpu.end() && sdl->second > 0) {
        std::printf(
            "\nCPU per second of audio, 18 sounds: ours %.2f%% of real time, SDL_MixAudioFormat %.2f%% "
            "(ratio ours / SDL %.2f)\n",
            ours->second * 100.0, sdl->second * 100.0, ours->second / sdl->second);
    }
    benchmark::Shutdown();
    return 0;
}
