// The data screen driven frame by frame with the mouse over the real game
// main: pages, saving into empty, used and damaged slots, the confirmation,
// loading, the slot item's digits and the completion line, and the faults:
// a save that fails, a load that fails.
#include "game/menus/data_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <utility>

#include "game/menus/save_manager.h"
#include "game/shell/button.h"
#include "tests/game/menus/menu_game.h"
#include "tests/game/shell/gui_test_support.h"

namespace {

// What the hosts do with the save manager and the engine, made here with
// the manager's own slot files: a save writes a record of the scenario
// `scenario` with the next serial; a load takes a used slot.
class SlotActions : public IDataActions {
public:
    // Counts the attempt and takes the next serial before it knows whether the write goes through,
    // so a failed save still uses up a serial and still shows in `saved`. With failSaves set the
    // && stops before WriteSlot, and the file on disk keeps its old bytes. Tests also call this
    // directly to fill a slot behind the dialog's back.
    bool Save(int slot, bool clearData) override {
        smart_ptr<SaveSlotRecord> record;
        record.AddNew();
        record->serial = ++serial;
        record->time = time;
        record->cleared = clearData ? 1 : 0;
        // Only the record's weekday is overwritten, after the copy, so `time` stays the same for
        // later saves.
        if (clearData) record->time.wDayOfWeek = SaveSlotRecord::kClearDataDay;
        record->state.SetName(scenario);
        saved.push_back(slot);
        // A save that fails writes nothing, as the save manager's does.
        return !failSaves && GetSaveManager()->WriteSlot(slot, record);
    }
    // Loads nothing into the game: it notes the slot, then reads the file and answers whether it
    // holds a usable save. Empty slots are noted too, which lets a test see that the dialog asked.
    bool Load(int slot) override {
        loadTried.push_back(slot);
        return GetSaveManager()->IsSlotUsed(GetSaveManager()->ReadSlot(slot));
    }

    // Raised before use, so the first save carries 1; a test that sets 6 gets 7.
    std::uint32_t serial = 0;
    platform::LocalTime time{2004, 3, 1, 1, 9, 10, 11, 12};
    std::string scenario = "./scenario/1-02.html";
    std::vector<int> saved;
    std::vector<int> loadTried;
    bool failSaves = false;
};

// A data dialog hosted by the test scene; the answers of its OnMove are kept.
class DataRun {
public:
    // Builds the dialog, hooks it into the host scene and runs one frame, so that it has been
    // moved and drawn once before the test's first click. Files that the first items must show
    // have to be in the folder before this.
    DataRun(MenuGame& game, bool save, bool clearData = false) : game_(game) {
        if (save)
            dialog = std::make_unique<CSaveDialog>(game.Group(), game.Vars(), actions, clearData);
        else
            dialog = std::make_unique<CLoadDialog>(game.Group(), game.Vars(), actions);
        // The hooks are static and shared by the whole scene class, so only one run can be hosted
        // at a time; a second one replaces the hooks of the first.
        MenuHostScene::move = [this](CPlane* plane) {
            if (!dialog) return;
            const int answer = dialog->OnMove(plane);
            // Zero means that the screen stays open and is dropped. What remains is the reason for
            // leaving: -1 from the close button, 1 from a load that went through.
            if (answer != 0) answers.push_back(answer);
        };
        MenuHostScene::draw = [this](CPlane* plane) {
            if (dialog) dialog->OnDraw(plane);
        };
        game.Frame();
    }
    // Both lambdas hold `this`, so they must be gone before the run is, or the next frame would
    // call into a destroyed object.
    ~DataRun() {
        MenuHostScene::move = nullptr;
        MenuHostScene::draw = nullptr;
    }
    // Takes k as the place on the current page, not as a slot number: on page 4, k = 3 is slot 35.
    // The position is read at each click because a page change makes new items.
    void ClickSlot(int k) {
        int x = 0, y = 0;
        dialog->Item(k).Button().GetButton().GetFrame().GetPos(x, y);
        game_.ClickAt(x + 20, y + 20);
    }
    // The box's constants give a corner; ClickButton adds half a button's size, 30 and 15, to land
    // inside.
    void ClickYes() { game_.ClickButton(CYesNoBox::kYesX, CYesNoBox::kButtonY); }
    void ClickNo() { game_.ClickButton(CYesNoBox::kNoX, CYesNoBox::kButtonY); }
    // The slot numbers of the current page, in item order.
    std::vector<int> Slots() {
        std::vector<int> slots;
        for (int k = 0; k < CDataDialog::kItems; ++k) slots.push_back(dialog->Item(k).GetSlot());
        return slots;
    }

