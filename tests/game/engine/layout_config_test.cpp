// The layout configuration: every key and what it sets, the objects reading
// it builds, and the lines it rejects (a missing number, a line too long, a
// file with LF line ends), each reported with the file and line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/exceptions.h"
#include "game/engine/html_text.h"
#include "game/engine/next_page_indicator.h"
#include "game/engine/popup_window.h"
#include "game/engine/scenario_engine.h"
#include "game/engine/text_source.h"
#include "game/menus/adv_mode_control.h"
#include "game/shell/button_list.h"
#include "game/shell/gui_button.h"
#include "game/shell/gui_frame.h"
#include "game/shell/html_page_view.h"
#include "game/shell/html_text_plane.h"
#include "game/shell/plane_loader.h"
#include "game/shell/sound_player.h"
#include "game/shell/text_loader.h"
#include "sound/sound_list_player.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/game/engine/engine_views.h"
#include "tests/game/engine/html_text_test_support.h"
#include "tests/game/shell/gui_test_support.h"
#include "tests/graphics/image_test_support.h"

namespace {

// Each test gets a fresh engine holding the lists and players a layout file refers to; it writes a
// file, reads it with Load and looks at the engine. Settings stay in the engine between readings,
// so a second Load in one test starts from what the first one left. Some tests use that, others
// have to undo it.
class LayoutConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture keeps a plain pointer next to the engine's smart_ptr, so a test can look
        // into the RecordingText after handing it over. It never deletes the object itself.
        text = new RecordingText;
        engine.SetTextObject(smart_ptr<CHtmlText>(text, true));
        // What is set here has to be supplied from outside. The marks, the mode control, the
        // button pictures and the screen title are not set, because LoadConfig builds those
        // itself, as the test of a file without keys checks.
        for (PlaneList which : kPlaneLists) engine.SetPlaneList(which, MakeSmart<CPlaneLoaderEx>());
        engine.SetMusicPlayer(MakeSmart<CSoundPlayer>());
        engine.SetSoundEffectPlayer(MakeSmart<CSoundListPlayer>());
        engine.GetPopup()->SetPictureList(MakeSmart<CPlaneLoaderEx>());
        engine.GetPopup()->SetTextList(MakeSmart<CTextLoader>(&bound.screen));
        engine.SetNamePlateList(MakeSmart<CTextLoader>(&bound.screen));
        engine.SetTutorialTexts(MakeSmart<CHtmlPageView>(&bound.screen));
        engine.SetMouse(MakeSmart<CMouse>());

        // The three list files differ in length: three pictures, two texts, one sound. A count
        // read back later therefore also tells which kind of file reached a list.
        pictures = WritePictureList(folder, {2, 2, 2}, "three.txt");
        texts = folder.System("texts.txt");
        folder.Write("texts.txt", Bytes{'a', '\r', '\n', 'b', '\r', '\n'});
        sounds = folder.System("sounds.txt");
        folder.Write("sounds.txt", Bytes{'x', '.', 'w', 'a', 'v', '\r', '\n'});
        folder.Write("part.bmp", MakeBmp(4, 3, std::vector<std::uint32_t>(12, 0x112233)));
    }

    // Writes the lines with CR LF ends and reads them; stderr is kept.
    LayoutRead Load(const std::vector<std::string>& lines, const char* end = "\r\n") {
        // Every line gets the given end, the last one too. Passing "\n" writes the kind of file
        // that LoadConfig refuses as a whole.
        std::string file;
        for (const std::string& line : lines) file += line + end;
        folder.Write("layout.txt", Bytes(file.begin(), file.end()));
        // The capture spans just the reading, and `err` is overwritten by each Load, so it holds
        // what the latest reading printed and nothing from before.
        testing::internal::CaptureStderr();
        const LayoutRead result = engine.LoadConfig(folder.System("layout.txt"));
        err = testing::internal::GetCapturedStderr();
        return result;
    }
    std::string Q(const std::string& s) { return "\"" + s + "\""; }

    // Members are destroyed in reverse order, so the engine goes before the screen that several of
    // its lists were given a pointer to, and before the folder with its files. Keep `engine`
    // declared after both.
    BoundScreen bound;
    TempFolder folder;
    RecordingText* text = nullptr;
    CScenarioEngine engine;
    std::string pictures, texts, sounds, err;
};

