#include "game/scenes/music_room_tables.h"

#include <array>
#include <cstdio>

#include "game/shell/game_vars.h"
#include "game/shell/name_tables.h"

const char* const MusicTitleTable[kMusicTrackCount + 1] = {
    "01・朝の光",     "02・ふしぎな公園", "03・川辺の夕暮れ", "04・丘の夕日",
    "05・風のうた",   "06・雨あがり",     "07・帰り道",       "08・星のまたたき",
    "09・夏の午後",   "10・小さな約束",   "11・遠くの鐘",     "12・はじまりの庭",
    "13・ひとつの道", "14・おやすみ",     "15・また明日",     "",
};

const char* const MusicHelpTable[kMusicHelpRows] = {
    "ＢＧＭを再生します。",           "一時停止します。",
    "ＢＧＭの停止を解除します。",     "ＢＧＭを番号順に連続再生する。",
    "ＢＧＭを停止します。",           "ＢＧＭ曲番を一つ進ませます。",
    "ＢＧＭ曲番を一つ戻します。",     "音楽鑑賞を終了してタイトル画面へ戻ります。",
    "メニュー項目を選んでください。", "",
};

const int MusicPictureGroupSizes[kMusicTrackCount] = {14, 9, 2, 2, 5, 6, 2, 4, 2, 8, 67, 85, 39, 7, 42};

namespace {

// Slide shows hold at most this many names, and the random step counts over
// one more (the group's end).
constexpr int kMusicPictureSlots = 86;

// Track 0 plays over the title screens: its pictures are backgrounds. Every
// other track shows a run of the CG table, continuing where the previous
// track's run ended (wrapping at the table's end, so the long runs share some
// CGs), and every fourth picture of a run is the CG's variant.
std::array<std::vector<std::string>, kMusicTrackCount> MakeGroups() {
    std::array<std::vector<std::string>, kMusicTrackCount> groups;
    for (int k = 0; k < MusicPictureGroupSizes[0]; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "bg_m%02d", k + 1);
        groups[0].push_back(name);
    }
    int next = 0;
    for (int t = 1; t < kMusicTrackCount; ++t) {
        for (int k = 0; k < MusicPictureGroupSizes[t]; ++k, ++next)
            groups[t].push_back(std::string(CgNameTable[next % kCgNameCount]) + (k % 4 == 3 ? "s" : ""));
    }
    return groups;
}

bool IsSeen(CGameVars& vars, const std::string& name) { return vars.CheckCgSeen(name, false); }

}  // namespace

const std::vector<std::string>& MusicPictureGroup(int t) {
    static const auto groups = MakeGroups();
    static const std::vector<std::string> none;
    return t >= 0 && t < kMusicTrackCount ? groups[static_cast<std::size_t>(t)] : none;
}

bool StepMusicTrack(const CGameVars& vars, int& track, bool forward) {
    const int d = forward ? 1 : -1;
    for (int n = 1; n <= kMusicTrackCount; ++n) {
        const int candidate = ((track + d * n) % kMusicTrackCount + kMusicTrackCount) % kMusicTrackCount;
        if (vars.GetFlag(flag::MusicPlayed(candidate)) != 0) {
            track = candidate;
            return true;
        }
    }
    return false;
}

std::string PickMusicPicture(CGameVars& vars, int t, int& cursor, int draw) {
    const std::vector<std::string>& group = MusicPictureGroup(t);
    const int size = static_cast<int>(group.size());
    bool anySeen = false;
    for (const std::string& name : group) anySeen = anySeen || IsSeen(vars, name);
    if (!anySeen) return kMusicRoomPicture;
    // One step lands on the next seen name; there is one, so it ends.
    auto advance = [&] {
        do {
            cursor = cursor >= 0 && cursor + 1 < size ? cursor + 1 : 0;
        } while (!IsSeen(vars, group[static_cast<std::size_t>(cursor)]));
    };
    const int old = cursor;
    const int steps = (draw % kMusicPictureSlots + kMusicPictureSlots) % kMusicPictureSlots + 1;
    for (int i = 0; i < steps; ++i) advance();
    if (cursor == old) advance();
    return "./res/bg/" + group[static_cast<std::size_t>(cursor)] + ".bmp";
}

std::string MusicHelpMarkup(int t, int r) {
    const char* title = t >= 0 && t < kMusicTrackCount ? MusicTitleTable[t] : "";
    const char* help = r >= 0 && r < kMusicHelpRows ? MusicHelpTable[r] : "";
    return std::string(title) + "<BR>" + help + "<HR>";
}
