#pragma once
// The people of the demo story and the pages of its two endings, which the
// story, the recollections, the memories, the epilogues and the extras all
// tell in the same words.

#include <string>
#include <vector>

namespace demo {

// Heroines 1 to 4 of the extras, by the story's names: Haruka and Kana walk
// the story, Mio joins them in the room; Nana is the fourth of the extras.
inline constexpr const char* kHeroineNames[4] = {"ハルカ", "カナ", "ミオ", "ナナ"};

// The same names in Latin letters, for the pictures the built-in font draws:
// the extras' heroine buttons and labels.
inline constexpr const char* kHeroineLetters[4] = {"HARUKA", "KANA", "MIO", "NANA"};

// The river's ending (the recollection of Haruka's day by the river) and the
// hill's (Kana's), page by page, without the commands that mark the ending;
// each ends with a whole message (its <HR>), so a replay of it ends cleanly.
inline std::vector<std::string> RiverEndingPages() {
    return {
        "<BGCG 4, 12><BGMPLAY 2><StandCharaIn 0, 1, 12><NameString 0>",
        "「見て、水の中に小さな魚がいるよ！」<HR>",
        "<SEPLAY 3><StandCharaIn 1, 0, 12><NameString 1>",
        "「夕方の鐘だね。そろそろ帰ろうか」<HR>",
        "<BGMFADESTOP><StandCharaOut 0, 12><StandCharaOut 1><SESTOP -1><NameString -1>",
        "こうして、川<ruby><rb 0>か</rb><rb 12>わ</rb></ruby>べの一日は終わった。<HR>",
    };
}
inline std::vector<std::string> HillEndingPages() {
    return {
        "<BGCG 5, 12><BGMPLAY 3><StandCharaIn 1, 0, 12><NameString 1>",
        "「夕<ruby><rb 0>ゆ</rb><rb 12>う</rb></ruby>日<ruby><rb 5>ひ</rb></ruby>"
        "が町をまっ赤にしてる。ハルカにも見せたかったな」<HR>",
        "<SEPLAY 2><NameString -1>",
        "カナはしばらく、丘の上で風に吹かれていた。<HR>",
    };
}
// What the hill's ending does before its last line in the story: the
// people leave and the sounds stop. A replay ends with the page before.
inline constexpr const char* kHillEndingLeave = "<StandCharaOut 0, 12><StandCharaOut 1><SESTOP -1>";

}  // namespace demo
