// LZSS decoding beside memcpy of the same output (the memory bound) and the
// inflate of the same data packed by zlib and by libdeflate. Two synthetic
// data sets (a picture of gradients, panels and noise; scenario-like text)
// and the demo's own pictures as the game unpacks them: the packed entries of
// its archives, the four backgrounds (bg.dat) on their own, since flat
// pictures make long runs of short matches, and every entry of both archives.
// A set of many files is unpacked file by file in each iteration.
//
// The peers do the same work on the same data by their fastest path: the
// decoded bytes (our packed form unpacked by a plain reference decoder) are
// packed by zlib at its default level 6 (zlib stream, inflated by zlib) and
// by libdeflate as raw DEFLATE (no checksum; ours has none) at its default
// level 6 and at its strongest, 12, which packs assets once for many
// unpackings and decodes fastest; each unpacks into a buffer of the exact
// size. Every output is checked equal to the reference before timing.
//
// Prints MB/s of output per CPU second and the ratio ours / peer by CPU time
// (above 1: faster; "*" when the repetitions of either side spread more than
// 10 %), and names the fastest decompressing peer of each data set (memcpy
// is the bound, not a peer). Run it pinned with repetitions, ours and the
// peers interleaved:
//   taskset -c 3 bench_lzss --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/ratio_reporter.h"
#include "frame/lzss.h"
#include "frame/pack_archive.h"
#include "platform/file_system.h"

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

// The stream format decoded the plain way, byte by byte through the
// 4096-byte ring (zeros at first, writing from 4096 - 18): what every faster
// decoder must give. Empty when the packed bytes end first.
Bytes ReferenceDecode(const Bytes& packed, std::size_t size) {
    std::uint8_t ring[CLZSS::N] = {};
    unsigned r = CLZSS::N - CLZSS::F;
    Bytes out;
    out.reserve(size);
    std::size_t in = 0;
    while (out.size() < size && in < packed.size()) {
        const unsigned flags = packed[in++];
        for (int item = 0; item < 8 && out.size() < size; ++item) {
            if (flags >> item & 1) {
                if (in >= packed.size()) return {};
                out.push_back(ring[r] = packed[in++]);
                r = (r + 1) & (CLZSS::N - 1);
            } else {
                if (in + 2 > packed.size()) return {};
                const unsigned b0 = packed[in], b1 = packed[in + 1];
                in += 2;
                const unsigned at = b0 | (b1 & 0xF0u) << 4, length = (b1 & 0x0Fu) + CLZSS::kMinMatch;
                for (unsigned k = 0; k < length && out.size() < size; ++k) {
                    out.push_back(ring[r] = ring[(at + k) & (CLZSS::N - 1)]);
                    r = (r + 1) & (CLZSS::N - 1);
                }
            }
        }
    }
    return out.size() == size ? out : Bytes{};
}

// One file of a data set in every packed form.
struct File {
    Bytes plain;
    Bytes lzss;
    Bytes zlib;
    Bytes deflate6, deflate12;
};

// The libdeflate levels the peers unpack.
constexpr int kDeflateLevels[] = {6, 12};

Bytes Deflate(const Bytes& plain, int level) {
    libdeflate_compressor* packer = libdeflate_alloc_compressor(level);
    if (!packer) return {};
    Bytes out(libdeflate_deflate_compress_bound(packer, plain.size()));
    out.resize(libdeflate_deflate_compress(packer, plain.data(), plain.size(), out.data(), out.size()));
    libdeflate_free_compressor(packer);
    return out;
}

File Packed(Bytes plain, Bytes lzss) {
    File f;
    f.plain = std::move(plain);
    f.lzss = std::move(lzss);
    uLongf zSize = compressBound(f.plain.size());
    f.zlib.resize(zSize);
    compress2(f.zlib.data(), &zSize, f.plain.data(), f.plain.size(), 6);
    f.zlib.resize(zSize);
    f.deflate6 = Deflate(f.plain, 6);
    f.deflate12 = Deflate(f.plain, 12);
    return f;
}

