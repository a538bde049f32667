#pragma once
// A scenario engine without a window, wired as the startup scene wires the
// game's: picture lists, sound lists whose sounds play nothing, the popup
// window with its lists, name plates, the tutorial page view, the fade
// factory, the mode stack, game variables and system flags, all on a screen
// of memory bound to the thread. The message text measures glyphs by a fixed
// rule and draws nothing, so that a run spends its time on the engine.
//
// What no input can change is made once per process: the screen (a 640x480
// surface of its own, the costliest part of a rig to make) and the content,
// written once into the run's scratch folder (fuzz/scratch_folder.h, in
// memory where the host allows), which becomes the current folder: small
// pictures (plain, and with alpha), list files naming them and a few
// sounds, and "layout.txt" naming every list, the configuration the engine
// targets read before a story runs. Everything an input can change (the
// engine, its lists and players, the variables and flags, the picture drawn
// on) is made anew for each rig, so that an input runs as it would first in
// a process and a fault found reproduces from that input alone.

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "frame/crt_random.h"
#include "frame/file.h"
#include "frame/memory_file.h"
#include "frame/mouse.h"
#include "fuzz/scratch_folder.h"
#include "game/engine/backlog.h"
#include "game/engine/html_text.h"
#include "game/engine/next_page_indicator.h"
#include "game/engine/popup_window.h"
#include "game/engine/scenario_engine.h"
#include "game/menus/adv_mode_control.h"
#include "game/menus/reading_steps.h"
#include "game/shell/button_list.h"
#include "game/shell/game_data.h"
#include "game/shell/gui_frame.h"
#include "game/shell/html_page_view.h"
#include "game/shell/picture_parts.h"
#include "game/shell/plane_loader.h"
#include "game/shell/sound_player.h"
#include "game/shell/text_loader.h"
#include "game/transitions/fade.h"
#include "platform/file_system.h"
#include "sound/sound_factory.h"
#include "sound/sound_list_player.h"
#include "tests/game/shell/gui_test_support.h"

// The first face looked for has fontconfig read its configuration, and
// blocks of it stay referenced only from its cache files, which it maps
// into memory, where the leak checker finds no pointer: a check during the run
// takes them for lost, though fontconfig frees them at the end. The game's
// own use of fontconfig (a pattern made and destroyed within one lookup,
// platform/font_match.cpp) is checked by the sanitizer build's tests.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace fuzz_rig {

// Glyphs measure by a fixed rule; nothing is drawn.
class MeasuringText : public CHtmlText {
public:
    int MeasureCharacter(const CTextSource& state, int code, int* width, int* height) override {
        *width = (code >= 0 && code < 0x80 ? state.size / 2 : state.size) + 4;
        *height = state.size;
        return 0;
    }
    void DrawGlyph(const CTextSource&, int, int, int) override {}
    void PrepareSurface(int, int) override {}
};

// Sounds that open any name and play nothing.
class SilentFactory : public CSoundFactory {
public:
    smart_ptr<ISound> CreateWave() override { return MakeSmart<CNullSound>(); }
    smart_ptr<ISound> CreateMIDI() override { return MakeSmart<CNullSound>(); }
};

// A 24-bit BMP of one colour.
inline Bytes Picture(int width, int height, std::uint32_t rgb) {
    return MakeBmp(width, height, std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height), rgb));
}

// A VOZ picture with alpha: opaque but for a transparent left column.
inline Bytes AlphaPicture(int width, int height, std::uint32_t rgb) {
    Bytes out;
    const std::uint32_t size = std::uint32_t(width) * std::uint32_t(height) * 4;
    for (std::uint32_t word : {0x00616779u, std::uint32_t(width), std::uint32_t(height), 0u, size, size})
        for (int shift = 0; shift < 32; shift += 8) out.push_back(std::uint8_t(word >> shift));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.insert(out.end(), {std::uint8_t(rgb), std::uint8_t(rgb >> 8), std::uint8_t(rgb >> 16),
                                   std::uint8_t(x == 0 ? 0 : 255)});
    return out;
}

// The screen of every rig, bound to the thread that runs the inputs.
inline FakeScreen& Screen() {
    static BoundScreen bound;
    return bound.screen;
}

