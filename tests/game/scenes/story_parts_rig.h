#pragma once
// The scene harness with the part group wired the way the game wires it from
// its layout lists: the six-button row over a button picture list, the
// system background, story background and screen-title lists (the title at
// (kTitleX, kTitleY)), the help-text
// part and the two sound players. The pictures are small and plain: entry n
// of the background lists is a 16 x 16 block of colour SystemColour(n) or
// BackgroundColour(n), so a test tells by one pixel which one was drawn;
// every button picture is a 64 x 24 block, but for the few entries a test
// gives a width of its own. Sound lists name files that are never started:
// a test reads which entries were armed.

#include <map>
#include <string>
#include <vector>

#include "game/scenes/scene_table.h"
#include "game/shell/button_list.h"
#include "game/shell/html_page_view.h"
#include "game/shell/picture_parts.h"
#include "game/shell/sound_player.h"
#include "graphics/surface.h"
#include "sound/sound_list_player.h"
#include "tests/frame/file_test_support.h"
#include "tests/game/scenes/scene_harness.h"
#include "tests/graphics/image_test_support.h"

inline std::uint32_t SystemColour(int n) { return 0x400000u | std::uint32_t(n) << 8 | 0x20u; }
inline std::uint32_t BackgroundColour(int n) { return 0x004000u | std::uint32_t(n) << 16 | 0x60u; }
inline std::uint32_t TitleColour(int n) { return 0x206000u | std::uint32_t(n) << 4; }
constexpr std::uint32_t kButtonColour = 0x80C0E0;
// Where the screen title sits.
constexpr int kTitleX = 600;
constexpr int kTitleY = 440;

// Where the row's buttons sit: button i at (kRowX, kRowY + 40 i).
constexpr int kRowX = 560;
constexpr int kRowY = 40;

struct StoryPartsOptions {
    // Button picture widths by entry; others 64.
    std::map<int, int> buttonWidths;
    int buttonCount = 400;
    int systemCount = 240;
    int backgroundCount = 40;
};

class StoryPartsRig {
public:
    using Options = StoryPartsOptions;

    StoryPartsRig(BodyFrame& frame, const Options& options = Options()) : harness(frame) {
        RegisterGameScenes();
        WriteLists(options);
        CPartGroup& group = *harness.data.GetPartGroup();
        buttonPictures = MakeSmart<CPlaneLoaderEx>();
        buttonPictures->Set("cfg/buttons.txt");
        systemBackgrounds = MakeSmart<CPlaneLoaderEx>();
        systemBackgrounds->Set("cfg/system.txt");
        backgrounds = MakeSmart<CPlaneLoaderEx>();
        backgrounds->Set("cfg/bg.txt");
        row = MakeSmart<CButtonGroup>();
        row->AddAll(buttonPictures);
        for (int i = 0; i < CButtonGroup::kCount; ++i) row->GetButton(i).GetFrame().SetPos(kRowX, kRowY + 40 * i);
        row->SetPartParamsAll(Mouse());
        titles = MakeSmart<CPlaneLoaderEx>();
        titles->Set("cfg/titles.txt");
        title = MakeSmart<CPartList>();
        title->SetPictures(titles);
        title->SetPos(kTitleX, kTitleY);
        help = MakeSmart<CHtmlPageView>(nullptr);
        sounds = MakeSmart<CSoundListPlayer>();
        sounds->Set("cfg/se.txt");
        music = MakeSmart<CSoundPlayer>();
        music->Set("cfg/bgm.txt");
        group.messagePart = row;
        group.messageList = buttonPictures;
        group.list3 = systemBackgrounds;
        group.layerList0 = backgrounds;
        group.secondPart = title;
        group.pageView = help;
        group.soundListPlayer = sounds;
        group.musicPlayer = music;
        harness.GameMain().CreateGameSystem();
        group.SetGameMain(&harness.GameMain());
        group.SetGameSystem(harness.GameMain().GetGameSystem().get());
    }

    CMouse* Mouse() { return harness.GameMain().GetMouse().get(); }
    CGameVars& Vars() { return *harness.data.GetGameVars(); }

