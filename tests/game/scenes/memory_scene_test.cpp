// The memory scene driven frame by frame with the mouse over a real engine in
// the replay mode, its window row wired as the game wires it: reading to the
// end of a memory marks it seen and goes on to the next unlocked one (never
// past the heroine's last), skip, the review with its way back to an earlier
// message and the resume from there, the bookmarks (saved at once, or asked
// before an overwrite), a bookmark loaded by the bookmark scene into this
// scene at its page, leaving, and the faults: a heroine the flag does not
// name, a scenario name without a memory number, a bookmark that cannot be
// written, a bookmark that cannot be loaded.

#include "game/scenes/memory_scene.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

#include "game/engine/html_text.h"
#include "game/engine/next_page_indicator.h"
#include "game/engine/scenario_state.h"
#include "game/menus/bookmark_scene.h"
#include "game/menus/save_manager.h"
#include "game/menus/yes_no_box.h"
#include "game/shell/game_vars.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/game/scenes/story_engine_rig.h"

namespace {
using Answer = std::vector<std::int32_t>;

// A memory of n pages; page p (1-based) holds p characters, so the glyph
// count of the laid-out message tells the page.
std::string Memory(int pages) {
    std::string text = "<html><body>";
    for (int p = 1; p <= pages; ++p) text += std::string(static_cast<std::size_t>(p), 'a') + "<HR>";
    return text + "</body></html>";
}

class MemoryRig : public StoryEngineRig {
public:
    explicit MemoryRig(BodyFrame& frame) : StoryEngineRig(frame) {
        // As the game wires them: the engine's window row is the group's,
        // and the engine reads the game main's mouse and keys.
        engine->GetModeControl()->DropAll();
        Probe(*engine).buttons = row;
        Probe(*engine).partGroup = harness.data.GetPartGroup();
        engine->SetMouse(harness.GameMain().GetMouse());
        engine->SetKey(harness.GameMain().GetKeyInput());
        engine->SetSoundEffectPlayer(sounds);
        engine->SetMusicPlayer(music);
        Probe(*engine).screenTitle = title;
        Probe(*engine).skipFrames = 3;
        for (int h = 0; h < CMemoryScene::kHeroines; ++h)
            for (int j = 0; j < CMemoryScene::MemoryCount(h); ++j)
                folder.Put(CMemoryScene::MemoryScenario(h, j).substr(2), Memory(3));
        platform::script::MoveMouse(kAwayX, kAwayY);
    }
    ~MemoryRig() {
        // The engine and the group hold each other.
        Probe(*engine).partGroup.Release();
    }

    // The bookmark scene has started memory j of heroine h; scene 18 opens.
    CMemoryScene* Open(int heroine, int j) {
        Vars().SetFlag(131, CBookmarkScene::PackChoice(heroine, 0, 0));
        EXPECT_EQ(engine->StartScenario(CMemoryScene::MemoryScenario(heroine, j)), MessageStep::kShown);
        return Start();
    }
    CMemoryScene* Start() {
        harness.factory->SetMessage(harness.data.MakeMessage(CMemoryScene::kSceneNo));
        harness.control->CreateScene(CMemoryScene::kSceneNo);
        scene = dynamic_cast<CMemoryScene*>(harness.control->GetScene().get());
        return scene;
    }

    // The page shown: the characters of the laid-out message.
    int Page() { return static_cast<int>(engine->GetTextObject()->glyphBoxes.size()); }
    std::string Scenario() { return engine->GetScenarioFileName(); }

    // Frames until the guard time after a choice has passed.
    void Settle() { Frames(12); }
    // The pointer rests on (x, y) for a frame, then the left button goes
    // down for a frame and up for another.
    void ClickOn(int x, int y) {
        MoveTo(x, y);
        platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
        harness.Frame();
        platform::script::PressMouseButton(platform::script::MouseButton::Left, false);
        harness.Frame();
    }
    void ClickRow(int i) { ClickOn(RowX(), RowY(i)); }
    // A click on the story: the replay mode shows the rest of the message
    // or goes on to the next.
    void ClickStory() {
        ClickOn(kAwayX, kAwayY);
        Frames(3);
    }
    void RightClick() {
        MoveTo(kAwayX, kAwayY);
        platform::script::PressMouseButton(platform::script::MouseButton::Right, true);
        harness.Frame();
        platform::script::PressMouseButton(platform::script::MouseButton::Right, false);
        harness.Frame();
    }
    // Reads on until the page is shown (at most a few clicks).
    void ReadTo(int page) {
        for (int i = 0; i < 8 && Page() != page && !Returned(); ++i) ClickStory();
        ASSERT_EQ(Page(), page);
    }

