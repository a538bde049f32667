// What the reading mode's resume save costs as the histories grow: the
// engine's state history and choice history of 1, 100, 1,000 and 10,000
// pages each,
// written to slot -1 through the save manager (record, serialisation,
// new file, flush, rename, folder flush). The peer writes the very bytes
// that save produced with plain POSIX calls and the same flushes, so the
// ratio shows what the record and serialisation add to the disk work. Wall
// time is what a frame feels; it is printed beside the CPU-time ratio.
//
// The reading mode no longer pays for the file: "frame" is what its thread
// now spends per resume save (the record, its bytes, the hand-over to the
// writer thread), with the writer busy writing in the background, and
// "record" a record with copies of the histories, as a save into a numbered
// slot makes it (the resume save writes the engine's histories as they are).
// The cost of a page ("frame CPU us per page") stays flat as the histories
// grow ten- and a hundredfold: the save grows linearly.
//
// The process keeps freed memory as the game does
// (platform::KeepFreedMemoryForReuse), every run does its work once before
// it is timed and is repeated (5 times unless --benchmark_repetitions says otherwise); the
// figures are the medians, "spread" the (largest - smallest) / median of
// the frame's CPU times. The very first resume save of a history meets its
// memory new (page faults, which in a virtual machine cost tens of
// microseconds each): "first save CPU ms" is that one, on the frame thread,
// timed once per size in the first repetition.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "frame/file.h"
#include "game/engine/html_text.h"
#include "game/engine/scenario_engine.h"
#include "game/engine/scenario_state.h"
#include "game/menus/message_mode.h"
#include "game/menus/resume_save_writer.h"
#include "game/menus/save_manager.h"
#include "game/shell/flag_table.h"
#include "game/shell/game_data.h"
#include "game/shell/game_vars.h"
#include "platform/file_system.h"
#include "platform/heap_policy.h"
#include "tests/game/engine/engine_probe.h"

