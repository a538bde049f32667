// What the extras read: the side-row buttons of the extras screens, their
// backdrop, titles and help lines; the CG gallery's thumbnails, labels and
// digits; the recollection and album captions; a few CG pictures; the staff
// roll; the music room's picture and tracks; the skits' cue files and their
// Ogg voices. File names come from the game's own tables, so the content
// follows them.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "demo_canvas.h"
#include "demo_content.h"
#include "demo_music.h"
#include "demo_ogg.h"
#include "game/scenes/cg_gallery_items.h"
#include "game/scenes/grid_item_frame.h"
#include "game/scenes/music_room_tables.h"
#include "game/scenes/select_items.h"
#include "game/scenes/skit_voices.h"
#include "game/scenes/staff_roll_layout.h"
#include "game/shell/epilogue_names.h"
#include "game/shell/heroine_keys.h"
#include "game/shell/name_tables.h"
#include "game/shell/playback_names.h"
#include "row_places.h"
#include "story_people.h"
#include "story_pictures.h"

namespace {

using demo::Bytes;
using demo::Canvas;
using demo::DemoContent;
using demo::Road;

constexpr const char* kArea = "extras";

// The left edge of the widest button the column shows on the music room.
constexpr int kRowColumnLeft = demo::kRowColumnRight - 112;

// The staff roll's background, which its credit pictures share: the roll
// shows words on the dark, and no box around them.
constexpr std::uint32_t kRollBackground = 0x080810;

// Heroine colours, heroine 1 to 4.
constexpr std::uint32_t kHeroineColours[4] = {0xC04060, 0x4060C0, 0x40A060, 0xC09020};

// "./interface/x/y.bmp" -> "interface/x/y.bmp".
std::string Path(const std::string& name) { return name.rfind("./", 0) == 0 ? name.substr(2) : name; }
// "interface/x/y.bmp" -> "interface\x\y.bmp", as the lists name files.
std::string ListName(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

// Adds a file once; later requests for the same path are ignored (several
// tables name one thumbnail). The archives keep names of at most 31 bytes
// below their folder; a longer one (the album's comma caption) lies loose.
class Adder {
public:
    static constexpr std::size_t kArchiveNameMax = 31;

    explicit Adder(DemoContent& content) : content_(content) {}
    void Add(Road road, const std::string& path, Bytes data) {
        if (!added_.insert(path).second) return;
        if (road == Road::Packed && path.size() - path.find('/') - 1 > kArchiveNameMax) road = Road::Loose;
        content_.Add(road, path, std::move(data));
    }

private:
    DemoContent& content_;
    std::set<std::string> added_;
};

// ---- side-row buttons ---------------------------------------------------------

// A button takes four pictures from its base: normal, under the pointer,
// pressed (and held down), and the alternate look.
constexpr std::uint32_t kButtonFills[4] = {0x284878, 0x3C68A8, 0xB07828, 0x585858};

struct ButtonLabel {
    int base;
    const char* label;
};

// The buttons of the extras' rows; the back, next and previous buttons
// (4, 8 and 12) they share with the menu screens come with those.
constexpr ButtonLabel kButtons[] = {
    {148, "HIDE"},
    {292, demo::kHeroineLetters[0]},
    {296, demo::kHeroineLetters[1]},
    {300, demo::kHeroineLetters[2]},
    {304, demo::kHeroineLetters[3]},
    {308, "PAGE"},
    {312, "CG"},
    {316, "RECALL"},
    {320, "MUSIC"},
    {324, "ALBUM"},
    {328, "SKIT"},
    {332, "TITLE"},
    {336, "PLAY"},
    {340, "PAUSE"},
    {344, "REPEAT"},
    {348, "STOP"},
    {352, "TRACK+"},
    {360, "PAGE 2"},
};

// Wide enough for the label in the large letters.
int ButtonWidth(const char* label) { return std::max(104, Canvas::TextWidth(label, 2) + 12); }

void AddButtons(DemoContent& content, Adder& files) {
    for (const ButtonLabel& button : kButtons) {
        for (int look = 0; look < 4; ++look) {
            char path[96];
            std::snprintf(path, sizeof path, "interface/button/btn%03d_%d.bmp", button.base, look);
            files.Add(Road::Packed, path,
                      demo::PlacedRowPicture(button.base, demo::LabelledBox(ButtonWidth(button.label), 28,
                                                                            kButtonFills[look], 0xF0F0F0, button.label))
                          .Bmp());
            content.List("cfg/button_list.txt").Set(button.base + look, ListName(path), kArea);
        }
    }
    // The frame of the gallery cells and the selection items: the thumbnail
    // goes in at (8, 8), the caption at (6, 120).
    const std::uint32_t frames[4] = {0x404858, 0x6878A0, 0xC09040, 0x303038};
    for (int look = 0; look < 4; ++look) {
        Canvas frame(152, 140, 0x181820);
        frame.Frame(0, 0, 152, 140, frames[look], 4);
        char path[64];
        std::snprintf(path, sizeof path, "interface/button/item_frame_%d.bmp", look);
        files.Add(Road::Packed, path, frame.Bmp());
        content.List("cfg/button_list.txt").Set(kItemFramePictureBase + look, ListName(path), kArea);
    }
}

// ---- backdrops, titles and help lines --------------------------------------------

constexpr int kSkitTitle = 12;

// The skits' screen title carries their stage under it: the skits are
// voices alone, and the stage, with a microphone between two marks where
// the pair stands, is what the screen shows while they play.
Canvas SkitStage() {
    constexpr int kLeft = 100 - demo::kTitleX, kTop = 64 - demo::kTitleY;
    constexpr int kWidth = 420, kHeight = 280;
    Canvas stage(kLeft + kWidth, kTop + kHeight, demo::kRowKey);
    stage.Paste(0, 0, demo::ScreenTitlePicture("SKITS"));
    stage.Gradient(kLeft, kTop, kWidth, kHeight - 60, 0x702028, 0x401018);
    for (int x = kLeft; x < kLeft + kWidth; x += 30) stage.Fill(x, kTop, 4, kHeight - 60, 0x5A1820);
    stage.Fill(kLeft, kTop + kHeight - 60, kWidth, 60, 0x806040);
    stage.Frame(kLeft, kTop, kWidth, kHeight, 0xC0A060, 3);
    const int mid = kLeft + kWidth / 2;
    stage.Fill(mid - 2, kTop + 110, 4, kHeight - 130, 0xA0A0A8);
    stage.Fill(mid - 10, kTop + 96, 20, 18, 0x303038);
    stage.Fill(mid - 30, kTop + kHeight - 22, 60, 4, 0xA0A0A8);
    for (int side : {-1, 1}) stage.Fill(mid + side * 90 - 20, kTop + kHeight - 40, 40, 6, 0xE0C080);
    stage.TextCentered(kLeft, kTop + 16, kWidth, 24, "STAGE", 0xE0C080, 3);
    return stage;
}

void AddScreens(DemoContent& content, Adder& files) {
    Canvas menu(640, 480);
    menu.Gradient(0, 0, 640, 480, 0x182838, 0x384858);
    for (int y = 0; y < 480; y += 24) menu.Fill(0, y, 640, 1, 0x283848);
    files.Add(Road::Packed, "interface/system/menu_back.bmp", menu.Bmp());
    content.List("cfg/systembg_list.txt").Set(226, "interface\\system\\menu_back.bmp\tメニュー背景", kArea);

    Canvas roll(640, 480, kRollBackground);
    files.Add(Road::Packed, "interface/system/staffroll_back.bmp", roll.Bmp());
    content.List("cfg/systembg_list.txt").Set(238, "interface\\system\\staffroll_back.bmp\tスタッフロール背景", kArea);

    const struct {
        int n;
        const char* label;
    } titles[] = {{6, "MEMORIES"},    {7, "EXTRAS"}, {8, "CG GALLERY"}, {9, "RECOLLECTIONS"},
                  {10, "MUSIC ROOM"}, {11, "ALBUM"}, {12, "SKITS"}};
    for (const auto& title : titles) {
        char path[64];
        std::snprintf(path, sizeof path, "interface/title/screen_title_%02d.bmp", title.n);
        files.Add(Road::Packed, path,
                  (title.n == kSkitTitle ? SkitStage() : demo::ScreenTitlePicture(title.label)).Bmp());
        content.List("cfg/screentitle_list.txt").Set(title.n, ListName(path), kArea);
    }

    const struct {
        int n;
        const char* text;
    } help[] = {
        {105, "ハルカの思い出を選びます。"},
        {106, "カナの思い出を選びます。"},
        {107, "ミオの思い出を選びます。"},
        {108, "ナナの思い出を選びます。"},
        {109, "立ち絵を次のページへ進めます。"},
        {110, "タイトル画面へ戻ります。"},
        {111, "誰の思い出を見ますか。"},
        {112, "ＣＧ鑑賞を開きます。"},
        {113, "回想を開きます。"},
        {114, "音楽鑑賞を開きます。"},
        {115, "アルバムを開きます。"},
        {116, "漫才を開きます。"},
        {117, "タイトル画面へ戻ります。"},
        {118, "おまけのメニューです。"},
        {119, "次のページへ進みます。"},
        {120, "前のページへ戻ります。"},
        {121, "回想へ移ります。"},
        {122, "音楽鑑賞へ移ります。"},
        {123, "アルバムへ移ります。"},
        {124, "タイトル画面へ戻ります。"},
        {125, "見たいＣＧを選んでください。"},
        {126, "ボタンを隠してＣＧだけに。"},
        {127, "次のＣＧグループへ進みます。"},
        {128, "前のＣＧグループへ戻ります。"},
        {129, "ＣＧ鑑賞の一覧へ戻ります。"},
        {130, "タイトル画面へ戻ります。"},
        {131, "クリックで次のＣＧを見せます。"},
        {132, "次のページへ進みます。"},
        {133, "前のページへ戻ります。"},
        {134, "ＣＧ鑑賞へ移ります。"},
        {135, "音楽鑑賞へ移ります。"},
        {136, "漫才へ移ります。"},
        {137, "タイトル画面へ戻ります。"},
        {138, "見たい回想を選んでください。"},
        {139, "ハルカのアルバムを見ます。"},
        {140, "カナのアルバムを見ます。"},
        {141, "ミオのアルバムを見ます。"},
        {142, "ナナのアルバムを見ます。"},
        {143, "もう一方のページを表示します。"},
        {144, "おまけのメニューへ戻ります。"},
        {145, "見たいエピソードを選んでね。"},
        {146, "ハルカの漫才を再生します。"},
        {147, "カナの漫才を再生します。"},
        {148, "ミオの漫才を再生します。"},
        {149, "ナナの漫才を再生します。"},
        {150, "漫才を止めます。"},
        {151, "おまけのメニューへ戻ります。"},
        {152, "聞きたい漫才を選んでください。"},
    };
    for (const auto& line : help) content.List("cfg/tutorial_list.txt").Set(line.n, line.text, kArea);
}

// ---- gallery, recollection and album pictures -------------------------------------

// A thumbnail: the group's heroine colour and its number when unlocked, a
// dark grey "LOCKED" when not.
Bytes Thumbnail(const std::string& label, int heroine, bool unlocked) {
    Canvas canvas(136, 104, unlocked ? kHeroineColours[heroine] : 0x303030);
    canvas.Frame(0, 0, 136, 104, unlocked ? 0xF0F0F0 : 0x606060, 2);
    canvas.TextCentered(0, 0, 136, 104, unlocked ? label : "LOCKED", unlocked ? 0xFFFFFF : 0x909090, 2);
    return canvas.Bmp();
}

// A caption in its three looks: plain, under the pointer, chosen.
Bytes Caption(int width, const std::string& label, int look) {
    constexpr std::uint32_t inks[3] = {0xC0C0C0, 0xFFFFFF, 0xFFC040};
    Canvas canvas(width, 16, 0x000000);
    canvas.Text(2, 4, label, inks[look]);
    return canvas.Bmp();
}

void AddGallery(Adder& files) {
    for (int g = 0; g < kCgGroupCount; ++g) {
        const int h = HeroineOfCgGroup(g);
        for (bool unlocked : {true, false})
            files.Add(Road::Packed, Path(CCGThumbItem::ThumbnailFile(g, unlocked)),
                      Thumbnail("CG " + std::to_string(g + 1), h, unlocked));
    }
    for (int look = 0; look < CCGGalleryPictures::kLooks; ++look) {
        for (int n = 0; n < CCGGalleryPictures::kNumbers; ++n) {
            const std::string digits = std::to_string(n + 1);
            files.Add(Road::Packed, Path(CCGGalleryPictures::SeenNumberFile(n, look)), Caption(18, digits, look));
            files.Add(Road::Packed, Path(CCGGalleryPictures::TotalNumberFile(n, look)), Caption(18, digits, look));
        }
        files.Add(Road::Packed, Path(CCGGalleryPictures::BarFile(look)), Caption(10, "/", look));
        for (int h = 0; h < CCGGalleryPictures::kHeroines; ++h)
            files.Add(Road::Packed, Path(CCGGalleryPictures::HeroineLabelFile(h, look)),
                      Caption(90, demo::kHeroineLetters[h], look));
    }
    for (int i = 0; i < CRecollectionItem::kCount; ++i) {
        const int h = CRecollectionItem::HeroineOf(i);
        for (bool unlocked : {true, false})
            files.Add(Road::Packed, Path(CRecollectionItem::ThumbnailFile(i, unlocked)),
                      Thumbnail("CG " + std::to_string(CRecollectionItem::CgGroupOf(i) + 1), h, unlocked));
        for (int look = 0; look < CSelectItem::kLooks; ++look)
            files.Add(Road::Packed, Path(CRecollectionItem::CaptionFile(i, look)),
                      Caption(140, "RECALL " + std::to_string(i + 1), look));
    }
    for (int i = 0; i < CAlbumItem::kCount + 2; ++i) {
        if (!CAlbumItem::IsEntry(i)) continue;
        const int h = i / 10;
        for (bool unlocked : {true, false})
            files.Add(Road::Packed, Path(CAlbumItem::ThumbnailFile(i, unlocked)),
                      Thumbnail("EPISODE " + std::to_string(i % 10 + 1), h, unlocked));
        for (int look = 0; look < CSelectItem::kLooks; ++look)
            files.Add(Road::Packed, Path(CAlbumItem::CaptionFile(i, look)),
                      Caption(140, "EPISODE " + std::to_string(i % 10 + 1), look));
    }
}

// A full-screen CG the story never shows: the given colour, a large disc
// and the CG's name; place moves the disc, so that no two look alike.
Bytes CgPicture(const std::string& name, std::uint32_t colour, bool variant, int place = 0) {
    Canvas canvas(640, 480);
    canvas.Gradient(0, 0, 640, 480, colour, variant ? 0xF0F0F0 : 0x101018);
    const int cx = 320 + 90 * (place % 3 - 1), cy = 240 - 40 * (place % 2);
    for (int y = cy - 130; y <= cy + 130; ++y)
        for (int x = cx - 130; x <= cx + 130; ++x) {
            const int dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy <= 130 * 130) canvas.Set(x, y, variant ? 0x202020 : 0xE8E0D0);
        }
    canvas.TextCentered(0, 400, 640, 60, name, 0xFFFFFF, 4);
    return canvas.Bmp();
}

// The CGs of the first two groups, and the slide show of track 1, which
// holds them. The three the story shows (the park's event and the two
// endings) are its own pictures, so the viewer shows again what the story
// showed; the two it never reaches each have a look of their own.
void AddCgPictures(Adder& files) {
    files.Add(Road::Loose, "res/bg/cg_n001.bmp", demo::EventPicture());
    files.Add(Road::Loose, "res/bg/cg_n002.bmp", demo::RiversideCg());
    files.Add(Road::Loose, "res/bg/cg_n003.bmp", demo::SunsetCg());
    for (int i = GetCgGroupStart(0); i < GetCgGroupStart(2); ++i)
        files.Add(Road::Loose, "res/bg/" + GetCgNameAt(i) + ".bmp", CgPicture(GetCgNameAt(i), 0x603040, false, i));
    for (const std::string& name : MusicPictureGroup(1)) {
        const bool variant = name.back() == 's';
        files.Add(Road::Loose, "res/bg/" + name + ".bmp", CgPicture(name, 0x304060, variant));
    }
}

// ---- staff roll --------------------------------------------------------------------

// Credit pictures: each fills the gap to the next one's place, a heading and
// a line of names. The last one is tall enough to stay on screen when the
// roll stops, and its words stand where the stopped roll shows them plainly:
// the end, and that a held left button leaves (the roll waits for it, in
// silence once its music or skit is over).
void AddStaffRoll(Adder& files) {
    const char* const headings[kRollPictureCount - 1] = {
        "STAFF",  "STORY",   "SCENARIO", "CHARACTERS", "ART",     "BACKGROUNDS", "MUSIC",    "SOUND",
        "VOICES", "PROGRAM", "ENGINE",   "TOOLS",      "TESTING", "THANKS",      "PRODUCER", "DIRECTOR",
    };
    for (int i = 0; i + 1 < kRollPictureCount; ++i) {
        const int height = std::min(RollPictureTable[i + 1].y - RollPictureTable[i].y - 8, 320);
        Canvas canvas(400, height, kRollBackground);
        canvas.TextCentered(0, 0, 400, std::min(height, 28), headings[i], 0xE0C080, 3);
        if (height > 40) canvas.TextCentered(0, 28, 400, std::min(height - 28, 24), "MORVEL DEMO TEAM", 0xD0D0D0, 2);
        files.Add(Road::Packed, RollPictureTable[i].file, canvas.Bmp());
    }
    constexpr int kLast = kRollPictureCount - 1;
    // Where the stopped roll shows the last picture: its row 0 on this
    // screen row, its words below the window's fading top band.
    const int top = RollPictureTop(kLast, kRollScrollEnd);
    const int middle = (kRollWindowRows - kRollBandRows) / 2 - top;
    Canvas last(400, 312, kRollBackground);
    last.TextCentered(0, middle - 70, 400, 28, "THE END", 0xE0C080, 3);
    last.TextCentered(0, middle - 30, 400, 24, "MORVEL DEMO TEAM", 0xD0D0D0, 2);
    last.TextCentered(0, middle + 30, 400, 24, "HOLD THE LEFT BUTTON TO LEAVE", 0xA0B8E0, 2);
    files.Add(Road::Packed, RollPictureTable[kLast].file, last.Bmp());
}

// ---- music room ------------------------------------------------------------------------

constexpr std::uint32_t kTuneRate = 11025;

void AddMusicRoom(DemoContent& content, Adder& files) {
    Canvas room(640, 480);
    room.Gradient(0, 0, 640, 480, 0x102030, 0x304050);
    // Bars of an equaliser left of the button column; the screen title names
    // the room.
    for (int x = 40; x + 24 <= kRowColumnLeft; x += 40) room.Fill(x, 120 + (x * 7) % 160, 24, 60, 0x506070);
    files.Add(Road::Packed, kMusicRoomPicture, room.Bmp());
    // Tracks 0 and 1 belong to the title and the park; the room's other
    // thirteen (the endings play 2 and 3) are tunes of half a minute and more,
    // each in its own key, a step higher than the one before, at its own
    // pace, major and minor in turn.
    for (int t = 2; t < kMusicTrackCount; ++t) {
        demo::Tune tune;
        tune.root = 196.0 * std::pow(2.0, (t - 2) / 12.0);
        tune.minor = t % 2 == 1;
        tune.beatsPerMinute = 84 + (t * 7) % 36;
        tune.seed = static_cast<std::uint32_t>(t);
        char path[64];
        std::snprintf(path, sizeof path, "snd/bgm/bgm_track%02d.ogg", t + 1);
        files.Add(Road::Loose, path, demo::EncodeOgg(demo::MakeTune(tune, kTuneRate), kTuneRate));
        content.List("cfg/bgm_list.txt").Set(t, ListName(path) + "\t" + MusicTitleTable[t], kArea);
    }
}

// ---- skits -------------------------------------------------------------------------------

struct SkitLine {
    int frame;
    const char* voice;
};

// Four short skits; heroine 2's is the one the demo story's ending plays
// under the staff roll. One file keeps a comment and lines out of order, as
// hand-written files do.
void AddSkits(Adder& files) {
    const std::vector<std::vector<std::string>> cueFiles = {
        {"// ヒロイン１の漫才", "0\tman_s01", "45\tman_s02", "100\tman_s03", "160\tman_s04"},
        {"// ヒロイン２の漫才", "120\tman_y03\t// 締め", "0\tman_y01", "60\tman_y02", "210\tman_y04"},
        {"0\tman_m01", "50\tman_m02", "110\tman_m03"},
        {"0\tman_k01", "40\tman_k02", "90\tman_k03", "150\tman_k04"},
    };
    const double pitches[4] = {280.0, 240.0, 320.0, 300.0};
    constexpr std::uint32_t kRate = 22050;
    for (int h = 0; h < 4; ++h) {
        files.Add(Road::Loose, Path(SkitCueFile(h)), demo::MakeText(cueFiles[std::size_t(h)]));
        int line = 0;
        for (const std::string& cue : cueFiles[std::size_t(h)]) {
            const std::size_t tab = cue.find('\t');
            if (cue.rfind("//", 0) == 0 || tab == std::string::npos) continue;
            std::string voice = cue.substr(tab + 1);
            voice = voice.substr(0, voice.find('\t'));
            // The partner answers in a lower voice on every other line.
            const double pitch = line++ % 2 ? pitches[h] * 0.6 : pitches[h];
            files.Add(Road::Loose, "snd/manzai/" + voice + ".ogg",
                      demo::EncodeOgg(demo::MakeVoiceLine(pitch, 4 + line % 3, kRate), kRate));
        }
    }
}

// ---- replay scenarios ---------------------------------------------------------------

std::vector<std::string> Scenario(const std::string& title, const std::vector<std::string>& pages) {
    std::vector<std::string> lines = {"<html><head><title>" + title + "</title></head><body>"};
    lines.insert(lines.end(), pages.begin(), pages.end());
    lines.push_back("</body></html>");
    return lines;
}

// A recollection replays its scene: the two the demo story has (the river's
// and the hill's endings) in the story's own pages and pictures; the others,
// which the story never reaches, as a short day of their heroine.
std::vector<std::string> RecollectionPages(const RecollectionScene& row, int heroine) {
    const std::string story = row.storyName;
    if (story == "HA1-1-01") return demo::RiverEndingPages();
    if (story == "H06-2-01") return demo::HillEndingPages();
    const std::string name = demo::kHeroineNames[heroine];
    return {
        "<BGCG " + std::to_string(1 + heroine % 3) + ", 12><NameString -1>",
        name + "と過ごした、ある日のこと。<HR>",
        "「また、いっしょに来ようね」<BR>" + name + "はそう言って、手をふった。<HR>",
    };
}

// The heroine a recollection's replay belongs to, by the key in its name.
int RecollectionHeroine(const std::string& replayName) {
    for (int h = 0; h < 4; ++h)
        if (replayName.find("_" + std::string(HeroineLabelKeys[h]).substr(0, 4)) != std::string::npos) return h;
    return 0;
}

void AddReplayScenarios(Adder& files) {
    for (int i = 0; i < kRecollectionSceneCount; ++i) {
        const RecollectionScene& row = RecollectionSceneTable[i];
        files.Add(
            Road::Loose, Path(ReplayScenarioPath(row.replayName)),
            demo::MakeText(Scenario(row.replayName, RecollectionPages(row, RecollectionHeroine(row.replayName)))));
    }
    // The epilogues after a heroine's first ending; the album's episodes are
    // the heroines' memories (content_memories.cpp).
    for (int h = 1; h <= 4; ++h) {
        const std::string name = demo::kHeroineNames[h - 1];
        files.Add(Road::Loose, Path(EpilogueScenario(h)),
                  demo::MakeText(Scenario("kaitui" + std::to_string(h),
                                          {
                                              "<BGCG 1, 12><NameString -1>",
                                              "それから何日かたって、" + name + "は部屋の窓から空を見ていた。<HR>",
                                              "<P align=\"center\">おしまい</P><HR>",
                                          })));
    }
}

}  // namespace

MORVEL_DEMO_CONTENT(extras) {
    Adder files(content);
    AddButtons(content, files);
    AddScreens(content, files);
    AddGallery(files);
    AddCgPictures(files);
    AddStaffRoll(files);
    AddMusicRoom(content, files);
    AddSkits(files);
    AddReplayScenarios(files);
}
