// The part group's link to the scenario engine: the shared parts it copies
// from the engine at start-up, the links the settings and the dispatcher use,
// and the game-main references; all against a fake engine.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/engine/html_text.h"
#include "game/engine/scenario_engine_interface.h"
#include "game/shell/button_list.h"
#include "game/shell/game_data.h"
#include "game/shell/game_main.h"
#include "game/shell/html_page_view.h"
#include "game/shell/part_group.h"
#include "game/shell/part_group_links.h"
#include "game/shell/picture_parts.h"
#include "game/shell/sound_player.h"
#include "sound/sound_list_player.h"
#include "tests/game/shell/game_data_fixture.h"
#include "tests/game/shell/gui_test_support.h"

namespace {

// Hands out the objects a test gives it and notes each request.
class FakeEngine : public IScenarioEngine {
public:
    // The position comes back through references, so this request cannot go through Note and
    // records itself.
    void GetMessagePos(int& x, int& y) override {
        calls.push_back("message position");
        x = messageX;
        y = messageY;
    }
    smart_ptr<CPlaneLoaderEx> GetBackgroundList() override { return Note("background", background); }
    smart_ptr<CPlaneLoaderEx> GetCharacterList() override { return Note("character", character); }
    smart_ptr<CPlaneLoaderEx> GetSystemBgList() override { return Note("system", systemBg); }
    smart_ptr<CSoundListPlayer> GetSoundEffectPlayer() override { return Note("effects", effects); }
    smart_ptr<CSoundPlayer> GetMusicPlayer() override { return Note("music", music); }
    smart_ptr<CButtonGroup> GetButtonList() override { return Note("buttons", buttons); }
    smart_ptr<CPartList> GetScreenTitle() override { return Note("title", title); }
    smart_ptr<CHtmlPageView> GetTutorialTexts() override { return Note("pages", pages); }
    smart_ptr<CTextSource> GetDefaultTextState() override { return Note("text state", textState); }
    smart_ptr<CHtmlText> GetTextObject() override { return Note("text", text); }
    // The request is recorded even when there is no part. On false the plane and both coordinates
    // stay as the caller had them.
    bool GetLastMessagePart(CPlane& plane, int& x, int& y) override {
        calls.push_back("last part");
        if (!hasPart) return false;
        plane = lastPart;
        x = partX;
        y = partY;
        return true;
    }
    // Not recorded in calls, so asking for the scenario name never disturbs a check of the request
    // order.
    std::string GetScenarioFileName() override { return scenario; }

    // Every object the engine holds at start-up.
    void FillAll(CScreenBinding* screen) {
        // The message text is not made here and hasPart stays false; a test that needs either sets
        // it itself.
        background = MakeSmart<CPlaneLoaderEx>();
        character = MakeSmart<CPlaneLoaderEx>();
        systemBg = MakeSmart<CPlaneLoaderEx>();
        effects = MakeSmart<CSoundListPlayer>();
        music = MakeSmart<CSoundPlayer>();
        buttons = MakeSmart<CButtonGroup>();
        buttonPictures = MakeSmart<CPlaneLoaderEx>();
        // The button group takes its own share of the pictures, which is how the part group can
        // reach them: the engine interface has no request for them.
        buttons->AddAll(buttonPictures);
        title = MakeSmart<CPartList>();
        pages = MakeSmart<CHtmlPageView>(screen);
        textState = MakeSmart<CTextSource>();
    }

    std::vector<std::string> calls;
    smart_ptr<CPlaneLoaderEx> background, character, systemBg, buttonPictures;
    smart_ptr<CSoundListPlayer> effects;
    smart_ptr<CSoundPlayer> music;
    smart_ptr<CButtonGroup> buttons;
    smart_ptr<CPartList> title;
    smart_ptr<CHtmlPageView> pages;
    smart_ptr<CTextSource> textState;
    smart_ptr<CHtmlText> text;
    int messageX = 0, messageY = 0;
    bool hasPart = false;
    CPlane lastPart{smart_ptr<CSurface>()};
    int partX = 0, partY = 0;
    std::string scenario;

private:
    // Records the request, then returns the handle by value, so a caller that keeps it adds one to
    // the object's use count. An empty handle is recorded and passed on as well.
    template <class T>
    smart_ptr<T> Note(const char* name, const smart_ptr<T>& handle) {
        calls.push_back(name);
        return handle;
    }
};

class PartGroupWireTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The raw pointer stays beside the handle because the interface does not show the fake's
        // fields and call record.
        fake = new FakeEngine;
        engine.Add(fake);
    }

    BoundScreen bound;
    smart_ptr<IScenarioEngine> engine;
    FakeEngine* fake = nullptr;
    CPartGroup group;
};