    static constexpr int kAwayX = 100, kAwayY = 100;
    CMemoryScene* scene = nullptr;
};

std::set<int> SeenFlags(CGameVars& vars) {
    std::set<int> seen;
    for (int f = 1800; f < 1840; ++f)
        if (vars.GetFlag(f) != 0) seen.insert(f);
    return seen;
}

TEST(MemoryScene, OpeningTakesTheRowAndTheRunningScenario) {
    RunOnAppThread([](BodyFrame& frame) {
        MemoryRig rig(frame);
        CMemoryScene* scene = rig.Open(1, 0);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->GetHeroine(), 1);
        EXPECT_EQ(scene->GetState(), CMemoryScene::kReading);
        EXPECT_EQ(rig.Vars().GetFlag(126), 18);
        EXPECT_TRUE(Probe(*rig.engine).historySwitch);
        EXPECT_EQ(rig.engine->GetStateHistory().size(), 1u) << "the first page is captured at once";
        EXPECT_EQ(rig.Scenario(), "./scenario/al_yuk_01.html") << "the scene starts nothing itself";
        rig.Frames(2);
        EXPECT_EQ(rig.engine->GetModeControl()->GetSceneNo(), 9) << "the engine reads in the replay mode";
        // The replay mode set the row its own way when it started; the
        // scene's table is back by the next frame.
        const int bases[6] = {60, 368, 372, 376, 64, 4};
        const ButtonState states[CButtonGroup::kCount] = {ButtonState::kLatching,  ButtonState::kMomentary,
                                                          ButtonState::kMomentary, ButtonState::kMomentary,
                                                          ButtonState::kLatching,  ButtonState::kMomentary};
        for (int i = 0; i < CButtonGroup::kCount; ++i) {
            EXPECT_EQ(rig.row->GetParamAt(i), bases[i]) << i;
            EXPECT_EQ(rig.row->GetStateAt(i), states[i]) << i;
        }
        EXPECT_FALSE(rig.title->IsVisible());
        rig.ReadTo(2);
        EXPECT_EQ(rig.engine->GetStateHistory().size(), 2u);
    });
}

// The end of a memory: marked seen, then the next unlocked memory of the
// same heroine, or back to the bookmarks.
TEST(MemoryScene, TheEndOfAMemoryMarksItAndGoesOnToTheNextUnlocked) {
    struct Case {
        int heroine, first;
        std::vector<int> unlocked;  // memory numbers j of the heroine
        std::vector<int> read;      // the memories read, in order
    };
    const Case cases[] = {
        {1, 1, {3, 5}, {1, 3, 5}},  // 2 is locked: 1 -> 3 -> 5, then back
        {0, 0, {}, {0}},            // nothing after it unlocked
        {0, 9, {}, {9}},            // heroine 1's last memory
        {3, 7, {8, 9}, {7}},        // heroine 4's last: flags 1738/1739 name no memory of hers
        {2, 4, {2, 3}, {4}},        // only earlier memories unlocked
    };
    for (const Case& c : cases) {
        RunOnAppThread([&](BodyFrame& frame) {
            MemoryRig rig(frame);
            for (int j : c.unlocked) rig.Vars().SetFlag(1700 + 10 * c.heroine + j, 1);
            // Heroine 1 + 1's first memory is unlocked too: never chained from heroine 1.
            rig.Vars().SetFlag(1700 + 10 * (c.heroine + 1) % 40, 1);
            rig.Open(c.heroine, c.first);
            std::set<int> expectedSeen;
            for (std::size_t n = 0; n < c.read.size(); ++n) {
                const int j = c.read[n];
                ASSERT_EQ(rig.Scenario(), CMemoryScene::MemoryScenario(c.heroine, j)) << n;
                EXPECT_EQ(rig.scene->GetState(), CMemoryScene::kReading);
                rig.Settle();
                rig.ReadTo(3);
                rig.ClickStory();  // past the last page
                expectedSeen.insert(1800 + 10 * c.heroine + j);
                EXPECT_EQ(SeenFlags(rig.Vars()), expectedSeen) << "memory " << j;
                EXPECT_EQ(rig.Vars().GetFlag(127), 1);
                EXPECT_EQ(rig.Vars().GetFlag(139), 0);
                if (n + 1 < c.read.size()) {
                    EXPECT_FALSE(rig.Returned()) << "goes on to the next memory";
                    EXPECT_EQ(rig.Page(), 1);
                    EXPECT_EQ(rig.Vars().GetFlag(126), 18);
                }
            }
            ASSERT_TRUE(rig.Returned());
            EXPECT_EQ(rig.Answer(), (Answer{18, 13}));
            EXPECT_EQ(rig.harness.Routed(), 13);
            EXPECT_EQ(rig.Vars().GetFlag(122), 0) << "read to its end, not broken off";
        });
    }
}

