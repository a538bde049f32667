// The story road's own content: the choice buttons of the scenario start
// and end screens with their help lines, and the scenarios those screens and
// the film end, tech scenario and event select scenes start.

#include <string>

#include "demo_canvas.h"
#include "demo_content.h"

namespace {

constexpr const char* kArea = "story_road";

struct Choice {
    int base;
    const char* file;
    const char* label;
};
// Cinema first, the story at once, the way out of the cinema.
constexpr Choice kChoices[] = {
    {280, "choice_cinema", "CINEMA"},
    {284, "choice_story", "STORY"},
    {384, "choice_escape", "LEAVE THE FILM"},
};
// Plain, pointed at, pushed.
constexpr std::uint32_t kFills[3] = {0x304860, 0x4870A0, 0xA07030};

struct HelpLine {
    int code;
    const char* text;
};
constexpr HelpLine kHelp[] = {
    {92, "物語の始め方を選んでください。"}, {93, "スタートメニューに戻ります。"}, {157, "映画館から、もう一度。"},
    {158, "物語を最初からはじめます。"},    {159, "映画の外へ抜けだします。"},
};

void AddChoices(demo::DemoContent& content) {
    for (const Choice& choice : kChoices) {
        for (int look = 0; look < 3; ++look) {
            const std::string name = std::string("story_road/") + choice.file + "_" + std::to_string(look) + ".bmp";
            content.Add(demo::Road::Packed, "interface/" + name,
                        demo::LabelledBox(240, 48, kFills[look], 0xFFFFFF, choice.label).Bmp());
            content.List("cfg/button_list.txt")
                .Set(choice.base + look,
                     "interface\\story_road\\" + std::string(choice.file) + "_" + std::to_string(look) + ".bmp", kArea);
        }
    }
    for (const HelpLine& line : kHelp) content.List("cfg/tutorial_list.txt").Set(line.code, line.text, kArea);
}

void AddScenario(demo::DemoContent& content, const std::string& name, const std::string& title,
                 std::initializer_list<std::string> messages) {
    std::vector<std::string> lines{"<html><head><title>" + title + "</title></head><body>"};
    for (const std::string& message : messages) lines.push_back(message + "<HR>");
    lines.push_back("</body></html>");
    content.Add(demo::Road::Loose, "scenario/" + name + ".html", demo::MakeText(lines));
}

}  // namespace

MORVEL_DEMO_CONTENT(story_road) {
    AddChoices(content);
    // STORY on the scenario start and end screens (and a game from clear
    // data) starts this file: the story from its first page, as its help
    // line says.
    AddScenario(content, "1-02", "はじまり", {"<goscene demo_start>"});
    AddScenario(content, "out_cinema", "映画の終わり",
                {"スクリーンの光が消えて、客席に明かりが戻る。", "物語は、ここでおしまい。"});
    AddScenario(content, "tech_gian", "技術解説", {"この物語を動かす仕組みのお話です。", "おしまい。"});
    const char* const heroines[4][2] = {
        {"suzuka", "スズカ"}, {"yukino", "ユキノ"}, {"misaki", "ミサキ"}, {"miyu", "ミユ"}};
    for (const auto& heroine : heroines)
        AddScenario(content, std::string(heroine[0]) + "_event", std::string(heroine[1]) + "のイベント",
                    {std::string(heroine[1]) + "との思い出をもう一度。", "おしまい。"});
}