TEST_F(PartGroupWireTest, CopiesTheEngineObjectsInOrder) {
    fake->FillAll(&bound.screen);
    group.engine = engine;
    group.WireSharedParts();

    // The whole sequence is compared, so an extra, missing or moved request fails. The last part
    // is asked for although this engine has none, and the text object is not asked for at all.
    const std::vector<std::string> order = {"background", "character", "effects", "music",      "buttons",
                                            "title",      "system",    "pages",   "text state", "message position",
                                            "last part"};
    EXPECT_EQ(fake->calls, order);
    EXPECT_EQ(group.layerList0.get(), fake->background.get());
    EXPECT_EQ(group.layerList1.get(), fake->character.get());
    EXPECT_EQ(group.soundListPlayer.get(), fake->effects.get());
    EXPECT_EQ(group.musicPlayer.get(), fake->music.get());
    // The group holds this part by its base class, so the fake's pointer is converted to that base
    // before the two addresses are compared.
    EXPECT_EQ(group.messagePart.get(), static_cast<CScreenPart*>(fake->buttons.get()));
    EXPECT_EQ(group.messageList.get(), fake->buttonPictures.get());
    EXPECT_EQ(group.secondPart.get(), static_cast<CScreenPart*>(fake->title.get()));
    EXPECT_EQ(group.list3.get(), fake->systemBg.get());
    EXPECT_EQ(group.pageView.get(), fake->pages.get());
    EXPECT_EQ(group.engine.get(), engine.get());
    // The copies share the engine's objects and keep them alive.
    EXPECT_EQ(fake->background.GetUseCount(), 2u);
    EXPECT_EQ(fake->buttonPictures.GetUseCount(), 3u);  // engine's, buttons', group's
}

TEST_F(PartGroupWireTest, PagesTakeACopyOfTheEngineMessageStyle) {
    fake->FillAll(&bound.screen);
    // The style has to be filled in before WireSharedParts, because the pages copy it during that
    // call and do not follow later changes.
    CTextSource& style = *fake->textState;
    style.width = 480;
    style.pitch = 6;
    style.SetFontSize(22);
    style.colorStack = {0x123456};
    group.engine = engine;
    group.WireSharedParts();

    const CTextSource& pages = group.pageView->GetPages().GetTextSource();
    EXPECT_EQ(pages.width, 480);
    EXPECT_EQ(pages.pitch, 6);
    EXPECT_EQ(pages.size, 22);
    EXPECT_EQ(pages.minLineHeight, 24);
    EXPECT_EQ(pages.colorStack, std::vector<int>{0x123456});
    style.width = 100;  // a copy, not the engine's own state
    EXPECT_EQ(pages.width, 480);
}

TEST_F(PartGroupWireTest, PlacesThePageViewAtTheMessagePosition) {
    fake->FillAll(&bound.screen);
    fake->messageX = 37;
    fake->messageY = 341;
    TempFolder folder;
    const std::string text = "頁\r\n";
    // The view needs a page with text in it, so that drawing produces a blit whose position can be
    // read.
    folder.Write("pages.txt", Bytes(text.begin(), text.end()));
    ASSERT_EQ(fake->pages->GetPages().Set(folder.System("pages.txt")), 0);
    group.engine = engine;
    group.WireSharedParts();

    RecordingSurface* target;
    CPlane plane = RecordingPlane(target);
    group.pageView->Draw(&plane);
    // Stops the test here if nothing was drawn, since the next lines index the first call. The
    // recorded left and top are the blit's destination point.
    ASSERT_EQ(target->calls.size(), 1u);
    EXPECT_EQ(target->calls[0].rect.left, 37);
    EXPECT_EQ(target->calls[0].rect.top, 341);
}

