// Each of the 42 script commands run in a one-message scenario against the
// engine, with what it changed checked: the picture state, the effect slots,
// the popup window, the variables and system flags, the sound players' calls
// (through logging sounds), the mode stack's requests, the pending scenario
// and the choice list.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "game/shell/game_numbers.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/game/engine/engine_views.h"
#include "tests/game/engine/story_engine_fixture.h"

namespace {

using F = StoryEngineFixture;

// What the commands with no effect must leave alone.
std::string StateOf(F& f) {
    // Builds one flat string, so a single comparison covers many fields and a mismatch prints both
    // states in full. A field that a command could change is guarded here only if it is part of
    // the string.
    CScenarioEngine& e = f.engine;
    std::string s = "bg " + std::to_string(e.GetBgNumber()) + "/" + std::to_string(Probe(e).previousBg) + "/" +
                    std::to_string(Probe(e).bgEffect) + "/" + std::to_string(Probe(e).bgFade.current);
    for (int i = 0; i < 3; ++i) {
        s += " c" + std::to_string(e.GetCharacterId(i)) + "/" + std::to_string(Probe(e).previousChara[i]) + "/" +
             std::to_string(Probe(e).charaEffect[i]) + "/" + std::to_string(Probe(e).charaFade[i].current) + "/" +
             std::to_string(Probe(e).slotOrder[i]);
    }
    // Slots count by visibility alone: an altered counter, fade or background number in a slot
    // would not show up in the string.
    for (int i = 0; i < 16; ++i) s += Probe(e).effectSlots[i].visible ? "V" : "-";
    s += " name " + std::to_string(e.GetNameString()) + " bgm " + std::to_string(e.GetBgmNumber());
    s += " popups " + std::to_string(e.GetPopup()->GetItems().size());
    s += " jumps " + std::to_string(f.modes->jumps.size()) + " pending " + e.GetScenarioName();
    s += " choices " + std::to_string(e.GetChoiceList().size()) + " read " + std::to_string(Probe(e).reveal.start);
    // A sample of variables, not the whole table: 1 to 3 are heroine 0's values, and the others
    // are indices that the command cases also use. A new command without effect that might touch
    // another index needs it added here.
    for (int v : {1, 2, 3, 5, 9, 60, 61}) s += " v" + std::to_string(f.vars->GetVar(v));
    for (int g : Probe(e).gameOptions) s += " " + std::to_string(g);
    return s;
}

// One scenario run. The test calls before on a fresh fixture, clears the recorded mode jumps, runs
// message and then calls check on the same fixture.
struct CommandCase {
    // Kept as a bare pointer, so it must point at text that outlives the list. The loops below
    // pass their tag, a string literal, and not the temporary std::string they build for the
    // message.
    const char* name;
    // Only the mode jumps are cleared after this step. A setup that plays sounds or music must
    // take the log itself, or its entries turn up in what check compares.
    std::function<void(F&)> before;
    std::string message;
    // An ASSERT in here returns from this function only; the loop then goes on with the next case.
    std::function<void(F&)> check;
};

// Stands in where a case needs no setup. The loop calls before unconditionally, and an empty
// std::function would throw there.
void Nothing(F&) {}

// The checks capture nothing, so they stay valid after the list is returned. A case made in a loop
// over tags therefore cannot refer to its tag in the check, and one check has to hold for the
// whole group.
std::vector<CommandCase> Cases() {
    std::vector<CommandCase> c;
    // 1 BGCG
    c.push_back({"BGCG with an effect starts its transition at phase 0", Nothing, "<BGCG 2, 12>a<HR>", [](F& f) {
                     // The new number is stored at once, while the fade counter says how far the
                     // transition has come: 0 is its beginning and 256 its end. The previous
                     // number is -1 because nothing was shown before.
                     EXPECT_EQ(f.engine.GetBgNumber(), 2);
                     EXPECT_EQ(Probe(f.engine).previousBg, -1);
                     EXPECT_EQ(Probe(f.engine).bgEffect, 12);
                     EXPECT_EQ(Probe(f.engine).bgFade.current, 0);
                 }});
    // The setup shows picture 1 so that there is a previous number to keep. The tag is in lower
    // case here, which shows that command names match regardless of case. With no effect the
    // counter goes straight to 256.
    c.push_back({"BGCG without an effect changes at once, keeping the previous number",
                 [](F& f) { f.Run("<BGCG 1>a<HR>"); }, "<bgcg 2>a<HR>",
                 [](F& f) {
                     EXPECT_EQ(f.engine.GetBgNumber(), 2);
                     EXPECT_EQ(Probe(f.engine).previousBg, 1);
                     EXPECT_EQ(Probe(f.engine).bgEffect, 0);
                     EXPECT_EQ(Probe(f.engine).bgFade.current, 256);
                 }});
    // Flag 106 at 0 turns transitions off. The 12 given in the tag is then dropped, and effect 0
    // with the counter at 256 is the same result as for a tag without an effect.
    c.push_back({"BGCG with transitions switched off shows the picture at once", [](F& f) { f.vars->SetFlag(106, 0); },
                 "<BGCG 3, 12>a<HR>",
                 [](F& f) {
                     EXPECT_EQ(f.engine.GetBgNumber(), 3);
                     EXPECT_EQ(Probe(f.engine).bgEffect, 0);
                     EXPECT_EQ(Probe(f.engine).bgFade.current, 256);
                     // Its list name holds "cg_n001", the first CG.
                     EXPECT_EQ(f.vars->GetFlag(1100), 1);
                 }});
    // A number that cannot be used does not leave the old picture standing: the background becomes
    // -1 and picture 1 moves to the previous number. The tag with the extra letter ends the same
    // way, so it is taken as a BGCG and not skipped like an unknown tag. No CG is marked as seen.
    for (const char* tag : {"<BGCG 4, 12>", "<BGCG -2, 12>", "<BGCGX 1>"}) {
        c.push_back({tag, [](F& f) { f.Run("<BGCG 1>a<HR>"); }, std::string(tag) + "a<HR>",
                     [](F& f) {
                         EXPECT_EQ(f.engine.GetBgNumber(), -1);
                         EXPECT_EQ(Probe(f.engine).previousBg, 1);
                         EXPECT_EQ(f.vars->GetFlag(1100), 0);
                     }});
    }
    // 2 StandCharaIn: a free slot, then three slots, then an occupied one.
    c.push_back({"StandCharaIn into a free slot", Nothing, "<StandCharaIn 1, 2, 7>a<HR>", [](F& f) {
                     // The arguments are character, slot and effect: character 1 enters slot 2
                     // with effect 7. Its counter starts at 0 and runs upwards, hence down is
                     // false.
                     EXPECT_EQ(f.engine.GetCharacterId(2), 1);
                     EXPECT_EQ(Probe(f.engine).previousChara[2], -1);
                     EXPECT_EQ(Probe(f.engine).charaEffect[2], 7);
                     EXPECT_EQ(Probe(f.engine).charaFade[2].current, 0);
                     EXPECT_FALSE(Probe(f.engine).charaFade[2].down);
                     // The order list holds slot numbers, not characters, with the latest slot in
                     // front and -1 for places not yet used.
                     EXPECT_EQ(Probe(f.engine).slotOrder, (std::array<int, 3>{2, -1, -1}));
                 }});
    // The three tags also cover the ways to separate arguments: a comma, a space, and two commas
    // in a row. The doubled comma counts as one separator, so the last tag puts character 2 into
    // slot 2 and gives no effect.
    c.push_back({"StandCharaIn into three slots orders them most recent first", Nothing,
                 "<StandCharaIn 0,0><StandCharaIn 1 1><StandCharaIn 2,,2>a<HR>", [](F& f) {
                     EXPECT_EQ(Probe(f.engine).slotOrder, (std::array<int, 3>{2, 1, 0}));
                     EXPECT_EQ(Standing(f.engine), (std::array<int, 3>{0, 1, 2}));
                     EXPECT_EQ(Probe(f.engine).charaFade[0].current, 256);
                 }});
    // The setup leaves the order as 2, 1, 0. Slot 1 stands second, so it changes places with the
    // front one and the order becomes 1, 2, 0. Character 1, who stood there, becomes the previous
    // character while character 0 enters with effect 5.
    c.push_back({"StandCharaIn into an occupied slot swaps it to the front and keeps the previous character",
                 [](F& f) { f.Run("<StandCharaIn 0,0><StandCharaIn 1,1><StandCharaIn 2,2>a<HR>"); },
                 "<StandCharaIn 0, 1, 5>a<HR>",
                 [](F& f) {
                     EXPECT_EQ(Probe(f.engine).slotOrder, (std::array<int, 3>{1, 2, 0}));
                     EXPECT_EQ(f.engine.GetCharacterId(1), 0);
                     EXPECT_EQ(Probe(f.engine).previousChara[1], 1);
                     EXPECT_EQ(Probe(f.engine).charaEffect[1], 5);
                     EXPECT_EQ(Probe(f.engine).charaFade[1].current, 0);
                 }});
    // Characters and slots both run from 0 to 2. A value on either side of that range, or a
    // missing slot, leaves the slots and their order untouched; unlike a bad BGCG number, it
    // clears nothing.
    for (const char* tag : {"<StandCharaIn 3, 0>", "<StandCharaIn -1, 0>", "<StandCharaIn 0, 3>",
                            "<StandCharaIn 0, -1>", "<StandCharaIn 0>"}) {
        c.push_back({tag, Nothing, std::string(tag) + "a<HR>", [](F& f) {
                         EXPECT_EQ(Standing(f.engine), (std::array<int, 3>{-1, -1, -1}));
                         EXPECT_EQ(Probe(f.engine).slotOrder, (std::array<int, 3>{-1, -1, -1}));
                     }});
    }
    // 3 StandCharaOut
    c.push_back({"StandCharaOut with an effect fades the character out", [](F& f) { f.Run("<StandCharaIn 1,0>a<HR>"); },
                 "<StandCharaOut 0, 9>a<HR>",
                 [](F& f) {
                     // The character number stays in the slot during the fade, since the leaving
                     // figure is still to be drawn. The counter starts from 256 with down set, so
                     // it runs towards 0.
                     EXPECT_EQ(f.engine.GetCharacterId(0), 1);
                     EXPECT_EQ(Probe(f.engine).charaEffect[0], 9);
                     EXPECT_EQ(Probe(f.engine).charaFade[0].current, 256);
                     EXPECT_TRUE(Probe(f.engine).charaFade[0].down);
                 }});
    c.push_back({"StandCharaOut without an effect empties the slot at once",
                 [](F& f) { f.Run("<StandCharaIn 1,0,4>a<HR>"); }, "<StandCharaOut 0>a<HR>",
                 [](F& f) {
                     // The end state of a fade-out is written directly: no character, no previous
                     // one, counter at 0. The effect 4 left over from the entrance is cleared as
                     // well.
                     EXPECT_EQ(f.engine.GetCharacterId(0), -1);
                     EXPECT_EQ(Probe(f.engine).previousChara[0], -1);
                     EXPECT_EQ(Probe(f.engine).charaEffect[0], 0);
                     EXPECT_EQ(Probe(f.engine).charaFade[0].current, 0);
                     EXPECT_TRUE(Probe(f.engine).charaFade[0].down);
                 }});
    // 6 SEPLAY
    c.push_back({"SEPLAY alone plays once when stopped", Nothing, "<SEPLAY 1>a<HR>", [](F& f) {
                     // The command itself only loads the sound; the start waits for the next step
                     // of the sound player. Without this call the log would lack its "se1p" entry.
                     // A small l in the log stands for a load that plays once, a capital L for one
                     // that loops.
                     f.StepSounds();
                     EXPECT_EQ(f.TakeSeLog(), "se1l se1p ");
                 }});
    c.push_back({"SEPLAY with a positive count loops", Nothing, "<SEPLAY 1, 1>a<HR>", [](F& f) {
                     f.StepSounds();
                     EXPECT_EQ(f.TakeSeLog(), "se1L se1p ");
                 }});
    // The count keeps its sign in the countdown, which tells a repeat with pauses from a plain
    // loop, and the third argument becomes the end of the pause counter.
    c.push_back({"SEPLAY with a negative count repeats with pauses", Nothing, "<SEPLAY 4, -3, 30>a<HR>", [](F& f) {
                     EXPECT_EQ(f.soundEffects->m_countdown[4], -3);
                     EXPECT_EQ(f.soundEffects->m_pause[4].end, 30);
                 }});
    // The least int has no positive counterpart, so negating it would overflow. The stored count
    // is one higher, -INT_MAX, which can be negated.
    c.push_back({"SEPLAY with the least count does not overflow", Nothing, "<SEPLAY 2, -2147483648, 0>a<HR>",
                 [](F& f) { EXPECT_EQ(f.soundEffects->m_countdown[2], -INT_MAX); }});
    // Sounds are numbered 0 to 4. A number outside is dropped before anything is loaded, so the
    // log stays empty even after a step.
    for (const char* tag : {"<SEPLAY 5>", "<SEPLAY -1>"}) {
        c.push_back({tag, Nothing, std::string(tag) + "a<HR>", [](F& f) {
                         f.StepSounds();
                         EXPECT_EQ(f.TakeSeLog(), "");
                     }});
    }
    // 7 SESTOP
    c.push_back({"SESTOP n stops that sound",
                 [](F& f) { f.Run("<SEPLAY 1><SEPLAY 2>a<HR>"), f.StepSounds(), f.TakeSeLog(); }, "<SESTOP 2>a<HR>",
                 [](F& f) { EXPECT_EQ(f.TakeSeLog(), "se2s "); }});
    // A single stop and a stop of all differ in the log: one sound gets an s entry, while -1 gives
    // an x, a release, for each loaded sound. The setup empties the log so that the loads and
    // starts do not count.
    c.push_back({"SESTOP -1 stops every sound",
                 [](F& f) { f.Run("<SEPLAY 1><SEPLAY 2>a<HR>"), f.StepSounds(), f.TakeSeLog(); }, "<SESTOP -1>a<HR>",
                 [](F& f) { EXPECT_EQ(f.TakeSeLog(), "se1x se2x "); }});
    // 8, 9 BGMPLAY, BGMFADEPLAY
    c.push_back({"BGMPLAY alone loops and marks the music heard", Nothing, "<BGMPLAY 7>a<HR>", [](F& f) {
                     // Music is loaded and started within the command, with no step of the player
                     // in between as sound effects need. The heard flag is 1000 plus the music
                     // number, here 1007.
                     EXPECT_EQ(f.TakeBgmLog(), "bgm7L bgm7p ");
                     EXPECT_EQ(f.engine.GetBgmNumber(), 7);
                     EXPECT_TRUE(f.engine.GetBgmLoop());
                     EXPECT_EQ(f.vars->GetFlag(1007), 1);
                 }});
    // The second argument switches looping: 0 turns the capital L of the load into a small one.
    // The heard flag is set all the same.
    c.push_back({"BGMPLAY with 0 plays once", Nothing, "<BGMPLAY 7, 0>a<HR>", [](F& f) {
                     EXPECT_EQ(f.TakeBgmLog(), "bgm7l bgm7p ");
                     EXPECT_FALSE(f.engine.GetBgmLoop());
                     EXPECT_EQ(f.vars->GetFlag(1007), 1);
                 }});
    // The player sees the same two calls as for BGMPLAY, a looping load and a start, and the heard
    // flag follows the same rule: 1000 + 3.
    c.push_back({"BGMFADEPLAY plays and marks the music heard", Nothing, "<BGMFADEPLAY 3>a<HR>", [](F& f) {
                     EXPECT_EQ(f.TakeBgmLog(), "bgm3L bgm3p ");
                     EXPECT_EQ(f.engine.GetBgmNumber(), 3);
                     EXPECT_EQ(f.vars->GetFlag(1003), 1);
                 }});
    // Music 7 is accepted above and 8 is not. A refused number makes no call to the player and
    // leaves the engine's music number at -1.
    for (const char* tag : {"<BGMPLAY 8>", "<BGMPLAY -3>", "<BGMFADEPLAY -1>"}) {
        c.push_back({tag, Nothing, std::string(tag) + "a<HR>", [](F& f) {
                         EXPECT_EQ(f.TakeBgmLog(), "");
                         EXPECT_EQ(f.engine.GetBgmNumber(), -1);
                     }});
    }
    // 10, 11 BGMSTOP, BGMFADESTOP
    for (const char* tag : {"<BGMSTOP>", "<BGMFADESTOP>"}) {
        // Both commands come down to one stop call. The engine and the music player each keep a
        // current number, and both must go back to -1, or one would still believe that music 2 is
        // playing.
        c.push_back({tag, [](F& f) { f.Run("<BGMPLAY 2>a<HR>"), f.TakeBgmLog(); }, std::string(tag) + "a<HR>",
                     [](F& f) {
                         EXPECT_EQ(f.TakeBgmLog(), "bgm2s ");
                         EXPECT_EQ(f.engine.GetBgmNumber(), -1);
                         EXPECT_EQ(f.music->GetCurrent(), -1);
                     }});
    }
    // 12 .. 15 effect slots
    c.push_back({"EFFECTON starts the screen shake in slot 8", Nothing, "<EFFECTON 0>a<HR>", [](F& f) {
                     // The argument 0 names the effect, not the slot: this effect lives in slot 8
                     // with fade 200. The slot's settings and the fade object are held in two
                     // arrays under the same index, so both are checked.
                     const EffectSlot& slot = Probe(f.engine).effectSlots[8];
                     EXPECT_TRUE(Probe(f.engine).effects[8]);
                     EXPECT_EQ(slot.fadeId, 200);
                     EXPECT_TRUE(slot.visible);
                     EXPECT_EQ(slot.bgNumber, -1);
                     EXPECT_EQ((std::vector<int>{slot.alpha.current, slot.alpha.start, slot.alpha.end, slot.alpha.step,
                                                 slot.alpha.subStep}),
                               (std::vector<int>{0, 0, 255, 10, 0}));
                 }});
    // The arguments are slot, start, end and step, and the current value is set to the start.
    // Neither slot has been switched on before, so the counter is written regardless. The second
    // tag counts down from 200 to 0, which needs a negative step.
    c.push_back(
        {"EFFECTCHANGE sets the slot's counter, its step 1 by default", Nothing,
         "<EFFECTCHANGE 8, 10, 100><EFFECTCHANGE 3 200 0 -4>a<HR>", [](F& f) {
             const CClampCounter& a = Probe(f.engine).effectSlots[8].alpha;
             EXPECT_EQ((std::vector<int>{a.current, a.start, a.end, a.step}), (std::vector<int>{10, 10, 100, 1}));
             const CClampCounter& b = Probe(f.engine).effectSlots[3].alpha;
             EXPECT_EQ((std::vector<int>{b.current, b.start, b.end, b.step}), (std::vector<int>{200, 200, 0, -4}));
         }});
    // Unlike EFFECTON, this command takes the slot number, so the effect started with 0 is ended
    // with 8.
    c.push_back({"EFFECTOFF releases the slot's fade", [](F& f) { f.Run("<EFFECTON 0>a<HR>"); }, "<EFFECTOFF 8>a<HR>",
                 [](F& f) {
                     EXPECT_FALSE(Probe(f.engine).effects[8]);
                     EXPECT_FALSE(Probe(f.engine).effectSlots[8].visible);
                 }});
    // Of the three tags only the first succeeds. Background 9 does not exist, so slot 8 keeps
    // background 1, and slot 2 has no fade to capture into, so it stays at -1.
    c.push_back({"EFFECTBG captures a background into an existing fade", [](F& f) { f.Run("<EFFECTON 0>a<HR>"); },
                 "<EFFECTBG 8, 1><EFFECTBG 8, 9><EFFECTBG 2, 1>a<HR>",
                 [](F& f) {
                     EXPECT_EQ(Probe(f.engine).effectSlots[8].bgNumber, 1);
                     EXPECT_EQ(Probe(f.engine).effectSlots[2].bgNumber, -1);
                 }});
    // Slots and option words both run from 0 to 15, and each message tries the index on either
    // side of that range. Slot 8 is switched on first, so that a write or release gone astray has
    // something to disturb.
    for (const char* tags : {"<EFFECTCHANGE 16, 1, 2><EFFECTCHANGE -1, 1, 2>", "<EFFECTOFF 16><EFFECTOFF -1>",
                             "<EFFECTBG 16, 1><EFFECTBG -1, 1>", "<GAMEOPTION 16, 1><GAMEOPTION -1, 1>"}) {
        c.push_back({tags, [](F& f) { f.Run("<EFFECTON 0>a<HR>"); }, std::string(tags) + "a<HR>",
                     [](F& f) {
                         EXPECT_TRUE(Probe(f.engine).effectSlots[8].visible);
                         EXPECT_TRUE(Probe(f.engine).effects[8]);
                         for (int g : Probe(f.engine).gameOptions) EXPECT_EQ(g, 0);
                     }});
    }
    // 16 GAMEOPTION, 17 SetReadPosition
    c.push_back({"GAMEOPTION writes its word", Nothing, "<GAMEOPTION 15, 9>a<HR>",
                 [](F& f) { EXPECT_EQ(Probe(f.engine).gameOptions[15], 9); }});
    c.push_back({"SetReadPosition sets where messages start to be revealed", Nothing, "<SetReadPosition 12>a<HR>",
                 [](F& f) { EXPECT_EQ(Probe(f.engine).reveal.start, 12); }});
    // 19 goscene
    c.push_back({"goscene requests the scenario and ends the pass", Nothing, "<goscene demo_b><BGCG 1>a<HR>", [](F& f) {
                     // The bare name is completed to a path with its folder and ending. The change
                     // is only requested here, but the tags after it are not run: the background
                     // is still -1.
                     EXPECT_EQ(f.engine.GetScenarioName(), "scenario/demo_b.html");
                     EXPECT_TRUE(f.engine.IsScenarioChanged());
                     EXPECT_EQ(f.engine.GetBgNumber(), -1);
                 }});
    // The start refuses it and stops the story, as for a missing scenario
    // (scenario_diagnostics_test.cpp).
    c.push_back({"goscene with a name too long for a saved game ends the pass like any jump", Nothing,
                 "<goscene abcdefghijklmnopqr><BGCG 1>a<HR>", [](F& f) {
                     EXPECT_EQ(f.engine.GetScenarioName(), "scenario/abcdefghijklmnopqr.html");
                     EXPECT_TRUE(f.engine.IsScenarioChanged());
                     EXPECT_EQ(f.engine.GetBgNumber(), -1);
                 }});
    // With the folder and the ending, these 17 letters make a path of 31 characters; the 18
    // letters of the case before make 32, one too many for a saved game.
    c.push_back({"goscene with the longest name that fits", Nothing, "<goscene abcdefghijklmnopq>a<HR>",
                 [](F& f) { EXPECT_EQ(f.engine.GetScenarioName(), "scenario/abcdefghijklmnopq.html"); }});
    // 20 selectflag
    c.push_back({"selectflag whose branch is 0 makes no jump and the tags go on", [](F& f) { f.vars->SetVar(5, 2); },
                 "<selectflag 5,1,a-01,0 ><flagset 9, 1>a<HR>",
                 [](F& f) {
                     // The arguments are a variable, a value and the scenarios A and B. Variable 5
                     // is 2 and not 1, so B is chosen, and a B of 0 means staying in this
                     // scenario. The flagset behind it shows that the pass goes on.
                     EXPECT_FALSE(f.engine.IsScenarioChanged());
                     EXPECT_EQ(f.vars->GetVar(9), 1);
                 }});
    // Variable 5 equals the value, so A is taken. The jump ends the pass, which is why variable 9
    // stays 0 here and becomes 1 in the case before.
    c.push_back({"selectflag that matches jumps to A and ends the pass", [](F& f) { f.vars->SetVar(5, 1); },
                 "<selectflag 5,1,a-01,0 ><flagset 9, 1>a<HR>",
                 [](F& f) {
                     EXPECT_EQ(f.engine.GetScenarioName(), "scenario/a-01.html");
                     EXPECT_EQ(f.vars->GetVar(9), 0);
                 }});
    // The closing bracket follows B directly, without the space used above, and must not become
    // part of the name.
    c.push_back({"selectflag's B ends with its tag", [](F& f) { f.vars->SetVar(5, 3); },
                 "<selectflag 5,1,a-01,b-02>a<HR>",
                 [](F& f) { EXPECT_EQ(f.engine.GetScenarioName(), "scenario/b-02.html"); }});
    // A missing value makes the command void but does not end the pass, in contrast to autoplay
    // and TextSize without their number.
    c.push_back({"selectflag without V does nothing", Nothing, "<selectflag 5><flagset 9, 1>a<HR>", [](F& f) {
                     EXPECT_FALSE(f.engine.IsScenarioChanged());
                     EXPECT_EQ(f.vars->GetVar(9), 1);
                 }});
    // 23, 24, 26, 27 popups
    c.push_back({"TextIn and BMPIn open popups rising by 8", Nothing, "<TextIn 2, 100, 50, 54><BMPIn 1 10 20 3>a<HR>",
                 [](F& f) {
                     // This has to be an ASSERT: front and back below must not be called on an
                     // empty list. Items keep the order of the tags, so the text comes first and
                     // the picture last.
                     ASSERT_EQ(f.engine.GetPopup()->GetItems().size(), 2u);
                     const CPopupItem& text = *f.engine.GetPopup()->GetItems().front();
                     const CPopupItem& picture = *f.engine.GetPopup()->GetItems().back();
                     EXPECT_EQ((std::vector<int>{text.kind, text.index, text.x, text.y, text.effect}),
                               (std::vector<int>{CPopupItem::kText, 2, 100, 50, 54}));
                     EXPECT_EQ((std::vector<int>{picture.kind, picture.index, picture.x, picture.y, picture.effect}),
                               (std::vector<int>{CPopupItem::kPicture, 1, 10, 20, 3}));
                     EXPECT_EQ((std::vector<int>{text.level.current, text.level.end, text.level.step}),
                               (std::vector<int>{0, 255, 8}));
                 }});
    // Closing does not remove the items: right after the message both are still in the list,
    // marked as closing, with the new effect in place of the one they opened with (54 becomes 7, 3
    // becomes 8).
    c.push_back({"TextOut and BMPOut close them with their effect",
                 [](F& f) { f.Run("<TextIn 2, 100, 50, 54><BMPIn 1 10 20 3>a<HR>"); },
                 "<TextOut 2, 7><BMPOut 1, 8>a<HR>",
                 [](F& f) {
                     const CPopupItem& text = *f.engine.GetPopup()->GetItems().front();
                     const CPopupItem& picture = *f.engine.GetPopup()->GetItems().back();
                     EXPECT_TRUE(text.closing);
                     EXPECT_EQ(text.effect, 7);
                     EXPECT_TRUE(picture.closing);
                     EXPECT_EQ(picture.effect, 8);
                 }});
    // All four arguments are needed, and a negative number opens nothing.
    for (const char* tag : {"<TextIn 2, 100, 50>", "<TextIn -1, 0, 0, 0>", "<BMPIn -2 0 0 0>"}) {
        c.push_back({tag, Nothing, std::string(tag) + "a<HR>",
                     [](F& f) { EXPECT_TRUE(f.engine.GetPopup()->GetItems().empty()); }});
    }
    // 28 SEALLSTOP
    c.push_back({"SEALLSTOP stops every sound and cancels pending starts",
                 [](F& f) { f.Run("<SEPLAY 1>a<HR>"), f.StepSounds(), f.TakeSeLog(); },
                 "<SEPLAY 3><SEPLAY 0, -2, 5><SEALLSTOP>a<HR>",
                 [](F& f) {
                     // The requests of this message are cancelled, every
                     // loaded sound is released.
                     EXPECT_EQ(f.TakeSeLog(), "se3l se0l se0x se1x se3x ");
                     // Steps the player past the pause of 5 given for sound 0. A start or repeat
                     // that had survived the command would now appear in the log.
                     f.StepSounds(10);
                     EXPECT_EQ(f.TakeSeLog(), "");
                     for (int n : f.soundEffects->m_countdown) EXPECT_EQ(n, 0);
                 }});
    // 30 autoplay
    c.push_back({"autoplay n enters script auto-play", Nothing, "<autoplay 90>a<HR>", [](F& f) {
                     // The number is kept in flag 124, and auto-play itself is a mode of its own,
                     // 10, requested from the mode stack.
                     EXPECT_TRUE(f.engine.IsScriptAutoPlay());
                     EXPECT_EQ(f.vars->GetFlag(124), 90);
                     EXPECT_EQ(f.modes->jumps, (std::vector<int>{10}));
                 }});
    // The setup puts mode 10 on the stack and 1 in flag 2. The command then requests mode 1 and
    // sets flag 127. The jump list is cleared after the setup, so the one entry comes from the
    // command.
    c.push_back({"autoplay 0 in mode 10 leaves it for the mode to resume",
                 [](F& f) {
                     Probe(f.engine).scriptAutoPlay = true;
                     f.modes->PushScene(10);
                     f.vars->SetFlag(2, 1);
                 },
                 "<autoplay 0>a<HR>",
                 [](F& f) {
                     EXPECT_FALSE(f.engine.IsScriptAutoPlay());
                     EXPECT_EQ(f.vars->GetFlag(127), 1);
                     EXPECT_EQ(f.modes->jumps, (std::vector<int>{1}));
                 }});
    // Without mode 10 on the stack there is nothing to leave, so no jump is requested and flag 127
    // stays 0.
    c.push_back({"autoplay 0 elsewhere only clears the flag", [](F& f) { Probe(f.engine).scriptAutoPlay = true; },
                 "<autoplay 0>a<HR>",
                 [](F& f) {
                     EXPECT_FALSE(f.engine.IsScriptAutoPlay());
                     EXPECT_EQ(f.vars->GetFlag(127), 0);
                     EXPECT_TRUE(f.modes->jumps.empty());
                 }});
    // 31 TextSize
    c.push_back({"TextSize sets the popup texts' size; 0 or less is ignored", Nothing,
                 "<TextSize 30><TextSize 0><TextSize -4>a<HR>",
                 [](F& f) { EXPECT_EQ(f.popupTexts->GetFontSize(), 30); }});
    // The limit is inclusive: 480 is accepted and 481 is not. A refused size leaves the last good
    // one in place.
    c.push_back({"TextSize past the screen's height is ignored", Nothing,
                 "<TextSize 480><TextSize 481><TextSize 2147483647>a<HR>",
                 [](F& f) { EXPECT_EQ(f.popupTexts->GetFontSize(), 480); }});
    // A missing or unreadable number stops the remaining tags, so the flagset has no effect. The
    // size stays at 16, the value the popup texts start with.
    for (const char* tag : {"<autoplay>", "<TextSize x>"}) {
        c.push_back({"without its number the pass ends", Nothing, std::string(tag) + "<flagset 9, 1>a<HR>", [](F& f) {
                         EXPECT_EQ(f.vars->GetVar(9), 0);
                         EXPECT_FALSE(f.engine.IsScriptAutoPlay());
                         EXPECT_EQ(f.popupTexts->GetFontSize(), 16);
                     }});
    }
    // 32 NameString
    c.push_back({"NameString takes any readable number down to -1", Nothing, "<NameString 7><NameString -2>a<HR>",
                 [](F& f) { EXPECT_EQ(f.engine.GetNameString(), 7); }});
    // The setup writes a name number directly, because otherwise a command that did nothing would
    // pass as well. The value -1 is a valid argument, whereas the -2 of the case before is ignored
    // and leaves 7.
    c.push_back({"NameString -1 shows none", [](F& f) { Probe(f.engine).nameString = 2; }, "<NameString -1>a<HR>",
                 [](F& f) { EXPECT_EQ(f.engine.GetNameString(), -1); }});
    // 33 .. 41 variables
    c.push_back({"love commands add to and take from heroine h's three values", Nothing,
                 "<love1up 0, 5><love2up 0, 3><love3up 0, 4><love1down 0, 1><love2down 0 1><love3down 0,2>"
                 "<love1up 6, 9><love1up -1, 9>a<HR>",
                 [](F& f) {
                     // Value k of heroine h is variable 3h + k, with k from 1 to 3. For heroine 0
                     // this gives 5 - 1 = 4, 3 - 1 = 2 and 4 - 2 = 2. Heroines run from 0 to 5, so
                     // heroine 6, whose first value would be variable 19, and heroine -1 change
                     // nothing.
                     EXPECT_EQ(f.vars->GetVar(1), 4);
                     EXPECT_EQ(f.vars->GetVar(2), 2);
                     EXPECT_EQ(f.vars->GetVar(3), 2);
                     EXPECT_EQ(f.vars->GetVar(0), 0);
                     EXPECT_EQ(f.vars->GetVar(19), 0);
                 }});
    c.push_back({"flagsetcheck sets F when the affection reaches t",
                 [](F& f) {
                     f.vars->SetVar(4, 2);  // heroine 1: love1 2, love2 3
                     f.vars->SetVar(5, 3);
                 },
                 "<flagsetcheck 1, 0, 5, 60, 1><flagsetcheck 1, 1, 4, 61, 1><flagsetcheck 6, 0, 0, 62, 1>a<HR>",
                 [](F& f) {
                     // With 0 as second argument the affection is 2 + 3 = 5, which reaches 5;
                     // equality is enough. With 1 it stays below 4. Heroine 6 does not exist and
                     // is ignored, although a threshold of 0 would be reached by a plain 0.
                     EXPECT_EQ(f.vars->GetVar(60), 1);
                     EXPECT_EQ(f.vars->GetVar(61), 0);
                     EXPECT_EQ(f.vars->GetVar(62), 0);
                 }});
    c.push_back({"flagsetcomp compares two heroines' affection plus d",
                 [](F& f) {
                     f.vars->SetVar(1, 10);          // heroine 0 love1
                     f.vars->SetVar(4, 7);           // heroine 1 love1
                     f.vars->SetVar(9, 2147483647);  // heroine 2 love3
                 },
                 "<flagsetcomp 0, 1, 2, 3, 60, 1><flagsetcomp 0, 1, 2, 4, 61, 1><flagsetcomp 0, 2, 3, 1, 62, 1>"
                 "<flagsetcomp 2, 0, 3, 1, 63, 1>a<HR>",
                 [](F& f) {
                     // Heroine 0 has 10 and heroine 1 has 7: 10 reaches 7 + 3 but not 7 + 4. In
                     // the third tag 0 is compared with INT_MAX + 1, a sum that does not fit an
                     // int and, if it wrapped to a negative number, would set variable 62.
                     EXPECT_EQ(f.vars->GetVar(60), 1);
                     EXPECT_EQ(f.vars->GetVar(61), 0);
                     EXPECT_EQ(f.vars->GetVar(62), 0);
                     // INT_MAX >= 0 + 1, compared without overflow.
                     EXPECT_EQ(f.vars->GetVar(63), 1);
                 }});
    c.push_back({"flagset writes a variable; an index past 4096 is not written", Nothing,
                 "<flagset 70, 3><flagset 4096, 1><flagset 4097, 1>a<HR>", [](F& f) {
                     // The second check reads the variable just below the limit, to show that the
                     // writes at the edge did not land on a neighbour.
                     EXPECT_EQ(f.vars->GetVar(70), 3);
                     EXPECT_EQ(f.vars->GetVar(4095), 0);
                 }});
    // 42 select
    c.push_back({"select offers the passing cases and opens the choice mode",
                 [](F& f) {
                     f.vars->SetVar(60, 1);
                     // Clears any guard already running, so that the one seen in the check can
                     // only come from the select.
                     f.mouse->SetGuardTime(0);
                     // Leaves three transitions unfinished: the background fading in, character 0
                     // entering and character 1 leaving. The select has to bring each to its end,
                     // and without this setup that would not be visible.
                     f.Run("<BGCG 1, 12><StandCharaIn 0, 0, 3><StandCharaIn 1, 1><StandCharaOut 1, 5>a<HR>");
                 },
                 "<select><case 0,a-01,0,0><BGCG 2><case 1,a-02,60,1><case 2,a-03,61,9></select><flagset 9, 1>a<HR>",
                 [](F& f) {
                     // Case 1 passes because variable 60 is 1, as it asks; case 2 asks for 9 in
                     // variable 61, which is 0, and is left out. Comparing whole lists also covers
                     // the order and the scenario names.
                     CChoiceList expected;
                     expected.Add(0, "a-01");
                     expected.Add(1, "a-02");
                     EXPECT_EQ(f.engine.GetChoiceList(), expected);
                     EXPECT_EQ(f.modes->jumps, (std::vector<int>{3}));
                     // The mouse is guarded for 10 frames.
                     EXPECT_TRUE(f.mouse->IsGuard());
                     // Counts the guard exactly: it still holds after nine flushes and ends with
                     // the tenth.
                     for (int i = 0; i < 9; ++i) f.mouse->Flush();
                     EXPECT_TRUE(f.mouse->IsGuard());
                     f.mouse->Flush();
                     EXPECT_FALSE(f.mouse->IsGuard());
                     // The tag inside the block is skipped; the one after it runs.
                     EXPECT_EQ(f.engine.GetBgNumber(), 1);
                     // Unlike a jump, an offered choice does not end the pass, so commands behind
                     // the block still run.
                     EXPECT_EQ(f.vars->GetVar(9), 1);
                     // Every transition is finished: the leaving character is out.
                     EXPECT_EQ(Probe(f.engine).bgFade.current, 256);
                     // Finished means a different number for each direction: 256 for the character
                     // who entered, 0 for the one who left.
                     EXPECT_EQ(Probe(f.engine).charaFade[0].current, 256);
                     EXPECT_EQ(Probe(f.engine).charaFade[1].current, 0);
                 }});
    // No button to click would leave the player before a darkened scene:
    // the story stops instead, as for a jump that cannot be taken.
    c.push_back({"select whose cases all fail offers nothing and stops the story", Nothing,
                 "<select><case 0,a-01,5,1></select><flagset 9, 1>a<HR>", [](F& f) {
                     // Variable 5 is 0 and the only case asks for 1, so the list stays empty.
                     EXPECT_TRUE(f.engine.GetChoiceList().empty());
                     EXPECT_TRUE(f.modes->jumps.empty()) << "no choice mode";
                     EXPECT_TRUE(f.engine.IsStopped());
                     EXPECT_EQ(f.vars->GetFlag(flag::kStoryBroken), 1) << "the title comes back";
                     EXPECT_EQ(f.vars->GetVar(9), 0) << "the message's commands after the block do not run";
                 }});
    c.push_back({"select without its end shows what it read", Nothing,
                 "<select><case 0,a-01,0,0><case 1,a-02,0,0>a<HR>", [](F& f) {
                     // The end of the message closes the open block, and the choice mode is
                     // requested as if the end tag were there.
                     EXPECT_EQ(f.engine.GetChoiceList().size(), 2u);
                     EXPECT_EQ(f.modes->jumps, (std::vector<int>{3}));
                 }});
    // All five cases pass their condition, so the limit of four is what drops the last one.
    c.push_back({"select with five passing cases shows four", Nothing,
                 "<select><case 0,a,0,0><case 1,b,0,0><case 2,c,0,0><case 3,d,0,0><case 4,e,0,0></select>a<HR>",
                 [](F& f) { EXPECT_EQ(f.engine.GetChoiceList().size(), 4u); }});
    return c;
}

TEST(ScriptCommandsTest, EachCommandChangesWhatItShould) {
    for (const CommandCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so variables, flags, sounds and slots from one case cannot
        // influence the next.
        F f;
        c.before(f);
        // Some setups request modes themselves, for example by pushing mode 10. Clearing the list
        // lets the checks compare it with exactly what the message requested.
        f.modes->jumps.clear();
        // Holds for jumps and stopped stories too: they end the pass over the tags, yet the
        // message itself counts as shown. A failure here ends the whole test, so the cases after
        // it are not run.
        ASSERT_EQ(f.Run(c.message), MessageStep::kShown);
        c.check(f);
    }
}

TEST(ScriptCommandsTest, CommandsWithoutEffectChangeNothing) {
    // Besides commands without effect, the list has a case and a select end outside any block, and
    // an unknown name. None of them may fail the message or leave a trace.
    for (const char* tag : {"<NamePlate 3>", "<FaceMark 2>", "<Scene 第一話, 朝>", "<flatin>", "<flatout>",
                            "<BGMFADEOUT>", "<case 0,a,0,0>", "</select>", "<unknown 1>"}) {
        SCOPED_TRACE(tag);
        F f;
        // Gives the state something to lose: with music and a background set, a tag that stopped
        // or cleared them would show in the comparison.
        f.Run("<BGMPLAY 2><BGCG 1>a<HR>");
        f.TakeBgmLog();
        const std::string before = StateOf(f);
        ASSERT_EQ(f.Run(std::string(tag) + "b<HR>"), MessageStep::kShown);
        EXPECT_EQ(StateOf(f), before);
        // The state string holds the music number but not the calls made to the player, so a stop
        // and restart of the same music would be seen only here.
        EXPECT_EQ(f.TakeBgmLog(), "");
    }
}

TEST(ScriptCommandsTest, TheVoicePlaysOnlyInTheReadingModes) {
    // The first four are the modes in which the story is read; 2 and 10 stand for the others, 10
    // being script auto-play.
    for (int mode : {0, 1, 9, 13, 2, 10}) {
        SCOPED_TRACE(mode);
        // Outlives the engine, whose last voice notes its release.
        std::string voiceLog;
        F f;
        // Must come before the message runs, since the voice has to be made by the logging factory
        // to appear in the log.
        f.engine.SetSoundFactory(MakeSmart<LoggingFactory>(&voiceLog));
        // Flag 2 tells the engine which mode it is in; no mode is pushed on the stack for this
        // test.
        f.vars->SetFlag(2, mode);
        // "ka_" is heroine 1's prefix: her voice is on, as the settings start it.
        f.vars->SetFlag(110, 1);
        f.Run("<VOICE ka_0002 />a<HR>");
        const bool reading = mode == 0 || mode == 1 || mode == 9 || mode == 13;
        // Looks for the start entry, the voice's name followed by p, and not for an empty log, so
        // a voice that was loaded but not started counts as not played.
        EXPECT_EQ(voiceLog.find("ka_0002p") != std::string::npos, reading) << voiceLog;
    }
}

}  // namespace
