#include "game/shell/button_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/mouse.h"
#include "frame/virtual_key_names.h"
#include "game/shell/game_numbers.h"
#include "game/shell/mode_numbers.h"
#include "game/shell/reading_row.h"
#include "tests/game/shell/gui_test_support.h"

namespace {

// A row is addressed by index or by its own slot names; any other
// enumeration, a button state included, is refused by the compiler, so a mode
// number, a virtual key or a display mode cannot pick a button.
template <class Slot>
concept PicksButton = requires(const CButtonGroup& row, Slot slot) {
    row.GetButton(slot);
};
template <class Slot>
concept SetsState = requires(CButtonGroup& row, Slot slot) {
    row.SetStateAt(slot, ButtonState::kDisabled);
};
template <class Slot>
concept SetsPicture = requires(CButtonGroup& row, Slot slot) {
    row.SetParamAt(slot, 0);
};
template <class Slot>
constexpr bool kTakenAsSlot = PicksButton<Slot>&& SetsState<Slot>&& SetsPicture<Slot>;
template <class Slot>
constexpr bool kRefusedAsSlot = !PicksButton<Slot> && !SetsState<Slot> && !SetsPicture<Slot>;

static_assert(kTakenAsSlot<int>);
static_assert(kTakenAsSlot<ReadingButton>);
static_assert(kTakenAsSlot<ReplayButton>);
static_assert(kRefusedAsSlot<mode::ModeNo>);
static_assert(kRefusedAsSlot<vkey::VirtualKey>);
static_assert(kRefusedAsSlot<screen_mode::ScreenMode>);
static_assert(kRefusedAsSlot<ButtonState>);
// A state is one of the three names, never a bare number.
template <class State>
concept TakenAsState = requires(CButtonGroup& row, CButtonList& one, State state) {
    row.SetStateAt(0, state);
    row.SetStateAll(state);
    one.SetState(state);
};
static_assert(TakenAsState<ButtonState>);
static_assert(!TakenAsState<int>);

// Four pictures 10 x 10 drawn by buttons placed at (100, 100).
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        pictures = MakeSmart<CPlaneLoaderEx>();
        ASSERT_EQ(pictures->Set(WritePictureList(folder, {10, 10, 10, 10})), 0);
        target = RecordingPlane(surface);
        list.Add(pictures);
        list.SetPartParams(&mouse);
        list.SetPos(100, 100);
        list.SetVisible(true);
    }
    // The index of the picture the button draws now, -1 for none.
    int Shown(CButton& button) {
        surface->calls.clear();
        button.UpdateStateSimple(&target, true);
        if (surface->calls.empty()) return -1;
        for (int i = 0; i < pictures->GetCount(); ++i)
            if (surface->calls.back().source == pictures->GetPlane(i)->GetSurfaceInfo()) return i;
        return -2;
    }
    // One frame at the given place with the given buttons; whether the list
    // reported a click that frame.
    bool Frame(int x, int y, int buttons) {
        mouse.x = x, mouse.y = y, mouse.buttons = buttons;
        list.Update(&target);
        return list.FindPressed() == 0;
    }

    BoundScreen bound;
    TempFolder folder;
    smart_ptr<CPlaneLoaderEx> pictures;
    RecordingSurface* surface = nullptr;
    CPlane target{smart_ptr<CSurface>()};
    ScriptedMouse mouse;
    CButtonList list;
};

TEST_F(ButtonTest, StateOneClickFlashesTheThirdPictureFor19Updates) {
    ASSERT_TRUE(list.SetState(ButtonState::kMomentary));
    CButton& button = list.GetButton();
    EXPECT_FALSE(Frame(105, 105, 0));
    EXPECT_EQ(Shown(button), 1);  // hover look of a 0x09 button
    // 0x09 buttons click on the press, reported in its own frame.
    EXPECT_TRUE(Frame(105, 105, kLeft));
    EXPECT_TRUE(list.IsFlag());
    EXPECT_EQ(Shown(button), 1);
    EXPECT_FALSE(Frame(105, 105, 0));  // the release inside is no second click
    EXPECT_EQ(Shown(button), 2);
    for (int update = 2; update <= 19; ++update) {
        EXPECT_FALSE(Frame(0, 0, 0));
        EXPECT_EQ(Shown(button), 2) << update;
    }
    EXPECT_FALSE(Frame(0, 0, 0));
    EXPECT_FALSE(list.IsFlag());
    EXPECT_EQ(Shown(button), 0);
}