// The picture every rig draws on: a quarter of the window each way, so that
// the drawing clips as it would at the window's edges (the first slot's
// characters straddle the right one) in a sixteenth of the time. Each rig
// clears it.
inline CPlane& Target() {
    Screen();
    static CPlane plane = [] {
        CPlane made;
        made->CreateSurface(160, 120, Xrgb8888);
        return made;
    }();
    return plane;
}

// The content: six plain pictures, lists naming them and a few sounds, and
// the layout naming every list. `store(name, bytes)` keeps a file and
// answers the name the lists give it; the layout's text is answered. The
// standing characters (c0.voz ..) and the CG-like background (cg_n001.bmp)
// are always the files in the folder: a VOZ picture is known by its suffix
// and a CG by its name, which a block of memory has not.
template <class Store>
std::string MakeContent(const Store& store) {
    const std::uint32_t colours[] = {0x404040, 0xC00000, 0x00C000, 0x0000C0, 0x00FF00, 0xFFFFFF};
    std::vector<std::string> names;
    std::string pictures;
    for (int i = 0; i < 6; ++i) {
        names.push_back(store("p" + std::to_string(i) + ".bmp", Picture(16 + 4 * i, 12 + 2 * i, colours[i])));
        pictures += names.back() + "\r\n";
    }
    const auto text = [&store](const std::string& name, const std::string& lines) {
        return store(name, Bytes(lines.begin(), lines.end()));
    };
    const std::string pictureList = text("pictures.txt", pictures);
    // The message window's buttons take pictures up to number 79.
    std::string buttons;
    for (int i = 0; i < 80; ++i) buttons += names[std::size_t(i % 6)] + "\r\n";
    const std::string buttonList = text("buttons.txt", buttons);
    const std::string characterList = text("characters.txt", "c0.voz\r\nc1.voz\r\nc2.voz\r\n");
    // A CG-like name, so that backgrounds mark CGs seen.
    const std::string backgroundList = text("backgrounds.txt", pictures + "cg_n001.bmp\r\n");
    const std::string textList = text("texts.txt", "a\r\nbc\r\n<b>d</b>\r\n");
    const std::string soundList = text("sounds.txt", "s0.wav\r\ns1.wav\r\ns2.ogg\r\ns3.mid\r\n");
    std::string layout = "#mes_width 400\r\n#mes_xy 20, 360\r\n#mes_Height 4\r\n#mes_fontsize 20\r\n#mes_space 2\r\n";
    layout += "#mes_parts 10, 350, \"" + names[1] + "\", 1, 2, 3\r\n#NamePlate 30, 330\r\n#FaceMark 4, 5\r\n";
    const std::pair<const char*, const std::string*> lists[] = {
        {"BG", &backgroundList},       {"SE", &soundList},
        {"BGM", &soundList},           {"SC", &characterList},
        {"FACE", &pictureList},        {"NAME", &pictureList},
        {"BUTTON", &buttonList},       {"SELECTBUTTON", &pictureList},
        {"POPUPIMAGE", &pictureList},  {"POPUPTEXT", &textList},
        {"POPUPNAME", &textList},      {"MESNEXT", &pictureList},
        {"SCREENTITLE", &pictureList}, {"SYSTEMBG", &pictureList},
        {"TUTORIAL_TEXT", &textList}};
    for (const auto& [key, list] : lists) layout += std::string("#") + key + "_DEFINE \"" + *list + "\"\r\n";
    return layout +
           "#screentitle_xy 400, 10\r\n#mes_buttonX 500, 440, 1\r\n#mes_buttonB 530, 440, 2\r\n"
           "#mes_buttonP 560, 440, 3\r\n#mes_next 600, 450, 5\r\n";
}

// The run's content folder, made once and made the current folder: the
// content as files, with "layout.txt" naming the lists by their file names
// (the names the layout_config seeds use), and an empty "scenario" folder.
inline const ScratchFolder& Content() {
    const ScratchFolder& folder = Scratch();
    static const bool made = [&folder] {
        const std::uint32_t colours[] = {0xC00000, 0x00C000, 0x0000C0};
        for (int i = 0; i < 3; ++i) folder.Write("c" + std::to_string(i) + ".voz", AlphaPicture(12, 20, colours[i]));
        folder.Write("cg_n001.bmp", Picture(20, 10, 0x808000));
        const std::string layout = MakeContent([&folder](const std::string& name, const Bytes& bytes) {
            folder.Write(name, bytes);
            return name;
        });
        folder.Write("layout.txt", layout);
        folder.MakeFolder("scenario");
        CFile::SetCurrentDir(folder.SystemFolder());
        return true;
    }();
    (void)made;
    return folder;
}

