// What content full of mistakes costs the frame thread.
//
// Mistakes: the frame in which a message of many mistakes is first shown,
// by the engine's message step with the game's text renderer. Its mistakes
// are rubies with no character before them and font sizes past the screen,
// half each; the first 100 are said, the rest counted. Cases: 10,000 and
// 100,000 mistakes, and beside each, as its peer, a message of as many tags
// that are no mistakes. Each run is of a file never seen before (its reports
// are new). After the run: milliseconds per frame, the cost of one mistake
// (beyond a tag without one) and its ratio between the two sizes (1 when a
// mistake costs the same however many there are; 10 when each one counts
// the file again).
//
// Pictures: one frame's GetPlane of a background list entry that does not
// load, for a missing file (the peer), a 20 MB file that is no picture, a
// 100 MB one (beyond the bound of a picture file), and a 640 x 480 picture
// that loads. After the run: microseconds per frame and the ratio to the
// missing picture.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "bench/common/demo_story.h"
#include "bench/ratio_reporter.h"
#include "game/engine/backlog.h"
#include "game/shell/plane_loader.h"

namespace {

// Standard error goes nowhere while it lives: the mistakes said are not the
// figures.
class QuietErrors {
public:
    QuietErrors() : saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        dup2(null, STDERR_FILENO);
        close(null);
    }
    ~QuietErrors() {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    int saved_;
};

// One message of `tags` lines: with mistakes, rubies before its first
// character and font sizes past the screen, half each; without, font sizes
// that are none.
std::string Message(long tags, bool mistakes) {
    const std::string ka = "\x82\xA9";
    std::string text;
    for (long i = 0; i < tags; ++i) {
        if (!mistakes)
            text += "<TextSize 20>\r\n";
        else if (i < tags / 2)
            text += "<ruby><rb 0>" + ka + "</rb></ruby>\r\n";
        else
            text += "<TextSize 481>\r\n";
    }
    return text + ka + "<HR>";
}

void Mistakes(benchmark::State& state, bool mistakes) {
    const std::string text = Message(state.range(0), mistakes);
    DemoStory story;
    static int files = 0;
    QuietErrors quiet;
    for (auto _ : state) {
        const std::string path = "scenario/flood" + std::to_string(++files) + ".html";
        if (story.ShowScenario(path, text) != MessageStep::kShown) {
            state.SkipWithError("the message was not shown");
            return;
        }
        Probe(story.engine).backLog->Clear();
    }
}

// A list of one picture in a scratch folder, asked for once a frame.
class OnePicture {
public:
    OnePicture(const std::string& name, std::uintmax_t sparseSize) {
        if (sparseSize > 0) {
            folder.Write(name, {});
            std::filesystem::resize_file(folder.Host(name), sparseSize);
        } else if (name == "good.bmp") {
            folder.Write(name, MakeBmp(640, 480, std::vector<std::uint32_t>(640 * 480, 0x336699)));
        }
        const std::string line = folder.System(name) + "\r\n";
        folder.Write("list.txt", Bytes(line.begin(), line.end()));
        list.Set(folder.System("list.txt"));
    }

    FakeScreen screen{Xrgb8888};
    BoundScreenPlanes bound{&screen};
    TempFolder folder;
    CPlaneLoaderEx list;
};

void PictureFrame(benchmark::State& state, const char* name, std::uintmax_t sparseSize) {
    OnePicture picture(name, sparseSize);
    QuietErrors quiet;
    picture.list.GetPlane(0);  // the first frame, which reads what it can
    for (auto _ : state) benchmark::DoNotOptimize(picture.list.GetPlane(0));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const bool withMistakes : {true, false})
        benchmark::RegisterBenchmark(withMistakes ? "mistakes" : "no mistakes", Mistakes, withMistakes)
            ->Arg(10000)
            ->Arg(100000)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    const struct {
        const char* label;
        const char* name;
        std::uintmax_t size;
    } pictures[] = {
        {"picture/missing", "missing.bmp", 0},
        {"picture/20 MB no picture", "zeros.bmp", 20u << 20},
        {"picture/100 MB no picture", "huge.bmp", 100u << 20},
        {"picture/loaded", "good.bmp", 0},
    };
    for (const auto& p : pictures)
        benchmark::RegisterBenchmark(p.label, PictureFrame, p.name, p.size)->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // A mistake's cost: the frame's beyond that of as many tags without.
    std::printf("\n%-12s %18s %18s %14s\n", "tags", "ms, mistakes", "ms, none", "us/mistake");
    std::map<long, double> perMistake;
    for (const long tags : {10000L, 100000L}) {
        const std::string suffix = "/" + std::to_string(tags) + "/iterations:3";
        if (!reporter.cpu.count("mistakes" + suffix) || !reporter.cpu.count("no mistakes" + suffix)) continue;
        const double with = reporter.cpu.at("mistakes" + suffix), without = reporter.cpu.at("no mistakes" + suffix);
        perMistake[tags] = (with - without) * 1e6 / double(tags);
        std::printf("%-12ld %18.1f %18.1f %14.2f\n", tags, with * 1e3, without * 1e3, perMistake[tags]);
    }
    if (perMistake.size() == 2 && perMistake[10000] > 0)
        std::printf("a mistake's cost, in 100,000 against in 10,000: %.2fx (10x: each counts the file again)\n",
                    perMistake[100000] / perMistake[10000]);

    std::printf("\n%-28s %14s %18s\n", "case", "us/frame", "against missing");
    const double missing = reporter.cpu.count("picture/missing") ? reporter.cpu.at("picture/missing") : 0.0;
    for (const auto& p : pictures) {
        if (!reporter.cpu.count(p.label)) continue;
        const double us = reporter.cpu.at(p.label) * 1e6;
        std::printf("%-28s %14.2f %17.2fx\n", p.label, us, missing > 0 ? us / (missing * 1e6) : 0.0);
    }
    benchmark::Shutdown();
    return 0;
}