    // Declared before the dialog that is given it, so it is destroyed after the dialog.
    SlotActions actions;
    std::unique_ptr<CDataDialog> dialog;
    std::vector<int> answers;

private:
    MenuGame& game_;
};

// Entry n of the sound-effect list was asked for since the play states were
// last reset.
bool Played(MenuGame& game, int n) { return game.Group().soundListPlayer->m_countdown.at(n) != 0; }
// Needed before an action whose sound is checked, since Played also answers true for sounds from
// earlier clicks.
void ForgetSounds(MenuGame& game) { game.Group().soundListPlayer->ResetPlayState(); }

// The whole content of a slot's file, for comparing before and after. The name uses the slot
// number counted from 0: slot 5 is save/save05.sav.
std::string SlotFile(ScratchFolder& folder, int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "save/save%02d.sav", slot);
    return folder.Get(name);
}

// gtest makes a new fixture for each test, so no test sees the saves of another.
class DataScreenTest : public ::testing::Test {
protected:
    ScratchFolder folder;
};

// Menu button 3 goes back, 4 goes forward and 5 closes. Page p shows slots 8p to 8p + 7, so page 4
// ends with slot 39.
TEST_F(DataScreenTest, FivePagesOfEightAndThePageButtonsStopAtTheEnds) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        DataRun run(game, true);
        EXPECT_EQ(run.Slots(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        // Opening the screen may already have played something; without the reset the check for
        // silence below would prove nothing.
        ForgetSounds(game);
        game.ClickMenu(3);
        EXPECT_EQ(run.dialog->GetPage(), 0) << "back from page 0 keeps the page";
        EXPECT_FALSE(Played(game, 4)) << "a button with no page to go to takes no click";
        // Three clicks from page 0 stop one short of the last page, which leaves a page change for
        // the slot written next.
        for (int i = 0; i < 3; ++i) game.ClickMenu(4);
        EXPECT_EQ(run.dialog->GetPage(), 3);
        // A page change reads the slot files again.
        ASSERT_TRUE(run.actions.Save(35, false));
        game.ClickMenu(4);
        EXPECT_EQ(run.dialog->GetPage(), 4);
        EXPECT_EQ(run.Slots(), (std::vector<int>{32, 33, 34, 35, 36, 37, 38, 39}));
        // Slot 35 is item 3 here (35 - 32) and was written while page 3 was showing, so only a
        // fresh read on the page change can find it.
        EXPECT_TRUE(run.dialog->Item(3).IsUsed()) << "the items were not made again";
        ForgetSounds(game);
        game.ClickMenu(4);
        EXPECT_EQ(run.dialog->GetPage(), 4) << "forward from page 4 keeps the page";
        EXPECT_FALSE(Played(game, 4));
        game.ClickMenu(3);
        EXPECT_EQ(run.dialog->GetPage(), 3);
        EXPECT_TRUE(run.answers.empty());
        // The answers were still empty just before, so the single -1 comes from this click and not
        // from the page changes.
        game.ClickMenu(5);
        EXPECT_EQ(run.answers, std::vector<int>{-1});
    });
}

