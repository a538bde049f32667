/*
 * Builds and draws the gallery's cells. A cell counts its group's seen CGs once, on construction,
 * and from that count picks its thumbnail file and whether its frame button is enabled. Drawing
 * then asks the shared CCGGalleryPictures for label, digits and bar in the look the button has
 * that frame. Those pictures load on first use, so cells made later reuse what earlier ones
 * fetched.
 */
#include "game/scenes/cg_gallery_items.h"

#include <cstdio>

#include "game/scenes/grid_item_frame.h"
#include "game/shell/game_vars.h"
#include "game/shell/heroine_keys.h"
#include "game/shell/name_tables.h"

namespace {

bool InRange(int v, int count) { return v >= 0 && v < count; }

}  // namespace

CgGroupCount CountSeenInGroup(const CGameVars& vars, int g) {
    if (!InRange(g, kCgGroupCount)) return {};
    const int first = CgGroupStartTable[g];
    CgGroupCount count;
    // A group ends where the next one starts, so the table needs one entry more than there are
    // groups: the last group, 79, reads entry 80.
    count.total = CgGroupStartTable[g + 1] - first;
    for (int k = 0; k < count.total; ++k)
        if (vars.GetFlag(flag::CgSeen(first + k)) != 0) ++count.seen;
    return count;
}

int HeroineOfCgGroup(int g) { return GetCgSection(g); }

// Files are numbered from 1 while both arguments count from 0: n = 4, look = 0 gives
// "ceen_a05_01.bmp", the picture for a count of 5.
std::string CCGGalleryPictures::SeenNumberFile(int n, int look) {
    char name[64];
    std::snprintf(name, sizeof name, "./interface/cg_kansyou/ceen_a%02d_%02d.bmp", n + 1, look + 1);
    return name;
}

std::string CCGGalleryPictures::TotalNumberFile(int n, int look) {
    char name[64];
    std::snprintf(name, sizeof name, "./interface/cg_kansyou/ceen_b%02d_%02d.bmp", n + 1, look + 1);
    return name;
}

std::string CCGGalleryPictures::BarFile(int look) {
    char name[64];
    std::snprintf(name, sizeof name, "./interface/cg_kansyou/ceen_bar%02d.bmp", look + 1);
    return name;
}

// Indexes the key table unchecked; GetHeroineLabel tests the range before it calls this.
std::string CCGGalleryPictures::HeroineLabelFile(int heroine, int look) {
    char name[96];
    std::snprintf(name, sizeof name, "./interface/cg_kansyou/c_%s%02d.bmp", HeroineLabelKeys[heroine], look + 1);
    return name;
}

CPlane CCGGalleryPictures::Fetch(Slot& slot, const std::string& file) {
    if (!slot.loaded) {
        // The slot is marked loaded whatever LoadItemPicture gave back, so a failed read is not
        // repeated on every draw.
        slot.plane = LoadItemPicture(file);
        slot.loaded = true;
    }
    return slot.plane;
}

CPlane CCGGalleryPictures::GetSeenNumber(int n, int look) {
    if (!InRange(n, kNumbers) || !InRange(look, kLooks)) return CPlane(smart_ptr<CSurface>());
    return Fetch(seen_[n][look], SeenNumberFile(n, look));
}

CPlane CCGGalleryPictures::GetTotalNumber(int n, int look) {
    // Comes before the range test because GetSeenNumber checks n itself.
    if (look == 2) return GetSeenNumber(n, 2);
    if (!InRange(n, kNumbers) || !InRange(look, kLooks)) return CPlane(smart_ptr<CSurface>());
    return Fetch(total_[n][look], TotalNumberFile(n, look));
}

CPlane CCGGalleryPictures::GetBar(int look) {
    if (!InRange(look, kLooks)) return CPlane(smart_ptr<CSurface>());
    return Fetch(bars_[look], BarFile(look));
}

CPlane CCGGalleryPictures::GetHeroineLabel(int heroine, int look) {
    if (!InRange(heroine, kHeroines) || !InRange(look, kLooks)) return CPlane(smart_ptr<CSurface>());
    return Fetch(labels_[heroine][look], HeroineLabelFile(heroine, look));
}

std::string CCGThumbItem::ThumbnailFile(int group, bool unlocked) {
    if (!InRange(group, kCgGroupCount)) return std::string();
    // The group's first CG names the thumbnail even when a different CG of the group is the one
    // seen.
    return "./interface/cg_kansyou/" + GetCgNameInGroup(group, 0) + "p" + (unlocked ? "" : "2") + ".bmp";
}

CCGThumbItem::CCGThumbItem(CPartGroup* parts, const CGameVars& vars, CMouse* mouse,
                           smart_ptr<CCGGalleryPictures> pictures, int group, int x, int y)
    : m_parts(parts), m_pictures(pictures), m_group(group), m_x(x), m_y(y) {
    const CgGroupCount count = CountSeenInGroup(vars, group);
    m_seen = count.seen;
    m_total = count.total;
    // A group number outside the table has no thumbnail: its plane stays empty.
    const std::string file = ThumbnailFile(group, m_seen > 0);
    m_thumbnail = file.empty() ? CPlane(smart_ptr<CSurface>()) : LoadItemPicture(file);
    // The button is enabled only for a group with a seen CG, the same condition the gallery scene
    // tests before it opens the view.
    m_button = MakeItemFrame(m_parts, mouse, x, y, m_seen != 0);
}

void CCGThumbItem::Update(CPlane* target) { m_button->Update(target); }

void CCGThumbItem::Draw(CPlane* target) {
    if (!m_visible) return;
    // Taken once, so that label, digits and bar all change look together.
    const int look = ItemLook(*m_button, m_seen != 0);
    m_button->Draw(target);
    DrawItemCopy(target, m_thumbnail, m_x + kThumbDx, m_y + kThumbDy);
    if (!m_pictures) return;
    const int row = m_y + kRowDy;
    if (InRange(m_group, kCgGroupCount))
        DrawItemAuto(target, m_pictures->GetHeroineLabel(HeroineOfCgGroup(m_group), look), m_x + kLabelDx, row);
    // Count 1 lives at index 0, hence the minus 1. A count of 0 has no picture and leaves its
    // place blank, and one above 24 fails the range check and gets an empty plane.
    if (m_seen > 0) DrawItemAuto(target, m_pictures->GetSeenNumber(m_seen - 1, look), m_x + kSeenDx, row);
    DrawItemAuto(target, m_pictures->GetBar(look), m_x + kBarDx, row);
    if (m_total > 0) DrawItemAuto(target, m_pictures->GetTotalNumber(m_total - 1, look), m_x + kTotalDx, row);
}