TEST_F(LayoutConfigTest, EveryKeySetsWhatItNames) {
    // One line for each key, with values that differ from the defaults checked elsewhere in these
    // tests, so a key that is silently skipped is noticed. The order matters for "#mes_Height" and
    // "#mes_fontsize": the font size takes up the spacing that is set when its line is read.
    const std::vector<std::string> lines = {
        "// the message window",
        "",
        "#mes_width 600",
        "#mes_xy 20, 370",
        "#mes_Height 4",
        "#mes_fontsize 24",
        "#mes_space 6",
        "#mes_parts 10, 360, " + Q(folder.System("part.bmp")) + ", 1, 2, 3",
        "#ProhibitString " + Q(")]!?"),
        "#NamePlate 30, 340",
        "#FaceMark 5, 6",
        "#SkipFrame 3",
        "#AutoPlayFrame 90",
        "#HighMessageSpeed 7",
        "#NormalMessageSpeed 2",
        "#LowMessageSpeed -3",
        "#SpecialMessageSpeed 999",
        "#BG_DEFINE " + Q(pictures),
        "#SE_DEFINE " + Q(sounds),
        "#BGM_DEFINE " + Q(sounds),
        "#SC_DEFINE " + Q(pictures),
        "#FACE_DEFINE " + Q(pictures),
        "#NAME_DEFINE " + Q(pictures),
        "#BUTTON_DEFINE " + Q(pictures),
        "#SELECTBUTTON_DEFINE " + Q(pictures),
        "#POPUPIMAGE_DEFINE " + Q(pictures),
        "#POPUPTEXT_DEFINE " + Q(texts),
        "#POPUPNAME_DEFINE " + Q(texts),
        "#MESNEXT_DEFINE " + Q(pictures),
        "#SCREENTITLE_DEFINE " + Q(pictures),
        "#SYSTEMBG_DEFINE " + Q(pictures),
        "#TUTORIAL_TEXT_DEFINE " + Q(texts),
        "#screentitle_xy 400, 10",
        "#mes_buttonX 500, 440, 8",
        "#mes_buttonB 530, 440, 12",
        "#mes_buttonP 560, 440, 16",
        "#mes_next 600, 450, 5",
        "#backlog_color \"#FF8000\"",
        "#start_scene \"scenario/demo_start.html\"",
    };
    ASSERT_EQ(Load(lines), LayoutRead::kWhole) << err;
    // Silence is part of the check: no key was unknown, and the text from x 20 with width 600 ends
    // at 620, inside the screen's 640.
    EXPECT_EQ(err, "");

    const CTextSource& style = *engine.GetDefaultTextState();
    EXPECT_EQ(style.width, 600);
    EXPECT_EQ(style.lineSpacing, 4);
    EXPECT_EQ(style.size, 24);
    EXPECT_EQ(style.minLineHeight, 28);  // the font size after the spacing
    EXPECT_EQ(style.pitch, 6);
    int x = 0, y = 0;
    engine.GetMessagePos(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(20, 370));

    ASSERT_EQ(Probe(engine).windowParts.size(), 1u);
    const WindowPart& only = Probe(engine).windowParts[0];
    EXPECT_EQ(WidthOf(only.picture.get()), 4);
    EXPECT_EQ(std::make_pair(only.x, only.y), std::make_pair(10, 360));
    // Three trailing numbers are packed one byte each with the first highest: 1, 2, 3 becomes
    // 0x010203.
    EXPECT_EQ(only.word, 0x010203);

    EXPECT_EQ(text->prohibited, ")]!?");
    EXPECT_EQ(std::make_pair(Probe(engine).namePlateX, Probe(engine).namePlateY), std::make_pair(30, 340));
    EXPECT_EQ(std::make_pair(Probe(engine).faceMarkX, Probe(engine).faceMarkY), std::make_pair(5, 6));
    EXPECT_TRUE(Probe(engine).faceMarkSet);
    EXPECT_EQ(engine.GetSkipFrames(), 3);
    EXPECT_EQ(engine.GetAutoPlayFrames(), 90);
    // The four steps come in the order high, normal, low, special. They are kept as written, a
    // negative one and 999 included, since these keys have no range.
    EXPECT_EQ(SpeedSteps(engine), (std::array<int, 4>{7, 2, -3, 999}));

    // Several keys were given the same picture file, so a count of 3 in each list shows that no
    // key was dropped or sent to another key's list.
    for (PlaneList which : kPlaneLists) EXPECT_EQ(engine.GetPlaneList(which)->GetCount(), 3) << int(which);
    EXPECT_EQ(engine.GetSoundEffectPlayer()->GetCount(), 1);
    EXPECT_EQ(engine.GetMusicPlayer()->GetCount(), 1);
    EXPECT_EQ(engine.GetButtonPictures()->GetCount(), 3);
    EXPECT_EQ(engine.GetSelectButtonList()->GetCount(), 3);
    EXPECT_EQ(engine.GetPopup()->GetPictureList()->GetCount(), 3);
    EXPECT_EQ(engine.GetPopup()->GetTextList()->GetCount(), 2);
    EXPECT_EQ(engine.GetNamePlateList()->GetCount(), 2);
    EXPECT_EQ(engine.GetMesNextPictures()->GetCount(), 3);
    EXPECT_EQ(engine.GetScreenTitlePictures()->GetCount(), 3);
    EXPECT_EQ(engine.GetTutorialTexts()->GetPages().GetCount(), 2);

    int mx = 0, my = 0;
    engine.GetMarkX()->GetPos(mx, my);
    EXPECT_EQ(std::make_pair(mx, my), std::make_pair(500, 440));
    engine.GetMarkP()->GetPos(mx, my);
    EXPECT_EQ(std::make_pair(mx, my), std::make_pair(560, 440));
    // The third number of a mark line goes to its button as the base. The cast to a reference
    // throws if the mark's part is not a CGUIButton, so a changed part type also fails here.
    EXPECT_EQ(dynamic_cast<CGUIButton&>(*engine.GetMarkB()->GetPart()).GetBase(), 12);

    // Here the third number is a delay in frames, although the line has the same x, y, n form as
    // the marks.
    const CGameSubTask& next = *engine.GetMesNext();
    EXPECT_EQ(std::make_tuple(next.x, next.y, next.delayFrames), std::make_tuple(600, 450, 5));
    // Red ends up in the low byte: #FF8000 is stored as 0x0080FF, just as a FONT tag's colour is.
    EXPECT_EQ(engine.GetBacklogColor(), 0x0080FFu);
    EXPECT_EQ(engine.GetStartScene(), "scenario/demo_start.html");
}