// The page index stops at the first and the last page: the button that
// would go past one stays dark there (no highlight, no help line promising
// a page, no sound), and lights again once there is a page to go to.
TEST_F(DataScreenTest, APageButtonWithNoPageToGoToStaysDark) {
    struct Case {
        int page;
        bool backLit, forwardLit;
    };
    // First, middle and last page: one end dark, neither dark, the other end dark.
    const Case cases[] = {{0, false, true}, {2, true, true}, {4, true, false}};
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        DataRun run(game, true);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.page);
            while (run.dialog->GetPage() < c.page) game.ClickMenu(4);
            while (run.dialog->GetPage() > c.page) game.ClickMenu(3);
            ASSERT_EQ(run.dialog->GetPage(), c.page);
            for (const auto& [button, lit] : {std::pair{3, c.backLit}, std::pair{4, c.forwardLit}}) {
                SCOPED_TRACE(button);
                game.WaitGuard();
                EXPECT_EQ(game.Menu().GetStateAt(button) != ButtonState::kDisabled, lit);
                platform::script::MoveMouse(MenuButtonX(button) + 5, kMenuButtonY + 5);
                // Reset after the cursor is placed but before the frame that notices it, so that
                // entry 3 can only come from this hover.
                ForgetSounds(game);
                game.Frame();
                // The hover code of a lit page button is 94 plus its number: 97 for button 3, 98
                // for button 4. A dark one must not give its code.
                EXPECT_EQ(run.dialog->GetHoverCode() == 94 + button, lit) << "the help line";
                EXPECT_EQ(Played(game, 3), lit) << "the sound of a button the cursor comes onto";
                // The cursor leaves for a frame so that the next button is entered anew, as the
                // hover sound belongs to the moment of entering.
                platform::script::MoveMouse(0, 0);
                game.Frame();
            }
        }
    });
}

// One slot is taken through three clicks: empty, used and answered No, used and answered Yes. The
// file's bytes after the first save are what the later two are measured against.
TEST_F(DataScreenTest, EmptySlotSavesAtOnceAUsedOneAsksAndNoLeavesTheFileAsItWas) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        DataRun run(game, true);
        run.ClickSlot(2);
        EXPECT_FALSE(run.dialog->IsConfirmOpen());
        EXPECT_EQ(run.actions.saved, std::vector<int>{2});
        EXPECT_TRUE(run.dialog->Item(2).IsUsed()) << "the item shows the new save";
        const std::string first = SlotFile(folder, 2);
        ASSERT_FALSE(first.empty());

        run.ClickSlot(2);
        EXPECT_TRUE(run.dialog->IsConfirmOpen());
        // Opening the question must not have called Save yet; the count stays at one until Yes.
        EXPECT_EQ(run.actions.saved.size(), 1u);
        EXPECT_EQ(run.dialog->ConfirmBox()->GetQuestion(), CDataDialog::kQuestionPicture);
        run.ClickNo();
        EXPECT_FALSE(run.dialog->IsConfirmOpen());
        EXPECT_EQ(SlotFile(folder, 2), first);
        EXPECT_EQ(run.actions.saved.size(), 1u);

        run.ClickSlot(2);
        ASSERT_TRUE(run.dialog->IsConfirmOpen());
        run.ClickYes();
        EXPECT_FALSE(run.dialog->IsConfirmOpen());
        EXPECT_EQ(run.actions.saved, (std::vector<int>{2, 2}));
        // Both saves have the same time and scenario name, so the serial, 1 and then 2, is what
        // makes the files differ.
        EXPECT_NE(SlotFile(folder, 2), first);
        EXPECT_EQ(run.dialog->Item(2).GetRecord()->serial, 2u);
        EXPECT_TRUE(run.answers.empty()) << "saving does not leave the screen";
    });
}

TEST_F(DataScreenTest, RightClickAndEscapeCloseOnlyTheConfirmation) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        DataRun run(game, true);
        // The dialog was built while slot 0 was still empty. That the click below asks all the
        // same shows that it does not go by what the item read when it was made.
        ASSERT_TRUE(run.actions.Save(0, false));
        const std::string before = SlotFile(folder, 0);
        // Way 0 is the right click, way 1 is Escape; the question is opened afresh for each.
        for (int way = 0; way < 2; ++way) {
            run.ClickSlot(0);
            ASSERT_TRUE(run.dialog->IsConfirmOpen());
            ForgetSounds(game);
            if (way == 0)
                game.RightClick();
            else
                game.WaitGuard(), game.Escape();
            EXPECT_FALSE(run.dialog->IsConfirmOpen()) << way;
            // Entry 15 is also the sound expected for a failed save and for a refused load.
            EXPECT_TRUE(Played(game, 15)) << way;
            EXPECT_EQ(SlotFile(folder, 0), before) << way;
        }
        // Without a confirmation they do nothing: only button 5 closes.
        game.RightClick();
        // RightClick waits for the mouse's guard time itself, but Escape does not, so the wait is
        // written out before it.
        game.WaitGuard();
        game.Escape();
        EXPECT_TRUE(run.answers.empty());
    });
}