namespace {

class QuietText : public CHtmlText {
public:
    void DrawGlyph(const CTextSource&, int, int, int) override {}
    void PrepareSurface(int, int) override {}
    int MeasureCharacter(const CTextSource&, int, int* width, int* height) override {
        *width = 14, *height = 28;
        return 0;
    }
};

class Folder {
public:
    Folder() {
        char pattern[] = "/tmp/morvel-bench-XXXXXX";
        host = ::mkdtemp(pattern);
        CFile::SetCurrentDir(platform::SystemPathFromHost(host));
    }
    ~Folder() { std::system(("rm -rf '" + host + "'").c_str()); }
    std::string host;
};

Folder& TheFolder() {
    static Folder folder;
    return folder;
}

struct Story {
    explicit Story(int pages) {
        flags = MakeSmart<CFlagTable>();
        vars = MakeSmart<CVarTable>();
        data.SetFlagTable(flags);
        data.SetVarTable(vars);
        engine = MakeSmart<CScenarioEngine>();
        engine->SetTextObject(MakeSmart<QuietText>());
        engine->SetGameVars(MakeSmart<CGameVars>(&data));
        CScenarioState page;
        page.SetName("./scenario/1-02.html");
        page.popupCount = 4;
        for (int i = 0; i < pages; ++i) {
            page.textPosition = i * 120;
            Probe(*engine).stateHistory.push_back(MakeSmart<CScenarioState>(page));
            Probe(*engine).choiceHistory.push_back(MakeSmart<CScenarioState>(page));
        }
    }
    CGameData data;
    smart_ptr<CFlagTable> flags;
    smart_ptr<CVarTable> vars;
    smart_ptr<CScenarioEngine> engine;
};

void Ours(benchmark::State& state, int pages) {
    TheFolder();
    Story story(pages);
    smart_ptr<CSaveManager> manager = GetSaveManager();
    manager->SaveGame(-1, story.engine, false);
    for (auto _ : state) {
        if (!manager->SaveGame(-1, story.engine, false)) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    std::ifstream written(TheFolder().host + "/save/save-1.sav", std::ios::binary);
    state.counters["bytes"] =
        static_cast<double>(std::vector<char>(std::istreambuf_iterator<char>(written), {}).size());
}

// The processor time of the calling thread in milliseconds.
double ThreadCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The first resume save's frame-thread time by pages.
std::map<int, double> firstSaveMs;

// What the reading mode's thread spends per page now.
void Frame(benchmark::State& state, int pages) {
    TheFolder();
    Story story(pages);
    if (!firstSaveMs.count(pages)) {
        const double start = ThreadCpuMs();
        WriteResumeSave(*story.engine);
        firstSaveMs[pages] = ThreadCpuMs() - start;
    }
    for (auto _ : state) WriteResumeSave(*story.engine);
    // Outside the timing, which ends with the loop.
    FlushResumeSave();
    state.counters["files"] = GetResumeSaveWriter()->GetWrittenCount();
}

void Record(benchmark::State& state, int pages) {
    Story story(pages);
    smart_ptr<CSaveManager> manager = GetSaveManager();
    benchmark::DoNotOptimize(manager->MakeSaveRecord(-1, story.engine, false));
    for (auto _ : state) benchmark::DoNotOptimize(manager->MakeSaveRecord(-1, story.engine, false));
}

// The same bytes written the plain way: new file, write, flush, rename,
// folder flush.
void Peer(benchmark::State& state, int pages) {
    TheFolder();
    {
        Story story(pages);
        GetSaveManager()->SaveGame(-1, story.engine, false);
    }
    const std::string folder = TheFolder().host + "/save";
    std::ifstream in(folder + "/save-1.sav", std::ios::binary);
    const std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
    const std::string temp = folder + "/.peer-temp", target = folder + "/peer.sav";
    for (auto _ : state) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            state.SkipWithError("the peer's write failed");
            break;
        }
        ::fsync(fd);
        ::close(fd);
        ::rename(temp.c_str(), target.c_str());
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // As the game's process does first.
    platform::KeepFreedMemoryForReuse();
    std::vector<char*> args(argv, argv + argc);
    bool repetitionsGiven = false;
    for (char* arg : args) repetitionsGiven |= std::string(arg).starts_with("--benchmark_repetitions");
    std::string repetitions = "--benchmark_repetitions=5";
    if (!repetitionsGiven) args.push_back(repetitions.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    const int sizes[] = {1, 100, 1000, 10000};
    for (int pages : sizes) {
        benchmark::RegisterBenchmark(("ours/" + std::to_string(pages)).c_str(), [pages](benchmark::State& s) {
            Ours(s, pages);
        })->UseRealTime();
        benchmark::RegisterBenchmark(("peer/" + std::to_string(pages)).c_str(), [pages](benchmark::State& s) {
            Peer(s, pages);
        })->UseRealTime();
        benchmark::RegisterBenchmark(("frame/" + std::to_string(pages)).c_str(), [pages](benchmark::State& s) {
            Frame(s, pages);
        })->UseRealTime();
        benchmark::RegisterBenchmark(("record/" + std::to_string(pages)).c_str(), [pages](benchmark::State& s) {
            Record(s, pages);
        })->UseRealTime();
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-8s %13s %13s %20s %14s %13s %8s %22s %15s %20s\n", "pages", "ours wall ms", "peer wall ms",
                "CPU ratio ours/peer", "frame wall ms", "frame CPU ms", "spread", "frame CPU us per page",
                "record wall ms", "first save CPU ms");
    auto find = [](const std::map<std::string, double>& figures, const std::string& name) {
        const auto it = figures.find(name + "/real_time");
        return it != figures.end() ? it->second : 0.0;
    };
    for (int pages : sizes) {
        const std::string n = std::to_string(pages);
        const std::string ours = "ours/" + n + "/real_time", peer = "peer/" + n + "/real_time";
        const std::string frame = "frame/" + n + "/real_time";
        const double peerCpu = find(reporter.cpu, "peer/" + n), frameCpu = find(reporter.cpu, "frame/" + n);
        char ratio[32], perPage[32];
        std::snprintf(ratio, sizeof ratio, "%.2f%s", peerCpu > 0 ? find(reporter.cpu, "ours/" + n) / peerCpu : 0.0,
                      reporter.Mark(ours, peer));
        std::snprintf(perPage, sizeof perPage, "%.2f%s", frameCpu * 1e6 / pages, reporter.Unsteady(frame) ? "*" : "");
        char spread[16];
        std::snprintf(spread, sizeof spread, "%.1f %%", reporter.Spread(frame) * 100);
        std::printf("%-8d %13.3f %13.3f %20s %14.3f %13.3f %8s %22s %15.3f %20.3f\n", pages,
                    find(reporter.wall, "ours/" + n) * 1e3, find(reporter.wall, "peer/" + n) * 1e3, ratio,
                    find(reporter.wall, "frame/" + n) * 1e3, frameCpu * 1e3, spread, perPage,
                    find(reporter.wall, "record/" + n) * 1e3, firstSaveMs.count(pages) ? firstSaveMs[pages] : 0.0);
    }
    benchmark::Shutdown();
    return 0;
}