// The objects that LoadConfig builds must exist after any whole reading, because later code uses
// them without a key having asked for them. The file holds a comment and nothing else, so whatever
// is found here comes from the reading itself and its defaults.
TEST_F(LayoutConfigTest, AFileWithoutKeysStillBuildsTheMarksModesAndLists) {
    ASSERT_EQ(Load({"// nothing"}), LayoutRead::kWhole);
    EXPECT_TRUE(engine.GetModeControl());
    // The control exists but has no mode running yet.
    EXPECT_TRUE(engine.GetModeControl()->IsEnd());
    EXPECT_EQ(engine.GetModeControl()->GetTraceKind(), std::string("mode"));
    EXPECT_TRUE(engine.GetMarkX() && engine.GetMarkB() && engine.GetMarkP());
    EXPECT_TRUE(engine.GetButtonList());
    EXPECT_TRUE(engine.GetScreenTitle());
    EXPECT_TRUE(engine.GetButtonPictures() && engine.GetMesNextPictures() && engine.GetScreenTitlePictures());
    EXPECT_EQ(engine.GetNamePlateList()->GetFontSize(), 22);
    EXPECT_EQ(engine.GetNamePlateList()->GetTextColor(), 120u << 16 | 72u << 8 | 255u);
    EXPECT_EQ(engine.GetPopup()->GetTextList()->GetFontSize(), 22);
    // The mode control makes modes for this engine.
    engine.GetModeControl()->JumpScene(7);
    EXPECT_NO_THROW(engine.GetModeControl()->OnMove(nullptr));
}

TEST_F(LayoutConfigTest, AFileThatCannotBeReadChangesNothing) {
    // An unreadable file is told apart from an empty one: the result is kUnreadable, the reason is
    // kept in GetConfigProblem, and the mode control, which even a file without keys would build,
    // is not made.
    EXPECT_EQ(engine.LoadConfig(folder.System("none.txt")), LayoutRead::kUnreadable);
    const std::string& problem = engine.GetConfigProblem();
    EXPECT_NE(problem.find("none.txt\" not loaded: not found, neither as a file nor in an archive"), std::string::npos)
        << problem;
    EXPECT_FALSE(engine.GetModeControl());
}

// The first scenario is named as the story's jumps name a scenario (the name
// alone) or by its path in the game folder; either way the engine holds the
// path it loads.
TEST_F(LayoutConfigTest, TheStartSceneIsANameOrAPath) {
    // A bare name gets "scenario/" in front and ".html" behind. A value that already ends in
    // .html, in either case, is kept exactly as written, including its folder, a backslash or a
    // leading "./"; "prologue.HTML" shows that the ending alone is enough. The quotes are
    // optional.
    const struct {
        const char* value;
        const char* path;
    } cases[] = {
        {"\"story_start\"", "scenario/story_start.html"},
        {"story_start", "scenario/story_start.html"},
        {"\"scenario/story_start.html\"", "scenario/story_start.html"},
        {"\"scenario\\D02.html\"", "scenario\\D02.html"},
        {"\"./scenario/demo_start.html\"", "./scenario/demo_start.html"},
        {"\"prologue.HTML\"", "prologue.HTML"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_EQ(Load({std::string("#start_scene ") + c.value}), LayoutRead::kWhole);
        EXPECT_EQ(engine.GetStartScene(), c.path);
    }
}

// A first scenario that is missing is said with the layout line that named
// it, as a jump names its tag.
TEST_F(LayoutConfigTest, AMissingStartSceneIsSaidWithTheLayoutLine) {
    // The reading does not look for the scenario, so it still succeeds. The engine has to remember
    // the file, the line number and the text of the key's line until StartScenario fails.
    ASSERT_EQ(Load({"// the story", "#mes_width 600", "#start_scene \"nothere\""}), LayoutRead::kWhole);
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine.StartScenario(""), MessageStep::kNotStarted);
    // Both forms appear in the message: the path that was tried, built from the bare name, and the
    // value as the layout wrote it, so the line can be found by searching.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "morvel: scenario \"scenario/nothere.html\" not loaded: not found, neither as a file nor in an archive; "
              "asked by " +
                  folder.System("layout.txt") + ":3 (#start_scene \"nothere\"); the story stops\n");
}

