// Saving and loading through the game's own screens over the demo story and
// the real save manager, driven with the mouse: the in-game menu's save and
// load screens (modes 14 and 15), the load scene reached from the title
// (11), the clear-data save after the ending (31), and a memory's bookmark
// loaded from the bookmark scene (13) into the memory scene (18). What is checked is
// what the player gets: the story back at the page saved, in the reading
// mode; the slot files; what a slot shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/menus/adv_data_modes.h"
#include "game/menus/bookmark_scene.h"
#include "game/menus/data_scenes.h"
#include "game/menus/data_slot_item.h"
#include "game/menus/save_manager.h"
#include "game/scenes/memory_scene.h"
#include "game/shell/part_blt.h"
#include "platform/local_time.h"
#include "tests/game/menus/story_game.h"

using namespace story_game;

namespace {

// The data screen of the mode or the scene shown now.
CDataDialog* Dialog(MenuGame& game) {
    if (auto* mode = TopMode<CAdvDataMode>(game)) return mode->GetDialog();
    if (auto* scene = Current<CDataScene>(game)) return scene->GetDialog();
    return nullptr;
}

// The page buttons until the page shows.
void GoToPage(MenuGame& game, int page) {
    CDataDialog* dialog = Dialog(game);
    for (int tries = 0; dialog && dialog->GetPage() != page && tries < 10; ++tries)
        ClickRow(game, dialog->GetPage() < page ? 4 : 3);
}

// A click on the slot's item, on the page it is on.
void ClickSlot(MenuGame& game, int slot) {
    GoToPage(game, slot / CDataDialog::kItems);
    CDataDialog* dialog = Dialog(game);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->GetPage(), slot / CDataDialog::kItems);
    ClickOn(game, dialog->Item(slot % CDataDialog::kItems).Button().GetButton());
}

// From the reading mode: the menu, its save (0) or load (1) button.
void OpenDataScreen(MenuGame& game, int menuButton) {
    OpenMenu(game);
    ASSERT_EQ(Mode(game), 5);
    ClickRow(game, menuButton);
    ASSERT_EQ(Mode(game), menuButton == 0 ? 14 : 15);
}

// From the data screen: closed (back to the menu), and the menu's "back to
// the story".
void BackToStory(MenuGame& game) {
    ClickRow(game, 5);
    ASSERT_EQ(Mode(game), 5);
    ClickRow(game, 5);
    ASSERT_EQ(Mode(game), 0);
}

std::uint16_t Word(const std::string& file, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(file.at(at)) |
                                      static_cast<unsigned char>(file.at(at + 1)) << 8);
}

struct Page {
    std::string scenario;
    int position = 0;
    bool operator==(const Page&) const = default;
};
Page PageShown(MenuGame& game) { return {Engine(game).GetScenarioFileName(), TextPosition(game)}; }
std::ostream& operator<<(std::ostream& out, const Page& p) { return out << p.scenario << "@" << p.position; }

// The item of a used slot drawn where it stands, against the same item's
// frame and label with the digit pictures put at the places of the layout
// by hand: the same pixels.
void ExpectDigits(MenuGame& game, const std::string& file, int slot, const std::vector<int>& digits) {
    constexpr int kX = 160, kY = 200;
    const int places[11][2] = {{16, 48}, {32, 48}, {64, 48}, {80, 48},  {112, 48}, {128, 48},
                               {16, 78}, {32, 78}, {48, 78}, {104, 78}, {120, 78}};
    smart_ptr<DataScreenPictures> pictures;
    pictures.AddNew();
    auto blank = [] {
        CPlane plane;
        plane->Resize(640, 480);
        plane->SetFillColor(0x123456);
        plane->Clear(nullptr);
        return plane;
    };
    CPlane shown = blank();
    CDataSlotItem item(game.Group(), pictures, slot, kX, kY);
    ASSERT_TRUE(item.IsUsed());
    item.OnDraw(&shown);

    CPlane expected = blank();
    (*expected).BltMode0(shown.get(), 0, 0);
    // What the item draws of an empty slot stays; the digits' places are
    // drawn over with the digit pictures.
    CPlane empty = blank();
    {
        // The slot's file set aside for a moment: the item of an empty slot.
        const std::string& full = file;
        ASSERT_EQ(std::rename(full.c_str(), (full + ".away").c_str()), 0);
        CDataSlotItem bare(game.Group(), pictures, slot, kX, kY);
        bare.OnDraw(&empty);
        ASSERT_EQ(std::rename((full + ".away").c_str(), full.c_str()), 0);
    }
    for (int i = 0; i < 11; ++i) {
        CPlane digit = pictures->Digit(digits[std::size_t(i)], 0);
        ASSERT_TRUE(digit) << "digit " << digits[std::size_t(i)];
    }
    (*expected).BltMode0(empty.get(), 0, 0);
    for (int i = 0; i < 11; ++i)
        BltAuto(expected.get(), pictures->Digit(digits[std::size_t(i)], 0).get(), kX + places[i][0], kY + places[i][1]);
    int differing = 0;
    for (int y = kY; y < kY + 144; ++y)
        for (int x = kX; x < kX + 160; ++x) {
            std::uint32_t a = 0, b = 0;
            shown->GetSurfaceInfo()->ReadPixel(x, y, &a);
            expected->GetSurfaceInfo()->ReadPixel(x, y, &b);
            differing += (a & 0xFFFFFF) != (b & 0xFFFFFF);
        }
    EXPECT_EQ(differing, 0) << "slot " << slot;
    // And the digits do show: the empty slot's item differs from it.
    int drawn = 0;
    for (int y = kY + 48; y < kY + 100; ++y)
        for (int x = kX + 16; x < kX + 140; ++x) {
            std::uint32_t a = 0, b = 0;
            shown->GetSurfaceInfo()->ReadPixel(x, y, &a);
            empty->GetSurfaceInfo()->ReadPixel(x, y, &b);
            drawn += (a & 0xFFFFFF) != (b & 0xFFFFFF);
        }
    EXPECT_GT(drawn, 50) << "slot " << slot;
}

