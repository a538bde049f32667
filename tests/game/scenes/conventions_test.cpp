/*
 * Checks the helpers that scenes share: the fade's state machine, the skip rule, the counters over
 * the seen flags, the mark of the running scene, and the answers that name the next scene. The
 * fade tests step the machine directly, while most of the others run on the fixture's game vars
 * and messages. For the answers, a factory holding the message mailbox is joined to a scene
 * control, which creates the scene under test. An answer writes the mailbox and asks for a return,
 * and the control acts on it in its next OnMove.
 */
#include <gtest/gtest.h>

#include <vector>

#include "frame/mouse.h"
#include "frame/scene_control.h"
#include "game/scenes/completion_counters.h"
#include "game/scenes/fade_machine.h"
#include "game/shell/game_data.h"
#include "game/shell/game_vars.h"
#include "game/shell/scene_answer.h"
#include "game/shell/scene_base.h"
#include "game/shell/scene_factory.h"
#include "tests/game/shell/game_data_fixture.h"

namespace {

// --- fade machine ---------------------------------------------------------

struct Frame {
    int state;
    int level;
};

// Entry i holds the state and level after step i + 1, so the first entry is already one step in.
std::vector<Frame> StepFrames(CFadeMachine& fade, int frames) {
    std::vector<Frame> out;
    for (int i = 0; i < frames; ++i) {
        fade.Step();
        out.push_back({fade.GetState(), fade.GetLevel()});
    }
    return out;
}

TEST(FadeMachine, LogoTimingFrameByFrame) {
    using Step = CFadeMachine::StepResult;
    // The three lengths are those of the fade-in, the hold and the fade-out, in frames.
    CFadeMachine fade(60, 90, 60);
    std::vector<Frame> frames;
    // Step numbers here count from 1 while the frames list counts from 0, so the switch noted as
    // 62 is the one seen in frames[61].
    std::vector<int> switched;
    int firstExit = -1;
    for (int i = 1; i <= 220; ++i) {
        const Step step = fade.Step();
        frames.push_back({fade.GetState(), fade.GetLevel()});
        if (step == Step::kSwitched) switched.push_back(i);
        if (step == Step::kExit && firstExit < 0) firstExit = i;
    }
    // The first frame falls through from the start into the fade-in at level 0.
    EXPECT_EQ(frames[0].state, CFadeMachine::kFadeIn);
    EXPECT_EQ(frames[0].level, 0);
    EXPECT_EQ(frames[1].level, 4);     // 1 * 255 / 60
    EXPECT_EQ(frames[30].level, 127);  // 30 * 255 / 60
    // Inclusive counts: full level on frame 60 of the fade, switch on frame 61.
    EXPECT_EQ(frames[60].state, CFadeMachine::kFadeIn);
    EXPECT_EQ(frames[60].level, 255);
    EXPECT_EQ(frames[61].state, CFadeMachine::kHold);
    EXPECT_EQ(frames[61].level, 255) << "the raw formula gives 259 on the switching frame";
    EXPECT_EQ(frames[151].state, CFadeMachine::kHold);
    EXPECT_EQ(frames[152].state, CFadeMachine::kFadeOut);  // after 91 frames of hold
    // One frame into the fade-out, the level has dropped by 255 / 60 = 4 in whole numbers, to 251.
    EXPECT_EQ(frames[153].level, 255 - 255 / 60);
    EXPECT_EQ(frames[212].state, CFadeMachine::kFadeOut);
    EXPECT_EQ(frames[212].level, 0);
    EXPECT_EQ(frames[213].state, CFadeMachine::kEnd);
    EXPECT_EQ(frames[213].level, 0) << "held to the range, not -4";
    // Each phase takes its length plus one step, and the start adds one more: 1 + 61 = 62, then 62
    // + 91 = 153, then 153 + 61 = 214.
    EXPECT_EQ(switched, (std::vector<int>{62, 153, 214}));
    // The exit is asked for in the 215th frame, and in every frame after it.
    EXPECT_EQ(firstExit, 215);
    EXPECT_EQ(fade.Step(), Step::kExit);
    // The fade-out finished at level 0, yet the level reads 255 once the exit is being reported,
    // so the level alone does not tell how the fade ended.
    EXPECT_EQ(fade.GetLevel(), 255);
}

TEST(FadeMachine, StepReportsTimedSwitchesThenExit) {
    using Step = CFadeMachine::StepResult;
    CFadeMachine fade(2, 3, 2);
    std::vector<Step> steps;
    for (int i = 1; i <= 13; ++i) steps.push_back(fade.Step());
    const Step R = Step::kRunning, S = Step::kSwitched, X = Step::kExit;
    // Lengths 2, 3 and 2 put the switches at step 1 + 3 = 4, step 4 + 4 = 8 and step 8 + 3 = 11.
    // Every step after that reports the exit.
    EXPECT_EQ(steps, (std::vector<Step>{R, R, R, S, R, R, R, S, R, R, S, X, X}));
}

TEST(FadeMachine, SkipEndsAtOnceAndRestartBeginsAgain) {
    CFadeMachine fade(60, 90, 60);
    StepFrames(fade, 10);
    fade.Skip();
    EXPECT_TRUE(fade.IsEnd());
    EXPECT_EQ(fade.GetFrame(), 0);
    // A skip only moves the machine to its end. The caller learns of it through the exit result of
    // the next step, just as after a full run.
    EXPECT_EQ(fade.Step(), CFadeMachine::StepResult::kExit);
    EXPECT_TRUE(fade.IsEnd());
    fade.Restart();
    fade.Step();
    EXPECT_EQ(fade.GetState(), CFadeMachine::kFadeIn);
    EXPECT_EQ(fade.GetLevel(), 0);
}

TEST(FadeMachine, ZeroLengthIsTakenAsOneFrame) {
    // Zero and negative lengths count as 1, since the level divides by the length. The fade-in
    // then reaches 1 * 255 / 1 = 255 on its second frame, and each later phase lasts two frames.
    CFadeMachine fade(0, 0, -5);
    const std::vector<Frame> frames = StepFrames(fade, 8);
    EXPECT_EQ(frames[1].state, CFadeMachine::kFadeIn);
    EXPECT_EQ(frames[1].level, 255);
    EXPECT_EQ(frames[2].state, CFadeMachine::kHold);
    EXPECT_EQ(frames[5].state, CFadeMachine::kFadeOut);
    EXPECT_EQ(frames[6].state, CFadeMachine::kEnd);
}

// --- skip rule and counters over real game vars ---------------------------

class ScriptedMouse : public CMouse {
public:
    bool pushed = false;
    int asked = 0;
    bool IsPushLButton() override {
        ++asked;
        return pushed;
    }
};

class VarsTest : public GameDataFixture {
protected:
    CGameVars& Vars() { return *data.GetGameVars(); }
};

// Both conditions are needed, and any non-zero flag will do, as the 7 shows. A missing mouse or
// missing vars means no skip rather than a crash.
TEST_F(VarsTest, SkipNeedsFlag128AndAPush) {
    ScriptedMouse mouse;
    const struct {
        int flag128;
        bool pushed;
        bool skip;
    } cases[] = {{0, false, false}, {0, true, false}, {1, false, false}, {1, true, true}, {7, true, true}};
    for (const auto& c : cases) {
        Vars().SetFlag(128, c.flag128);
        mouse.pushed = c.pushed;
        EXPECT_EQ(IsSkipRequested(&Vars(), &mouse), c.skip) << c.flag128 << " " << c.pushed;
    }
    mouse.pushed = true;
    EXPECT_FALSE(IsSkipRequested(nullptr, &mouse));
    EXPECT_FALSE(IsSkipRequested(&Vars(), nullptr));
}

TEST_F(VarsTest, CountersCountNonZeroFlagsOfTheirRanges) {
    using Counter = int (*)(const CGameVars&);
    const struct {
        Counter count;
        int first, last;  // inclusive range
    } counters[] = {{CountMarksSet, 1000, 1014},
                    {CountCGsSeen, 1100, 1399},
                    {CountEndingsSeen, 1500, 1514},
                    {CountRecollectionsSeen, 1600, 1640}};
    for (const auto& c : counters) {
        // The cleared stretch is wider than all four ranges, so flags left by the counter tested
        // before cannot add to this one.
        for (int i = 990; i < 1700; ++i) Vars().SetFlag(i, 0);
        EXPECT_EQ(c.count(Vars()), 0) << c.first;
        // The edges and a flag just outside on both sides; values other than 1
        // count once each.
        Vars().SetFlag(c.first - 1, 1);
        Vars().SetFlag(c.last + 1, 1);
        EXPECT_EQ(c.count(Vars()), 0) << c.first;
        Vars().SetFlag(c.first, 5);
        Vars().SetFlag(c.last, -1);
        Vars().SetFlag((c.first + c.last) / 2, 1);
        EXPECT_EQ(c.count(Vars()), 3) << c.first;
        for (int i = c.first; i <= c.last; ++i) Vars().SetFlag(i, 2);
        // The range includes both ends, so the CGs give 1399 - 1100 + 1 = 300.
        EXPECT_EQ(c.count(Vars()), c.last - c.first + 1) << c.first;
    }
}

TEST_F(VarsTest, CGsBeyondTheNamedOnesStillCount) {
    Vars().SetFlag(1100 + 280, 1);
    Vars().SetFlag(1399, 1);
    EXPECT_EQ(CountCGsSeen(Vars()), 2);
}

TEST_F(VarsTest, HeroineEndingsCountTheFourOwnEndings) {
    for (int i = 1500; i <= 1514; ++i) Vars().SetFlag(i, 0);
    EXPECT_EQ(CountHeroineEndingsSeen(Vars()), 0);
    // These neighbours of the four counted endings are set first and must add nothing. They stay
    // set, so the full count at the end is 5 + 4 = 9.
    for (int i : {1501, 1502, 1506, 1510, 1514}) Vars().SetFlag(i, 1);
    EXPECT_EQ(CountHeroineEndingsSeen(Vars()), 0);
    int expected = 0;
    for (int i : {1500, 1505, 1509, 1513}) {
        Vars().SetFlag(i, 1);
        EXPECT_EQ(CountHeroineEndingsSeen(Vars()), ++expected) << i;
    }
    EXPECT_EQ(CountEndingsSeen(Vars()), 9);
}

TEST_F(VarsTest, RunningSceneMarkDoesNotMarkTheSystemDataChanged) {
    struct Plain : CScene {
        void OnInit() override { TakeCreationMessage(); }
    };
    // The changed mark is cleared first, so if it is up at the end, it was raised by something in
    // this test.
    Vars().ClearChanged();
    Plain scene;
    // The scene has no owner yet, so it cannot reach the vars and the call has to do nothing.
    MarkRunningScene(scene, 27);  // no game vars yet: nothing
    EXPECT_EQ(Vars().GetFlag(126), 0);
    smart_ptr<CSceneFactory> factory;
    factory = MakeSmart<CSceneFactory>(nullptr);
    smart_ptr<CSceneControl> control;
    control = MakeSmart<CSceneControl>();
    control->SetSceneFactory(factory);
    // The message must be in the factory, and the scene must have its owner, before OnInit runs,
    // because OnInit takes the creation message through them. Only then can the mark find the game
    // vars.
    factory->SetMessage(data.MakeMessage(27));
    scene.SetOwner(borrow<CSceneControl>(control.get()));
    scene.OnInit();
    MarkRunningScene(scene, 27);
    EXPECT_EQ(Vars().GetFlag(126), 27);
    EXPECT_FALSE(Vars().IsChanged());
}

// --- answers ---------------------------------------------------------------

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) { return {values.begin(), values.end()}; }