TEST_F(LayoutConfigTest, KeysMatchInAnyCaseAsPrefixesAndNumbersTakeCommasOrBlanks) {
    // The comma here stands between the key and its number, where a blank is usual; both are
    // skipped before the number. The next reading shows that blanks in front of the key are
    // skipped as well.
    ASSERT_EQ(Load({"#MES_WIDTH,600"}), LayoutRead::kWhole);
    EXPECT_EQ(engine.GetDefaultTextState()->width, 600);
    ASSERT_EQ(Load({"  #mes_width 500"}), LayoutRead::kWhole);
    EXPECT_EQ(engine.GetDefaultTextState()->width, 500);
    // A key directly followed by more letters is still that key, and "X 5" is
    // no number.
    EXPECT_EQ(Load({"#mes_widthX 5"}), LayoutRead::kMalformed);
    EXPECT_NE(engine.GetConfigProblem().find(":1: #mes_width"), std::string::npos) << engine.GetConfigProblem();
}

TEST_F(LayoutConfigTest, AMissingNumberStopsTheReadingAndKeepsWhatCameBefore) {
    // The third line has an x but no y. What the first two lines set stays in force, since lines
    // are applied as they are read and nothing is rolled back; the fourth is never reached.
    EXPECT_EQ(Load({"#mes_width 300", "#SkipFrame 4", "#mes_xy 10", "#AutoPlayFrame 77"}), LayoutRead::kMalformed);
    EXPECT_EQ(engine.GetDefaultTextState()->width, 300);
    EXPECT_EQ(engine.GetSkipFrames(), 4);
    EXPECT_EQ(engine.GetAutoPlayFrames(), 15);  // after the error: not read
    EXPECT_NE(engine.GetConfigProblem().find("layout.txt:3: #mes_xy"), std::string::npos) << engine.GetConfigProblem();

    // Without the "#" the value is no colour, and the backlog keeps its default grey.
    EXPECT_EQ(Load({"#backlog_color \"FF8000\""}), LayoutRead::kMalformed);
    EXPECT_EQ(engine.GetBacklogColor(), 0x808080u);
}

// What stopped the reading is kept for the caller (the startup ends the
// game with it, the one message that says it): the file, the line and what
// the line lacks.
TEST_F(LayoutConfigTest, WhatStoppedTheReadingIsKeptWithTheFileAndLine) {
    const std::string file = folder.System("layout.txt");
    const struct {
        std::vector<std::string> lines;
        LayoutRead result;
        std::string problem;
    } cases[] = {
        {{"#mes_width 300"}, LayoutRead::kWhole, ""},
        {{"#mes_width"}, LayoutRead::kMalformed, file + ":1: #mes_width: a number from -4096 to 4096 expected"},
        {{"// x", "#NamePlate 5"},
         LayoutRead::kMalformed,
         file + ":2: #NamePlate: two numbers (x, y) from -4096 to 4096 expected"},
        {{"#SkipFrame 2", "", "#mes_buttonB 1, 2"},
         LayoutRead::kMalformed,
         file + ":3: #mes_buttonB: three numbers (x, y, n), x and y from -4096 to 4096 expected"},
        {{"#backlog_color 8080FF"}, LayoutRead::kMalformed, file + ":1: #backlog_color: a colour \"#RRGGBB\" expected"},
        // Numbers far beyond any screen would only overflow the text's sums.
        {{"#mes_space 2111111111"},
         LayoutRead::kMalformed,
         file + ":1: #mes_space: a number from -4096 to 4096 expected"},
        {{"#mes_height -5000"}, LayoutRead::kMalformed, file + ":1: #mes_Height: a number from -4096 to 4096 expected"},
        {{"#mes_width 4096", "#mes_xy -4096, 4097"},
         LayoutRead::kMalformed,
         file + ":2: #mes_xy: two numbers (x, y) from -4096 to 4096 expected"},
        {{"#mes_fontsize 0"},
         LayoutRead::kMalformed,
         file + ":1: #mes_fontsize: a number from 1 to 480 (the screen's height) expected"},
        {{"#mes_fontsize 480"}, LayoutRead::kWhole, ""},
        {{"#mes_fontsize 481"},
         LayoutRead::kMalformed,
         file + ":1: #mes_fontsize: a number from 1 to 480 (the screen's height) expected"},
        {{"#mes_next 1, 99999, 3"},
         LayoutRead::kMalformed,
         file + ":1: #mes_next: three numbers (x, y, n), x and y from -4096 to 4096 expected"},
        {{"#SkipFrame 2", std::string(255, '/')},
         LayoutRead::kLineTooLong,
         file + ":2: a line of at most 254 bytes expected"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Load(c.lines), c.result) << c.problem;
        EXPECT_EQ(engine.GetConfigProblem(), c.problem);
        // The reading leaves the telling to its caller: a problem printed here as well would reach
        // the user twice.
        EXPECT_EQ(err, "") << "not said here";
    }
    testing::internal::CaptureStderr();
    // With no file there is no line to name, so the problem is the quoted path and the reason,
    // without the ":1:" form of the other messages.
    EXPECT_EQ(engine.LoadConfig(folder.System("none.txt")), LayoutRead::kUnreadable);
    const std::string problem =
        "\"" + folder.System("none.txt") + "\" not loaded: not found, neither as a file nor in an archive";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(engine.GetConfigProblem(), problem);
}