TEST(MemoryScene, ChainedMemoriesKeepTheEarlierHistory) {
    RunOnAppThread([](BodyFrame& frame) {
        MemoryRig rig(frame);
        rig.Vars().SetFlag(1702, 1);
        rig.Open(0, 1);
        rig.Settle();
        rig.ReadTo(3);
        rig.ClickStory();
        ASSERT_EQ(rig.Scenario(), "./scenario/al_suz_03.html");
        ASSERT_EQ(rig.engine->GetStateHistory().size(), 4u) << "three pages of the first, the first of the next";
        EXPECT_EQ(rig.engine->GetStateHistory().front()->Name(), "./scenario/al_suz_02.html");
        rig.Frames(2);
        EXPECT_EQ(rig.engine->GetModeControl()->GetSceneNo(), 9) << "a fresh replay mode";
        rig.ReadTo(2);
    });
}

TEST(MemoryScene, SkipAdvancesEverySkipFrameWithVoicesOffUntilAClick) {
    RunOnAppThread([](BodyFrame& frame) {
        MemoryRig rig(frame);
        rig.folder.Put("scenario/al_suz_01.html", Memory(20));
        rig.Open(0, 0);
        rig.Settle();
        rig.ForgetSounds();
        rig.ClickRow(0);
        ASSERT_EQ(rig.scene->GetState(), CMemoryScene::kSkipping);
        EXPECT_TRUE(rig.Armed(4));
        EXPECT_EQ(rig.Vars().GetFlag(139), 1) << "voices off while skipping";
        EXPECT_FALSE(rig.engine->GetMesNext()->IsVisible());
        // One page every three frames (#SkipFrame).
        std::vector<int> changes;
        int page = rig.Page();
        for (int i = 0; i < 10; ++i) {
            rig.harness.Frame();
            if (rig.Page() != page) {
                EXPECT_EQ(rig.Page(), page + 1) << i;
                page = rig.Page();
                changes.push_back(i);
            }
        }
        ASSERT_EQ(changes.size(), 3u);
        EXPECT_EQ(changes[1] - changes[0], 3);
        EXPECT_EQ(changes[2] - changes[1], 3);
        // A click on the story ends the skip; reading waits for the player.
        ASSERT_FALSE(rig.Mouse()->IsGuard());
        rig.ClickOn(MemoryRig::kAwayX, MemoryRig::kAwayY);
        EXPECT_EQ(rig.scene->GetState(), CMemoryScene::kReading);
        EXPECT_EQ(rig.Vars().GetFlag(139), 0);
        EXPECT_EQ(rig.row->GetStateAt(0), ButtonState::kLatching);
        EXPECT_FALSE(rig.row->IsFlagAt(0)) << "the skip button is no longer lit";
        const int stopped = rig.Page();
        rig.Frames(6);
        EXPECT_EQ(rig.Page(), stopped);
        EXPECT_TRUE(rig.engine->GetMesNext()->IsVisible());
        // So does a second click on the skip button.
        rig.Settle();
        rig.ClickRow(0);
        ASSERT_EQ(rig.scene->GetState(), CMemoryScene::kSkipping);
        rig.Settle();
        rig.ClickRow(0);
        EXPECT_EQ(rig.scene->GetState(), CMemoryScene::kReading);
        EXPECT_EQ(rig.Vars().GetFlag(139), 0);
        EXPECT_FALSE(rig.Returned());
    });
}