class StorySaves : public StoryGameTest {};

TEST_F(StorySaves, SavedFromTheMenuAndLoadedBackTheStoryGoesOnFromTheSavedPage) {
    struct Case {
        const char* scenario;  // empty: the story's start
        int pagesRead;         // -1: until the story has gone on into its next scenario
        int slot;
        int chapter;  // of the scenario, as the slot shows it
    };
    // A scenario of chapter 1 by its name, two pages long (the demo's own
    // 1-02 only leads into the story's start).
    folder->Put("scenario/1-05.html", "<html><body>\x82\xa0\x82\xa2<HR>\x82\xa4\x82\xa6<HR></body></html>");
    const Case cases[] = {
        {"", 2, 0, 0},
        {"1-05", 0, 6, 1},
        {"", -1, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("from ") + (*c.scenario ? c.scenario : "the start") + ", " +
                     std::to_string(c.pagesRead) + " pages read");
        ClearSaves();
        RunMenuGame([&](MenuGame& game) {
            StartStory(game, c.scenario);
            const std::string first = Engine(game).GetScenarioFileName();
            for (int i = 0; i < c.pagesRead; ++i) NextPage(game);
            for (int i = 0; c.pagesRead < 0 && i < 30 && Engine(game).GetScenarioFileName() == first; ++i)
                NextPage(game);
            const Page saved = PageShown(game);
            ASSERT_EQ(Mode(game), 0);

            OpenDataScreen(game, 0);
            const platform::LocalTime before = platform::GetLocalTime();
            ClickSlot(game, c.slot);
            const platform::LocalTime after = platform::GetLocalTime();
            EXPECT_EQ(Mode(game), 14) << "a save stays on the screen";
            CDataDialog* dialog = Dialog(game);
            ASSERT_NE(dialog, nullptr);
            EXPECT_FALSE(dialog->IsConfirmOpen()) << "an empty slot does not ask";
            ASSERT_TRUE(dialog->Item(c.slot % 8).IsUsed()) << "the item shows the new save";

            // The file: the first save of the game is number 1, made today,
            // of the page shown.
            const std::string file = SlotFile(c.slot);
            ASSERT_GE(file.size(), 323u);
            std::uint32_t serial = 0;
            std::memcpy(&serial, file.data(), 4);
            EXPECT_EQ(serial, 1u);
            const std::uint16_t year = Word(file, 20), month = Word(file, 16), day = Word(file, 4);
            const bool today = (year == before.wYear && month == before.wMonth && day == before.wDay) ||
                               (year == after.wYear && month == after.wMonth && day == after.wDay);
            EXPECT_TRUE(today) << year << "-" << month << "-" << day;
            EXPECT_NE(Word(file, 6), 0xFFFF) << "not clear data";
            EXPECT_EQ(file[22], 0);
            smart_ptr<SaveSlotRecord> record = GetSaveManager()->ReadSlot(c.slot);
            ASSERT_TRUE(GetSaveManager()->IsSlotUsed(record));
            EXPECT_EQ(record->state.textPosition, saved.position);
            EXPECT_EQ(record->state.Name(), saved.scenario);
            ExpectDigits(game, SlotPath(c.slot), c.slot,
                         {year / 10 % 10, year % 10, month / 10, month % 10, day / 10, day % 10, 0, 0, 1,
                          c.chapter / 10, c.chapter % 10});

            // Read on, then load the save: the saved page, in the reading mode.
            BackToStory(game);
            NextPage(game);
            const Page later = PageShown(game);
            ASSERT_NE(later, saved);
            // (A page of the story may turn itself over for a while.)
            for (int i = 0; i < 900 && Mode(game) != 0; ++i) game.Frame();
            OpenDataScreen(game, 1);
            ClickSlot(game, c.slot);
            EXPECT_EQ(Mode(game), 0) << "a load goes on reading at once";
            EXPECT_EQ(PageShown(game), saved);
            EXPECT_EQ(GetSaveManager()->GetSaveCounter(), 1u);
            // The story goes on from there as it did the first time.
            NextPage(game);
            EXPECT_EQ(PageShown(game), later);
        });
    }
}