// Each key that takes numbers stops the reading at a line without them and
// says what its numbers should be; a key that takes a name reads a line
// without one.
TEST_F(LayoutConfigTest, EachKeySaysWhatItsNumbersShouldBe) {
    const std::string place = "two numbers (x, y) from -4096 to 4096";
    const std::string placeAndNumber = "three numbers (x, y, n), x and y from -4096 to 4096";
    const std::string length = "a number from -4096 to 4096";
    const std::string number = "a number";
    // Each key is followed by " x", which is no number. "#mes_parts" asks for its place alone,
    // because the numbers after the picture may be left out; the x, y, n keys limit x and y but
    // leave the third number free.
    const struct {
        const char* key;
        std::string expected;
    } cases[] = {
        {"#mes_width", length},
        {"#mes_xy", place},
        {"#mes_fontsize", "a number from 1 to 480 (the screen's height)"},
        {"#mes_space", length},
        {"#mes_Height", length},
        {"#mes_parts", place},
        {"#NamePlate", place},
        {"#FaceMark", place},
        {"#SkipFrame", number},
        {"#AutoPlayFrame", number},
        {"#HighMessageSpeed", number},
        {"#NormalMessageSpeed", number},
        {"#LowMessageSpeed", number},
        {"#SpecialMessageSpeed", number},
        {"#screentitle_xy", place},
        {"#mes_buttonX", placeAndNumber},
        {"#mes_buttonB", placeAndNumber},
        {"#mes_buttonP", placeAndNumber},
        {"#mes_next", placeAndNumber},
        {"#backlog_color", "a colour \"#RRGGBB\""},
    };
    const std::string file = folder.System("layout.txt");
    for (const auto& c : cases) {
        EXPECT_EQ(Load({std::string(c.key) + " x"}), LayoutRead::kMalformed) << c.key;
        EXPECT_EQ(engine.GetConfigProblem(), file + ":1: " + c.key + ": " + c.expected + " expected");
    }
    // These keys take a name or a text, and a line without one is not malformed. Whether the game
    // can do without the list is a separate question, answered by GetConfigGap.
    for (const char* key :
         {"#ProhibitString", "#BG_DEFINE", "#SE_DEFINE", "#BGM_DEFINE", "#SC_DEFINE", "#FACE_DEFINE", "#NAME_DEFINE",
          "#BUTTON_DEFINE", "#SELECTBUTTON_DEFINE", "#POPUPIMAGE_DEFINE", "#POPUPTEXT_DEFINE", "#POPUPNAME_DEFINE",
          "#MESNEXT_DEFINE", "#SCREENTITLE_DEFINE", "#SYSTEMBG_DEFINE", "#TUTORIAL_TEXT_DEFINE", "#start_scene"}) {
        EXPECT_EQ(Load({key}), LayoutRead::kWhole) << key;
        EXPECT_EQ(engine.GetConfigProblem(), "") << key;
    }
}