// A lit state-1 button takes its clicks on the release and an unlit one on
// the press. Each press and release on it is one click, wherever the
// switch between the two falls: a press on the last lit update released on
// the first unlit one, or a press that lights the button held until it is
// lit, is one click, not none or two.
TEST_F(ButtonTest, OneClickPerPressWhenTheLitTimeEndsOrBeginsDuringThePress) {
    ASSERT_TRUE(list.SetState(ButtonState::kMomentary));
    struct Case {
        int pressAt;  // updates after the first click's press
        int held;     // updates the second press is held
        int clicks;   // clicks reported for it
    };
    const Case cases[] = {{19, 1, 1}, {20, 1, 1}, {21, 1, 1}, {20, 3, 1}, {5, 1, 1}, {30, 1, 1}};
    for (const Case& c : cases) {
        for (int i = 0; i < 40; ++i) Frame(0, 0, 0);  // unlit again
        Frame(105, 105, 0);
        ASSERT_TRUE(Frame(105, 105, kLeft));  // update 0: the first click
        int update = 1;
        for (; update < c.pressAt; ++update) Frame(105, 105, 0);
        int clicks = 0;
        for (int i = 0; i < c.held; ++i) clicks += Frame(105, 105, kLeft) ? 1 : 0;
        clicks += Frame(105, 105, 0) ? 1 : 0;
        for (int i = 0; i < 25; ++i) clicks += Frame(105, 105, 0) ? 1 : 0;
        EXPECT_EQ(clicks, c.clicks) << "press " << c.pressAt << " held " << c.held;
    }
    // The press that lights the button, held into its lit time.
    for (int i = 0; i < 40; ++i) Frame(0, 0, 0);
    Frame(105, 105, 0);
    int clicks = 0;
    for (int i = 0; i < 6; ++i) clicks += Frame(105, 105, kLeft) ? 1 : 0;
    for (int i = 0; i < 25; ++i) clicks += Frame(105, 105, 0) ? 1 : 0;
    EXPECT_EQ(clicks, 1) << "a press held into the lit time";
}

TEST_F(ButtonTest, ReleaseClicksNeedPressAndReleaseInside) {
    ASSERT_TRUE(
        list.SetState(ButtonState::kDisabled));  // 0x20: clicks on release, reported though the state ignores them
    struct Case {
        int pressX, releaseX;
        bool click;
    } cases[] = {{105, 105, true}, {105, 50, false}, {50, 105, false}, {50, 50, false}};
    for (const Case& c : cases) {
        Frame(c.pressX, 105, 0);
        EXPECT_FALSE(Frame(c.pressX, 105, kLeft));
        Frame(c.releaseX, 105, kLeft);
        EXPECT_EQ(Frame(c.releaseX, 105, 0), c.click) << c.pressX << " -> " << c.releaseX;
        EXPECT_FALSE(list.IsFlag());
        Frame(0, 0, 0);
    }
}

TEST_F(ButtonTest, NoEventsDuringTheGuardTime) {
    ASSERT_TRUE(list.SetState(ButtonState::kLatching));
    mouse.guard = true;
    EXPECT_FALSE(Frame(105, 105, 0));
    EXPECT_FALSE(Frame(105, 105, kLeft));
    EXPECT_FALSE(Frame(105, 105, 0));
    EXPECT_FALSE(list.IsFlag());
    mouse.guard = false;
    EXPECT_TRUE(Frame(105, 105, kLeft));
    EXPECT_TRUE(list.IsFlag());
}

TEST_F(ButtonTest, EdgesAreConsumedOnlyOverTheButton) {
    Frame(0, 0, kLeft);
    EXPECT_EQ(mouse.consumed, 0);
    Frame(105, 105, kLeft);
    EXPECT_EQ(mouse.consumed, 1);
}

TEST_F(ButtonTest, StateTwoHoldsUntilDeactivatedAndStateZeroIgnoresClicks) {
    CButton& button = list.GetButton();
    ASSERT_TRUE(list.SetState(ButtonState::kDisabled));
    Frame(105, 105, 0);
    Frame(105, 105, kLeft);
    EXPECT_TRUE(Frame(105, 105, 0));  // reported, but the state ignores it
    EXPECT_FALSE(list.IsFlag());
    EXPECT_EQ(Shown(button), 0);
    ASSERT_TRUE(list.SetState(ButtonState::kLatching));
    Frame(105, 105, 0);  // the gui takes the state's flags with this update
    EXPECT_TRUE(Frame(105, 105, kLeft));
    for (int i = 0; i < 40; ++i) Frame(0, 0, 0);
    EXPECT_EQ(Shown(button), 2);
    button.Deactivate();
    Frame(0, 0, 0);
    EXPECT_EQ(Shown(button), 0);
}

