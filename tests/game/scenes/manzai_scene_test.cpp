// The skit scene driven frame by frame: which heroines' skits the ending
// flags open, the voices each skit starts on its cue timeline (read from
// the live sounds of the game's sound factory), switching and stopping
// skits, and the ways out.

#include "game/scenes/manzai_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "game/shell/game_vars.h"
#include "tests/game/scenes/extras_rig.h"

namespace {

using Answer = std::vector<std::int32_t>;

// A second of 16-bit mono PCM in a RIFF file: long enough to be playing
// while a test looks, whatever name it is stored under.
std::string VoiceBytes() {
    const std::uint32_t rate = 8000, samples = rate;
    std::string out = "RIFF";
    auto put32 = [&out](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&out](std::uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    put32(36 + samples * 2);
    out += "WAVEfmt ";
    put32(16), put16(1), put16(1), put32(rate), put32(rate * 2), put16(2), put16(16);
    out += "data";
    put32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) put16(static_cast<std::uint16_t>((i % 40) * 400));
    return out;
}

class SkitRig : public ExtrasRig {
public:
    explicit SkitRig(BodyFrame& frame) : ExtrasRig(frame) {
        // Heroine 1: two lines at once, then one three frames later.
        folder.Put("cfg/suzuka_man.txt", "// heroine 1\r\n3 s_late\r\n0 s_one\r\n0 s_two\r\n");
        folder.Put("cfg/yukino_man.txt", "1 y_one\r\n");
        for (const char* name : {"s_one", "s_two", "s_late", "y_one"})
            folder.Put(std::string("snd/manzai/") + name + ".ogg", VoiceBytes());
    }
    // The voices playing now, by name, sorted.
    std::vector<std::string> Voices() {
        std::vector<std::string> out;
        for (ISound* sound : harness.GameMain().GetSoundFactory().GetSoundList()) {
            if (!sound->IsPlay()) continue;
            std::string name = sound->GetFileName();
            const std::size_t slash = name.find_last_of("/\\");
            name = name.substr(slash == std::string::npos ? 0 : slash + 1);
            out.push_back(name.substr(0, name.find('.')));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST(ManzaiScene, SkitsOpenWithTheHeroinesEndings) {
    RunOnAppThread([](BodyFrame& frame) {
        SkitRig rig(frame);
        rig.Vars().SetFlag(1505, 1);
        CManzaiScene* scene = rig.Start<CManzaiScene>();
        ASSERT_NE(scene, nullptr);
        const ButtonState states[CButtonGroup::kCount] = {ButtonState::kDisabled,  ButtonState::kMomentary,
                                                          ButtonState::kDisabled,  ButtonState::kDisabled,
                                                          ButtonState::kMomentary, ButtonState::kMomentary};
        for (int i = 0; i < CButtonGroup::kCount; ++i) EXPECT_EQ(rig.RowState(i), states[i]) << i;
        EXPECT_EQ(rig.row->GetParamAt(4), 348);
        EXPECT_EQ(rig.help->GetPage(), 152);
        rig.HoverRow(0);
        EXPECT_EQ(rig.help->GetPage(), 152) << "a locked skit shows no help";
        EXPECT_TRUE(rig.ArmedList().empty());
        rig.ClickRow(0);
        rig.Frames(5);
        EXPECT_TRUE(rig.Voices().empty());
        EXPECT_EQ(scene->GetCuePlayer()->GetLastCueTime(), 0) << "the scene opens silent";
        rig.HoverRow(1);
        EXPECT_EQ(rig.help->GetPage(), 147);
        EXPECT_EQ(rig.ArmedList(), std::vector<int>{3});
        rig.Away();
        EXPECT_EQ(rig.help->GetPage(), 0) << "after a hover, no button shows help 0";
    });
}

TEST(ManzaiScene, VoicesFollowTheCueTimelineAndASwitchRestartsIt) {
    RunOnAppThread([](BodyFrame& frame) {
        SkitRig rig(frame);
        rig.Vars().SetFlag(1500, 1);
        rig.Vars().SetFlag(1505, 1);
        CManzaiScene* scene = rig.Start<CManzaiScene>();
        rig.ClickRow(0);  // loads heroine 1's skit in this frame
        EXPECT_EQ(scene->GetCuePlayer()->GetLastCueTime(), 3);
        EXPECT_TRUE(rig.Voices().empty()) << "the first cues sound in the next frame";
        rig.Frames(1);  // timeline frame 0
        EXPECT_EQ(rig.Voices(), (std::vector<std::string>{"s_one", "s_two"}));
        rig.Frames(2);
        EXPECT_EQ(rig.Voices(), (std::vector<std::string>{"s_one", "s_two"}));
        rig.Frames(1);  // frame 3
        EXPECT_EQ(rig.Voices(), (std::vector<std::string>{"s_late", "s_one", "s_two"}));
        rig.Settle();
        // Heroine 2's skit stops heroine 1's voices in the frame it is chosen.
        rig.HoverRow(1);
        platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
        rig.harness.Frame();
        platform::script::PressMouseButton(platform::script::MouseButton::Left, false);
        EXPECT_TRUE(rig.Voices().empty());
        rig.Frames(1);
        EXPECT_TRUE(rig.Voices().empty()) << "its first cue is on frame 1";
        rig.Frames(1);
        EXPECT_EQ(rig.Voices(), std::vector<std::string>{"y_one"});
        // The stop button silences it.
        rig.Settle();
        rig.ClickRow(4);
        EXPECT_TRUE(rig.Voices().empty());
        EXPECT_FALSE(rig.Returned());
    });
}

TEST(ManzaiScene, BothWaysOutStopTheVoicesAndOpenTheExtrasMenu) {
    for (bool cancel : {false, true}) {
        RunOnAppThread([&](BodyFrame& frame) {
            SkitRig rig(frame);
            rig.Vars().SetFlag(1500, 1);
            rig.Start<CManzaiScene>();
            rig.ClickRow(0);
            rig.Frames(2);
            ASSERT_FALSE(rig.Voices().empty());
            rig.Settle();
            rig.ForgetSounds();
            if (cancel)
                rig.Escape();
            else
                rig.ClickRow(5);
            ASSERT_TRUE(rig.Returned());
            EXPECT_TRUE(rig.Voices().empty());
            EXPECT_EQ(rig.Answer(), (Answer{17, 8}));
            EXPECT_EQ(rig.harness.Routed(), 8);
            EXPECT_EQ(rig.Armed(4), !cancel) << "the cancel plays no sound";
        });
    }
}

}  // namespace