TEST_F(PartGroupWireTest, BandPartGetsTheLastMessageWindowPartAndItsPlace) {
    fake->FillAll(&bound.screen);
    RecordingSurface* window;
    // The plane handle owns the recording surface; window only keeps its address, to show below
    // that the band part got this very surface and not a copy.
    fake->lastPart = RecordingPlane(window);
    fake->hasPart = true;
    fake->partX = 12;
    fake->partY = 360;
    group.engine = engine;
    group.WireSharedParts();

    EXPECT_EQ(group.bandPart->GetPlane().get(), window);
    int x = 0, y = 0;
    group.bandPart->GetPos(x, y);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 360);
}

TEST_F(PartGroupWireTest, AnEngineWithoutPartsLeavesTheirPlacesEmpty) {
    // Nothing configured: no buttons, no page view, no message-window parts.
    RecordingSurface* before;
    // A known plane and place are set first, so finding them unchanged after the wiring shows that
    // an engine without a last part leaves the band part alone.
    group.bandPart->SetPlane(RecordingPlane(before), 5, 6);
    group.engine = engine;
    EXPECT_NO_THROW(group.WireSharedParts());
    EXPECT_FALSE(group.messagePart);
    EXPECT_FALSE(group.messageList);
    EXPECT_FALSE(group.pageView);
    EXPECT_EQ(group.bandPart->GetPlane().get(), before);
    int x = 0, y = 0;
    group.bandPart->GetPos(x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
}

TEST_F(PartGroupWireTest, WithoutAnEngineEveryLinkDoesNothing) {
    // The engine is full but not linked, so the empty members below come from the missing link and
    // not from an engine with nothing to give.
    fake->FillAll(&bound.screen);
    fake->scenario = "scenario/kaitui.txt";
    group.WireSharedParts();
    EXPECT_TRUE(fake->calls.empty());
    EXPECT_FALSE(group.layerList0);
    EXPECT_FALSE(group.pageView);
    EXPECT_EQ(LastScenarioName(group), "");
    EXPECT_NO_THROW(ApplyMessageTextOption(group, true, true));
    EXPECT_NO_THROW(RequestFullCaptureOf(group));
    EXPECT_EQ(group.GetGameMain(), nullptr);
    EXPECT_FALSE(group.GetScreen());
    EXPECT_FALSE(group.GetGameSystem());

    // Linking the engine is enough here: the scenario name is asked for at each call, so no second
    // WireSharedParts is needed.
    group.engine = engine;
    EXPECT_EQ(LastScenarioName(group), "scenario/kaitui.txt");
}

TEST(PartGroupReferences, CapturesGoToTheGameMainTheGroupKnows) {
    {
        // The inner block ends the game main before the thread's factory is released. The group is
        // declared after it and so goes first, which keeps its unowned references from outliving
        // their targets.
        CGameMain main;
        main.CreateGameSystem();
        CPartGroup group;
        group.SetGameMain(&main);
        group.SetScreen(main.GetScreen().get());
        group.SetGameSystem(main.GetGameSystem().get());
        EXPECT_EQ(group.GetGameMain(), &main);
        EXPECT_EQ(group.GetScreen().get(), main.GetScreen().get());
        EXPECT_EQ(group.GetGameSystem().get(), main.GetGameSystem().get());
        // The group does not own them.
        EXPECT_FALSE(group.GetScreen().IsOwner());
        EXPECT_EQ(main.GetGameSystem().GetUseCount(), 2u);  // the member and this copy

        // Checked before the request as well, so the true below can only come from
        // RequestFullCaptureOf.
        EXPECT_FALSE(main.IsCaptureRequested());
        RequestFullCaptureOf(group);
        EXPECT_TRUE(main.IsCaptureRequested());
    }
    CThreadLocalPlaneFactory.ReleaseThread();  // the game main bound its screen
}

class KaituiDispatchTest : public GameDataFixture {
protected:
    // broken: the story was left (the in-game menu's QUIT), not read to its end.
    std::int32_t NextAfterTheStoryEnded(const std::string& scenario, std::uint8_t broken = 0) {
        // An empty scenario name stands for no engine at all, not for an engine that answers an
        // empty name.
        if (!scenario.empty()) {
            auto* fake = new FakeEngine;
            fake->scenario = scenario;
            data.GetPartGroup()->engine.Add(static_cast<IScenarioEngine*>(fake));
        }
        smart_ptr<CSerialize> request;
        request = MakeSmart<CSerialize>();
        // Storing mode makes Serialize write. The message id goes in first and the one-byte broken
        // flag second, the order in which the dispatcher has to read them.
        request->SetStoring(true);
        std::int32_t id = 27;
        request->Serialize(id);
        request->Serialize(broken);
        smart_ptr<CSerialize> next = data.DispatchMessage(request);
        // The answer is switched to reading, and its first value is the id of the next scene.
        next->SetStoring(false);
        // Starts at a value no case expects, so an answer that holds no scene cannot pass by
        // chance.
        std::int32_t scene = -1;
        next->Serialize(scene);
        // Drops this call's fake, so that a later call with an empty name really runs without an
        // engine.
        data.GetPartGroup()->engine.Release();
        return scene;
    }
};

TEST_F(KaituiDispatchTest, TheLastScenarioPicksTheScreenAfterTheStory) {
    // The first two rows show that the name may stand inside a path with an ending or alone; the
    // fourth shows that its letter case counts.
    const struct {
        std::string scenario;
        std::int32_t scene;
    } cases[] = {
        {"scenario/kaitui_end.txt", 31},  // the data screen after saving
        {"kaitui", 31},
        {"scenario/ending_a.txt", 30},  // the staff roll
        {"scenario/KAITUI.txt", 30},    // the name is matched as it stands
        {"", 30},                       // no engine
    };
    for (const auto& c : cases) EXPECT_EQ(NextAfterTheStoryEnded(c.scenario), c.scene) << c.scenario;
}

// Skip and auto-play end with the story run, and an epilogue read to its
// end marks its heroine's ending seen (and no other).
TEST_F(KaituiDispatchTest, TheEndOfAStoryRunEndsSkipAndAnEpilogueMarksItsEnding) {
    // The number has to match as a whole: kaitui12 must not count as kaitui1 or kaitui2. Number 5,
    // a name without a number, another scene and a missing engine set no flag.
    const struct {
        std::string scenario;
        int endingFlag;  // the one ending flag set afterwards, 0 for none
    } cases[] = {
        {"./scenario/kaitui1.html", 1500}, {"./scenario/kaitui2.html", 1505},
        {"./scenario/kaitui4.html", 1513}, {"./scenario/kaitui5.html", 0},
        {"./scenario/kaitui12.html", 0},   {"scenario/kaitui_end.txt", 0},
        {"scenario/H06-2-01-04.html", 0},  {"", 0},
    };
    CGameVars& vars = *data.GetGameVars();
    for (const auto& c : cases) {
        // Flags set by the case before would otherwise still be there and be taken for this one's.
        for (int i = 1500; i < 1515; ++i) vars.SetFlag(i, 0);
        // Both modes are set anew before each dispatch, because the first one already puts the
        // base mode back to reading.
        for (mode::ModeNo reading : {mode::kSkip, mode::kAutoPlay}) {
            vars.SetBaseMode(reading);
            NextAfterTheStoryEnded(c.scenario);
            EXPECT_EQ(vars.GetBaseMode(), mode::kReading) << c.scenario;
        }
        // All fifteen flags are looked at, so a wrong extra one is found too. An endingFlag of 0
        // equals no index in this range, and then each flag must be 0.
        for (int i = 1500; i < 1515; ++i)
            EXPECT_EQ(vars.GetFlag(i), i == c.endingFlag ? 1 : 0) << c.scenario << " " << i;
    }
    // An epilogue left before its end marks nothing: it is offered again.
    for (int i = 1500; i < 1515; ++i) vars.SetFlag(i, 0);
    // The same scenario read to its end sets flag 1505 in the table above. With broken set to 1
    // the next scene is 5, not 30 or 31.
    EXPECT_EQ(NextAfterTheStoryEnded("./scenario/kaitui2.html", 1), 5);
    EXPECT_EQ(vars.GetFlag(1505), 0);
}

// A message text whose glyphs are all 20 pixels square; it counts the
// surfaces it prepares and the glyphs it draws.
class CountingText : public CHtmlText {
public:
    // Counts only; together with the fixed size in MeasureCharacter this lets the layout run
    // without a real font or surface.
    void DrawGlyph(const CTextSource&, int, int, int) override { ++glyphs; }
    void PrepareSurface(int, int) override { ++surfaces; }
    int MeasureCharacter(const CTextSource&, int, int* width, int* height) override {
        *width = *height = 20;
        return 0;
    }
    int surfaces = 0;
    int glyphs = 0;
};

class MessageTextOptionTest : public GameDataFixture {};

TEST_F(MessageTextOptionTest, Flag116SwitchesRubyAndLaysOutAgainOnlyOnTheMainScreen) {
    // The HR tag ends the first message, so one layout draws the two characters before it. A count
    // of three would mean the next message was drawn too.
    static const char kMessage[] = "あい<HR>次";
    const struct {
        int scene;  // system flag 126
        int value;
        bool ruby;
        int layouts;
    } cases[] = {{27, 0, false, 1}, {27, 1, true, 1}, {5, 0, false, 0}, {28, 1, true, 0}, {0, 7, true, 0}};
    // A fresh text and engine for each row start both counters at zero.
    for (const auto& c : cases) {
        auto* text = new CountingText;
        // Starts as the opposite of the expected result, so the check passes only if SetRuby
        // really wrote the setting.
        text->rubyEnabled = !c.ruby;
        text->committed.SetText(kMessage);
        auto* fake = new FakeEngine;
        fake->text.Add(static_cast<CHtmlText*>(text));
        data.GetPartGroup()->engine.Add(static_cast<IScenarioEngine*>(fake));
        CGameVars& vars = *data.GetGameVars();
        // The scene has to be set before the ruby option, which looks at it to decide on a new
        // layout. In scene 27 one follows; in 5, 28 and 0 only the setting changes.
        vars.SetRunningScene(c.scene);
        vars.SetRuby(c.value);
        // The flag keeps the value as given, 7 included, while the text takes any value but zero
        // in these rows as on.
        EXPECT_EQ(vars.GetFlag(116), c.value);
        EXPECT_EQ(text->rubyEnabled, c.ruby) << c.scene << " " << c.value;
        EXPECT_EQ(text->surfaces, c.layouts) << c.scene << " " << c.value;
        EXPECT_EQ(text->glyphs, 2 * c.layouts);       // the current message only
        EXPECT_EQ(text->committed.GetPosition(), 0);  // the message stays current
        data.GetPartGroup()->engine.Release();
    }
    // An engine without a message text, and no engine at all.
    data.GetPartGroup()->engine = MakeSmart<FakeEngine>();
    // This engine answers an empty text handle, so the setting has nothing to reach and must still
    // not throw.
    EXPECT_NO_THROW(data.GetGameVars()->SetRuby(1));
    data.GetPartGroup()->engine.Release();
    EXPECT_NO_THROW(data.GetGameVars()->SetRuby(0));
    EXPECT_EQ(data.GetGameVars()->GetFlag(116), 0);
}

// The start applies the defaults, reads the system data over them, then
// applies what was read: a stored ruby setting reaches the message text.
TEST_F(MessageTextOptionTest, TheStoredRubySettingReachesTheMessageText) {
    // The defaults leave ruby off, so the stored 1 shows that the loaded value is passed on, and
    // the stored 0 that applying it does not switch ruby on.
    for (int stored : {1, 0}) {
        auto* text = new CountingText;
        auto* fake = new FakeEngine;
        fake->text.Add(static_cast<CHtmlText*>(text));
        data.GetPartGroup()->engine.Add(static_cast<IScenarioEngine*>(fake));
        CGameVars& vars = *data.GetGameVars();
        vars.SetDefaultSettings();
        ASSERT_FALSE(text->rubyEnabled);
        // Written straight into the flag store, past SetRuby, so the text still has the default
        // until ApplyLoadedSettings runs.
        flags->At(116) = stored;  // as the system data file is read
        vars.ApplyLoadedSettings();
        EXPECT_EQ(text->rubyEnabled, stored != 0) << stored;
        EXPECT_EQ(vars.GetFlag(116), stored);
        data.GetPartGroup()->engine.Release();
    }
}

}  // namespace