// A used slot asks first; the answer decides whether the file changes.
TEST_F(StorySaves, SavingOverAUsedSlotAsksAndOnlyYesWrites) {
    enum class Answer { Yes, No, RightClick };
    for (const Answer answer : {Answer::Yes, Answer::No, Answer::RightClick}) {
        SCOPED_TRACE(static_cast<int>(answer));
        ClearSaves();
        RunMenuGame([&](MenuGame& game) {
            StartStory(game);
            NextPage(game);
            const Page first = PageShown(game);
            OpenDataScreen(game, 0);
            ClickSlot(game, 11);
            const std::string old = SlotFile(11);
            ASSERT_FALSE(old.empty());
            BackToStory(game);
            NextPage(game);
            const Page second = PageShown(game);

            OpenDataScreen(game, 0);
            ClickSlot(game, 11);
            CDataDialog* dialog = Dialog(game);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(dialog->IsConfirmOpen());
            EXPECT_EQ(SlotFile(11), old) << "nothing is written before the answer";
            switch (answer) {
                case Answer::Yes: ClickOn(game, dialog->ConfirmBox()->Yes().GetButton()); break;
                case Answer::No: ClickOn(game, dialog->ConfirmBox()->No().GetButton()); break;
                case Answer::RightClick: game.RightClick(); break;
            }
            EXPECT_FALSE(dialog->IsConfirmOpen());
            EXPECT_EQ(Mode(game), 14);
            smart_ptr<SaveSlotRecord> record = GetSaveManager()->ReadSlot(11);
            if (answer == Answer::Yes) {
                EXPECT_EQ(record->state.textPosition, second.position);
                EXPECT_EQ(record->serial, 2u);
                EXPECT_EQ(dialog->Item(3).GetRecord()->serial, 2u) << "the item shows the new save";
            } else {
                EXPECT_EQ(SlotFile(11), old) << "the old save stays byte for byte";
                EXPECT_EQ(record->state.textPosition, first.position);
                EXPECT_EQ(dialog->Item(3).GetRecord()->serial, 1u);
            }
        });
    }
}

// Forward and back through the five pages: each item saves into its own slot.
TEST_F(StorySaves, ThePageButtonsReachEverySlotFromZeroToThirtyNine) {
    RunMenuGame([&](MenuGame& game) {
        StartStory(game);
        NextPage(game);
        OpenDataScreen(game, 0);
        const int slots[] = {0, 9, 18, 27, 36, 39, 32, 31, 7};
        for (const int slot : slots) {
            SCOPED_TRACE(slot);
            ClickSlot(game, slot);
            CDataDialog* dialog = Dialog(game);
            ASSERT_NE(dialog, nullptr);
            for (int k = 0; k < CDataDialog::kItems; ++k)
                EXPECT_EQ(dialog->Item(k).GetSlot(), CDataDialog::kItems * dialog->GetPage() + k);
            EXPECT_TRUE(GetSaveManager()->IsSlotUsed(GetSaveManager()->ReadSlot(slot)));
        }
        std::vector<int> written;
        for (int slot = 0; slot < 40; ++slot)
            if (!SlotFile(slot).empty()) written.push_back(slot);
        EXPECT_EQ(written, (std::vector<int>{0, 7, 9, 18, 27, 31, 32, 36, 39}));
    });
}

