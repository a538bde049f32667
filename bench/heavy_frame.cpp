// One busy story frame drawn by the real engine over the demo content: the
// background in the middle of a transition (over the one before it), three
// standing characters, the message window with its name plate, four lines of
// anti-aliased text with ruby drawn glyph by glyph as the reveal draws them,
// and the popup window with a picture and a text. The frame is the reading
// mode's: the picture's update and draw steps, then the message window, the
// name plate and the glyphs. Cases: the transition's effect (12, the demo's
// square; 7, a random dissolve; 57, the heaviest scatter) on the 32-bit and
// on the 16-bit screen. After the run, CPU milliseconds per frame and their
// share of a 30 fps frame (33.3 ms) against the 5 % goal.
//
// Needs the game's demo content (build/demo, made at build time); the
// content is copied to a scratch folder with one more scenario, the busy
// message, added.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "frame/mouse.h"
#include "game/engine/backlog.h"
#include "game/engine/popup_window.h"
#include "game/engine/scenario_engine.h"
#include "game/menus/reading_steps.h"
#include "game/shell/game_data.h"
#include "game/shell/plane_loader.h"
#include "game/shell/scenario_text_renderer.h"
#include "game/shell/sound_player.h"
#include "game/shell/text_loader.h"
#include "sound/sound.h"
#include "sound/sound_factory.h"
#include "sound/sound_list_player.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/graphics/image_test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrameMs = 1000.0 / 30.0;
constexpr double kGoalShare = 0.05;

// The busy message: three characters, the popup's text and picture, the
// name plate, and four lines with ruby on each.
const char kScenario[] =
    "<html><head><title>heavy</title></head><body>"
    "<BGCG 1><StandCharaIn 0, 0><StandCharaIn 1, 1><StandCharaIn 2, 2><NameString 0>"
    "<TextIn 0, 400, 40, 54><BMPIn 0, 460, 100, 3>"
    "「今日は<ruby><rb 0>きょう</rb></ruby>よく晴<ruby><rb 0>は</rb></ruby>れたね。公園<ruby><rb "
    "0>こうえん</rb></ruby>まで歩いて、"
    "川<ruby><rb 0>かわ</rb></ruby>の音を聞きながら、みんなでお昼を食べよう。"
    "丘<ruby><rb 0>おか</rb></ruby>の上から町を見下ろすと、鐘<ruby><rb 0>かね</rb></ruby>が二回鳴った。"
    "それが出発の合図<ruby><rb 0>あいず</rb></ruby>だと、きのう約束<ruby><rb 0>やくそく</rb></ruby>したでしょう？」<HR>"
    "</body></html>";

// Sounds that make no sound.
class QuietFactory : public CSoundFactory {
public:
    smart_ptr<ISound> CreateWave() override { return MakeSmart<CNullSound>(); }
};

fs::path BinDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// The demo content copied to a scratch folder, with the busy scenario.
class ContentCopy {
public:
    ContentCopy() {
        const fs::path demo = BinDir().parent_path() / "demo";
        if (!fs::exists(demo / "cfg" / "layout_define.txt")) return;
        std::string pattern = (fs::temp_directory_path() / "morvel-heavy-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        root_ = pattern;
        fs::copy(demo, root_ / "game", fs::copy_options::recursive);
        std::ofstream(root_ / "game" / "scenario" / "bench_heavy.html", std::ios::binary) << kScenario;
        ok_ = true;
    }
    ~ContentCopy() {
        std::error_code ec;
        if (!root_.empty()) fs::remove_all(root_, ec);
    }
    bool ok() const { return ok_; }
    fs::path folder() const { return root_ / "game"; }

private:
    fs::path root_;
    bool ok_ = false;
};

// The engine over the demo content as the game sets it up, on a screen of
// the given type bound to the thread.
class Story {
public:
    explicit Story(SurfaceType type) : screen(type), bound(&screen) {
        varTable = MakeSmart<CVarTable>();
        flagTable = MakeSmart<CFlagTable>();
        data.SetVarTable(varTable);
        data.SetFlagTable(flagTable);
        vars = data.GetGameVars();
        engine.SetGameVars(vars);
        for (PlaneList which : kPlaneLists) {
            smart_ptr<CPlaneLoaderEx> list;
            list = MakeSmart<CPlaneLoaderEx>();
            engine.SetPlaneList(which, list);
        }
        soundEffects = MakeSmart<CSoundListPlayer>();
        soundEffects->SetFactory(MakeSmart<QuietFactory>());
        music = MakeSmart<CSoundPlayer>();
        music->SetFactory(MakeSmart<QuietFactory>());
        engine.SetSoundEffectPlayer(soundEffects);
        engine.SetMusicPlayer(music);
        engine.SetSoundFactory(MakeSmart<QuietFactory>());
        smart_ptr<CPlaneLoaderEx> popupPictures;
        popupPictures = MakeSmart<CPlaneLoaderEx>();
        smart_ptr<CTextLoader> popupTexts;
        popupTexts = MakeSmart<CTextLoader>(&screen);
        Probe(engine).popup->SetPictureList(popupPictures);
        Probe(engine).popup->SetTextList(popupTexts);
        smart_ptr<CTextLoader> names;
        names = MakeSmart<CTextLoader>(&screen);
        engine.SetNamePlateList(names);
        mouse = MakeSmart<CMouse>();
        engine.SetMouse(mouse);
        auto* renderer = new CScenarioTextRenderer;
        renderer->SetScreen(&screen);
        engine.SetTextObject(smart_ptr<CHtmlText>(renderer, true));
        target->CreateSurface(640, 480, type);
    }