    // The mailbox message as int32 values (a trailing part shorter than four
    // bytes is left out).
    std::vector<std::int32_t> Answer() {
        const std::vector<std::uint8_t> bytes = harness.Mailbox();
        std::vector<std::int32_t> out;
        for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4)
            out.push_back(std::int32_t(std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
                                       std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24));
        return out;
    }
    // Whether the scene asked to return (the next frame's move step carries
    // that out), or has gone already.
    bool Returned() { return harness.control->GetRequest() == CSceneControl::kReturn || harness.control->IsEnd(); }

    // Armed sound effects, and forgetting them.
    bool Armed(int n) const { return sounds->m_countdown.at(std::size_t(n)) > 0; }
    std::vector<int> ArmedList() const {
        std::vector<int> out;
        for (std::size_t n = 0; n < sounds->m_countdown.size(); ++n)
            if (sounds->m_countdown[n] > 0) out.push_back(int(n));
        return out;
    }
    void ForgetSounds() { sounds->ResetPlayState(); }

    // The pointer to a place, then one frame.
    void MoveTo(int x, int y) {
        platform::script::MoveMouse(x, y);
        harness.Frame();
    }
    // Centre of row button i.
    static int RowX() { return kRowX + 32; }
    static int RowY(int i) { return kRowY + 40 * i + 12; }
    // A left click at a place: down in one frame, up in the next.
    void ClickAt(int x, int y) {
        platform::script::MoveMouse(x, y);
        harness.Click();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) harness.Frame();
    }
    std::uint32_t Pixel(int x, int y) {
        std::uint32_t pixel = 0;
        harness.target->GetSurfaceInfo()->ReadPixel(x, y, &pixel);
        return pixel & 0xFFFFFF;
    }

    ScratchFolder folder;
    SceneHarness harness;
    smart_ptr<CPlaneLoaderEx> buttonPictures;
    smart_ptr<CPlaneLoaderEx> systemBackgrounds;
    smart_ptr<CPlaneLoaderEx> backgrounds;
    smart_ptr<CPlaneLoaderEx> titles;
    smart_ptr<CButtonGroup> row;
    smart_ptr<CPartList> title;
    smart_ptr<CHtmlPageView> help;
    smart_ptr<CSoundListPlayer> sounds;
    smart_ptr<CSoundPlayer> music;

private:
    void Picture(const std::string& name, int w, int h, std::uint32_t colour) {
        const Bytes bmp = MakeBmp(w, h, std::vector<std::uint32_t>(std::size_t(w * h), colour));
        folder.Put(name, std::string(bmp.begin(), bmp.end()));
    }
    void WriteLists(const Options& options) {
        std::string list;
        Picture("fx/button.bmp", 64, 24, kButtonColour);
        for (auto [n, w] : options.buttonWidths)
            Picture("fx/button" + std::to_string(n) + ".bmp", w, 24, kButtonColour);
        for (int n = 0; n < options.buttonCount; ++n) {
            auto wide = options.buttonWidths.find(n);
            list +=
                wide == options.buttonWidths.end() ? "fx/button.bmp\r\n" : "fx/button" + std::to_string(n) + ".bmp\r\n";
        }
        folder.Put("cfg/buttons.txt", list);
        list.clear();
        for (int n = 0; n < options.systemCount; ++n) {
            Picture("fx/s" + std::to_string(n) + ".bmp", 16, 16, SystemColour(n));
            list += "fx/s" + std::to_string(n) + ".bmp\r\n";
        }
        folder.Put("cfg/system.txt", list);
        list.clear();
        for (int n = 0; n < options.backgroundCount; ++n) {
            Picture("fx/g" + std::to_string(n) + ".bmp", 16, 16, BackgroundColour(n));
            list += "fx/g" + std::to_string(n) + ".bmp\r\n";
        }
        folder.Put("cfg/bg.txt", list);
        list.clear();
        for (int n = 0; n < 16; ++n) {
            Picture("fx/t" + std::to_string(n) + ".bmp", 8, 8, TitleColour(n));
            list += "fx/t" + std::to_string(n) + ".bmp\r\n";
        }
        folder.Put("cfg/titles.txt", list);
        list.clear();
        for (int n = 0; n < 48; ++n) list += "snd/se" + std::to_string(n) + ".wav\r\n";
        folder.Put("cfg/se.txt", list);
        list.clear();
        for (int n = 0; n < 16; ++n) list += "snd/bgm" + std::to_string(n) + ".wav\r\n";
        folder.Put("cfg/bgm.txt", list);
    }
};
