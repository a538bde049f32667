/*
 * Checks how the control hands init, move, input and draw to the mode its scene stack holds, and
 * which numbers the real factory answers with an empty handle. The test's factory gives every mode
 * a pointer to one shared string, so the steps and their order are compared as plain text.
 */
#include "game/menus/adv_mode_control.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/mouse.h"
#include "frame/virtual_key.h"
#include "game/engine/scenario_engine.h"
#include "game/menus/adv_mode.h"
#include "game/menus/adv_mode_factory.h"

namespace {

// A mode that notes each step it gets as "<n><step>".
class NotingMode : public CAdvMode {
public:
    NotingMode(int n, std::string* log) : n_(n), log_(log) {}
    void OnInit() override { Note("i"); }
    void OnMove(CPlane*) override { Note("m"); }
    void OnDraw(CPlane*) override { Note("d"); }
    // Writes "k" only when both handles are set; a key or mouse lost on the way would show as "-".
    void OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) override { Note(key && mouse ? "k" : "-"); }

private:
    void Note(const char* what) { *log_ += std::to_string(n_) + what + " "; }
    int n_;
    // Not owned: the string must outlive the modes, so the test declares it before the control.
    std::string* log_;
};

class NotingFactory : public ISceneFactory {
public:
    explicit NotingFactory(std::string* log) : log_(log) {}
    smart_ptr<IScene> CreateScene(int n) override {
        // Stands for a number without a mode; the jump to 7 below relies on it.
        if (n == 7) return smart_ptr<IScene>();
        return MakeSmart<NotingMode>(n, log_);
    }

private:
    std::string* log_;
};

TEST(AdvModeFactoryTest, NumbersWithoutAModeGiveAnEmptyHandle) {
    CScenarioEngine engine;
    CAdvModeFactory factory(&engine);
    for (int n : {-1, 7, 16, 1000}) EXPECT_FALSE(factory.CreateMode(n)) << n;
    EXPECT_EQ(factory.GetEngine(), &engine);
}

TEST(AdvModeControlTest, InputGoesToTheTopModeOnlyAndSkipsAnEmptyEntry) {
    std::string log;
    CAdvModeControl control;
    control.SetSceneFactory(MakeSmart<NotingFactory>(&log));
    smart_ptr<CKeyBase> key = MakeSmart<CVirtualKey>();
    auto mouse = MakeSmart<CMouse>();

    control.OnInput(key, mouse);  // empty stack: nothing
    control.JumpScene(2);
    control.OnMove(nullptr);
    control.OnInput(key, mouse);
    control.OnDraw(nullptr);
    // Init is noted once and before the first move, and the input sent to the empty stack left no
    // trace.
    EXPECT_EQ(log, "2i 2m 2k 2d ");
    EXPECT_EQ(control.GetMode().get(), dynamic_cast<CAdvMode*>(control.GetScene().get()));

    // A number without a mode stays on the stack as an empty entry that runs
    // nothing until the next jump replaces it.
    log.clear();
    control.JumpScene(7);
    control.OnMove(nullptr);
    control.OnInput(key, mouse);
    control.OnDraw(nullptr);
    EXPECT_EQ(log, "");
    EXPECT_EQ(control.GetSceneNo(), 7);
    EXPECT_FALSE(control.GetMode());
}

}  // namespace