class AnswerTest : public GameDataFixture {
protected:
    struct Plain : CScene {
        void OnInit() override { TakeCreationMessage(); }
    };
    void SetUp() override {
        GameDataFixture::SetUp();
        factory = MakeSmart<CSceneFactory>(nullptr);
        control = MakeSmart<CSceneControl>();
        control->SetSceneFactory(factory);
        // Creators are registered on the class and not on this factory, so the entry would outlive
        // the test. TearDown replaces it with null.
        CSceneFactory::Register(35, [] { return new Plain; });
        // The message goes in before the scene is created, since the scene takes it as its
        // creation message in OnInit.
        factory->SetMessage(data.MakeMessage(35));
        control->CreateScene(35);
        scene = dynamic_cast<Plain*>(control->GetScene().get());
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override { CSceneFactory::Register(35, nullptr); }

    smart_ptr<CSceneFactory> factory;
    smart_ptr<CSceneControl> control;
    // A plain pointer to the scene that the control holds. It must not be used once the control
    // has let the scene go.
    Plain* scene = nullptr;
};

TEST_F(AnswerTest, AnswerRewritesTheMailboxMessageLittleEndian) {
    smart_ptr<CSerialize> mailbox = factory->GetMessage();
    ASSERT_TRUE(AnswerAndReturn(*scene, {35, 22, -2}));
    EXPECT_EQ(factory->GetMessage().get(), mailbox.get()) << "the same message object";
    // Each value takes four bytes, lowest first, so 22 becomes 22, 0, 0, 0 and -2 becomes FE FF FF
    // FF.
    EXPECT_EQ(mailbox->GetBuffer(), Bytes({35, 0, 0, 0, 22, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
    // Asked again in the next frame before the control acted: one return.
    ASSERT_TRUE(AnswerAndReturn(*scene, {35, 22, -2}));
    control->OnMove(nullptr);
    EXPECT_TRUE(control->IsEnd());
    smart_ptr<CSerialize> next = data.DispatchMessage(factory->GetMessage());
    // The dispatched message is switched to reading. Its first value is 22, the target, as the
    // answering scene's own number 35 has already been passed.
    next->SetStoring(false);
    std::int32_t sceneNo = -1;
    next->Serialize(sceneNo);
    EXPECT_EQ(sceneNo, 22);
}

TEST_F(AnswerTest, ByteValuesTakeOneByte) {
    CSerialize message;
    std::int32_t old = 99;
    // An old value is written first to show that the answer starts from an empty buffer: the
    // result has 4 + 1 + 4 = 9 bytes and no trace of the 99.
    message.Serialize(old);
    SceneAnswer(message).Int(27).Byte(1).Int(0x01020304);
    EXPECT_EQ(message.GetBuffer(), Bytes({27, 0, 0, 0, 1, 4, 3, 2, 1}));
}

TEST_F(AnswerTest, PostedAnswerLeavesTheCreationMessageAlone) {
    smart_ptr<CSerialize> own = scene->GetCreationMessage();
    // The bytes are copied, not just the handle kept, so a change made in place to the creation
    // message would show in the comparison.
    const std::vector<std::uint8_t> before = own->GetBuffer();
    ASSERT_TRUE(PostAnswerAndReturn(*scene, {31, 5}));
    EXPECT_NE(factory->GetMessage().get(), own.get());
    EXPECT_EQ(factory->GetMessage()->GetBuffer(), Bytes({31, 0, 0, 0, 5, 0, 0, 0}));
    EXPECT_EQ(own->GetBuffer(), before);
    control->OnMove(nullptr);
    EXPECT_TRUE(control->IsEnd());
}

TEST_F(AnswerTest, ReturnWithoutAnswerKeepsTheMailbox) {
    const std::vector<std::uint8_t> before = factory->GetMessage()->GetBuffer();
    ASSERT_TRUE(ReturnWithoutAnswer(*scene));
    control->OnMove(nullptr);
    EXPECT_TRUE(control->IsEnd());
    EXPECT_EQ(factory->GetMessage()->GetBuffer(), before);
}

// This scene was never attached to a control and never took a message. Each helper must report
// that by returning false, so callers can tell that no return was requested.
TEST(SceneAnswerHelpers, ASceneWithoutControlOrMessageRequestsNothing) {
    struct Plain : CScene {};
    Plain scene;
    EXPECT_FALSE(AnswerAndReturn(scene, {1, 2}));
    EXPECT_FALSE(PostAnswerAndReturn(scene, {1, 2}));
    EXPECT_FALSE(ReturnWithoutAnswer(scene));
}

}  // namespace
