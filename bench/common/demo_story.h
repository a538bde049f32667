#pragma once
// The scenario engine with the game's text renderer on a 32-bit screen bound
// to the thread, the message window placed and sized as the demo's (136,
// 358; 420 pixels wide, 22-pixel text), for the benchmarks of the frame in
// which a story page appears.

#include <string>

#include "game/engine/scenario_engine.h"
#include "game/shell/game_data.h"
#include "game/shell/scenario_text_renderer.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/graphics/image_test_support.h"

// Binds the screen's planes to the thread while it lives.
struct BoundScreenPlanes {
    explicit BoundScreenPlanes(FakeScreen* s) { CPlaneFactory::BindToThread(s); }
    ~BoundScreenPlanes() { CThreadLocalPlaneFactory.ReleaseThread(); }
    BoundScreenPlanes(const BoundScreenPlanes&) = delete;
    BoundScreenPlanes& operator=(const BoundScreenPlanes&) = delete;
};

class DemoStory {
public:
    DemoStory() : bound(&screen) {
        varTable = MakeSmart<CVarTable>();
        flagTable = MakeSmart<CFlagTable>();
        data.SetVarTable(varTable);
        data.SetFlagTable(flagTable);
        engine.SetGameVars(data.GetGameVars());
        auto* renderer = new CScenarioTextRenderer;
        renderer->SetScreen(&screen);
        engine.SetTextObject(smart_ptr<CHtmlText>(renderer, true));
        engine.SetMessagePos(136, 358);
        Probe(engine).defaultTextState->width = 420;
        Probe(engine).defaultTextState->lineSpacing = 4;
        Probe(engine).defaultTextState->pitch = 2;
        Probe(engine).defaultTextState->SetFontSize(22);
    }

    // The message step on the message that begins the text (kept alive by
    // the caller).
    MessageStep ShowFirstPage(const std::string& text) { return ShowFrom(text.c_str()); }

    // The same with the text loaded as the scenario file of that name.
    MessageStep ShowScenario(const std::string& path, const std::string& text) {
        Probe(engine).scenarioPath = path;
        Probe(engine).SetScenarioText(text);
        return ShowFrom(engine.GetScenarioText().data());
    }

    FakeScreen screen{Xrgb8888};
    BoundScreenPlanes bound;
    CGameData data;
    smart_ptr<CVarTable> varTable;
    smart_ptr<CFlagTable> flagTable;
    CScenarioEngine engine;

private:
    MessageStep ShowFrom(const char* text) {
        CTextSource start = *Probe(engine).defaultTextState;
        start.SetText(text);
        Probe(engine).messageText->committed = start;
        return engine.RunNextMessage();
    }
};
