// LZSS decoding beside memcpy of the same output (the memory bound) and
// the inflate of the same data packed by zlib, by zlib itself and by
// libdeflate (the fastest inflate a user would pick; it reads the very same
// zlib stream). Prints MB/s of output per CPU second and the ratio
// ours / peer by CPU time (above 1: faster; "*" when the repetitions of
// either side spread more than 10 %), and names the fastest decompressing
// peer of each data set (memcpy is the bound, not a peer). Run it pinned
// with repetitions, ours and the peers interleaved:
//   taskset -c 3 bench_lzss --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/ratio_reporter.h"
#include "frame/lzss.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A 640 x 480 picture of 32-bit pixels: gradients, flat panels and a noisy
// band, roughly what a background or a character picture holds.
Bytes Picture() {
    Bytes b(640 * 480 * 4);
    std::mt19937 random(3);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            std::uint8_t* p = &b[(y * 640 + x) * 4];
            if (y < 160) {
                p[0] = static_cast<std::uint8_t>(x / 3);
                p[1] = static_cast<std::uint8_t>(y);
                p[2] = 0x40;
            } else if (y < 320) {
                const std::uint8_t v = (x / 80 + y / 40) % 2 ? 0xE0 : 0x20;
                p[0] = p[1] = p[2] = v;
            } else {
                p[0] = static_cast<std::uint8_t>(0x80 + random() % 16);
                p[1] = static_cast<std::uint8_t>(0x60 + random() % 16);
                p[2] = static_cast<std::uint8_t>(x ^ y);
            }
            p[3] = 0xFF;
        }
    return b;
}

// Scenario-like text.
Bytes Text() {
    static const char* words[] = {"「",    "」",      "the ",   "girl ", "said ",        "nothing ",
                                  "and ",  "looked ", "away. ", "\r\n",  "#wait 30\r\n", "#bg school_01\r\n",
                                  "rain ", "again ",  "was ",   "it "};
    std::mt19937 random(9);
    std::string s;
    while (s.size() < 1u << 20) s += words[random() % 16];
    return Bytes(s.begin(), s.end());
}

struct Data {
    Bytes plain;
    Bytes lzss;
    Bytes zlib;
};

const Data& Get(const std::string& name) {
    static std::map<std::string, Data> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    Data d;
    d.plain = name == "picture" ? Picture() : Text();
    auto codec = std::make_unique<CLZSS>();
    std::uint8_t* packed = nullptr;
    std::uint32_t packedSize = 0;
    if (codec->Encode(d.plain.data(), &packed, static_cast<std::uint32_t>(d.plain.size()), &packedSize, true) == 0) {
        d.lzss.assign(packed, packed + packedSize);
        delete[] packed;
    }
    uLongf zSize = compressBound(d.plain.size());
    d.zlib.resize(zSize);
    compress2(d.zlib.data(), &zSize, d.plain.data(), d.plain.size(), 6);
    d.zlib.resize(zSize);
    return cache.emplace(name, std::move(d)).first->second;
}

