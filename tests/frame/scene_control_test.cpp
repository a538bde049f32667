#include "frame/scene_control.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "frame/exceptions.h"
#include "frame/trace.h"
#include "platform/clock.h"

namespace {

using Log = std::vector<std::string>;

// What a scene of a given number does when called; each hook may place a
// request on its scene control.
struct Script {
    std::function<void(CSceneControl&)> onInit;
    std::function<void(CSceneControl&)> onMove;
    std::function<void(CSceneControl&)> onComeBack;
};

class RecordingScene : public IScene {
public:
    RecordingScene(int number, Log& log, const Script& script) : number_(number), log_(log), script_(script) {
        log_.push_back("new " + Tag());
    }
    ~RecordingScene() override { log_.push_back("delete " + Tag()); }

    void OnDraw(CPlane*) override { log_.push_back("draw " + Tag()); }
    void OnMove(CPlane* target) override {
        EXPECT_EQ(target, expectedTarget);
        log_.push_back("move " + Tag());
        if (script_.onMove) script_.onMove(*owner);
    }
    void OnInit() override {
        log_.push_back("init " + Tag());
        EXPECT_FALSE(owner.IsNull()) << "the owner is set before OnInit";
        EXPECT_FALSE(owner.IsOwner()) << "the scene must not own its control";
        if (script_.onInit) script_.onInit(*owner);
    }
    void OnComeBack(int sceneNo) override {
        log_.push_back("comeback " + Tag() + " with " + std::to_string(sceneNo));
        if (script_.onComeBack) script_.onComeBack(*owner);
    }
    void TakeCreationMessage() override {}

    static inline CPlane* expectedTarget = nullptr;

private:
    std::string Tag() const { return std::to_string(number_); }
    int number_;
    Log& log_;
    Script script_;
};

class RecordingFactory : public ISceneFactory {
public:
    explicit RecordingFactory(Log& log) : log_(log) {}
    smart_ptr<IScene> CreateScene(int sceneNo) override {
        if (missing.count(sceneNo)) {
            log_.push_back("none " + std::to_string(sceneNo));
            return smart_ptr<IScene>();
        }
        return MakeSmart<RecordingScene>(sceneNo, log_, scripts[sceneNo]);
    }
    std::map<int, Script> scripts;
    std::map<int, bool> missing;

private:
    Log& log_;
};

class SceneControlTest : public ::testing::Test {
protected:
    SceneControlTest() {
        factory = new RecordingFactory(log);
        control.SetSceneFactory(smart_ptr<ISceneFactory>(factory, true));
        RecordingScene::expectedTarget = reinterpret_cast<CPlane*>(&planeStandIn);
    }

    // One move step; returns what happened in it.
    Log Move() {
        log.clear();
        control.OnMove(RecordingScene::expectedTarget);
        return log;
    }