TEST(MemoryScene, SkippingToTheEndStillMarksAndReturns) {
    RunOnAppThread([](BodyFrame& frame) {
        MemoryRig rig(frame);
        rig.Open(2, 5);
        rig.Settle();
        rig.ClickRow(0);
        rig.Frames(20);
        ASSERT_TRUE(rig.Returned());
        EXPECT_EQ(rig.Vars().GetFlag(1825), 1);
        EXPECT_EQ(rig.Vars().GetFlag(139), 0) << "voices on again";
        EXPECT_TRUE(rig.engine->GetMesNext()->IsVisible()) << "the next-page mark is shown again for the story";
        EXPECT_EQ(rig.Answer(), (Answer{18, 13}));
    });
}

TEST(MemoryScene, ReviewStepsBackAndResumesFromTheMessageShown) {
    RunOnAppThread([](BodyFrame& frame) {
        MemoryRig rig(frame);
        Probe(*rig.engine).backlogColor = 0x112233;
        rig.Open(0, 0);
        rig.Settle();
        rig.ReadTo(3);
        ASSERT_EQ(rig.engine->GetStateHistory().size(), 3u);
        rig.Settle();
        rig.ClickRow(4);
        ASSERT_EQ(rig.scene->GetState(), CMemoryScene::kReviewing);
        EXPECT_EQ(rig.Page(), 3) << "the review opens on the newest message";
        EXPECT_TRUE(rig.engine->GetTextObject()->colorOverride);
        EXPECT_EQ(rig.engine->GetTextObject()->overrideColor, 0x112233u);
        EXPECT_FALSE(rig.engine->GetMesNext()->IsVisible());
        // Each click on the review button one message further back, never
        // before the first captured one.
        for (int expected : {2, 1, 1}) {
            rig.Settle();
            rig.ClickRow(4);
            EXPECT_EQ(rig.Page(), expected);
            EXPECT_EQ(rig.scene->GetState(), CMemoryScene::kReviewing);
        }
        EXPECT_EQ(rig.scene->GetHistoryPos(), 1u);
        EXPECT_EQ(rig.engine->GetStateHistory().size(), 3u) << "looking back changes nothing";
        // A click on the story resumes from the message shown.
        rig.Settle();
        rig.ClickOn(MemoryRig::kAwayX, MemoryRig::kAwayY);
        EXPECT_EQ(rig.scene->GetState(), CMemoryScene::kReading);
        EXPECT_EQ(rig.Page(), 1);
        EXPECT_EQ(rig.engine->GetStateHistory().size(), 1u) << "the later messages are read again";
        EXPECT_FALSE(rig.engine->GetTextObject()->colorOverride);
        EXPECT_FALSE(rig.row->IsFlagAt(4));
        rig.Settle();
        rig.ReadTo(2);
        EXPECT_EQ(rig.engine->GetStateHistory().size(), 2u);
    });
}

TEST(MemoryScene, ReviewCancelReturnsToTheNewestMessage) {
    for (bool escape : {false, true}) {
        RunOnAppThread([escape](BodyFrame& frame) {
            MemoryRig rig(frame);
            rig.Open(0, 0);
            rig.Settle();
            rig.ReadTo(3);
            rig.Settle();
            rig.ClickRow(4);
            rig.Settle();
            rig.ClickRow(4);
            rig.Settle();
            rig.ClickRow(4);
            ASSERT_EQ(rig.Page(), 1);
            rig.Settle();
            if (escape) {
                platform::script::PressKey(0x01, true);
                rig.harness.Frame();
                platform::script::PressKey(0x01, false);
                rig.harness.Frame();
            } else {
                rig.RightClick();
            }
            EXPECT_EQ(rig.scene->GetState(), CMemoryScene::kReading) << escape;
            EXPECT_EQ(rig.Page(), 3) << "back to where reading stood";
            EXPECT_EQ(rig.engine->GetStateHistory().size(), 3u);
            EXPECT_FALSE(rig.engine->GetTextObject()->colorOverride);
            EXPECT_FALSE(rig.Returned()) << "the cancel ends the review, not the memory";
        });
    }
}

smart_ptr<SaveSlotRecord> Slot(int n) { return GetSaveManager()->ReadSlot(n); }