TEST_F(DataScreenTest, ADamagedSlotAsksAndIsKeptBesideTheNewSave) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        // Put there before the dialog is built, so the first items already meet the damaged file.
        folder.Put("save/save05.sav", "not a save at all");
        DataRun run(game, true);
        // Showing as empty and being saved into without a question are separate matters: IsUsed is
        // false here, yet the click below must still ask.
        EXPECT_FALSE(run.dialog->Item(5).IsUsed()) << "a damaged slot shows as empty";
        run.ClickSlot(5);
        ASSERT_TRUE(run.dialog->IsConfirmOpen()) << "a damaged file is overwritten without asking";
        run.ClickYes();
        // The old bytes must survive unchanged under the added .bad ending, while the slot's own
        // name holds the new save.
        EXPECT_EQ(folder.Get("save/save05.sav.bad"), "not a save at all");
        EXPECT_TRUE(run.dialog->Item(5).IsUsed());
        EXPECT_TRUE(GetSaveManager()->IsSlotUsed(GetSaveManager()->ReadSlot(5)));
    });
}

TEST_F(DataScreenTest, AFailedSaveIsHeardAndReportedAndTheItemShowsWhatTheFileHolds) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        DataRun run(game, true);
        // Goes through and leaves serial 1 on disk; failures are switched on only after it.
        ASSERT_TRUE(run.actions.Save(1, false));
        const std::string before = SlotFile(folder, 1);
        run.actions.failSaves = true;
        ForgetSounds(game);
        // The capture covers just the click and the answer, so the text searched below is what the
        // failed save reported.
        testing::internal::CaptureStderr();
        run.ClickSlot(1);
        run.ClickYes();
        const std::string reported = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(Played(game, 15));
        // The screen by the name it shows, and the slot by its label.
        EXPECT_NE(reported.find("SAVE screen: the game could not be saved into slot 2 (./save/save01.sav)"),
                  std::string::npos)
            << reported;
        EXPECT_EQ(SlotFile(folder, 1), before);
        ASSERT_TRUE(run.dialog->Item(1).IsUsed());
        // The failed attempt raised the counter to 2 before giving up, so a 1 here can only come
        // from the record still in the file.
        EXPECT_EQ(run.dialog->Item(1).GetRecord()->serial, 1u) << "the item shows the old save, still on disk";
    });
}

TEST_F(DataScreenTest, LoadingAnEmptySlotStaysAndAUsedOneAnswersOne) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        DataRun run(game, false);
        ASSERT_TRUE(run.actions.Save(4, false));
        // Built again after the save so that its items are made with slot 4 in use. The hooks need
        // no change, since they reach the dialog through the run's member.
        run.dialog = std::make_unique<CLoadDialog>(game.Group(), game.Vars(), run.actions);
        ForgetSounds(game);
        run.ClickSlot(3);
        // Load answered false for slot 3, and the dialog must turn that into staying open, with no
        // answer kept.
        EXPECT_TRUE(run.answers.empty());
        EXPECT_TRUE(Played(game, 15)) << "a refused load is heard";
        EXPECT_FALSE(run.dialog->IsConfirmOpen());
        run.ClickSlot(4);
        EXPECT_EQ(run.answers, std::vector<int>{1});
        // The empty slot is in the list as well: the dialog leaves the decision to Load instead of
        // stopping the click itself.
        EXPECT_EQ(run.actions.loadTried, (std::vector<int>{3, 4}));
    });
}