// A game saved in one run, loaded from the title's load scene in the next.
TEST_F(StorySaves, TheLoadSceneGoesOnIntoTheMainSceneWithANewStoryMarkCleared) {
    Page saved;
    RunMenuGame([&](MenuGame& game) {
        StartStory(game);
        NextPage(game);
        NextPage(game);
        saved = PageShown(game);
        OpenDataScreen(game, 0);
        ClickSlot(game, 4);
    });
    ASSERT_FALSE(SlotFile(4).empty());
    GetSaveManager()->Clear();
    RunMenuGame([&](MenuGame& game) {
        // The game start sets the new-story mark before it offers the load.
        game.Vars().SetFlag(130, 1);
        GoToScene(game, CLoadScene::kSceneNo);
        ASSERT_EQ(SceneNo(game), CLoadScene::kSceneNo);
        ClickSlot(game, 4);
        game.Frames(2);
        EXPECT_EQ(SceneNo(game), 27);
        EXPECT_EQ(game.Vars().GetFlag(130), 0) << "the main scene must not start a new story";
        EXPECT_EQ(Mode(game), 0);
        EXPECT_EQ(PageShown(game), saved);
        EXPECT_EQ(GetSaveManager()->GetSaveCounter(), 1u);
    });
}

// The last page of an ending leads to scene 31; a save there is clear data.
TEST_F(StorySaves, AfterTheEndingTheSaveIsClearDataAndClosingGoesToTheEndScene) {
    RunMenuGame([&](MenuGame& game) {
        StartStory(game, "kaitui1");
        // The scene the last page asks for comes in the frame after the
        // click's last frame.
        for (int i = 0; i < 40 && SceneNo(game) == 27; ++i) {
            NextPage(game);
            game.Frame();
        }
        ASSERT_EQ(SceneNo(game), CAfterSaveDataScene::kSceneNo) << "the ending did not lead to the data scene";
        auto* dialog = dynamic_cast<CSaveDialog*>(Dialog(game));
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->IsClearData());
        ClickSlot(game, 2);
        const std::string file = SlotFile(2);
        ASSERT_GE(file.size(), 323u);
        EXPECT_EQ(Word(file, 6), 0xFFFF) << "the clear-data mark";
        EXPECT_EQ(file[22], 1);
        std::uint32_t serial = 0;
        std::memcpy(&serial, file.data(), 4);
        EXPECT_EQ(serial, 1u);
        EXPECT_EQ(GetSaveManager()->GetSaveCounter(), 0u) << "a clear-data save is not counted";
        EXPECT_TRUE(dialog->Item(2).GetRecord()->cleared);
        EXPECT_EQ(std::string(dialog->Item(2).GetRecord()->state.Name()), "scenario/kaitui1.html");
        ClickRow(game, 5);
        EXPECT_EQ(SceneNo(game), 32);
    });
}

// A bookmark of the memories, saved in the memory scene and loaded from the
// bookmark scene: the memory scene goes on at the page of the bookmark.
TEST_F(StorySaves, ABookmarkLoadedFromTheBookmarkSceneGoesOnInTheMemorySceneAtItsPage) {
    RunMenuGame([&](MenuGame& game) {
        game.Vars().SetFlag(131, CBookmarkScene::PackChoice(0, 0, 18));
        GoToScene(game, CBookmarkScene::kSceneNo);
        ASSERT_EQ(SceneNo(game), CBookmarkScene::kSceneNo);
        EXPECT_EQ(game.Menu().GetStateAt(1), ButtonState::kDisabled) << "no bookmark yet";
        ClickRow(game, 0);  // the heroine's first memory from its start
        ASSERT_EQ(SceneNo(game), CMemoryScene::kSceneNo);
        game.Frames(10);
        NextPage(game);
        const Page saved = PageShown(game);
        ClickRow(game, 1);  // bookmark 1: an empty slot, saved at once
        const int slot = CMemoryScene::BookmarkSlot(0, 0);
        ASSERT_FALSE(SlotFile(slot).empty());
        NextPage(game);
        ASSERT_NE(PageShown(game), saved);

        // Back to the bookmarks as the memory scene's answer leads there.
        GoToScene(game, CBookmarkScene::kSceneNo);
        ASSERT_EQ(SceneNo(game), CBookmarkScene::kSceneNo);
        ASSERT_EQ(game.Menu().GetStateAt(1), ButtonState::kMomentary) << "the bookmark can be loaded";
        ClickRow(game, 1);
        ASSERT_EQ(SceneNo(game), CMemoryScene::kSceneNo);
        game.Frames(10);
        EXPECT_EQ(PageShown(game), saved);
        EXPECT_EQ(Current<CMemoryScene>(game)->GetState(), CMemoryScene::kReading);
        NextPage(game);
        EXPECT_GT(TextPosition(game), saved.position) << "and reads on from there";
    });
}

}  // namespace