// A file read whole may still leave the game without what it needs: a list
// it never names, a list file that cannot be read, or no first scenario.
// The first such gap is kept with the file and line (the startup ends the
// game with it); the reading still answers LayoutRead::kWhole.
TEST_F(LayoutConfigTest, WhatTheGameLacksIsKeptWithTheFileAndLine) {
    // The order is significant twice: key i is written on line i + 1, which the expected messages
    // count on, and when several lists are missing the first in this order is the one reported.
    const std::vector<std::string> keys = {
        "#BG_DEFINE",        "#SE_DEFINE",      "#BGM_DEFINE",          "#SC_DEFINE",         "#FACE_DEFINE",
        "#NAME_DEFINE",      "#BUTTON_DEFINE",  "#SELECTBUTTON_DEFINE", "#POPUPIMAGE_DEFINE", "#POPUPTEXT_DEFINE",
        "#POPUPNAME_DEFINE", "#MESNEXT_DEFINE", "#SCREENTITLE_DEFINE",  "#SYSTEMBG_DEFINE",   "#TUTORIAL_TEXT_DEFINE"};
    // Every list from `pictures`, but key `other` (an index into `keys`)
    // from `otherList`, left out when that is empty.
    const auto lists = [&](std::size_t other, const std::string& otherList) {
        // An index that matches no key, such as 99, gives the complete set. The picture file
        // serves for sound and text lists too, since only its being readable matters here.
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i != other)
                lines.push_back(keys[i] + " " + pictures);
            else if (!otherList.empty())
                lines.push_back(keys[i] + " " + otherList);
        }
        return lines;
    };
    const auto with = [](std::vector<std::string> lines, const std::vector<std::string>& more) {
        lines.insert(lines.end(), more.begin(), more.end());
        return lines;
    };
    folder.Write("long.txt", Bytes(300, 'x'));
    const std::string file = folder.System("layout.txt");
    const std::string tooLong =
        folder.System("long.txt") + ":1: a line of at most 254 bytes expected, so the list was not read";
    const std::string start = "#start_scene \"a.html\"";
    const struct {
        std::vector<std::string> lines;
        std::string gap;
    } cases[] = {
        {with(lists(99, ""), {start}), ""},
        {with(lists(0, ""), {"// end", start}), file + ":17: the end of the file; a #BG_DEFINE line expected"},
        {with(lists(14, ""), {start}), file + ":16: the end of the file; a #TUTORIAL_TEXT_DEFINE line expected"},
        {lists(99, ""), file + ":16: the end of the file; a #start_scene line expected"},
        {{"// only this"}, file + ":2: the end of the file; a #BG_DEFINE line expected"},
        {with(lists(6, folder.System("none.txt")), {start}),
         folder.System("none.txt") + " cannot be read (#BUTTON_DEFINE of " + file + ":7)"},
        {with(lists(11, folder.System("long.txt")), {start}), tooLong + " (#MESNEXT_DEFINE of " + file + ":12)"},
        {with(lists(1, folder.System("long.txt")), {start, "#SE_DEFINE " + texts}), ""},
    };
    for (const auto& c : cases) {
        // A gap does not make the reading fail: the result is whole and the problem empty, so a
        // caller that checks only those two would miss it.
        EXPECT_EQ(Load(c.lines), LayoutRead::kWhole) << c.gap;
        EXPECT_EQ(engine.GetConfigProblem(), "");
        EXPECT_EQ(engine.GetConfigGap(), c.gap);
    }
    // A reading that stops leaves no gap of its own: the problem says it.
    EXPECT_EQ(Load({"#mes_width"}), LayoutRead::kMalformed);
    EXPECT_EQ(engine.GetConfigGap(), "");
}

// A list the file never names says so when an entry of it is asked for.
TEST_F(LayoutConfigTest, AListTheFileDoesNotNameSaysSoWhenUsed) {
    ASSERT_EQ(Load({"#BG_DEFINE " + pictures}), LayoutRead::kWhole);
    const std::string file = folder.System("layout.txt");
    // Entries count from 0, so a list of three ends at entry 2 and asking for 3 is the first miss.
    // This list was named, so the message gives its file and size; the one below was never named,
    // so the message gives the missing key instead.
    EXPECT_EQ(engine.GetPlaneList(PlaneList::kBackground)->DescribeMissingEntry(3),
              "no entry 3 in " + pictures + ", which holds 3 entries");
    EXPECT_EQ(engine.GetButtonPictures()->DescribeMissingEntry(1),
              "no entry 1: " + file + " has no #BUTTON_DEFINE line, so its list is empty");
    try {
        // Taking the entry throws, and the exception carries the same reason as
        // DescribeMissingEntry. The ADD_FAILURE after it is reached only if nothing was thrown.
        engine.GetPlaneList(PlaneList::kSystemBg)->GetPlane(2);
        ADD_FAILURE() << "no exception";
    } catch (const CIndexOutOfBoundsException& e) {
        EXPECT_NE(e.getMessage().find(file + " has no #SYSTEMBG_DEFINE line"), std::string::npos) << e.getMessage();
    }
}