// The same content in blocks of memory, which the loaders read through
// their file names (frame/memory_file.h) without a call to the system: the
// name of the layout that names them. A rig reads the layout and every list
// anew and loads its pictures anew; from files that would cost the most of
// an execution.
inline const std::string& MemoryLayout() {
    Content();
    static std::deque<Bytes> blocks;
    static const std::string name = [] {
        const auto keep = [](const std::string&, const Bytes& bytes) {
            blocks.push_back(bytes);
            return RegisterMemoryFile(blocks.back().data(), std::uint32_t(blocks.back().size()));
        };
        const std::string layout = MakeContent(keep);
        return keep("layout.txt", Bytes(layout.begin(), layout.end()));
    }();
    return name;
}

class EngineRig {
public:
    EngineRig() {
        flags = MakeSmart<CFlagTable>();
        vars = MakeSmart<CVarTable>();
        data.SetFlagTable(flags);
        data.SetVarTable(vars);
        data.GetGameVars()->SetDefaultSettings();

        text = new MeasuringText;
        engine.SetTextObject(smart_ptr<CHtmlText>(text, true));
        engine.SetTutorialTexts(MakeSmart<CHtmlPageView>(&screen));
        for (PlaneList which : kPlaneLists) engine.SetPlaneList(which, MakeSmart<CPlaneLoaderEx>());
        music = MakeSmart<CSoundPlayer>();
        music->SetFactory(factory);
        effects = MakeSmart<CSoundListPlayer>();
        effects->SetFactory(factory);
        engine.SetMusicPlayer(music);
        engine.SetSoundEffectPlayer(effects);
        engine.SetSoundFactory(MakeSmart<SilentFactory>());
        engine.GetPopup()->SetPictureList(MakeSmart<CPlaneLoaderEx>());
        engine.GetPopup()->SetTextList(MakeSmart<CTextLoader>(&screen));
        engine.SetNamePlateList(MakeSmart<CTextLoader>(&screen));
        engine.SetFadeFactory(MakeSmart<CFadeFactory>());
        engine.SetMouse(mouse);
        engine.SetGameVars(data.GetGameVars());
        target->SetFillColor(0);
        target->Clear(nullptr);
        // The effects that shake the picture draw their offsets from the
        // game's one generator: each input starts it where a process does.
        crt::Srand(1);
    }

    // Frames of the story picture, the message window and its parts as the
    // reading mode and the message window draw them.
    void Frames(int n) {
        CSurface* surface = target.get();
        for (int i = 0; i < n; ++i) {
            reading::MovePicture(engine, &target);
            reading::StepReveal(engine);
            if (effects) effects->OnMove();
            reading::DrawPicture(engine, &target);
            engine.DrawMessageWindow(&target);
            engine.DrawNamePlate(&target, engine.GetNameString());
            reading::DrawMessage(engine, &target);
            if (engine.GetMesNext()) {
                engine.GetMesNext()->Update();
                engine.GetMesNext()->Draw(surface);
            }
            for (const smart_ptr<CGUIFrame>& mark : engine.GetMarks()) {
                if (!mark) continue;
                mark->Update(&target);
                mark->Draw(&target);
            }
            if (engine.GetButtonList()) {
                engine.GetButtonList()->SetVisible(true);
                engine.GetButtonList()->Update(&target);
                engine.GetButtonList()->Draw(&target);
            }
            if (engine.GetScreenTitle()) {
                engine.GetScreenTitle()->SetVisible(true);
                engine.GetScreenTitle()->SetIndex(i);
                engine.GetScreenTitle()->Draw(&target);
            }
        }
    }

    // First, so that the planes below are made on the bound screen.
    FakeScreen& screen = (Content(), Screen());
    CGameData data;
    smart_ptr<CFlagTable> flags;
    smart_ptr<CVarTable> vars;
    smart_ptr<CSoundFactory> factory = MakeSmart<SilentFactory>();
    smart_ptr<CSoundPlayer> music;
    smart_ptr<CSoundListPlayer> effects;
    smart_ptr<CMouse> mouse = MakeSmart<CMouse>();
    CScenarioEngine engine;
    MeasuringText* text = nullptr;
    CPlane& target = Target();
};

}  // namespace fuzz_rig
