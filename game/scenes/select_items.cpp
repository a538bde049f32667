/*
 * Builds the items of the two selection grids from an index and the player's flags. A derived
 * constructor works out whether the item is unlocked, turns the index into file names through the
 * tables here, and passes both to Finish, which makes the button and loads the pictures. After
 * that Update and Draw are the same for both kinds. File name functions return an empty string for
 * an index without an item, and Finish leaves those planes empty.
 */
#include "game/scenes/select_items.h"

#include <cstdio>

#include "game/scenes/grid_item_frame.h"
#include "game/shell/game_vars.h"
#include "game/shell/heroine_keys.h"
#include "game/shell/name_tables.h"
#include "game/shell/playback_names.h"

// Item i of a page sits at x = 160 * (i % 4), y = 56 + 144 * (i / 4): item 5 is at (160, 200).
const GridPosition SelectGridPositions[8] = {
    {0, 56}, {160, 56}, {320, 56}, {480, 56}, {0, 200}, {160, 200}, {320, 200}, {480, 200},
};

namespace {

// Recollection items per heroine: 0..13, 14..20, 21..34, 35..40.
constexpr int kRecollectionHeroineBounds[5] = {0, 14, 21, 35, 41};
// The first CG group of each heroine.
constexpr int kHeroineCgGroupBase[4] = {0, 27, 43, 68};
// The group of each recollection's thumbnail, counted from its heroine's
// first group; item 19 reaches back before heroine 2's groups.
constexpr int kRecollectionCgGroupTable[CRecollectionItem::kCount] = {
    5, 7, 8, 9, 10, 11, 12, 15, 16, 17, 18, 19, 21, 22, 3, 4, 6, 8, 9, -3, 11,
    2, 4, 5, 7, 8,  9,  11, 12, 13, 14, 15, 16, 17, 19, 1, 3, 4, 6, 7, 8,
};
// The number in each item's caption file name. Every number from 1 to 41 occurs once, so two items
// never share a caption.
constexpr int kRecollectionCaptionNumbers[CRecollectionItem::kCount] = {
    5, 10, 11, 13, 16, 17, 21, 22, 23, 26, 27, 28, 29, 30, 1, 4, 15, 20, 31, 32, 33,
    3, 6,  7,  9,  14, 18, 24, 34, 35, 36, 37, 38, 39, 40, 2, 8, 12, 19, 25, 41,
};

// Album thumbnails: entry 0 of each heroine is her own picture; the others
// are CG thumbnails, those of the heroine's own CGs given by number.
struct AlbumThumb {
    const char* name;  // a whole name, or null for the heroine's CG `number`
    // -1 selects the heroine's own picture; the value is ignored when name is set.
    int number;
};
// Indexed by 10 h + j with h counted from 0, so the heroines start at entries 0, 10, 20 and 30.
// Inserting a row would shift all later entries.
constexpr AlbumThumb kAlbumThumbs[CAlbumItem::kCount] = {
    {nullptr, -1},    {"cg_n001p", 0}, {"cg_n005p", 0}, {nullptr, 9},    {nullptr, 47},   {nullptr, 52},
    {"cg_n013p", 0},  {nullptr, 70},   {"cg_n016p", 0}, {"cg_e001p", 0}, {nullptr, -1},   {"cg_n002p", 0},
    {"cg_n006p", 0},  {"cg_n008p", 0}, {nullptr, 2},    {nullptr, 9},    {"cg_n011p", 0}, {nullptr, 29},
    {"cg_al031p", 0}, {"cg_e003p", 0}, {nullptr, -1},   {"cg_n017p", 0}, {nullptr, 2},    {nullptr, 10},
    {nullptr, 20},    {nullptr, 33},   {nullptr, 44},   {nullptr, 48},   {"cg_n014p", 0}, {"cg_e005p", 0},
    {nullptr, -1},    {"cg_n019p", 0}, {nullptr, 4},    {nullptr, 8},    {nullptr, 14},   {nullptr, 20},
    {nullptr, 36},    {"cg_e008p", 0},
};

// Does no range check, so callers test IsEntry first. Entry 7 has no name and number 70, giving
// "cg_", heroine 0's CG key and "070p".
std::string AlbumThumbName(int index) {
    const int h = index / 10;
    const AlbumThumb& thumb = kAlbumThumbs[index];
    if (thumb.name) return thumb.name;
    if (thumb.number < 0) return std::string(HeroineShortKeys[h]) + "_p_p";
    char name[32];
    std::snprintf(name, sizeof name, "cg_%s%03dp", HeroineCgKeys[h], thumb.number);
    return name;
}

}  // namespace

CSelectItem::CSelectItem(CPartGroup* parts, int index, int x, int y) : m_parts(parts), m_index(index), m_x(x), m_y(y) {}