    // The message started and shown; the characters and the popup in.
    bool Start() {
        if (engine.LoadConfig("cfg/layout_define.txt") != LayoutRead::kWhole) return false;
        if (engine.StartScenario("scenario/bench_heavy.html") != MessageStep::kShown) return false;
        for (int i = 0; i < 300; ++i) Frame();
        return Glyphs() > 0;
    }

    int Glyphs() {
        return Probe(engine).messageText ? static_cast<int>(Probe(engine).messageText->glyphBoxes.size()) : 0;
    }

    // The background in the middle of a change by effect, over the one before.
    void HoldTransition(int effect) {
        Probe(engine).bgEffect = effect;
        Probe(engine).previousBg = 2;
        Probe(engine).bgFade.current = 128;
    }

    // One frame of the reading mode.
    void Frame() {
        reading::MovePicture(engine, &target, false);
        soundEffects->OnMove();
        reading::DrawPicture(engine, &target, false);
        engine.DrawMessageWindow(&target);
        engine.DrawNamePlate(&target, Probe(engine).nameString);
        engine.DrawMessageGlyphs(&target, Glyphs());
    }

    // The screen's plane factory is bound to the thread before any plane is
    // made, and released after the last one went.
    struct Bound {
        explicit Bound(FakeScreen* screen) { CPlaneFactory::BindToThread(screen); }
        ~Bound() { CThreadLocalPlaneFactory.ReleaseThread(); }
    };
    FakeScreen screen;
    Bound bound;
    CGameData data;
    smart_ptr<CVarTable> varTable;
    smart_ptr<CFlagTable> flagTable;
    smart_ptr<CGameVars> vars;
    smart_ptr<CSoundListPlayer> soundEffects;
    smart_ptr<CSoundPlayer> music;
    smart_ptr<CMouse> mouse;
    CScenarioEngine engine;
    CPlane target;
};

std::unique_ptr<ContentCopy> content;

void HeavyFrame(benchmark::State& state, SurfaceType type, int effect) {
    if (!content || !content->ok()) {
        state.SkipWithError("build the demo content first (build/demo)");
        return;
    }
    Story story(type);
    if (!story.Start()) {
        state.SkipWithError("the busy message did not start");
        return;
    }
    int shown = 0;
    for (int s = 0; s < 3; ++s) shown += Probe(story.engine).charaNumber[s] >= 0 ? 1 : 0;
    if (shown != 3 || Probe(story.engine).bgNumber < 0) {
        state.SkipWithError("the characters or the background are missing");
        return;
    }
    for (auto _ : state) {
        story.HoldTransition(effect);
        story.Frame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["glyphs"] = story.Glyphs();
}

std::string CaseName(const char* screen, int effect) {
    return std::string("frame/") + screen + "/effect" + std::to_string(effect);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    content = std::make_unique<ContentCopy>();
    fs::path before = fs::current_path();
    if (content->ok()) fs::current_path(content->folder());
    const int effects[] = {12, 7, 57};
    for (const auto& [name, type] : {std::pair{"xrgb8888", Xrgb8888}, std::pair{"rgb565", Rgb565}}) {
        for (int effect : effects) {
            const SurfaceType t = type;
            benchmark::RegisterBenchmark(CaseName(name, effect).c_str(),
                                         [t, effect](benchmark::State& s) { HeavyFrame(s, t, effect); });
        }
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-28s %14s %18s\n", "case (640x480)", "CPU ms/frame", "share of 33.3 ms");
    for (const auto& [name, seconds] : reporter.cpu) {
        const double ms = seconds * 1e3;
        std::printf("%-28s %14.3f %17.1f%%%s\n", name.c_str(), ms, 100.0 * ms / kFrameMs,
                    ms > kGoalShare * kFrameMs ? "  over the 5 % goal" : "");
    }
    fs::current_path(before);
    content.reset();
    benchmark::Shutdown();
    return 0;
}