    Log log;  // declared before the control: scenes log into it as they die
    int planeStandIn = 0;
    RecordingFactory* factory = nullptr;
    CSceneControl control;
};

TEST_F(SceneControlTest, NewControlIsEmpty) {
    EXPECT_TRUE(control.IsEnd());
    EXPECT_EQ(control.GetSceneNo(), -1);
    EXPECT_TRUE(control.GetScene().IsNull());
    EXPECT_TRUE(Move().empty());
}

TEST_F(SceneControlTest, JumpCreatesInitialisesAndMovesInOneStep) {
    control.JumpScene(1);
    EXPECT_TRUE(control.IsEnd()) << "a request waits for the move step";
    EXPECT_EQ(Move(), (Log{"new 1", "init 1", "move 1"}));
    EXPECT_EQ(control.GetSceneNo(), 1);
    EXPECT_FALSE(control.GetScene().IsNull());
    EXPECT_EQ(Move(), (Log{"move 1"}));

    control.JumpScene(2);
    EXPECT_EQ(Move(), (Log{"delete 1", "new 2", "init 2", "move 2"}));
    EXPECT_EQ(control.GetSceneNo(), 2);
}

TEST_F(SceneControlTest, CallKeepingTheCallerComesBackToTheSameObject) {
    factory->scripts[5].onMove = [](CSceneControl& c) { c.ReturnScene(); };
    control.JumpScene(1);
    Move();
    control.CallSceneFast(5);
    // Scene 5 asks to return in its first move; the next step carries that out.
    EXPECT_EQ(Move(), (Log{"new 5", "init 5", "move 5"}));
    EXPECT_EQ(Move(), (Log{"delete 5", "comeback 1 with 1", "move 1"}));
    EXPECT_EQ(control.GetSceneNo(), 1);
}

// What a scene asks for in its own move is carried out by the next step,
// never by the step it was asked in: the scene moved (and is drawn) in that
// frame, and the scene that follows first moves in the next frame, so it
// does not read that frame's input again.
TEST_F(SceneControlTest, RequestMadeInAMoveWaitsForTheNextStep) {
    struct Case {
        const char* what;
        std::function<void(CSceneControl&)> request;
        std::int32_t code;
        Log next;
        int sceneAfter;
    };
    using C = CSceneControl;
    const Case cases[] = {
        {"jump", [](C& c) { c.JumpScene(3); }, C::kJump, {"delete 2", "new 3", "init 3", "move 3"}, 3},
        {"call", [](C& c) { c.CallScene(3); }, C::kCall, {"delete 2", "new 3", "init 3", "move 3"}, 3},
        {"call keeping", [](C& c) { c.CallSceneFast(3); }, C::kCallKeep, {"new 3", "init 3", "move 3"}, 3},
        {"return", [](C& c) { c.ReturnScene(); }, C::kReturn, {"delete 2", "comeback 1 with 1", "move 1"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        control.DropAll();
        int moves = 0;
        factory->scripts[2].onMove = [&moves, &c](CSceneControl& control) {
            if (++moves == 2) c.request(control);
        };
        control.JumpScene(1);
        Move();
        control.CallSceneFast(2);
        EXPECT_EQ(Move(), (Log{"new 2", "init 2", "move 2"}));
        EXPECT_EQ(Move(), (Log{"move 2"})) << "the step the request was made in";
        EXPECT_EQ(control.GetSceneNo(), 2);
        EXPECT_EQ(control.GetRequest(), c.code) << "waiting";
        EXPECT_EQ(Move(), c.next);
        EXPECT_EQ(control.GetSceneNo(), c.sceneAfter);
        EXPECT_EQ(control.GetRequest(), C::kNone);
        EXPECT_EQ(Move(), (Log{"move " + std::to_string(c.sceneAfter)})) << "nothing left pending";
    }
}

TEST_F(SceneControlTest, DropAllReleasesEveryEntryWithoutCallingItsScenes) {
    control.JumpScene(1);
    Move();
    control.CallSceneFast(2);
    Move();
    control.PushScene(3);
    control.JumpScene(4);
    log.clear();
    control.DropAll();
    EXPECT_EQ(log, (Log{"delete 2", "delete 1"})) << "top first, nothing but the release";
    EXPECT_TRUE(control.IsEnd());
    EXPECT_TRUE(Move().empty()) << "the pending jump went with them";
    control.JumpScene(5);
    EXPECT_EQ(Move(), (Log{"new 5", "init 5", "move 5"}));
}

TEST_F(SceneControlTest, PlainCallReleasesTheCallerAndReturnRecreatesIt) {
    control.JumpScene(1);
    Move();
    control.CallScene(5);
    EXPECT_EQ(Move(), (Log{"delete 1", "new 5", "init 5", "move 5"}));
    control.ReturnScene();
    EXPECT_EQ(Move(), (Log{"delete 5", "new 1", "init 1", "move 1"}));
}

TEST_F(SceneControlTest, PushedNumberIsCreatedWhenAReturnUncoversIt) {
    control.PushScene(3);
    EXPECT_EQ(control.GetSceneNo(), 3);
    EXPECT_TRUE(control.GetScene().IsNull());
    control.CallSceneFast(4);
    Move();
    control.ReturnScene();
    EXPECT_EQ(Move(), (Log{"delete 4", "new 3", "init 3", "move 3"}));
}

TEST_F(SceneControlTest, ReturnFromTheOnlySceneEndsWithoutMoving) {
    control.JumpScene(1);
    Move();
    control.ReturnScene();
    EXPECT_EQ(Move(), (Log{"delete 1"}));
    EXPECT_TRUE(control.IsEnd());
    EXPECT_EQ(control.GetSceneNo(), -1);
}

TEST_F(SceneControlTest, ReturnOnAnEmptyStackThrowsAndClearsTheRequest) {
    control.ReturnScene();
    try {
        control.OnMove(nullptr);
        FAIL() << "no exception";
    } catch (const CSyntaxException& e) {
        EXPECT_EQ(e.getMessage(), "これ以上ReturnScene出来ない");
    }
    EXPECT_TRUE(control.IsEnd());
    EXPECT_NO_THROW(control.OnMove(nullptr));
}

TEST_F(SceneControlTest, ReturnToANumberWithoutASceneNamesTheNumber) {
    factory->missing[7] = true;
    control.PushScene(7);
    control.CallSceneFast(2);
    Move();
    control.ReturnScene();
    try {
        Move();
        FAIL() << "no exception";
    } catch (const CSyntaxException& e) {
        EXPECT_NE(e.getMessage().find("7"), std::string::npos) << e.getMessage();
    }
    EXPECT_EQ(log, (Log{"delete 2", "none 7"}));
    EXPECT_EQ(control.GetSceneNo(), 7);
    EXPECT_TRUE(control.GetScene().IsNull());
}

TEST_F(SceneControlTest, FactoryWithoutASceneLeavesAnEmptyEntryThatIsSkipped) {
    factory->missing[9] = true;
    control.JumpScene(9);
    EXPECT_EQ(Move(), (Log{"none 9"}));
    EXPECT_FALSE(control.IsEnd());
    EXPECT_EQ(control.GetSceneNo(), 9);
    log.clear();
    control.OnDraw(nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(SceneControlTest, ExitEndsTheStepAndTheSameSceneMovesNextFrame) {
    int moves = 0;
    factory->scripts[1].onMove = [&moves](CSceneControl& c) {
        if (++moves == 2) c.ExitScene();
    };
    control.JumpScene(1);
    Move();
    EXPECT_EQ(Move(), (Log{"move 1"}));
    EXPECT_EQ(control.GetSceneNo(), 1);
    EXPECT_EQ(Move(), (Log{"move 1"}));
}

TEST_F(SceneControlTest, RequestInsideOnInitRunsAfterTheFirstMoveOfTheSameStep) {
    int seenDuringInit = 0;
    factory->scripts[1].onInit = [&seenDuringInit](CSceneControl& c) {
        seenDuringInit = c.GetSceneNo();
        c.JumpScene(2);
    };
    control.JumpScene(1);
    EXPECT_EQ(Move(), (Log{"new 1", "init 1", "move 1", "delete 1", "new 2", "init 2", "move 2"}));
    EXPECT_EQ(seenDuringInit, -1) << "during OnInit the control still reports the scene below";
    EXPECT_EQ(control.GetSceneNo(), 2);
}

TEST_F(SceneControlTest, OnlyTheLastRequestBeforeTheStepIsCarriedOut) {
    control.JumpScene(1);
    control.JumpScene(2);
    EXPECT_EQ(Move(), (Log{"new 2", "init 2", "move 2"}));
}

TEST_F(SceneControlTest, ComeBackCanRequestAgainWithinTheStep) {
    factory->scripts[5].onMove = [](CSceneControl& c) { c.ReturnScene(); };
    factory->scripts[1].onComeBack = [](CSceneControl& c) { c.JumpScene(3); };
    control.JumpScene(1);
    Move();
    control.CallSceneFast(5);
    EXPECT_EQ(Move(), (Log{"new 5", "init 5", "move 5"}));
    EXPECT_EQ(Move(), (Log{"delete 5", "comeback 1 with 1", "move 1", "delete 1", "new 3", "init 3", "move 3"}));
}

TEST_F(SceneControlTest, DrawReachesOnlyTheTopScene) {
    control.JumpScene(1);
    Move();
    control.CallSceneFast(2);
    Move();
    log.clear();
    control.OnDraw(nullptr);
    EXPECT_EQ(log, (Log{"draw 2"}));
}

TEST_F(SceneControlTest, GetSceneSharesTheObjectAndKeepsItAlive) {
    control.JumpScene(1);
    Move();
    smart_ptr<IScene> held = control.GetScene();
    EXPECT_EQ(held.GetUseCount(), 2u);
    control.JumpScene(2);
    Move();
    EXPECT_EQ(std::count(log.begin(), log.end(), "delete 1"), 0);
    log.clear();
    held.Release();
    EXPECT_EQ(log, (Log{"delete 1"}));
}

TEST_F(SceneControlTest, MissingFactoryIsANullAccess) {
    control.SetSceneFactory(smart_ptr<ISceneFactory>());
    EXPECT_TRUE(control.GetSceneFactory().IsNull());
    control.JumpScene(1);
    EXPECT_THROW(control.OnMove(nullptr), CNullPointerException);
}

TEST(SceneControlLifetimeTest, DestructionReleasesScenesBottomToTopThenTheFactory) {
    Log log;
    RecordingScene::expectedTarget = nullptr;
    struct LoggingFactory : RecordingFactory {
        explicit LoggingFactory(Log& l) : RecordingFactory(l), log(l) {}
        ~LoggingFactory() override { log.push_back("factory gone"); }
        Log& log;
    };
    {
        CSceneControl control;
        control.SetSceneFactory(MakeSmart<LoggingFactory>(log));
        control.JumpScene(1);
        control.OnMove(nullptr);
        control.CallSceneFast(2);
        control.OnMove(nullptr);
        log.clear();
    }
    EXPECT_EQ(log, (Log{"delete 1", "delete 2", "factory gone"}));
}

}  // namespace

// The trace: each scene entered, through OnInit or OnComeBack, is one line
// with the frame it happened in; a control without a trace kind writes
// nothing, and a waiting number that names no scene is not entered.
TEST_F(SceneControlTest, TraceNamesEachSceneEnteredWithItsFrame) {
    char pattern[] = "/tmp/morvel-trace-XXXXXX";
    const int fd = ::mkstemp(pattern);
    ASSERT_GE(fd, 0);
    ::close(fd);
    std::string error;
    ASSERT_TRUE(OpenTrace(pattern, &error)) << error;
    ResetTraceFrame();

    control.JumpScene(1);
    Move();  // frame 0: scene 1, untraced (no kind yet)
    control.SetTraceKind("scene");
    AdvanceTraceFrame();
    factory->scripts[5].onMove = [](CSceneControl& c) { c.ReturnScene(); };
    control.CallSceneFast(5);
    Move();  // frame 1: scene 5 entered; it asks to return at once
    AdvanceTraceFrame();
    Move();  // frame 2: scene 1 comes back
    AdvanceTraceFrame();
    factory->missing[7] = true;
    control.JumpScene(7);
    Move();  // frame 3: no scene 7 to enter
    control.JumpScene(2);
    Move();  // frame 3: scene 2
    CloseTrace();
    TraceEvent("scene", 9);  // closed: nothing more is written

    std::ifstream in(pattern);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "1 scene 5\n2 scene 1\n3 scene 2\n");
    ::unlink(pattern);
}

TEST(Trace, UnwritableFileIsRefusedWithItsName) {
    std::string error;
    EXPECT_FALSE(OpenTrace("/nonexistent-folder/trace.txt", &error));
    EXPECT_NE(error.find("/nonexistent-folder/trace.txt"), std::string::npos) << error;
    EXPECT_FALSE(IsTraceOpen());

    ::setenv("MORVEL_TRACE", "/nonexistent-folder/trace.txt", 1);
    error.clear();
    EXPECT_FALSE(OpenTraceFromEnvironment(&error));
    EXPECT_EQ(error.rfind("MORVEL_TRACE: ", 0), 0u) << error;
    ::unsetenv("MORVEL_TRACE");
    EXPECT_TRUE(OpenTraceFromEnvironment(&error)) << "unset is no trace, not an error";
    EXPECT_FALSE(IsTraceOpen());
}

namespace {

// Keeps the calling thread busy until it has used `us` more of processor time.
void Spin(std::uint64_t us) {
    const std::uint64_t until = platform::ThreadCpuMicroseconds() + us;
    volatile std::uint64_t sink = 0;
    while (platform::ThreadCpuMicroseconds() < until) sink = sink + 1;
}

std::string ReadWhole(const char* path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// Asked for, each frame's end gives the processor time the frame loop's
// thread spent on that frame, the host's time that passed and the processor
// time of all the process's threads, after the frame's events: the frame
// loop thread's own time counts only its work, the other two count another
// thread's work meanwhile as well, and a trace opened again starts without
// them.
TEST(Trace, FrameTimesCountTheFrameLoopThreadsWorkAndTheWholeProcesss) {
    char pattern[] = "/tmp/morvel-trace-XXXXXX";
    const int fd = ::mkstemp(pattern);
    ASSERT_GE(fd, 0);
    ::close(fd);
    std::string error;
    ::setenv("MORVEL_TRACE", pattern, 1);
    ::setenv("MORVEL_TRACE_CPU", "1", 1);
    ASSERT_TRUE(OpenTraceFromEnvironment(&error)) << error;
    std::uint64_t otherUsed = 0;
    std::atomic<bool> go{false};
    // Made before the frames: making a thread costs its maker processor time
    // of its own (much of it under ThreadSanitizer), which frame 1 must not
    // hold when it is to show that another thread's work is not counted.
    std::thread other([&otherUsed, &go] {  // frame 1: the work is another thread's
        go.wait(false);
        const std::uint64_t start = platform::ThreadCpuMicroseconds();
        Spin(60000);
        otherUsed = platform::ThreadCpuMicroseconds() - start;
    });
    ResetTraceFrame();
    Spin(30000);  // frame 0: 30 ms of this thread's own work
    TraceEvent("scene", 4);
    AdvanceTraceFrame();
    go.store(true);
    go.notify_one();
    other.join();
    AdvanceTraceFrame();
    CloseTrace();

    struct Times {
        long long cpu = -1, elapsed = -1, threads = -1;
    };
    std::vector<Times> times;
    std::string events;
    std::istringstream lines(ReadWhole(pattern));
    for (std::string line; std::getline(lines, line);) {
        unsigned at = 0;
        char kind[16] = {};
        long long number = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "%u %15s %lld", &at, kind, &number), 3) << line;
        const std::string k = kind;
        if (k != "cpu" && k != "elapsed" && k != "threads") {
            events += line + "\n";
            continue;
        }
        if (k == "cpu") times.emplace_back();
        ASSERT_EQ(at + 1, times.size()) << "the frame's times come in order, cpu first: " << line;
        (k == "cpu" ? times.back().cpu : k == "elapsed" ? times.back().elapsed : times.back().threads) = number;
    }
    EXPECT_EQ(events, "0 scene 4\n") << "the event before its frame's times";
    ASSERT_EQ(times.size(), 2u);
    EXPECT_GE(times[0].cpu, 30000);
    // The three clocks are read one after another, a moment apart, at each
    // end of the frame: a frame of this thread's work alone may show the
    // other two short of its own time by that moment.
    constexpr long long kReadApart = 1000;
    EXPECT_GE(times[0].elapsed + kReadApart, times[0].cpu);
    EXPECT_GE(times[0].threads + kReadApart, times[0].cpu);
    EXPECT_GE(otherUsed, 60000u);
    EXPECT_LT(times[1].cpu, 30000) << "the other thread's 60 ms were counted as the frame loop's";
    EXPECT_GE(times[1].threads, static_cast<long long>(otherUsed)) << "the other thread's work is the process's";
    EXPECT_GE(times[1].elapsed, static_cast<long long>(otherUsed)) << "the frame waited for that work";

    // Without the variable (or with 0), a trace has only its events.
    for (const char* value : {"0", ""}) {
        ::setenv("MORVEL_TRACE_CPU", value, 1);
        ASSERT_TRUE(OpenTraceFromEnvironment(&error)) << error;
        ResetTraceFrame();
        TraceEvent("mode", 2);
        AdvanceTraceFrame();
        CloseTrace();
        EXPECT_EQ(ReadWhole(pattern), "0 mode 2\n") << "MORVEL_TRACE_CPU=" << value;
    }
    ::setenv("MORVEL_TRACE_CPU", "1", 1);
    ASSERT_TRUE(OpenTrace(pattern, &error)) << error;
    ResetTraceFrame();
    AdvanceTraceFrame();
    CloseTrace();
    EXPECT_EQ(ReadWhole(pattern), "") << "OpenTrace alone does not read MORVEL_TRACE_CPU";

    ::setenv("MORVEL_TRACE_CPU", "yes", 1);
    EXPECT_FALSE(OpenTraceFromEnvironment(&error));
    EXPECT_EQ(error, "MORVEL_TRACE_CPU: \"yes\" is neither 0 nor 1");
    EXPECT_FALSE(IsTraceOpen());
    ::unsetenv("MORVEL_TRACE_CPU");
    ::unsetenv("MORVEL_TRACE");
    ::unlink(pattern);
}