// Has to run in every derived constructor, since Update and Draw use m_button without a null test.
void CSelectItem::Finish(CMouse* mouse, bool unlocked, const std::string& thumbnail,
                         const std::string (&captions)[kLooks]) {
    m_button = MakeItemFrame(m_parts, mouse, m_x, m_y, unlocked);
    m_unlocked = unlocked;
    if (!thumbnail.empty()) m_thumbnail = LoadItemPicture(thumbnail);
    for (int s = 0; s < kLooks; ++s)
        if (!captions[s].empty()) m_captions[s] = LoadItemPicture(captions[s]);
}

void CSelectItem::Update(CPlane* target) { m_button->Update(target); }

void CSelectItem::Draw(CPlane* target) {
    if (!m_visible) return;
    // The look picks the caption and so must lie in 0..2. For an item at (160, 56) the thumbnail
    // goes to (168, 64) and the caption to (166, 176), both over the button.
    const int look = ItemLook(*m_button, m_unlocked);
    m_button->Draw(target);
    DrawItemCopy(target, m_thumbnail, m_x + kThumbDx, m_y + kThumbDy);
    DrawItemAuto(target, m_captions[look], m_x + kCaptionDx, m_y + kCaptionDy);
}

// Finds the first upper bound above the index: 13 gives heroine 0 and 14 gives heroine 1. Negative
// values fall to 0 and values past the end to 3, so range checks belong to the caller.
int CRecollectionItem::HeroineOf(int index) {
    for (int h = 0; h < 4; ++h)
        if (index < kRecollectionHeroineBounds[h + 1]) return h;
    return 3;
}

int CRecollectionItem::CgGroupOf(int index) {
    if (index < 0 || index >= kCount) return -1;
    // Item 0 gives 0 + 5 = 5, and item 19 gives 27 - 3 = 24.
    return kHeroineCgGroupBase[HeroineOf(index)] + kRecollectionCgGroupTable[index];
}

std::string CRecollectionItem::ThumbnailFile(int index, bool unlocked) {
    const int group = CgGroupOf(index);
    if (group < 0) return std::string();
    // Uses the group's first CG; a locked item takes the "p2" file in place of "p".
    return "./interface/cg_kansyou/" + GetCgNameInGroup(group, 0) + "p" + (unlocked ? "" : "2") + ".bmp";
}

std::string CRecollectionItem::CaptionFile(int index, int look) {
    if (index < 0 || index >= kCount || look < 0 || look >= kLooks) return std::string();
    char name[64];
    // Looks count from 0 and files from 1: item 0 with look 0 loads kaitai_05_01.bmp.
    std::snprintf(name, sizeof name, "./interface/ceen_kaisou/kaitai_%02d_%02d.bmp", kRecollectionCaptionNumbers[index],
                  look + 1);
    return name;
}

CRecollectionItem::CRecollectionItem(CPartGroup* parts, const CGameVars& vars, CMouse* mouse, int index, int x, int y)
    : CSelectItem(parts, index, x, y) {
    // Checked before the flag is read, so an index outside the table never reaches
    // IsRecollectionSeen.
    const bool valid = index >= 0 && index < kCount;
    const bool unlocked = valid && vars.IsRecollectionSeen(index);
    const std::string captions[kLooks] = {CaptionFile(index, 0), CaptionFile(index, 1), CaptionFile(index, 2)};
    Finish(mouse, unlocked, ThumbnailFile(index, unlocked), captions);
}

bool CAlbumItem::IsEntry(int index) { return IsAlbumEntry(index); }

std::string CAlbumItem::ThumbnailFile(int index, bool unlocked) {
    if (!IsEntry(index)) return std::string();
    return "./interface/arubam_sentaku/" + AlbumThumbName(index) + (unlocked ? "" : "2") + ".bmp";
}

std::string CAlbumItem::CaptionFile(int index, int look) {
    if (!IsEntry(index) || look < 0 || look >= kLooks) return std::string();
    const int h = index / 10;
    const int j = index % 10;
    char name[96];
    // The second look of heroine 3's fourth entry has always been stored
    // under this spelling, comma and all.
    if (index == 23 && look == 1) {
        std::snprintf(name, sizeof name, "./interface/arubam_sentaku/al_,%s_04_02.bmp", HeroineShortKeys[h]);
        return name;
    }
    // Entry and look are both counted from 1 in the name: index 37 with look 2 ends in
    // "_08_03.bmp".
    std::snprintf(name, sizeof name, "./interface/arubam_sentaku/al_%s_%02d_%02d.bmp", HeroineShortKeys[h], j + 1,
                  look + 1);
    return name;
}

CAlbumItem::CAlbumItem(CPartGroup* parts, const CGameVars& vars, CMouse* mouse, int index, int x, int y)
    : CSelectItem(parts, index, x, y) {
    bool unlocked = false;
    if (IsEntry(index)) {
        const int h = index / 10;
        // Both flags are needed: entry 23 opens when entry 3 of heroine 2 was seen and that
        // heroine's ending was too.
        unlocked = vars.IsAlbumEntrySeen(h, index % 10) && vars.IsHeroineEndingSeen(h);
    }
    const std::string captions[kLooks] = {CaptionFile(index, 0), CaptionFile(index, 1), CaptionFile(index, 2)};
    Finish(mouse, unlocked, ThumbnailFile(index, unlocked), captions);
}