TEST_F(ButtonTest, WithoutInputTheButtonDisappearsAndComesBack) {
    ASSERT_TRUE(list.SetState(ButtonState::kMomentary));
    CButton& button = list.GetButton();
    list.SetVisible(false);
    Frame(105, 105, 0);
    EXPECT_EQ(button.GetGui().GetFlags(), 0u);
    EXPECT_EQ(Shown(button), -1);
    EXPECT_FALSE(button.GetGui().HitTest(5, 5));
    Frame(105, 105, kLeft);
    EXPECT_FALSE(Frame(105, 105, 0));
    list.SetVisible(true);
    Frame(0, 0, 0);
    EXPECT_EQ(button.GetGui().GetFlags(), 0x09u);
    EXPECT_EQ(Shown(button), 0);
}

TEST_F(ButtonTest, DrawingAloneNeverChangesTheState) {
    ASSERT_TRUE(list.SetState(ButtonState::kMomentary));
    CButton& button = list.GetButton();
    for (int buttons : {0, kLeft, 0, kLeft, 0}) {
        mouse.x = 105, mouse.y = 105, mouse.buttons = buttons;
        list.Draw(&target);
        EXPECT_EQ(list.FindPressed(), -1);
    }
    EXPECT_FALSE(list.IsFlag());
    EXPECT_EQ(button.GetGui().GetFlags(), 1u);  // never updated: the gui's own default
}

TEST_F(ButtonTest, StatesOutsideTheTableAreRefused) {
    ASSERT_TRUE(list.SetState(ButtonState::kLatching));
    EXPECT_FALSE(list.SetState(static_cast<ButtonState>(3)));
    EXPECT_FALSE(list.SetState(static_cast<ButtonState>(-1)));
    EXPECT_EQ(list.GetState(), ButtonState::kLatching);
}

TEST_F(ButtonTest, PressClicksAndBlinkingOfTheGuiButton) {
    CGUIButton& gui = list.GetButton().GetGui();
    CGUIFrame& frame = list.GetButton().GetFrame();
    gui.SetFlags(0x09);
    mouse.x = mouse.y = 105;
    frame.Update(&target);
    mouse.buttons = kLeft;
    frame.Update(&target);
    EXPECT_TRUE(gui.IsClicked());  // 0x08: the press itself
    mouse.buttons = 0;
    frame.Update(&target);
    EXPECT_FALSE(gui.IsClicked());  // and no second click on release
    gui.SetFlags(0x11);
    mouse.buttons = kLeft;
    frame.Update(&target);
    mouse.buttons = 0;
    frame.Update(&target);
    EXPECT_FALSE(gui.IsClicked());  // disabled
    // Blinking: out to the end and back, the second picture while going out.
    std::string seen;
    for (int i = 0; i < 13; ++i) seen += char('0' + Shown(list.GetButton()));
    EXPECT_EQ(seen, "1111100000011");
}

// The mark stays through clicks, flashes and state changes until it is
// taken off: the flag reports it, and the button shows its alternate pair
// (the third picture, the fourth under the pointer), or its third picture
// as a state-0 button.
TEST_F(ButtonTest, MarkShowsTheAlternatePairAndOutlivesClicksAndStates) {
    CButton& button = list.GetButton();
    struct Look {
        ButtonState state;
        int away, over;  // pictures shown with the pointer off and on it
    } looks[] = {{ButtonState::kMomentary, 2, 3}, {ButtonState::kLatching, 2, 3}, {ButtonState::kDisabled, 2, 2}};
    for (const Look& look : looks) {
        ASSERT_TRUE(list.SetState(look.state));
        list.SetMark(true);
        EXPECT_TRUE(list.IsFlag()) << static_cast<int>(look.state);
        Frame(0, 0, 0);
        EXPECT_EQ(Shown(button), look.away) << static_cast<int>(look.state);
        Frame(105, 105, 0);
        EXPECT_EQ(Shown(button), look.over) << static_cast<int>(look.state);
        list.SetMark(false);
        Frame(0, 0, 0);
        EXPECT_FALSE(list.IsFlag()) << static_cast<int>(look.state);
        EXPECT_EQ(Shown(button), 0) << static_cast<int>(look.state);
    }

    // A click's flash ends in the marked look, not the plain one.
    ASSERT_TRUE(list.SetState(ButtonState::kMomentary));
    list.SetMark(true);
    Frame(105, 105, 0);
    EXPECT_TRUE(Frame(105, 105, kLeft));
    for (int update = 0; update < 25; ++update) Frame(0, 0, 0);
    EXPECT_FALSE(button.IsActive());
    EXPECT_TRUE(list.IsFlag());
    EXPECT_EQ(Shown(button), 2);
    // A new state keeps the mark.
    ASSERT_TRUE(list.SetState(ButtonState::kDisabled));
    Frame(0, 0, 0);
    EXPECT_TRUE(list.IsFlag());
    EXPECT_EQ(Shown(button), 2);
}