TEST(MemoryScene, ABookmarkOnAnEmptySlotIsSavedAtOnceAndAUsedOneAsksFirst) {
    RunOnAppThread([](BodyFrame& frame) {
        MemoryRig rig(frame);
        rig.Open(2, 3);
        rig.Settle();
        rig.ReadTo(2);
        rig.Settle();
        rig.ClickRow(2);  // bookmark 2 of heroine 3: slot 71
        EXPECT_EQ(rig.scene->GetBookmarkSlot(), -1) << "no question for an empty slot";
        ASSERT_TRUE(GetSaveManager()->IsSlotUsed(Slot(71)));
        EXPECT_EQ(Slot(71)->state.Name(), "./scenario/al_mis_04.html");
        const int page2 = Slot(71)->state.textPosition;
        for (int other : {50, 51, 52, 60, 61, 62, 70, 72, 80, 81, 82})
            EXPECT_FALSE(GetSaveManager()->IsSlotUsed(Slot(other))) << other;
        EXPECT_EQ(rig.Scenario(), "./scenario/al_mis_04.html") << "the replay mode did not take the click";
        EXPECT_EQ(rig.Page(), 2);

        rig.Settle();
        rig.ReadTo(3);
        rig.Settle();
        rig.ClickRow(2);
        ASSERT_EQ(rig.scene->GetBookmarkSlot(), 1) << "a used slot asks first";
        ASSERT_NE(rig.scene->GetDialog(), nullptr);
        EXPECT_EQ(rig.scene->GetDialog()->GetQuestion(), 234);
        const int positionBefore = rig.engine->GetTextObject()->committed.GetPosition();
        // While the question is open nothing else moves.
        rig.Settle();
        rig.ClickOn(MemoryRig::kAwayX, MemoryRig::kAwayY);
        rig.Frames(3);
        EXPECT_EQ(rig.engine->GetTextObject()->committed.GetPosition(), positionBefore);
        rig.ClickOn(CYesNoBox::kNoX + 10, CYesNoBox::kButtonY + 10);
        EXPECT_EQ(rig.scene->GetBookmarkSlot(), -1);
        EXPECT_EQ(Slot(71)->state.textPosition, page2) << "no keeps the old bookmark";

        rig.Settle();
        rig.ClickRow(2);
        ASSERT_EQ(rig.scene->GetBookmarkSlot(), 1);
        rig.Settle();
        rig.ClickOn(CYesNoBox::kYesX + 10, CYesNoBox::kButtonY + 10);
        EXPECT_EQ(rig.scene->GetBookmarkSlot(), -1);
        EXPECT_GT(Slot(71)->state.textPosition, page2) << "yes writes the page shown now";
        EXPECT_EQ(rig.Page(), 3);
        EXPECT_FALSE(rig.Returned());
    });
}

TEST(MemoryScene, AFailedBookmarkIsReportedAndLosesNothing) {
    RunOnAppThread([](BodyFrame& frame) {
        MemoryRig rig(frame);
        rig.Open(1, 0);
        rig.Settle();
        rig.ClickRow(1);  // slot 60, page 1
        ASSERT_TRUE(GetSaveManager()->IsSlotUsed(Slot(60)));
        rig.Settle();
        rig.ReadTo(2);

        // A slot file that cannot be replaced: a folder stands in its place.
        ASSERT_EQ(::mkdir((rig.folder.host() + "/save/save61.sav").c_str(), 0755), 0);
        rig.Settle();
        testing::internal::CaptureStderr();
        rig.ClickRow(2);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("slot 61"), std::string::npos) << err;
        EXPECT_EQ(rig.scene->GetState(), CMemoryScene::kReading);

        EXPECT_EQ(rig.Page(), 2);
        EXPECT_EQ(rig.engine->GetStateHistory().size(), 2u);

        // Yes on the overwrite question, and the slot has become unwritable
        // meanwhile.
        rig.Settle();
        rig.ClickRow(1);
        ASSERT_EQ(rig.scene->GetBookmarkSlot(), 0);
        ASSERT_EQ(::remove((rig.folder.host() + "/save/save60.sav").c_str()), 0);
        ASSERT_EQ(::mkdir((rig.folder.host() + "/save/save60.sav").c_str(), 0755), 0);
        rig.Settle();
        testing::internal::CaptureStderr();
        rig.ClickOn(CYesNoBox::kYesX + 10, CYesNoBox::kButtonY + 10);
        err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("slot 60"), std::string::npos) << err;
        EXPECT_EQ(rig.scene->GetBookmarkSlot(), -1);
        EXPECT_EQ(rig.Page(), 2);
        // Reading goes on.
        rig.Settle();
        rig.ReadTo(3);
        EXPECT_FALSE(rig.Returned());
    });
}

