// A button over the game's real mouse (headless window messages, one
// snapshot per frame): the press it acts on is kept from everything after
// it, the right button stays the screen's.
#include <gtest/gtest.h>

#include "frame/mouse.h"
#include "game/shell/button_list.h"
#include "platform/script/script_devices.h"
#include "tests/frame/app_thread.h"
#include "tests/game/shell/gui_test_support.h"

namespace {

TEST(GuiFrameMouse, TheButtonKeepsTheLeftPushAndLeavesTheRightOneToTheScreen) {
    platform::script::ResetDevices();
    RunOnAppThread([](BodyFrame& frame) {
        BoundScreen bound;
        TempFolder folder;
        smart_ptr<CPlaneLoaderEx> pictures;
        pictures = MakeSmart<CPlaneLoaderEx>();
        ASSERT_EQ(pictures->Set(WritePictureList(folder, {10, 10, 10, 10})), 0);
        CMouse mouse;
        mouse.SetGuardTime(0);
        CButtonList list;
        list.Add(pictures);
        list.SetPartParams(&mouse);
        list.SetPos(100, 100);
        list.SetVisible(true);
        ASSERT_TRUE(list.SetState(ButtonState::kLatching));
        CPlane target{smart_ptr<CSurface>()};

        // One frame: the window's messages, the snapshot, the button's update.
        auto step = [&] {
            frame.PumpMessage();
            mouse.Flush();
            list.Update(&target);
        };
        struct Case {
            platform::script::MouseButton button;
            bool rightCaptures;  // the part takes right presses too
            bool pushSeenAfter;  // by the screen, after the button's update
            bool clicked;
        };
        const Case cases[] = {
            {platform::script::MouseButton::Left, false, false, true},
            {platform::script::MouseButton::Right, false, true, false},
            {platform::script::MouseButton::Right, true, false, false},
        };
        for (const Case& c : cases) {
            const bool left = c.button == platform::script::MouseButton::Left;
            list.GetButton().GetFrame().SetCaptureBits(true, c.rightCaptures);
            list.GetButton().Deactivate();
            platform::script::MoveMouse(105, 105);
            step();
            platform::script::PressMouseButton(c.button, true);
            step();
            EXPECT_EQ(left ? mouse.IsPushLButton() : mouse.IsPushRButton(), c.pushSeenAfter) << left << c.rightCaptures;
            EXPECT_EQ(list.FindPressed() == 0, c.clicked) << left << c.rightCaptures;
            platform::script::PressMouseButton(c.button, false);
            step();
            // Beside the button the push is the screen's whatever the part.
            platform::script::MoveMouse(5, 5);
            step();
            platform::script::PressMouseButton(c.button, true);
            step();
            EXPECT_TRUE(left ? mouse.IsPushLButton() : mouse.IsPushRButton()) << left << c.rightCaptures;
            platform::script::PressMouseButton(c.button, false);
            step();
        }
    });
    platform::script::ResetDevices();
}

}  // namespace