void LzssDecode(benchmark::State& state, const std::string& name) {
    const Data& d = Get(name);
    if (d.lzss.empty()) {
        state.SkipWithError("did not pack");
        return;
    }
    Bytes out(d.plain.size());
    auto codec = std::make_unique<CLZSS>();
    for (auto _ : state) {
        std::uint8_t* target = out.data();
        codec->Decode(d.lzss.data(), static_cast<std::uint32_t>(d.lzss.size()), &target,
                      static_cast<std::uint32_t>(out.size()), false);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    if (out != d.plain) state.SkipWithError("decoded data differ");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
    state.counters["packed %"] = 100.0 * d.lzss.size() / d.plain.size();
}

void Memcpy(benchmark::State& state, const std::string& name) {
    const Data& d = Get(name);
    Bytes out(d.plain.size());
    for (auto _ : state) {
        std::memcpy(out.data(), d.plain.data(), out.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}

void ZlibInflate(benchmark::State& state, const std::string& name) {
    const Data& d = Get(name);
    Bytes out(d.plain.size());
    for (auto _ : state) {
        uLongf size = out.size();
        uncompress(out.data(), &size, d.zlib.data(), d.zlib.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    if (out != d.plain) state.SkipWithError("inflated data differ");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
    state.counters["packed %"] = 100.0 * d.zlib.size() / d.plain.size();
}

void LibdeflateInflate(benchmark::State& state, const std::string& name) {
    const Data& d = Get(name);
    Bytes out(d.plain.size());
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (!inflater) {
        state.SkipWithError("no decompressor");
        return;
    }
    libdeflate_result result = LIBDEFLATE_SUCCESS;
    for (auto _ : state) {
        std::size_t size = 0;
        result = libdeflate_zlib_decompress(inflater, d.zlib.data(), d.zlib.size(), out.data(), out.size(), &size);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    libdeflate_free_decompressor(inflater);
    if (result != LIBDEFLATE_SUCCESS || out != d.plain) state.SkipWithError("inflated data differ");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
    state.counters["packed %"] = 100.0 * d.zlib.size() / d.plain.size();
}

const char* const kData[] = {"picture", "text"};
// The decompressing peers, by their benchmarks' name prefix and the name the
// summary gives them.
const std::pair<const char*, const char*> kPeers[] = {{"zlib_inflate/", "zlib"}, {"libdeflate_inflate/", "libdeflate"}};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const char* name : kData) {
        const std::string n = name;
        benchmark::RegisterBenchmark(("lzss_decode/" + n).c_str(), [n](benchmark::State& s) { LzssDecode(s, n); });
        benchmark::RegisterBenchmark(("memcpy/" + n).c_str(), [n](benchmark::State& s) { Memcpy(s, n); });
        benchmark::RegisterBenchmark(("zlib_inflate/" + n).c_str(), [n](benchmark::State& s) { ZlibInflate(s, n); });
        benchmark::RegisterBenchmark(("libdeflate_inflate/" + n).c_str(),
                                     [n](benchmark::State& s) { LibdeflateInflate(s, n); });
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Figures come from CPU time per iteration; a ratio is the peer's CPU time
    // over ours for the same output (above 1: ours is faster).
    std::printf("\n%-10s %14s %26s %26s %26s %30s\n", "data", "LZSS MB/s", "memcpy MB/s (ours/peer)",
                "zlib MB/s (ours/peer)", "libdeflate MB/s (ours/peer)", "best peer (ours/peer)");
    for (const char* name : kData) {
        const std::string n = name;
        const auto ours = reporter.cpu.find("lzss_decode/" + n);
        if (ours == reporter.cpu.end() || ours->second <= 0) continue;
        const double megabytes = static_cast<double>(Get(n).plain.size()) / 1e6;
        std::printf("%-10s %14.1f", name, megabytes / ours->second);
        for (const char* peer : {"memcpy/", "zlib_inflate/", "libdeflate_inflate/"}) {
            const auto it = reporter.cpu.find(peer + n);
            char cell[64] = "-";
            if (it != reporter.cpu.end() && it->second > 0)
                std::snprintf(cell, sizeof cell, "%.1f (%.2f%s)", megabytes / it->second, it->second / ours->second,
                              reporter.Mark(ours->first, it->first));
            std::printf(" %26s", cell);
        }
        const char* best = nullptr;
        std::string bestName;
        double bestSeconds = 0;
        for (const auto& [prefix, peer] : kPeers) {
            const auto it = reporter.cpu.find(prefix + n);
            if (it == reporter.cpu.end() || it->second <= 0) continue;
            if (!best || it->second < bestSeconds) best = peer, bestName = it->first, bestSeconds = it->second;
        }
        char cell[64] = "-";
        if (best)
            std::snprintf(cell, sizeof cell, "%s (%.2f%s)", best, bestSeconds / ours->second,
                          reporter.Mark(ours->first, bestName));
        std::printf(" %30s\n", cell);
    }
    benchmark::Shutdown();
    return 0;
}