// A bookmark saved here, loaded by the bookmark scene, reads on in this scene
// from its page; one whose scenario is gone keeps the player on the bookmarks.
TEST(MemoryScene, ABookmarkLoadsThroughTheBookmarkSceneAtItsPage) {
    RunOnAppThread([](BodyFrame& frame) {
        MemoryRig rig(frame);
        rig.Open(3, 2);
        rig.Settle();
        rig.ReadTo(2);
        rig.Settle();
        rig.ClickRow(3);  // bookmark 3 of heroine 4: slot 82
        ASSERT_TRUE(GetSaveManager()->IsSlotUsed(Slot(82)));
        rig.Settle();
        rig.ReadTo(3);
        rig.Settle();
        rig.ClickRow(5);  // leave
        ASSERT_TRUE(rig.Returned());
        ASSERT_EQ(rig.Answer(), (Answer{18, 13}));
        ASSERT_EQ(rig.harness.Routed(), 13);

        // The bookmark scene, as the routing opens it.
        rig.harness.control->OnMove(&rig.harness.target);  // the return
        rig.harness.factory->SetMessage(rig.harness.data.MakeMessage(CBookmarkScene::kSceneNo));
        rig.harness.control->CreateScene(CBookmarkScene::kSceneNo);
        ASSERT_EQ(rig.harness.control->GetSceneNo(), 13);
        rig.Frames(2);
        EXPECT_EQ(rig.row->GetStateAt(3), ButtonState::kMomentary) << "the bookmark is there";
        rig.Settle();
        rig.ClickRow(3);
        ASSERT_EQ(rig.Answer(), (Answer{13, 18}));
        ASSERT_EQ(rig.harness.Routed(), 18);
        rig.harness.control->OnMove(&rig.harness.target);

        CMemoryScene* scene = rig.Start();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->GetHeroine(), 3);
        EXPECT_EQ(rig.Scenario(), "./scenario/al_miy_03.html");
        EXPECT_EQ(rig.Page(), 2) << "at the saved page";
        rig.Settle();
        rig.ReadTo(3);
        rig.ClickStory();
        EXPECT_EQ(rig.Vars().GetFlag(1832), 1) << "read to its end from the bookmark";
    });
}

TEST(MemoryScene, ABookmarkThatCannotBeLoadedKeepsThePlayerOnTheBookmarks) {
    RunOnAppThread([](BodyFrame& frame) {
        MemoryRig rig(frame);
        rig.Open(0, 4);
        rig.Settle();
        rig.ClickRow(1);  // slot 50
        ASSERT_TRUE(GetSaveManager()->IsSlotUsed(Slot(50)));
        rig.Settle();
        rig.ClickRow(5);
        ASSERT_TRUE(rig.Returned());
        rig.harness.control->OnMove(&rig.harness.target);
        ::remove((rig.folder.host() + "/scenario/al_suz_05.html").c_str());

        rig.harness.factory->SetMessage(rig.harness.data.MakeMessage(CBookmarkScene::kSceneNo));
        rig.harness.control->CreateScene(CBookmarkScene::kSceneNo);
        rig.Settle();
        rig.ForgetSounds();
        rig.ClickRow(1);
        EXPECT_EQ(rig.harness.control->GetSceneNo(), 13) << "refused: the player stays";
        EXPECT_FALSE(rig.Returned());
        EXPECT_TRUE(rig.Armed(15));
        EXPECT_EQ(rig.row->GetStateAt(1), ButtonState::kDisabled);
    });
}