// A synthetic data set: one file packed by our encoder.
File Synthetic(Bytes plain) {
    auto codec = std::make_unique<CLZSS>();
    std::uint8_t* packed = nullptr;
    std::uint32_t packedSize = 0;
    Bytes lzss;
    if (codec->Encode(plain.data(), &packed, static_cast<std::uint32_t>(plain.size()), &packedSize, true) == 0) {
        lzss.assign(packed, packed + packedSize);
        delete[] packed;
    }
    return Packed(std::move(plain), std::move(lzss));
}

// The packed entries of one of the demo's archives, as stored.
std::vector<File> ArchiveFiles(const char* name) {
    const std::string path = std::string(MORVEL_DEMO_DIR) + "/" + name;
    PackArchiveReader reader;
    std::vector<File> files;
    if (!reader.Open(platform::SystemPathFromHost(path))) return files;
    std::ifstream in(path, std::ios::binary);
    PackArchiveEntry entry;
    while (reader.Next(entry)) {
        if (entry.damaged || !entry.IsPacked() || entry.size == 0) continue;
        Bytes stored(entry.storedSize);
        in.seekg(entry.offset);
        if (!in.read(reinterpret_cast<char*>(stored.data()), static_cast<std::streamsize>(stored.size()))) break;
        Bytes plain = ReferenceDecode(stored, entry.size);
        if (plain.empty()) continue;
        files.push_back(Packed(std::move(plain), std::move(stored)));
    }
    return files;
}

struct DataSet {
    std::vector<File> files;
    std::size_t plainBytes = 0, lzssBytes = 0, largest = 0;
};

const DataSet& Get(const std::string& name) {
    static std::map<std::string, DataSet> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    DataSet d;
    if (name == "picture") d.files.push_back(Synthetic(Picture()));
    if (name == "text") d.files.push_back(Synthetic(Text()));
    if (name == "demo_backgrounds" || name == "demo_all") d.files = ArchiveFiles("bg.dat");
    if (name == "demo_all") {
        std::vector<File> more = ArchiveFiles("interface.dat");
        std::move(more.begin(), more.end(), std::back_inserter(d.files));
    }
    for (const File& f : d.files) {
        d.plainBytes += f.plain.size();
        d.lzssBytes += f.lzss.size();
        d.largest = std::max(d.largest, f.plain.size());
    }
    return cache.emplace(name, std::move(d)).first->second;
}

// Runs `unpack(file, out)` over every file of the set per iteration, into
// one buffer of the largest file's size; false from unpack, or an output
// that differs from the file's plain bytes, fails the run (checked once,
// before timing).
template <class Unpack>
void Run(benchmark::State& state, const std::string& name, const Bytes File::*packed, Unpack unpack) {
    const DataSet& d = Get(name);
    if (d.files.empty()) {
        state.SkipWithError("no data (is the demo content built?)");
        return;
    }
    Bytes out(d.largest);
    std::size_t packedBytes = 0;
    for (const File& f : d.files) {
        packedBytes += (f.*packed).size();
        std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(f.plain.size()), 0xA5);
        if ((f.*packed).empty() || !unpack(f, out.data()) || !std::equal(f.plain.begin(), f.plain.end(), out.begin())) {
            state.SkipWithError("unpacked data differ");
            return;
        }
    }
    for (auto _ : state) {
        for (const File& f : d.files) unpack(f, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(d.plainBytes));
    state.counters["packed %"] = 100.0 * static_cast<double>(packedBytes) / static_cast<double>(d.plainBytes);
}

void LzssDecode(benchmark::State& state, const std::string& name) {
    auto codec = std::make_unique<CLZSS>();
    Run(state, name, &File::lzss, [&](const File& f, std::uint8_t* out) {
        return codec->Decode(f.lzss.data(), static_cast<std::uint32_t>(f.lzss.size()), &out,
                             static_cast<std::uint32_t>(f.plain.size()), false) == 0;
    });
}

