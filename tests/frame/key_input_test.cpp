/*
 * Tests the path of a key from a device to the game. A device's Input fills a fresh key buffer,
 * IsKeyPress reads that buffer, and IsKeyPush also needs the key to be up in the poll before.
 * CVirtualKey polls the devices added to it and combines their keys through its bindings, and
 * CJoystick turns axes and buttons into keys of the same kind. ScriptedDevice replaces hardware
 * with a list of held keys, while the joystick tests plug in scripted pads.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "frame/joystick.h"
#include "frame/key_base.h"
#include "frame/virtual_key.h"
#include "platform/backend.h"
#include "platform/script/script_devices.h"

namespace {

// A device whose key bytes each frame come from the test.
class ScriptedDevice : public CKeyBase {
public:
    int Input() override {
        // The flip must come first: it keeps the last poll's keys for IsKeyPush to compare with,
        // and clears the buffer that Current then gives.
        FlipAndClear();
        for (int key : held) Current()[key] = 0x80;
        return result;
    }
    std::vector<int> held;
    // Handed back by Input after the keys are set, so a device can report a failure and still have
    // keys down.
    int result = 0;
};

class KeyInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SelectBackend(platform::Backend::Headless);
        platform::script::ResetDevices();
    }
    void TearDown() override { platform::script::ResetDevices(); }
};

TEST_F(KeyInputTest, HeldKeyIsPushedOnlyInItsFirstFrame) {
    ScriptedDevice device;
    device.held = {0x39};
    const bool expectedPush[] = {true, false, false};
    for (bool push : expectedPush) {
        device.Input();
        EXPECT_TRUE(device.IsKeyPress(0x39));
        EXPECT_EQ(device.IsKeyPush(0x39), push);
    }
    device.held.clear();
    device.Input();
    EXPECT_FALSE(device.IsKeyPress(0x39));
    device.held = {0x39};
    device.Input();
    EXPECT_TRUE(device.IsKeyPush(0x39)) << "pressed again after a release";
}

TEST_F(KeyInputTest, KeysOutsideTheTableReadUp) {
    ScriptedDevice device;
    device.held = {0, 255};
    device.Input();
    // 0 and 255 are held as the table's two ends, so -1 wrapped to 255 or 256 wrapped to 0 would
    // read down here.
    for (int key : {-1, 256, 1000, -100000}) {
        EXPECT_FALSE(device.IsKeyPress(key)) << key;
        EXPECT_FALSE(device.IsKeyPush(key)) << key;
    }
    EXPECT_TRUE(device.IsKeyPress(255));
    EXPECT_EQ(device.Reset(), 0);
    EXPECT_FALSE(device.IsKeyPress(255));
}

TEST_F(KeyInputTest, VirtualKeyIsDownWhileAnyBindingIsDown) {
    ScriptedDevice keyboard, pad;
    CVirtualKey keys;
    keys.AddDevice(borrow<CKeyBase>(&keyboard));
    keys.AddDevice(borrow<CKeyBase>(&pad));
    // With one argument AddDevice adds a device, numbered 0 and then 1 in the order added; with
    // three it binds a virtual key to a device number and a key of that device.
    ASSERT_EQ(keys.AddDevice(1, 0, 0xC8), 0);
    ASSERT_EQ(keys.AddDevice(1, 1, 0), 0);

    keyboard.held = {0xC8};
    pad.held = {0};
    keys.Input();
    EXPECT_TRUE(keys.IsKeyPush(1));
    EXPECT_EQ(keys.GetKeyData()[1], 0xFF);
    keyboard.held.clear();
    keys.Input();
    EXPECT_TRUE(keys.IsKeyPress(1)) << "the joystick still holds it";
    EXPECT_FALSE(keys.IsKeyPush(1));
    pad.held.clear();
    keys.Input();
    EXPECT_FALSE(keys.IsKeyPress(1));
    EXPECT_FALSE(keys.IsKeyPress(2)) << "a key without bindings is always up";
    // Virtual keys run from 0 to 87, so the rest of the 256 bytes stay 0.
    for (int byte = 88; byte < 256; ++byte) EXPECT_EQ(keys.GetKeyData()[byte], 0);
}

TEST_F(KeyInputTest, InputReportsTheOrOfTheDevicesResults) {
    ScriptedDevice good, dead;
    dead.result = 1;
    CVirtualKey keys;
    // The failing device is added first, to show that its 1 neither stops the poll nor hides the
    // key of the next: 1 | 0 is 1.
    keys.AddDevice(borrow<CKeyBase>(&dead));
    keys.AddDevice(borrow<CKeyBase>(&good));
    keys.AddDevice(5, 1, 0x39);
    good.held = {0x39};
    EXPECT_EQ(keys.Input(), 1);
    EXPECT_TRUE(keys.IsKeyPress(5)) << "the working device still counts";
    dead.result = 0;
    EXPECT_EQ(keys.Input(), 0);
}

TEST_F(KeyInputTest, BadBindingsAreRefused) {
    ScriptedDevice device;
    CVirtualKey keys;
    keys.AddDevice(borrow<CKeyBase>(&device));
    // Refused in turn: virtual keys below 0 and above 87, a device number not added yet, a
    // negative one, and device keys outside 0 to 255.
    const int bad[][3] = {{-1, 0, 1}, {88, 0, 1}, {0, 1, 1}, {0, -1, 1}, {0, 0, 256}, {0, 0, -1}};
    for (const auto& b : bad) EXPECT_EQ(keys.AddDevice(b[0], b[1], b[2]), 1) << b[0] << " " << b[1] << " " << b[2];
    EXPECT_TRUE(keys.GetDevice(3).IsNull());
    EXPECT_FALSE(keys.GetDevice(0).IsNull());

    keys.AddDevice(0, 0, 0x01);
    keys.ClearDevice();
    device.held = {0x01};
    EXPECT_EQ(keys.Input(), 0);
    EXPECT_FALSE(keys.IsKeyPress(0)) << "a binding to a removed device reads up";
}

class JoystickTest : public KeyInputTest {
protected:
    int Plug(int buttons = 6) {
        platform::JoystickCaps caps;
        caps.xMin = 0;
        caps.xMax = 300;
        caps.yMin = 0;
        caps.yMax = 300;
        caps.buttons = buttons;
        return platform::script::AddJoystick(caps);
    }
};

TEST_F(JoystickTest, AxesSplitIntoThirds) {
    const int id = Plug();
    CJoystick joystick;
    ASSERT_EQ(joystick.SelectDevice(id), 0);
    EXPECT_TRUE(joystick.IsValid());
    // Thresholds: low (300 + 0) / 3 = 100, high (0 + 600) / 3 = 200.
    struct Case {
        std::uint32_t x, y;
        bool up, down, left, right;
    };
    const Case cases[] = {
        {100, 150, false, false, false, false},  // exactly at the low threshold: not left
        {99, 150, false, false, true, false},   {200, 150, false, false, false, false},
        {201, 150, false, false, false, true},  {150, 99, true, false, false, false},
        {150, 201, false, true, false, false},
    };
    for (const Case& c : cases) {
        platform::script::SetJoystickState(id, {c.x, c.y, 0});
        ASSERT_EQ(joystick.Input(), 0);
        EXPECT_EQ(joystick.IsKeyPress(0), c.up) << c.x << "," << c.y;
        EXPECT_EQ(joystick.IsKeyPress(1), c.down) << c.x << "," << c.y;
        EXPECT_EQ(joystick.IsKeyPress(2), c.left) << c.x << "," << c.y;
        EXPECT_EQ(joystick.IsKeyPress(3), c.right) << c.x << "," << c.y;
    }
}

TEST_F(JoystickTest, ButtonsBeyondTheCountAreIgnored) {
    const int id = Plug();
    CJoystick joystick;
    ASSERT_EQ(joystick.SelectDevice(id), 0);
    joystick.SetButtonMax(2);
    // Keys 0 to 3 are the directions and button n, counted from 0, is key 4 + n, so with a maximum
    // of 2 the third bit's key 6 stays up.
    platform::script::SetJoystickState(id, {150, 150, 0b111});
    joystick.Input();
    EXPECT_TRUE(joystick.IsKeyPress(4));
    EXPECT_TRUE(joystick.IsKeyPress(5));
    EXPECT_FALSE(joystick.IsKeyPress(6));

    EXPECT_EQ(joystick.SetButtonMax(1000), 0);
    EXPECT_EQ(joystick.GetButtonMax(), CJoystick::kMaxButtons) << "held to the 32 bits a device reports";
    platform::script::SetJoystickState(id, {150, 150, 0x80000000u});
    joystick.Input();
    EXPECT_TRUE(joystick.IsKeyPress(4 + 31));
    joystick.SetButtonMax(-5);
    EXPECT_EQ(joystick.GetButtonMax(), 0);
}

TEST_F(JoystickTest, FailedPollLeavesNoStalePresses) {
    const int id = Plug();
    CJoystick joystick;
    ASSERT_EQ(joystick.SelectDevice(id), 0);
    // Left, up and the first button go down in one buffer, and the centred poll fills the other.
    // The failing poll then comes back to the first, which must be cleared though no state
    // arrives.
    platform::script::SetJoystickState(id, {0, 0, 1});
    joystick.Input();
    platform::script::SetJoystickState(id, {150, 150, 0});
    joystick.Input();
    platform::script::SetJoystickFailing(id, true);
    // The buffer this poll writes held the first frame's presses.
    EXPECT_EQ(joystick.Input(), 2);
    for (int key = 0; key < 8; ++key) {
        EXPECT_FALSE(joystick.IsKeyPress(key)) << key;
        EXPECT_FALSE(joystick.IsKeyPush(key)) << key;
    }
}

TEST_F(JoystickTest, SelectionResults) {
    CJoystick joystick;
    EXPECT_EQ(joystick.SelectDevice(0), 1) << "no joystick";
    EXPECT_EQ(joystick.SelectDevice(-1), 1);
    const int id = Plug();
    platform::script::SetJoystickFailing(id, true);
    // 1 means there is no such joystick, 3 that it is there but fails. After a failed selection
    // Input gives 1, not the 2 of a selected joystick that stops answering.
    EXPECT_EQ(joystick.SelectDevice(id), 3);
    EXPECT_FALSE(joystick.IsValid());
    EXPECT_EQ(joystick.Input(), 1);
    platform::script::SetJoystickFailing(id, false);
    EXPECT_EQ(joystick.SelectDevice(id), 0);
}

TEST_F(JoystickTest, SelectorFallsBackToNothing) {
    CJoystickSelector selector;
    EXPECT_TRUE(selector.IsValid()) << "the null joystick";
    EXPECT_EQ(selector.Input(), 0);
    EXPECT_EQ(selector.GetButtonMax(), 0);
    EXPECT_EQ(selector.SelectDevice(0), 1);
    EXPECT_FALSE(selector.IsValid()) << "the failed joystick stays held";
    EXPECT_EQ(selector.Input(), 1);
    // -1 returns 1 like a failed selection, yet puts the null joystick back, so the selector is
    // valid again.
    EXPECT_EQ(selector.SelectDevice(-1), 1);
    EXPECT_TRUE(selector.IsValid());

    const int id = Plug();
    ASSERT_EQ(selector.SelectDevice(id), 0);
    platform::script::SetJoystickState(id, {150, 0, 0});
    selector.Input();
    EXPECT_TRUE(selector.IsKeyPush(0));
    EXPECT_TRUE(selector.GetDevice()->IsKeyPress(0));
}

}  // namespace
