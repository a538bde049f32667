// Archive lookups per second through CFile's read road, for a hit on the
// last of 1000 entries and for a miss that walks every archive up to the
// base folder, beside reading the same small file loose from disk; and a
// miss, asked again, in an archive whose count claims 2^31-1 entries over
// 32 MB (a directory too large to keep).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "frame/file.h"
#include "frame/pack_archive.h"
#include "platform/file_system.h"

namespace {

// Builds a temporary directory holding two archives and one loose file, then makes it the current
// directory, so the relative names the benchmarks ask for resolve inside it.
class Fixture {
public:
    Fixture() {
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/morvel-bench-XXXXXX";
        host_ = ::mkdtemp(pattern);
        std::vector<PackArchiveFile> files;
        for (int i = 0; i < 1000; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "img\\file%04d.bmp", i);
            // Each entry is 200 bytes of its index modulo 256, so entry 999 is filled with 231.
            files.push_back({name, std::vector<std::uint8_t>(200, static_cast<std::uint8_t>(i))});
        }
        std::vector<std::uint8_t> archive;
        std::string error;
        BuildPackArchive(2, files, archive, error);
        Write(host_ + "/data.dat", archive);
        // Bytes 8 to 11, read as little-endian, become 0x7FFFFFFF. The buffer is reused, so
        // data.dat has to be written before this point to keep its true count.
        archive[8] = archive[9] = archive[10] = 0xFF;
        archive[11] = 0x7F;
        // Grows the file to 33554432 bytes; the added tail is zeros.
        archive.resize(32u << 20);
        Write(host_ + "/claimed.dat", archive);
        ::mkdir((host_ + "/loose").c_str(), 0755);
        Write(host_ + "/loose/file.bmp", std::vector<std::uint8_t>(200, 7));
        CFile::SetCurrentDir(platform::SystemPathFromHost(host_));
    }
    ~Fixture() { std::system(("rm -rf '" + host_ + "'").c_str()); }

private:
    static void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return;
        if (::write(fd, bytes.data(), bytes.size()) < 0) std::perror("write");
        ::close(fd);
    }
    std::string host_;
};

// Times one name; expected is the result Read must give, 0 for the hits and 1 for the misses
// registered below.
void Lookup(benchmark::State& state, const char* name, int expected) {
    // Built on the first call, before the timed loop starts, then shared by all cases and removed
    // at normal exit.
    static Fixture fixture;
    CFile file;
    for (auto _ : state) {
        const int result = file.Read(name);
        // A wrong result ends the case with an error, so a failed lookup is not reported as a
        // speed.
        if (result != expected) {
            state.SkipWithError("unexpected result");
            break;
        }
        benchmark::DoNotOptimize(file.GetMemory());
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The entry was stored as file0999.bmp, so this hit also relies on names matching regardless
    // of case.
    benchmark::RegisterBenchmark("archive/hit_last_of_1000",
                                 [](benchmark::State& s) { Lookup(s, "data\\img\\FILE0999.bmp", 0); });
    benchmark::RegisterBenchmark("archive/miss", [](benchmark::State& s) { Lookup(s, "data\\img\\none.bmp", 1); });
    benchmark::RegisterBenchmark("archive/miss_claimed_32MB",
                                 [](benchmark::State& s) { Lookup(s, "claimed\\none.bmp", 1); });
    benchmark::RegisterBenchmark("loose/hit", [](benchmark::State& s) { Lookup(s, "loose\\file.bmp", 0); });
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto loose = reporter.rates.find("loose/hit");
    std::printf("\n%-26s %16s %20s\n", "lookup", "per second", "ratio to loose file");
    // These names must equal the registered ones, as they are the keys into the rates.
    for (const char* name : {"archive/hit_last_of_1000", "archive/miss", "archive/miss_claimed_32MB", "loose/hit"}) {
        const auto it = reporter.rates.find(name);
        // A case left out by a command-line filter has no rate and gets no row.
        if (it == reporter.rates.end()) continue;
        // For example, 50000 lookups per second against 200000 loose reads prints 0.25; without a
        // loose rate the ratio prints as 0.
        const double ratio = loose != reporter.rates.end() && loose->second > 0 ? it->second / loose->second : 0;
        std::printf("%-26s %16.0f %20.2f\n", name, it->second, ratio);
    }
    benchmark::Shutdown();
    return 0;
}