TEST_F(LayoutConfigTest, AMisspeltKeyIsReportedAndIgnored) {
    // An unknown key costs just its own line: the width keeps its default of 640 and the next line
    // is applied. As the reading does not stop, the notice goes to stderr and not into the
    // problem.
    EXPECT_EQ(Load({"#mes_widht 600", "#SkipFrame 9"}), LayoutRead::kWhole);
    EXPECT_EQ(engine.GetDefaultTextState()->width, 640);
    EXPECT_EQ(engine.GetSkipFrames(), 9);
    EXPECT_NE(err.find("layout.txt:1: unknown key"), std::string::npos) << err;
}

// The message text is #mes_width wide from the x of #mes_xy: a width that
// reaches past the screen's right edge cuts its lines off there. Said once
// the file is read, with both lines, in either order; a width that ends at
// the edge, or a file without the key, says nothing.
TEST_F(LayoutConfigTest, AMessageWidthPastTheScreensEdgeIsSaidWithItsLines) {
    const std::string wider = ": the message text is wider than the screen shows: from x ";
    const std::string cut = ", and what passes the screen's right edge (x 640) is cut off (";
    // The sum is x plus width against 640. From x 40 a width of 700 reaches 740, and the advice is
    // 640 - 40 = 600; from x 100 it is 540. With x 700 the text starts past the edge and no width
    // could fit, so the advice is to move it. 40 + 600 ends exactly at 640 and is accepted. The
    // line numbers follow the keys, whichever comes first.
    const struct {
        std::vector<std::string> lines;
        std::string said;
    } cases[] = {
        {{"#mes_width 700", "#mes_xy 40, 360"},
         ":1: #mes_width 700" + wider + "40 (#mes_xy, line 2) its lines reach x 740" + cut +
             "make #mes_width at most 600)"},
        {{"// the window", "#mes_xy 100, 360", "#mes_width 560"},
         ":3: #mes_width 560" + wider + "100 (#mes_xy, line 2) its lines reach x 660" + cut +
             "make #mes_width at most 540)"},
        {{"#mes_xy 700, 300", "#mes_width 10"},
         ":2: #mes_width 10" + wider + "700 (#mes_xy, line 1) its lines reach x 710" + cut +
             "place the text left of the edge with #mes_xy)"},
        {{"#mes_width 600", "#mes_xy 40, 360"}, ""},
        {{"#mes_xy 0, 360"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.back());
        // The width outlives a reading. Without this the last row, which has no "#mes_width",
        // would run with the 600 of the row before it and not with the full 640.
        engine.GetDefaultTextState()->width = 640;
        ASSERT_EQ(Load(c.lines), LayoutRead::kWhole);
        EXPECT_EQ(err, c.said.empty() ? "" : "morvel: " + folder.System("layout.txt") + c.said + "\n");
    }
    // Read again, the same layout says nothing more.
    ASSERT_EQ(Load(cases[0].lines), LayoutRead::kWhole);
    EXPECT_EQ(err, "");
}

TEST_F(LayoutConfigTest, TheFontSizeSetsTheLeastLineHeightFromTheSpacingBeforeIt) {
    ASSERT_EQ(Load({"#mes_Height 4", "#mes_fontsize 24"}), LayoutRead::kWhole);
    EXPECT_EQ(engine.GetDefaultTextState()->minLineHeight, 28);
    // The first reading left the spacing at 4, which would give 28 in either order. With 2 the
    // difference shows: the font size is read first and takes 24 + 2 = 26, and the "#mes_Height 4"
    // after it changes the spacing but not the line height.
    engine.GetDefaultTextState()->lineSpacing = 2;
    ASSERT_EQ(Load({"#mes_fontsize 24", "#mes_Height 4"}), LayoutRead::kWhole);
    EXPECT_EQ(engine.GetDefaultTextState()->minLineHeight, 26);
    EXPECT_EQ(engine.GetDefaultTextState()->lineSpacing, 4);
}

// A part has a picture, an x, a y and a word, and the numbers for the word are optional. A part
// without them must still get a word of its own, or the next part's would move up; the second part
// with its 7, 8, 9 is there to show that.
TEST_F(LayoutConfigTest, WindowPartsKeepTheirFourListsInStep) {
    const std::string part = Q(folder.System("part.bmp"));
    struct Case {
        std::string numbers;
        std::int32_t word;
    };
    // With two numbers the word is built differently from three: the first stays in the low bits,
    // the second is moved up by ten (3 becomes 0xC00) and the top bit is set, so 5, 3 gives
    // 0x80000C05. A single number, none at all, or one followed by something that is no number
    // gives 0.
    const Case cases[] = {
        {", 5, 3", static_cast<std::int32_t>(0x80000C05u)},
        {", 1, 2, 3", 0x010203},
        {", 9", 0},
        {"", 0},
        {", 5, x", 0},  // a malformed trailing number ends the line quietly
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Load({"#mes_parts 1, 2, " + part + c.numbers, "#mes_parts 3, 4, " + part + ", 7, 8, 9"}),
                  LayoutRead::kWhole)
            << c.numbers;
        const std::vector<WindowPart>& parts = Probe(engine).windowParts;
        // Still two after every round: a new reading replaces the parts of the one before and does
        // not add to them.
        ASSERT_EQ(parts.size(), 2u) << c.numbers;
        EXPECT_EQ(std::make_pair(parts[0].x, parts[0].y), std::make_pair(1, 2));
        EXPECT_EQ(std::make_pair(parts[1].x, parts[1].y), std::make_pair(3, 4));
        EXPECT_EQ(parts[0].word, c.word) << c.numbers;
        EXPECT_EQ(parts[1].word, 0x070809);
    }
    // The last part is what the band part shows.
    CPlane plane{smart_ptr<CSurface>()};
    int x = 0, y = 0;
    ASSERT_TRUE(engine.GetLastMessagePart(plane, x, y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(3, 4));
    // Comparing the pointers shows that the caller gets the very picture the part holds, not a
    // copy of it.
    EXPECT_EQ(plane.get(), Probe(engine).windowParts[1].picture.get());
    EXPECT_EQ(Load({"#mes_parts 1"}), LayoutRead::kMalformed);  // without its place: malformed
}

TEST_F(LayoutConfigTest, LinesOf254BytesAreReadAndOf255EndTheReading) {
    // Fills a line up with blanks, so its meaning stays the same and its length alone decides the
    // result.
    const auto padded = [](std::string line, std::size_t size) {
        line.resize(size, ' ');
        return line;
    };
    ASSERT_EQ(Load({padded("#SkipFrame 5", 254), "#AutoPlayFrame 6"}), LayoutRead::kWhole) << err;
    EXPECT_EQ(engine.GetSkipFrames(), 5);
    EXPECT_EQ(engine.GetAutoPlayFrames(), 6);

    // The limit counts the bytes before the line end. The line ahead of the long one has been
    // applied by then; the long one and whatever follows it have not, so the frames stay at the 6
    // of the first reading.
    EXPECT_EQ(Load({"#SkipFrame 8", padded("#AutoPlayFrame 9", 255), "#mes_width 100"}), LayoutRead::kLineTooLong);
    EXPECT_EQ(engine.GetSkipFrames(), 8);
    EXPECT_EQ(engine.GetAutoPlayFrames(), 6);  // the long line is not applied
    // The width line stands after the one that is too long and is not reached, hence the default.
    EXPECT_EQ(engine.GetDefaultTextState()->width, 640);
    EXPECT_NE(engine.GetConfigProblem().find("layout.txt:2:"), std::string::npos) << engine.GetConfigProblem();
}

// Lines ending in LF alone would read as one line, failing on its length or
// on its first key alone: the line ends are named, short file or long, and
// nothing of the file is applied.
TEST_F(LayoutConfigTest, LfOnlyLineEndsAreNamedAndNothingIsApplied) {
    const std::string file = folder.System("layout.txt");
    // The message names the file without a line number, since without CR LF there are no lines to
    // count.
    const std::string named = file +
                              ": its lines end in LF alone, and a line ends only at CR LF: the layout is not "
                              "read; convert it with sed 's/$/\\r/' (or save it with CR LF line ends)";
    // The short file: 30 bytes in all, so even read as one line it would pass the length limit. It
    // must still be refused with the message about line ends, and "#SkipFrame 4" must not be
    // applied: both values below are the defaults.
    EXPECT_EQ(Load({"#SkipFrame 4", "#AutoPlayFrame 6"}, "\n"), LayoutRead::kLineTooLong);
    EXPECT_EQ(engine.GetConfigProblem(), named);
    EXPECT_EQ(engine.GetSkipFrames(), 15);
    EXPECT_EQ(engine.GetAutoPlayFrames(), 15);
    // Thirty lines of 15 bytes make 450, which as one line would be over the limit of 254. The
    // answer must be the same as for the short file, not the message about a line's length.
    std::vector<std::string> many(30, "#mes_width 600");
    EXPECT_EQ(Load(many, "\n"), LayoutRead::kLineTooLong);
    EXPECT_EQ(engine.GetConfigProblem(), named);
    EXPECT_EQ(engine.GetDefaultTextState()->width, 640);
    EXPECT_EQ(err, "");
}

}  // namespace
