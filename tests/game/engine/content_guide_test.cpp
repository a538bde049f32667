// The examples of the author's guide (docs/content.md) load: each block marked
// with a file name is written into a game folder as an author would save it
// (Shift-JIS, CR LF), and the game's own readers take it: the layout
// configuration without a complaint, the list with every entry's picture,
// the scenarios message by message with every command tag known.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/engine/command_table.h"
#include "game/engine/command_tag.h"
#include "game/engine/popup_window.h"
#include "game/engine/scenario_engine.h"
#include "game/shell/flag_table.h"
#include "game/shell/game_data.h"
#include "game/shell/html_page_view.h"
#include "game/shell/plane_loader.h"
#include "game/shell/sound_player.h"
#include "game/shell/text_loader.h"
#include "platform/text.h"
#include "sound/sound_list_player.h"
#include "tests/frame/file_test_support.h"
#include "tests/game/engine/html_text_test_support.h"
#include "tests/game/shell/gui_test_support.h"
#include "tests/graphics/image_test_support.h"
#include "tests/graphics/jpeg_fixture.h"

namespace {

// The blocks opened by "```text NAME": name -> UTF-8 lines joined with LF.
std::map<std::string, std::string> GuideExamples() {
    std::map<std::string, std::string> blocks;
    std::ifstream in(MORVEL_SOURCE_DIR "/docs/content.md");
    std::string line, name, body;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside && line.rfind("```text ", 0) == 0) {
            name = line.substr(8);
            body.clear();
            inside = true;
        } else if (inside && line == "```") {
            blocks[name] = body;
            inside = false;
        } else if (inside) {
            body += line + "\n";
        }
    }
    return blocks;
}