void Memcpy(benchmark::State& state, const std::string& name) {
    Run(state, name, &File::plain, [](const File& f, std::uint8_t* out) {
        std::memcpy(out, f.plain.data(), f.plain.size());
        return true;
    });
}

void ZlibInflate(benchmark::State& state, const std::string& name) {
    Run(state, name, &File::zlib, [](const File& f, std::uint8_t* out) {
        uLongf size = f.plain.size();
        return uncompress(out, &size, f.zlib.data(), f.zlib.size()) == Z_OK && size == f.plain.size();
    });
}

void LibdeflateInflate(benchmark::State& state, const std::string& name, int level) {
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (!inflater) {
        state.SkipWithError("no decompressor");
        return;
    }
    const Bytes File::*packed = level == 12 ? &File::deflate12 : &File::deflate6;
    Run(state, name, packed, [&](const File& f, std::uint8_t* out) {
        const Bytes& in = f.*packed;
        return libdeflate_deflate_decompress(inflater, in.data(), in.size(), out, f.plain.size(), nullptr) ==
               LIBDEFLATE_SUCCESS;
    });
    libdeflate_free_decompressor(inflater);
}

const char* const kData[] = {"picture", "text", "demo_backgrounds", "demo_all"};
// The decompressing peers, by their benchmarks' name prefix and the name the
// summary gives them.
const std::pair<const char*, const char*> kPeers[] = {
    {"zlib_inflate/", "zlib"}, {"libdeflate6_inflate/", "libdeflate -6"}, {"libdeflate12_inflate/", "libdeflate -12"}};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const char* name : kData) {
        const std::string n = name;
        benchmark::RegisterBenchmark(("lzss_decode/" + n).c_str(), [n](benchmark::State& s) { LzssDecode(s, n); });
        benchmark::RegisterBenchmark(("memcpy/" + n).c_str(), [n](benchmark::State& s) { Memcpy(s, n); });
        benchmark::RegisterBenchmark(("zlib_inflate/" + n).c_str(), [n](benchmark::State& s) { ZlibInflate(s, n); });
        for (int level : kDeflateLevels)
            benchmark::RegisterBenchmark(("libdeflate" + std::to_string(level) + "_inflate/" + n).c_str(),
                                         [n, level](benchmark::State& s) { LibdeflateInflate(s, n, level); });
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Figures come from CPU time per iteration; a ratio is the peer's CPU time
    // over ours for the same output (above 1: ours is faster).
    std::printf("\n%-17s %6s %10s %24s %24s %24s %24s %26s\n", "data", "files", "LZSS MB/s", "memcpy MB/s (o/p)",
                "zlib MB/s (o/p)", "libdeflate-6 MB/s (o/p)", "libdeflate-12 MB/s (o/p)", "best peer (ours/peer)");
    for (const char* name : kData) {
        const std::string n = name;
        const auto ours = reporter.cpu.find("lzss_decode/" + n);
        if (ours == reporter.cpu.end() || ours->second <= 0) continue;
        const DataSet& d = Get(n);
        const double megabytes = static_cast<double>(d.plainBytes) / 1e6;
        std::printf("%-17s %6zu %10.1f", name, d.files.size(), megabytes / ours->second);
        for (const char* peer : {"memcpy/", "zlib_inflate/", "libdeflate6_inflate/", "libdeflate12_inflate/"}) {
            const auto it = reporter.cpu.find(peer + n);
            char cell[64] = "-";
            if (it != reporter.cpu.end() && it->second > 0)
                std::snprintf(cell, sizeof cell, "%.1f (%.2f%s)", megabytes / it->second, it->second / ours->second,
                              reporter.Mark(ours->first, it->first));
            std::printf(" %24s", cell);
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
        std::printf(" %26s\n", cell);
    }
    benchmark::Shutdown();
    return 0;
}
