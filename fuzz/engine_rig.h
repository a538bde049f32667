#pragma once
// A scenario engine without a window, wired as the startup scene wires the
// game's: picture lists, sound lists whose sounds play nothing, the popup
// window with its lists, name plates, the tutorial page view, the fade
// factory, the mode stack, game variables and system flags, all on a screen
// of memory bound to the thread. The message text measures glyphs by a fixed
// rule and draws nothing, so that a run spends its time on the engine.
//
// The content is made once per run in a folder of its own, which becomes the
// current folder: small pictures (plain, and with alpha), list files naming
// them and a few sounds, and "layout.txt" naming every list, the
// configuration the engine targets read before a story runs.

#include <cstdint>
#include <string>
#include <vector>

#include "frame/file.h"
#include "frame/mouse.h"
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
    smart_ptr<ISound> CreateWave() override { return smart_ptr<ISound>(new CNullSound, true); }
    smart_ptr<ISound> CreateMIDI() override { return smart_ptr<ISound>(new CNullSound, true); }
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

inline void WriteText(const TempFolder& folder, const std::string& name, const std::string& text) {
    folder.Write(name, Bytes(text.begin(), text.end()));
}

// The run's content folder, made once and made the current folder.
inline const TempFolder& Content() {
    static TempFolder folder;
    static const bool made = [] {
        const std::uint32_t colours[] = {0x404040, 0xC00000, 0x00C000, 0x0000C0, 0x00FF00, 0xFFFFFF};
        std::string pictures;
        for (int i = 0; i < 6; ++i) {
            const std::string name = "p" + std::to_string(i) + ".bmp";
            folder.Write(name, Picture(16 + 4 * i, 12 + 2 * i, colours[i]));
            pictures += name + "\r\n";
        }
        std::string characters;
        for (int i = 0; i < 3; ++i) {
            const std::string name = "c" + std::to_string(i) + ".voz";
            folder.Write(name, AlphaPicture(12, 20, colours[i + 1]));
            characters += name + "\r\n";
        }
        WriteText(folder, "pictures.txt", pictures);
        // The message window's buttons take pictures up to number 79.
        std::string buttons;
        for (int i = 0; i < 80; ++i) buttons += "p" + std::to_string(i % 6) + ".bmp\r\n";
        WriteText(folder, "buttons.txt", buttons);
        WriteText(folder, "characters.txt", characters);
        // A CG-like name, so that backgrounds mark CGs seen.
        folder.Write("cg_n001.bmp", Picture(20, 10, 0x808000));
        WriteText(folder, "backgrounds.txt", pictures + "cg_n001.bmp\r\n");
        WriteText(folder, "texts.txt", "a\r\nbc\r\n<b>d</b>\r\n");
        WriteText(folder, "sounds.txt", "s0.wav\r\ns1.wav\r\ns2.ogg\r\ns3.mid\r\n");
        WriteText(folder, "layout.txt",
                  "#mes_width 400\r\n#mes_xy 20, 360\r\n#mes_Height 4\r\n#mes_fontsize 20\r\n#mes_space 2\r\n"
                  "#mes_parts 10, 350, \"p1.bmp\", 1, 2, 3\r\n#NamePlate 30, 330\r\n#FaceMark 4, 5\r\n"
                  "#BG_DEFINE \"backgrounds.txt\"\r\n#SE_DEFINE \"sounds.txt\"\r\n#BGM_DEFINE \"sounds.txt\"\r\n"
                  "#SC_DEFINE \"characters.txt\"\r\n#FACE_DEFINE \"pictures.txt\"\r\n"
                  "#NAME_DEFINE \"pictures.txt\"\r\n#BUTTON_DEFINE \"buttons.txt\"\r\n"
                  "#SELECTBUTTON_DEFINE \"pictures.txt\"\r\n#POPUPIMAGE_DEFINE \"pictures.txt\"\r\n"
                  "#POPUPTEXT_DEFINE \"texts.txt\"\r\n#POPUPNAME_DEFINE \"texts.txt\"\r\n"
                  "#MESNEXT_DEFINE \"pictures.txt\"\r\n#SCREENTITLE_DEFINE \"pictures.txt\"\r\n"
                  "#SYSTEMBG_DEFINE \"pictures.txt\"\r\n#TUTORIAL_TEXT_DEFINE \"texts.txt\"\r\n"
                  "#screentitle_xy 400, 10\r\n#mes_buttonX 500, 440, 1\r\n#mes_buttonB 530, 440, 2\r\n"
                  "#mes_buttonP 560, 440, 3\r\n#mes_next 600, 450, 5\r\n");
        folder.MakeFolder("scenario");
        CFile::SetCurrentDir(folder.SystemFolder());
        return true;
    }();
    (void)made;
    return folder;
}

class EngineRig {
public:
    EngineRig() {
        Content();
        flags.Add(new CFlagTable);
        vars.Add(new CVarTable);
        data.SetFlagTable(flags);
        data.SetVarTable(vars);
        data.GetGameVars()->SetDefaultSettings();

        text = new MeasuringText;
        engine.SetTextObject(smart_ptr<CHtmlText>(text, true));
        engine.SetTutorialTexts(smart_ptr<CHtmlPageView>(new CHtmlPageView(&bound.screen), true));
        for (int i = 0; i < 5; ++i) engine.SetPlaneList(i, smart_ptr<CPlaneLoaderEx>(new CPlaneLoaderEx, true));
        music.Add(new CSoundPlayer);
        music->SetFactory(factory);
        effects.Add(new CSoundListPlayer);
        effects->SetFactory(factory);
        engine.SetMusicPlayer(music);
        engine.SetSoundEffectPlayer(effects);
        engine.SetSoundFactory(smart_ptr<CSoundFactoryBase>(new SilentFactory, true));
        engine.GetPopup()->SetPictureList(smart_ptr<CPlaneLoaderEx>(new CPlaneLoaderEx, true));
        engine.GetPopup()->SetTextList(smart_ptr<CTextLoader>(new CTextLoader(&bound.screen), true));
        engine.SetNamePlateList(smart_ptr<CTextLoader>(new CTextLoader(&bound.screen), true));
        engine.SetFadeFactory(smart_ptr<CFadeFactory>(new CFadeFactory, true));
        engine.SetMouse(mouse);
        engine.SetGameVars(data.GetGameVars());
        // A quarter of the window each way: the drawing clips as it would at
        // the window's edges (the first slot's characters straddle the right
        // one), in a sixteenth of the time.
        target->CreateSurface(160, 120, Xrgb8888);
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

    BoundScreen bound;
    CGameData data;
    smart_ptr<CFlagTable> flags;
    smart_ptr<CVarTable> vars;
    smart_ptr<CSoundFactory> factory{new SilentFactory, true};
    smart_ptr<CSoundPlayer> music;
    smart_ptr<CSoundListPlayer> effects;
    smart_ptr<CMouse> mouse{new CMouse, true};
    CScenarioEngine engine;
    MeasuringText* text = nullptr;
    CPlane target;
};

}  // namespace fuzz_rig
