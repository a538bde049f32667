// The heroines' memories: "scenario/al_<key>_NN.html", ten for each of the
// first three heroines and eight for the fourth. The memory scene reads them
// one after another and keeps bookmarks in them; the album replays them one
// at a time. Each is a short scene of its own: a background, a standing
// character, four pages (enough to skip through, look back over and put a
// bookmark in) and a closing title.
// Choosing a heroine's memories shows, as her preview and behind her
// memories' bookmarks, a background of the story (the character list keeps
// the story's three people: the previews' standing pictures stay empty).

#include <string>
#include <vector>

#include "demo_content.h"
#include "game/scenes/memory_scene.h"
#include "game/scenes/memory_select_scene.h"
#include "game/shell/playback_names.h"
#include "story_people.h"

namespace {

using demo::Bytes;
using demo::Road;

// When each memory of a heroine happened, its first words: the memory
// scene reads her memories one after another, and one that ended on its
// title ("―カナの思い出　その１―") must not be followed by the same words.
constexpr const char* kWhen[10] = {"春の朝",     "夏の昼さがり", "秋の夕暮れ", "冬の夜", "雨の午後",
                                   "晴れた休日", "放課後",       "祭りの夜",   "雪の朝", "星のきれいな夜"};

// What each memory of a heroine tells after its first words: what they did,
// what she said and did then, and how the narrator remembers it. Each has
// lines of its own: read one after another, no two memories repeat.
struct MemoryLines {
    const char* done;
    const char* said;
    const char* after;  // what she did as she said it, after her name
    const char* kept;
};
constexpr MemoryLines kLines[10] = {
    {"あの日のことは、今でもよく覚えている。", "「また、ここに来られたね」", "は笑った。",
     "思い出は、いつまでも色あせない。"},
    {"木かげのベンチで、冷たいジュースを分けあった。", "「暑いけど、夏って好きだな」", "は空を見上げた。",
     "セミの声が、どこまでも続いていた。"},
    {"落ち葉をふんで、ゆっくり坂道をのぼった。", "「日が短くなったね」", "は少しさみしそうにした。",
     "二つの影が、長くのびていた。"},
    {"白い息をはきながら、駅まで歩いた。", "「手、冷たいね」", "はポケットに手を入れた。",
     "窓の明かりが、あたたかく見えた。"},
    {"ひとつのかさに入って、雨がやむのを待った。", "「雨の音って、落ちつくね」", "は目を閉じた。",
     "水たまりに、灰色の空がうつっていた。"},
    {"朝から、町の外まで自転車で出かけた。", "「どこまで行けるかな」", "はペダルをこいだ。",
     "帰り道は、足が少し重かった。"},
    {"だれもいない教室で、窓の外をながめていた。", "「もうすぐ、下校の時間だね」", "はかばんを持った。",
     "チャイムの音が、ろうかにひびいた。"},
    {"ちょうちんの明かりの下を、人ごみにまぎれて歩いた。", "「ほら、花火が始まるよ」", "は夜空を指さした。",
     "大きな花が、いくつも空にひらいた。"},
    {"窓を開けると、町がまっ白になっていた。", "「雪だるま、作ろうよ」", "は外へかけ出した。",
     "小さな足あとが、庭に残っていた。"},
    {"丘の上にねころんで、星を数えた。", "「流れ星、見えたかな」", "は小さく手を合わせた。",
     "あの日の願いごとは、今もないしょのままだ。"},
};

// Story backgrounds 1..3 and standing characters 0..2 of the demo story.
Bytes MemoryScenario(int heroine, int j) {
    const std::string name = AlbumScenarioName(10 * heroine + j);
    const std::string who = demo::kHeroineNames[heroine];
    // The number in full-width digits, as the story writes numbers.
    std::string number;
    static const char* const kDigits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    for (char digit : std::to_string(j + 1)) number += kDigits[digit - '0'];
    const std::string background = std::to_string(1 + (heroine + j) % 3);
    const std::string character = std::to_string((heroine + j) % 3);
    const MemoryLines& lines = kLines[j % 10];
    return demo::MakeText(std::vector<std::string>{
        "<html><head><title>" + name + "</title></head><body>",
        "<BGCG " + background + ", 12><StandCharaIn 1, " + character + ", 12><NameString -1>",
        std::string(kWhen[j % 10]) + "、" + who + "といっしょだった。<HR>",
        std::string(lines.done) + "<HR>",
        std::string(lines.said) + "<BR>そう言って、" + who + lines.after + "<HR>",
        "<StandCharaOut 1, 12>" + std::string(lines.kept) + "<HR>",
        "<P align=\"center\">―" + who + "の思い出　その" + number + "―</P><HR>",
        "</body></html>",
    });
}

}  // namespace

MORVEL_DEMO_CONTENT(memories) {
    const char* const backgrounds[4] = {"bg\\bg_park.bmp\t公園", "bg\\bg_hill.bmp\t丘", "bg\\bg_river.bmp\t川",
                                        "bg\\bg_room.bmp\t部屋"};
    for (int h = 0; h < 4; ++h)
        content.List("cfg/bg_list.txt").Set(MemoryHeroineTable[h].background, backgrounds[h], "memories");
    for (int h = 0; h < CMemoryScene::kHeroines; ++h) {
        for (int j = 0; j < CMemoryScene::MemoryCount(h); ++j)
            content.Add(Road::Loose, CMemoryScene::MemoryScenario(h, j).substr(2), MemoryScenario(h, j));
    }
}