// As an author saves it: Shift-JIS with CR LF line ends.
std::string AsSaved(const std::string& utf8) {
    std::string out;
    for (char c : platform::Utf8ToSjis(utf8)) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string HostName(std::string name) {
    for (char& c : name)
        if (c == '\\') c = '/';
    return name;
}

class ContentGuide : public ::testing::Test {
protected:
    void SetUp() override {
        examples = GuideExamples();
        for (const auto& [name, text] : examples) folder.Put(name, AsSaved(text));
    }

    std::map<std::string, std::string> examples;
    BoundScreen bound;
    ScratchFolder folder;
};

TEST_F(ContentGuide, HasTheExamplesItPromises) {
    for (const char* name : {"cfg/layout_define.txt", "cfg/bg_list.txt", "cfg/selectbutton_list.txt",
                             "scenario/story_start.html", "scenario/story_choice.html", "scenario/story_park.html",
                             "scenario/story_home.html", "scenario/story_late.html"})
        EXPECT_EQ(examples.count(name), 1u) << name;
}

// Every entry of the list example is a picture the game loads.
TEST_F(ContentGuide, TheListExampleLoadsItsPictures) {
    const std::vector<std::string> entries = {"bg\\black.bmp", "bg\\room.bmp", "bg\\park.jpg"};
    for (const std::string& entry : entries) {
        const Bytes picture = entry.ends_with(".jpg") ? Bytes(kTwoColourJpeg) : MakeBmp(2, 2, {1, 2, 3, 4});
        folder.Put(HostName(entry), std::string(picture.begin(), picture.end()));
    }
    CPlaneLoaderEx list;
    ASSERT_EQ(list.Set("cfg/bg_list.txt"), 0);
    ASSERT_EQ(list.GetCount(), static_cast<int>(entries.size()));
    for (int i = 0; i < list.GetCount(); ++i) {
        EXPECT_EQ(list.GetName(i), entries[static_cast<std::size_t>(i)]);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(list.Load(i), 0) << entries[static_cast<std::size_t>(i)];
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
}

// The layout example reads to its end without a message; its lists and the
// window part it names are there.
TEST_F(ContentGuide, TheLayoutExampleReadsWhole) {
    const std::string& layout = examples["cfg/layout_define.txt"];
    ASSERT_FALSE(layout.empty());
    // The lists it names besides the guide's own example, empty; the window
    // part picture.
    std::istringstream lines(layout);
    for (std::string line; std::getline(lines, line);) {
        const auto define = line.find("_DEFINE ");
        if (define != std::string::npos) {
            const std::string list = line.substr(define + 8);
            if (!examples.count(list)) folder.Put(list, "");
        }
    }
    const Bytes part = MakeBmp(4, 2, std::vector<std::uint32_t>(8, 0x102030));
    folder.Put("interface/window.bmp", std::string(part.begin(), part.end()));

    CScenarioEngine engine;
    engine.SetTextObject(MakeSmart<RecordingText>());
    for (PlaneList which : kPlaneLists) engine.SetPlaneList(which, MakeSmart<CPlaneLoaderEx>());
    engine.SetMusicPlayer(MakeSmart<CSoundPlayer>());
    engine.SetSoundEffectPlayer(MakeSmart<CSoundListPlayer>());
    engine.GetPopup()->SetPictureList(MakeSmart<CPlaneLoaderEx>());
    engine.GetPopup()->SetTextList(MakeSmart<CTextLoader>(&bound.screen));
    engine.SetNamePlateList(MakeSmart<CTextLoader>(&bound.screen));
    engine.SetTutorialTexts(MakeSmart<CHtmlPageView>(&bound.screen));
    engine.SetMouse(MakeSmart<CMouse>());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(engine.LoadConfig("cfg/layout_define.txt"), LayoutRead::kWhole);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(engine.GetPlaneList(PlaneList::kBackground)->GetCount(), 3) << "the background list of the guide";
}

// The scenario examples lay out message by message, and every tag that is
// not markup is a script command with all its numbers (or a choice case).
TEST_F(ContentGuide, TheScenarioExamplesReadAsMessagesAndCommands) {
    int scenarios = 0;
    for (const auto& [name, body] : examples) {
        if (!name.starts_with("scenario/")) continue;
        ++scenarios;
        SCOPED_TRACE(name);
        const std::string text = AsSaved(body);
        ASSERT_FALSE(text.empty());
        RecordingText reader;
        reader.committed.SetText(text.c_str());
        int messages = 0;
        for (;; ++messages) {
            ASSERT_LT(messages, 20);
            const int r = reader.Layout(true);
            if (r != 0) {
                EXPECT_EQ(r, CHtmlText::kEndOfText);
                const std::string rest = reader.committed.cursor;
                EXPECT_EQ(rest.substr(rest.find_first_not_of("\r\n")), "</body></html>\r\n") << "stopped early";
                break;
            }
            bool inSelect = false;
            for (const char* pointer : reader.commandTags) {
                CCommandTag tag(pointer);
                SCOPED_TRACE("<" + tag.GetText() + ">");
                if (inSelect) {
                    if (tag.IsMatch("/select"))
                        inSelect = false;
                    else
                        EXPECT_TRUE(tag.IsMatch("case"));
                    continue;
                }
                const CommandForm* form = FindScriptCommand(tag);
                ASSERT_NE(form, nullptr);
                CommandArgs args;
                EXPECT_TRUE(ReadCommandArgs(*form, tag, args));
                inSelect = form->command == ScriptCommand::kSelect;
            }
            EXPECT_FALSE(inSelect) << "a select block without its end";
            reader.committed = reader.working;
        }
        EXPECT_GE(messages, 1);
    }
    EXPECT_GE(scenarios, 5);
}

// The guide's "<if 5>" example shows the part that game variable 5 picks,
// through the story's message text.
TEST_F(ContentGuide, TheIfExampleFollowsGameVariable5) {
    const std::string text = AsSaved(examples["scenario/story_start.html"]);
    for (int value : {0, 1}) {
        CGameData data;
        data.SetFlagTable(MakeSmart<CFlagTable>());
        data.SetVarTable(MakeSmart<CVarTable>());
        data.GetGameVars()->SetVar(5, value);
        CScenarioEngine engine;
        auto* reader = new RecordingText;
        engine.SetTextObject(smart_ptr<CHtmlText>(reader, true));
        engine.SetGameVars(data.GetGameVars());
        reader->committed.SetText(text.c_str());
        for (int messages = 0; messages < 20 && reader->Layout(true) == 0; ++messages)
            reader->committed = reader->working;
        std::string shown;
        for (const RecordingText::Drawn& d : reader->drawn) shown += CHtmlText::CharacterText(d.code);
        const std::string set = "Flag 5 is set.", unset = "Flag 5 is not set.";
        EXPECT_NE(shown.find(value ? set : unset), std::string::npos) << shown;
        EXPECT_EQ(shown.find(value ? unset : set), std::string::npos) << shown;
    }
}

}  // namespace