// A button whose number sits at or near the list's end: the looks the list
// lacks show the button's own picture, the click is taken, and each missing
// picture is reported once with its number and the list's file, however
// many frames ask for it. A button whose own picture is missing shows
// nothing and cannot be hit.
TEST_F(ButtonTest, LooksMissingFromTheListShowTheButtonsOwnPictureAndAreReportedOnce) {
    struct Case {
        int base;
        std::string looks;  // idle, hover, press frame, flashed after it
        bool clickable;
        std::vector<int> reported;
    };
    const Case cases[] = {
        {1, "1223", true, {}},
        {2, "2332", true, {4}},
        {3, "3333", true, {4, 5}},
        {4, "----", false, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("base " + std::to_string(c.base));
        // A list of its own: a picture is reported once for the whole run.
        TempFolder own;
        pictures.Release();
        pictures = MakeSmart<CPlaneLoaderEx>();
        ASSERT_EQ(pictures->Set(WritePictureList(own, {10, 10, 10, 10})), 0);
        CButtonList button;
        button.Add(pictures);
        button.SetPartParams(&mouse);
        button.SetPos(100, 100);
        button.SetVisible(true);
        button.SetParam(c.base);
        ASSERT_TRUE(button.SetState(ButtonState::kMomentary));
        const std::string list = pictures->GetListFile();
        ::testing::internal::CaptureStderr();
        std::string looks;
        bool clicked = false;
        const auto look = [&] {
            const int shown = Shown(button.GetButton());
            return shown < 0 ? '-' : char('0' + shown);
        };
        const auto frame = [&](int x, int buttons) {
            mouse.x = x, mouse.y = 105, mouse.buttons = buttons;
            EXPECT_NO_THROW(button.Update(&target));
            clicked = clicked || button.FindPressed() == 0;
        };
        frame(0, 0);
        looks += look();
        frame(105, 0);
        looks += look();
        frame(105, kLeft);
        looks += look();
        for (int i = 0; i < 5; ++i) frame(0, 0);
        looks += look();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(looks, c.looks);
        EXPECT_EQ(clicked, c.clickable);
        std::size_t lines = 0;
        for (char ch : err) lines += ch == '\n';
        EXPECT_EQ(lines, c.reported.size()) << err;
        for (int missing : c.reported) {
            EXPECT_NE(err.find("button picture " + std::to_string(missing) + " is missing from \"" + list + "\""),
                      std::string::npos)
                << err;
        }
    }
}

TEST_F(ButtonTest, GroupOperations) {
    CButtonGroup group;
    group.SetParamAt(1, 2);  // without pictures: nothing
    EXPECT_EQ(group.GetParamAt(1), 0);
    group.AddAll(pictures);
    group.SetParamAt(1, 2);
    EXPECT_EQ(group.GetParamAt(1), 2);
    EXPECT_EQ(group.GetButton(1).GetGui().GetBase(), 2);
    for (int i = 0; i < CButtonGroup::kCount; ++i) group.GetButton(i).Activate();
    group.SetStateAll(ButtonState::kLatching);
    for (int i = 0; i < CButtonGroup::kCount; ++i) {
        EXPECT_EQ(group.GetStateAt(i), ButtonState::kLatching);
        EXPECT_FALSE(group.IsFlagAt(i));
    }
    group.CallIfState2(4);
    EXPECT_TRUE(group.IsFlagAt(4));
    for (int i : {-1, 6}) {
        EXPECT_THROW(group.GetStateAt(i), CIndexOutOfBoundsException) << i;
        EXPECT_THROW(group.SetStateAt(i, ButtonState::kMomentary), CIndexOutOfBoundsException) << i;
    }

    // Clicking the third of three buttons side by side.
    group.SetPartParamsAll(&mouse);
    for (int i = 0; i < 3; ++i) group.GetButton(i).GetFrame().SetPos(20 * i, 0);
    group.SetStateAll(ButtonState::kMomentary);
    group.SetVisible(true);
    std::vector<int> found;
    for (int buttons : {0, kLeft, 0}) {
        mouse.x = 45, mouse.y = 5, mouse.buttons = buttons;
        group.Update(&target);
        found.push_back(group.FindPressed());
    }
    EXPECT_EQ(found, (std::vector<int>{-1, 2, -1}));
    EXPECT_TRUE(group.IsFlagAt(2));
    EXPECT_FALSE(group.IsFlagAt(0));
}

}  // namespace