TEST_F(DataScreenTest, OpenScreenButtonShowsPressedAndHelpFollowsTheMenu) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        {
            // The inner scope ends this run, and its destructor clears the shared hooks, before
            // the load run below sets its own.
            DataRun run(game, true);
            // Button 1 belongs to the save screen and button 0 to the load screen. The open one
            // stays latched and the other cannot be pressed; the load run below expects the
            // reverse.
            EXPECT_EQ(game.Menu().GetStateAt(1), ButtonState::kLatching);
            EXPECT_TRUE(game.Menu().GetButton(1).IsActive());
            EXPECT_EQ(game.Menu().GetStateAt(0), ButtonState::kDisabled);
            EXPECT_EQ(game.Menu().GetParamAt(3), 12);
            platform::script::MoveMouse(MenuButtonX(4) + 5, kMenuButtonY + 5);
            game.Frame();
            EXPECT_EQ(run.dialog->GetHoverCode(), 98);
        }
        DataRun load(game, false);
        EXPECT_EQ(game.Menu().GetStateAt(0), ButtonState::kLatching);
        EXPECT_EQ(game.Menu().GetStateAt(1), ButtonState::kDisabled);
    });
}

// Checks DigitsOf without a game or a picture: eleven digits, namely two each for year, month and
// day, three for the serial and two taken from the scenario name.
TEST(DataSlotItem, DigitsOfDateSerialAndChapterAsTheyAreLaidOut) {
    struct Case {
        std::uint16_t year, month, day;
        std::uint32_t serial;
        const char* scenario;
        std::vector<int> digits;
    };
    // Long numbers keep their last digits: 2026 gives 26 and serial 1234 gives 234, while serial
    // 40 is filled up to 040. From the names, 1-02 gives 01, A2-01 gives 11, D10 gives 00 and H07
    // gives 07.
    const Case cases[] = {
        {2004, 3, 1, 7, "./scenario/1-02.html", {0, 4, 0, 3, 0, 1, 0, 0, 7, 0, 1}},
        {2026, 12, 31, 1234, "./scenario/A2-01.html", {2, 6, 1, 2, 3, 1, 2, 3, 4, 1, 1}},
        {1999, 10, 9, 999, "./scenario/D10.html", {9, 9, 1, 0, 0, 9, 9, 9, 9, 0, 0}},
        {2000, 1, 20, 40, "./scenario/H07.html", {0, 0, 0, 1, 2, 0, 0, 4, 0, 0, 7}},
    };
    // Offsets from the item's corner: the date on the row at 48, serial and chapter on the row at
    // 78. Digits of one number stand 16 apart. The places are the same for every case, whatever
    // the values.
    const std::vector<std::pair<int, int>> places = {{16, 48}, {32, 48}, {64, 48}, {80, 48},  {112, 48}, {128, 48},
                                                     {16, 78}, {32, 78}, {48, 78}, {104, 78}, {120, 78}};
    for (const Case& c : cases) {
        SaveSlotRecord record;
        record.time.wYear = c.year, record.time.wMonth = c.month, record.time.wDay = c.day;
        record.serial = c.serial;
        record.state.SetName(c.scenario);
        std::vector<int> digits;
        std::vector<std::pair<int, int>> at;
        for (const auto& d : CDataSlotItem::DigitsOf(record)) digits.push_back(d.value), at.emplace_back(d.dx, d.dy);
        EXPECT_EQ(digits, c.digits) << c.scenario;
        EXPECT_EQ(at, places);
    }
}

