#pragma once
// A scenario engine wired for the command and drawing tests: a 32-bit screen
// bound to the thread, picture lists of plain coloured pictures, sound lists
// whose sounds write what is done to them into a log, a popup window with
// its lists, a mode stack that records its requests, game variables and
// system flags, and a message text that records instead of drawing. A test
// runs one message with Run(text).

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "frame/mouse.h"
#include "game/engine/backlog.h"
#include "game/engine/popup_window.h"
#include "game/engine/scenario_engine.h"
#include "game/menus/adv_mode_control.h"
#include "game/shell/game_data.h"
#include "game/shell/plane_loader.h"
#include "game/shell/sound_player.h"
#include "game/shell/text_loader.h"
#include "sound/sound_list_player.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/game/engine/html_text_test_support.h"
#include "tests/game/shell/gui_test_support.h"

// A sound that notes each call in a shared log as "<name><letter> ": p play,
// s stop, L/l loop on/off, x released (the last handle went). Its name is its file's name without the folder
// and the extension.
class LoggingSound : public CNullSound {
public:
    explicit LoggingSound(std::string* log) : log_(log) {}
    ~LoggingSound() override { Note("x"); }
    int Open(const std::string& name) override {
        const std::size_t slash = name.find_last_of("\\/");
        name_ = name.substr(slash == std::string::npos ? 0 : slash + 1);
        name_ = name_.substr(0, name_.find('.'));
        return 0;
    }
    int Play() override { return Note("p"), playing = true, 0; }
    int Stop() override { return Note("s"), playing = false, 0; }
    bool IsPlay() override { return playing; }
    int SetLoopPlay(bool loop) override { return Note(loop ? "L" : "l"), 0; }

    bool playing = false;

private:
    void Note(const char* what) { *log_ += name_ + what + " "; }
    std::string* log_;
    std::string name_;
};

class LoggingFactory : public CSoundFactory {
public:
    explicit LoggingFactory(std::string* log) : log_(log) {}
    smart_ptr<ISound> CreateWave() override { return MakeSmart<LoggingSound>(log_); }

private:
    std::string* log_;
};

// The mode stack, noting every jump it is asked for.
class RecordingModeControl : public CAdvModeControl {
public:
    void JumpScene(int n) override {
        jumps.push_back(n);
        CAdvModeControl::JumpScene(n);
    }
    std::vector<int> jumps;
};

class StoryEngineFixture {
public:
    // Background pictures: 0 dark grey, 1 red, 2 green, 3 blue, the last
    // named like a CG ("cg_n001"). Characters: 0 yellow, 1 magenta, 2 cyan,
    // 300 x 200 with alpha, so that neighbouring slots overlap, with a
    // transparent column on the left.
    static constexpr std::uint32_t kBackgrounds[] = {0x404040, 0xC00000, 0x00C000, 0x0000C0};
    static constexpr std::uint32_t kCharacters[] = {0xE0E000, 0xE000E0, 0x00E0E0};
    static constexpr int kCharacterWidth = 300;
    static constexpr int kCharacterHeight = 200;

    StoryEngineFixture() {
        varTable = MakeSmart<CVarTable>();
        flagTable = MakeSmart<CFlagTable>();
        data.SetVarTable(varTable);
        data.SetFlagTable(flagTable);
        vars = data.GetGameVars();
        vars->SetFlag(106, 1);

        std::string bgList;
        for (int i = 0; i < 4; ++i) {
            const std::string name = i == 3 ? "cg_n001.bmp" : "bg" + std::to_string(i) + ".bmp";
            folder.Write(name, Pictures().backgrounds[i]);
            bgList += folder.System(name) + "\r\n";
        }
        std::string charaList;
        for (int i = 0; i < 3; ++i) {
            const std::string name = "chara" + std::to_string(i) + ".voz";
            folder.Write(name, Pictures().characters[i]);
            charaList += folder.System(name) + "\r\n";
        }
        folder.Write("bg.txt", Bytes(bgList.begin(), bgList.end()));
        folder.Write("chara.txt", Bytes(charaList.begin(), charaList.end()));
        backgrounds = MakeSmart<CPlaneLoaderEx>();
        characters = MakeSmart<CPlaneLoaderEx>();
        backgrounds->Set(folder.System("bg.txt"));
        characters->Set(folder.System("chara.txt"));
        engine.SetPlaneList(PlaneList::kBackground, backgrounds);
        engine.SetPlaneList(PlaneList::kCharacter, characters);

        std::string seList;
        std::string bgmList;
        for (int i = 0; i < 5; ++i) seList += "se" + std::to_string(i) + ".wav\r\n";
        for (int i = 0; i < 8; ++i) bgmList += "bgm" + std::to_string(i) + ".wav\r\n";
        folder.Write("se.txt", Bytes(seList.begin(), seList.end()));
        folder.Write("bgm.txt", Bytes(bgmList.begin(), bgmList.end()));
        soundEffects = MakeSmart<CSoundListPlayer>();
        soundEffects->SetFactory(MakeSmart<LoggingFactory>(&seLog));
        soundEffects->Set(folder.System("se.txt"));
        music = MakeSmart<CSoundPlayer>();
        music->SetFactory(MakeSmart<LoggingFactory>(&bgmLog));
        music->Set(folder.System("bgm.txt"));
        engine.SetSoundEffectPlayer(soundEffects);
        engine.SetMusicPlayer(music);

        popupTexts = MakeSmart<CTextLoader>(&bound.screen);
        engine.GetPopup()->SetTextList(popupTexts);
        engine.GetPopup()->SetPictureList(backgrounds);

        mouse = MakeSmart<CMouse>();
        engine.SetMouse(mouse);
        modes = new RecordingModeControl;
        Probe(engine).modeControl = smart_ptr<CAdvModeControl>(modes, true);
        text = new RecordingText;
        engine.SetTextObject(smart_ptr<CHtmlText>(text, true));
        engine.SetGameVars(vars);
    }