TEST(MemoryScene, LeavingStopsTheRunAndGoesBackToTheBookmarks) {
    for (bool escape : {false, true}) {
        RunOnAppThread([escape](BodyFrame& frame) {
            MemoryRig rig(frame);
            rig.Open(0, 0);
            rig.Vars().SetFlag(1701, 1);
            rig.Settle();
            rig.ReadTo(2);
            rig.Settle();
            rig.ForgetSounds();
            if (escape) {
                // The replay mode's own cancel breaks the run off.
                platform::script::PressKey(0x01, true);
                rig.harness.Frame();
                platform::script::PressKey(0x01, false);
                rig.harness.Frame();
            } else {
                rig.ClickRow(5);
            }
            ASSERT_TRUE(rig.Returned()) << escape;
            EXPECT_EQ(rig.Answer(), (Answer{18, 13}));
            EXPECT_EQ(rig.Vars().GetFlag(122), 1);
            EXPECT_EQ(rig.Vars().GetFlag(127), 1);
            EXPECT_TRUE(SeenFlags(rig.Vars()).empty()) << "a memory broken off is not seen";
            EXPECT_TRUE(rig.engine->IsStopped());
            if (!escape) {
                EXPECT_FALSE(rig.Armed(4)) << "leaving plays no choice sound";
            }
            // The replay mode goes at the engine's next move.
            rig.engine->MoveModes(&rig.harness.target);
            EXPECT_TRUE(rig.engine->GetModeControl()->IsEnd());
        });
    }
}

TEST(MemoryScene, AHeroineTheFlagDoesNotNameStartsNothing) {
    for (int flag : {4, 255, 0x0107, -1}) {
        RunOnAppThread([flag](BodyFrame& frame) {
            MemoryRig rig(frame);
            ASSERT_EQ(rig.engine->StartScenario("./scenario/al_suz_01.html"), MessageStep::kShown);
            rig.Vars().SetFlag(131, flag);
            rig.Vars().SetFlag(126, 13);
            testing::internal::CaptureStderr();
            CMemoryScene* scene = rig.Start();
            testing::internal::GetCapturedStderr();
            ASSERT_NE(scene, nullptr);
            EXPECT_TRUE(scene->IsAnswered()) << flag;
            EXPECT_EQ(rig.Answer(), (Answer{18, 13}));
            rig.Frames(2);
            EXPECT_TRUE(rig.Returned());
            EXPECT_EQ(rig.Vars().GetFlag(126), 13) << "the scene never ran";
            EXPECT_TRUE(rig.engine->GetStateHistory().empty());
            EXPECT_TRUE(rig.engine->GetModeControl()->IsEnd()) << "no replay mode started";
            for (int slot = 50; slot < 90; ++slot) EXPECT_FALSE(GetSaveManager()->IsSlotUsed(Slot(slot)));
        });
    }
}

TEST(MemoryScene, TheMemoryNumberComesOnlyFromTwoDigitsInRange) {
    struct Case {
        const char* name;
        int heroine, expected;
    };
    const Case cases[] = {
        {"./scenario/al_suz_01.html", 0, 0},  {"./scenario/al_suz_10.html", 0, 9},
        {"./scenario/al_miy_08.html", 3, 7},  {"./scenario/al_miy_09.html", 3, -1},
        {"./scenario/al_suz_11.html", 0, -1}, {"./scenario/al_suz_00.html", 0, -1},
        {"./scenario/al_suz_1x.html", 0, -1}, {"./scenario/al_suz_-1.html", 0, -1},
        {"./scenario/al_suz_0", 0, -1},       {"./scenario/al_", 0, -1},
        {"scenario/1-02.html", 0, -1},        {"al_suz_03.html", 0, -1},
        {"./scenario/al_suz_03.html", 7, -1}, {"./scenario/al_suz_03.html", -1, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(CMemoryScene::MemoryIndex(c.name, c.heroine), c.expected) << c.name;
}

TEST(MemoryScene, AScenarioWithoutAMemoryNumberIsNotMarked) {
    RunOnAppThread([](BodyFrame& frame) {
        MemoryRig rig(frame);
        rig.folder.Put("scenario/al_miy_09.html", Memory(1));
        for (int f = 1700; f < 1740; ++f) rig.Vars().SetFlag(f, 1);
        rig.Vars().SetFlag(131, 3);
        ASSERT_EQ(rig.engine->StartScenario("./scenario/al_miy_09.html"), MessageStep::kShown);
        rig.Start();
        rig.Settle();
        testing::internal::CaptureStderr();
        rig.ClickStory();
        rig.ClickStory();
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(rig.Returned());
        EXPECT_EQ(rig.Answer(), (Answer{18, 13}));
        EXPECT_TRUE(SeenFlags(rig.Vars()).empty());
        for (int f = 1840; f < 1900; ++f) EXPECT_EQ(rig.Vars().GetFlag(f), 0) << f;
        EXPECT_NE(err.find("al_miy_09"), std::string::npos) << err;
    });
}

}  // namespace