TEST_F(DataScreenTest, AUsedItemDrawsLabelClearMarkAndDigitPicturesAtTheirPlaces) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        // Pictures of a size each, so the blits tell which was drawn.
        for (int style = 1; style <= 3; ++style) {
            char name[64];
            // Digit d is d + 1 pixels wide, so a blit of width 5 is the digit 4. The style sets
            // only the height, which is not compared, so the check holds whichever style is drawn.
            for (int d = 0; d <= 9; ++d) {
                std::snprintf(name, sizeof name, "interface/deta/sv%02d_%02d.bmp", d, style);
                const Bytes bmp = MakeBmp(d + 1, style, std::vector<std::uint32_t>((d + 1) * style, 0xFFFFFF));
                folder.Put(name, std::string(bmp.begin(), bmp.end()));
            }
            // Only the label 07 is written, the one slot 6 needs. Its width of 30, and 40 for the
            // clear mark, cannot be mistaken for a digit's 1 to 10.
            std::snprintf(name, sizeof name, "interface/deta/svn%02d_%02d.bmp", 7, style);
            const Bytes label = MakeBmp(30, style, std::vector<std::uint32_t>(30 * style, 0xFFFFFF));
            folder.Put(name, std::string(label.begin(), label.end()));
            std::snprintf(name, sizeof name, "interface/deta/clear%02d.bmp", style);
            const Bytes clear = MakeBmp(40, style, std::vector<std::uint32_t>(40 * style, 0xFFFFFF));
            folder.Put(name, std::string(clear.begin(), clear.end()));
        }
        SlotActions actions;
        actions.time = {2004, 3, 1, 1, 9, 10, 11, 12};
        // Save raises this to 7 before use, which gives the digits 007.
        actions.serial = 6;
        // Must come before the item is made, which finds the slot used; the true asks for the
        // clear mark.
        ASSERT_TRUE(actions.Save(6, true));
        smart_ptr<DataScreenPictures> pictures;
        pictures.AddNew();
        CDataSlotItem item(game.Group(), pictures, 6, 320, 200);
        ASSERT_TRUE(item.IsUsed());
        RecordingSurface* surface = nullptr;
        CPlane target = RecordingPlane(surface);
        item.OnDraw(&target);
        std::vector<std::tuple<int, int, int>> drawn;  // x, y, width of the picture
        for (const auto& call : surface->calls) {
            // Keeps the blits that have a source picture; other recorded calls have no width to
            // compare.
            if (call.kind != 'b' || !call.source) continue;
            drawn.emplace_back(call.rect.left, call.rect.top, call.source->width);
        }
        // The slot frame button first, then the label (slot 6 is "07").
        ASSERT_GE(drawn.size(), 14u);
        // The item stands at (320, 200), so the first date digit at offset (16, 48) lands on (336,
        // 248). The widths 1, 5, 1, 4, 1, 2 read 04 03 01, then 1, 1, 8 read 007 and 1, 2 read 01.
        const std::vector<std::tuple<int, int, int>> expected = {
            {325, 207, 30}, {367, 211, 40}, {336, 248, 1}, {352, 248, 5}, {384, 248, 1}, {400, 248, 4}, {432, 248, 1},
            {448, 248, 2},  {336, 278, 1},  {352, 278, 1}, {368, 278, 8}, {424, 278, 1}, {440, 278, 2},
        };
        // Counted from the end, so the number of blits the frame button makes does not matter. The
        // check for at least 14 keeps end() - 13 inside the list.
        const std::vector<std::tuple<int, int, int>> last(drawn.end() - 13, drawn.end());
        EXPECT_EQ(last, expected);
    });
}

// Needs no running game: a CGameData with its own flag and variable tables is enough.
TEST(DataDialog, CompletionLineCountsWithFullWidthDigits) {
    CGameData data;
    smart_ptr<CFlagTable> flags;
    flags = MakeSmart<CFlagTable>();
    smart_ptr<CVarTable> vars;
    vars = MakeSmart<CVarTable>();
    data.SetFlagTable(flags);
    data.SetVarTable(vars);
    CGameVars& gv = *data.GetGameVars();
    EXPECT_NE(CDataDialog::CompletionLine(gv).find("０００／２７１"), std::string::npos);
    // These are 300 flags against a total of 271. The line shows 300 as it is, so the count is not
    // cut off at the total.
    for (int i = 1100; i <= 1399; ++i) gv.SetFlag(i, 1);
    // Three of the fifteen endings, 1500 to 1514, with the first and the last among them, so both
    // edges of the range are tried.
    for (int i : {1500, 1503, 1514}) gv.SetFlag(i, 1);
    gv.SetFlag(1515, 1);  // past the endings
    // Both ends count: 1640 - 1600 + 1 = 41, the full total.
    for (int i = 1600; i <= 1640; ++i) gv.SetFlag(i, 1);
    const std::string line = CDataDialog::CompletionLine(gv);
    EXPECT_EQ(line,
              "　エンディング・・・　０３／１５<BR>　ＣＧ回収・・・・・３００／２７１<BR>"
              "　回想回収・・・・・・４１／４１<HR>");
}

}  // namespace
