// The text work of the frame in which a story page appears, for messages
// without a page break of growing length: the engine's message step lays the
// page out with the game's text renderer (anti-aliased glyphs measured and
// drawn into the page), runs its commands and keeps it in the backlog. The
// message window sits where the demo puts it (136, 358; 420 pixels wide,
// 22-pixel text), so a page holds what the screen shows below that place.
// Cases: 32,000 and 512,000 characters and a 10 MB line (5,000,000
// characters). After the run, CPU milliseconds per page against a budget of a
// few milliseconds, whatever the message's length.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/common/demo_story.h"
#include "bench/ratio_reporter.h"
#include "game/engine/backlog.h"

namespace {

constexpr double kBudgetMs = 4.0;

// A message of n two-byte characters and nothing else before its end.
std::string LongMessage(long n) {
    const std::string five = "あいうえお";
    std::string text;
    text.reserve(static_cast<std::size_t>(n) * 2 + 16);
    while (static_cast<long>(text.size()) < 2 * n) text += five;
    text.resize(static_cast<std::size_t>(n) * 2);
    return text + "<HR>next<HR>";
}

void FirstPage(benchmark::State& state) {
    const std::string text = LongMessage(state.range(0));
    DemoStory story;
    if (story.ShowFirstPage(text) != MessageStep::kShown || Probe(story.engine).messageText->glyphBoxes.empty()) {
        state.SkipWithError("the page was not laid out");
        return;
    }
    for (auto _ : state) {
        Probe(story.engine).backLog->Clear();
        benchmark::DoNotOptimize(story.ShowFirstPage(text));
    }
    state.counters["glyphs"] = static_cast<double>(Probe(story.engine).messageText->glyphBoxes.size());
    state.counters["page_bytes"] = Probe(story.engine).messageText->working.GetPosition();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("page/characters", FirstPage)
        ->Arg(32000)
        ->Arg(512000)
        ->Arg(5000000)
        ->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-28s %14s %s\n", "case", "CPU ms/page", "(budget: a few ms, whatever the length)");
    for (const auto& [name, seconds] : reporter.cpu) {
        const double ms = seconds * 1e3;
        std::printf("%-28s %14.3f%s\n", name.c_str(), ms, ms > kBudgetMs ? "  over the budget" : "");
    }
    benchmark::Shutdown();
    return 0;
}