    // The pictures' files, made once for every fixture of the process
    // (encoding them pixel by pixel was most of a short test's time under
    // the sanitizers).
    struct PictureFiles {
        Bytes backgrounds[4];
        Bytes characters[3];
    };
    static const PictureFiles& Pictures() {
        static const PictureFiles files = [] {
            PictureFiles made;
            for (int i = 0; i < 4; ++i)
                made.backgrounds[i] = MakeBmp(640, 480, std::vector<std::uint32_t>(640 * 480, kBackgrounds[i]));
            for (int i = 0; i < 3; ++i) made.characters[i] = MakeCharacter(kCharacters[i]);
            return made;
        }();
        return files;
    }

    // A character picture with alpha: opaque in its colour, the left column
    // transparent.
    static Bytes MakeCharacter(std::uint32_t rgb) {
        Bytes out;
        const std::uint32_t size = kCharacterWidth * kCharacterHeight * 4;
        for (std::uint32_t word :
             {0x00616779u, std::uint32_t(kCharacterWidth), std::uint32_t(kCharacterHeight), 0u, size, size}) {
            for (int shift = 0; shift < 32; shift += 8) out.push_back(std::uint8_t(word >> shift));
        }
        for (int y = 0; y < kCharacterHeight; ++y) {
            for (int x = 0; x < kCharacterWidth; ++x) {
                const std::uint8_t alpha = x == 0 ? 0 : 255;
                out.insert(out.end(), {std::uint8_t(rgb), std::uint8_t(rgb >> 8), std::uint8_t(rgb >> 16), alpha});
            }
        }
        return out;
    }

    // Lays out and runs the message that begins the text; the text is kept
    // alive for the backlog and the command tags.
    MessageStep Run(const std::string& message) {
        texts.push_back(message);
        text->committed.SetText(texts.back().c_str());
        return engine.RunNextMessage();
    }

    // Loads the text as the engine's scenario file `path` and runs its
    // message that begins after the last "<HR>" and line end (or its first);
    // what was said on standard error comes back, the run's result in
    // *result.
    std::string RunScenarioFile(const std::string& path, const std::string& text, MessageStep* result = nullptr) {
        Probe(engine).scenarioPath = path;
        Probe(engine).SetScenarioText(text);
        this->text->committed.ShareText(engine.ShareScenarioText());
        const std::size_t last = text.rfind("<HR>\r\n");
        if (last != std::string::npos) this->text->committed.SetPosition(static_cast<int>(last + 6));
        testing::internal::CaptureStderr();
        const MessageStep r = engine.RunNextMessage();
        if (result) *result = r;
        return testing::internal::GetCapturedStderr();
    }

    // The sound effects' frame step, n times.
    void StepSounds(int n = 1) {
        for (int i = 0; i < n; ++i) soundEffects->OnMove();
    }
    std::string TakeSeLog() { return std::exchange(seLog, std::string()); }
    std::string TakeBgmLog() { return std::exchange(bgmLog, std::string()); }

    BoundScreen bound;
    TempFolder folder;
    CGameData data;
    smart_ptr<CVarTable> varTable;
    smart_ptr<CFlagTable> flagTable;
    smart_ptr<CGameVars> vars;
    std::string seLog;
    std::string bgmLog;
    smart_ptr<CPlaneLoaderEx> backgrounds;
    smart_ptr<CPlaneLoaderEx> characters;
    smart_ptr<CSoundListPlayer> soundEffects;
    smart_ptr<CSoundPlayer> music;
    smart_ptr<CTextLoader> popupTexts;
    smart_ptr<CMouse> mouse;
    CScenarioEngine engine;
    RecordingModeControl* modes = nullptr;
    RecordingText* text = nullptr;
    std::list<std::string> texts;
};
