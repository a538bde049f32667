#pragma once
// The CG gallery's cells. Consecutive CGs of the name table that show one
// scene form a group; the gallery shows one cell per group with its
// thumbnail, the heroine's label and how many of the group's CGs were seen.
// A CG counts as seen while its system flag 1100 + CG number is non-zero, and
// a group is unlocked once one of its CGs is seen.

#include <string>

#include "frame/smart_ptr.h"
#include "game/shell/button_list.h"
#include "game/shell/screen_part.h"
#include "graphics/plane.h"

class CGameVars;
class CMouse;
class CPartGroup;

struct CgGroupCount {
    int seen = 0;
    int total = 0;
};

// Seen and total CGs of group g (0..79); {0, 0} for any other group.
CgGroupCount CountSeenInGroup(const CGameVars& vars, int g);
// The heroine (0..3) a group belongs to: groups 0..26, 27..42, 43..67, 68..79.
int HeroineOfCgGroup(int g);

// The label, bar and digit pictures all cells share, each read from its file
// the first time it is asked for and kept, even when the file was missing, so
// that no file is tried twice in one visit of the gallery.
class CCGGalleryPictures {
public:
    static constexpr int kNumbers = 24;
    static constexpr int kLooks = 3;
    static constexpr int kHeroines = 4;

    // n is the number minus 1. An index out of range gives an empty plane.
    CPlane GetSeenNumber(int n, int look);
    // Look 2 shows the total with the seen digits.
    CPlane GetTotalNumber(int n, int look);
    CPlane GetBar(int look);
    CPlane GetHeroineLabel(int heroine, int look);

    static std::string SeenNumberFile(int n, int look);
    static std::string TotalNumberFile(int n, int look);
    static std::string BarFile(int look);
    static std::string HeroineLabelFile(int heroine, int look);

private:
    struct Slot {
        CPlane plane{smart_ptr<CSurface>()};
        bool loaded = false;
    };
    static CPlane Fetch(Slot& slot, const std::string& file);

    Slot seen_[kNumbers][kLooks];
    Slot total_[kNumbers][kLooks];
    Slot bars_[kLooks];
    Slot labels_[kHeroines][kLooks];
};

// One gallery cell: the frame button at (x, y), the thumbnail at (+8, +8) and
// a row at +120 of label, seen count, bar and total.
class CCGThumbItem : public CScreenPart {
public:
    static constexpr int kThumbDx = 8, kThumbDy = 8;
    static constexpr int kRowDy = 120;
    static constexpr int kLabelDx = 8, kSeenDx = 104, kBarDx = 123, kTotalDx = 136;

    // The flags are read once here; a change shows on the next page change.
    CCGThumbItem(CPartGroup* parts, const CGameVars& vars, CMouse* mouse, smart_ptr<CCGGalleryPictures> pictures,
                 int group, int x, int y);

    void Update(CPlane* target) override;
    void Draw(CPlane* target) override;
    void SetVisible(bool visible) override { m_visible = visible; }
    bool IsVisible() override { return m_visible; }

    // "./interface/cg_kansyou/<first CG of the group>p.bmp", with "p2" for a
    // locked group.
    static std::string ThumbnailFile(int group, bool unlocked);

    int GetSeen() const { return m_seen; }
    int GetTotal() const { return m_total; }
    int GetGroup() const { return m_group; }
    CButtonList& GetButton() const { return *m_button; }
    const CPlane& GetThumbnail() const { return m_thumbnail; }

private:
    CPartGroup* m_parts;
    smart_ptr<CButtonList> m_button;
    smart_ptr<CCGGalleryPictures> m_pictures;
    CPlane m_thumbnail{smart_ptr<CSurface>()};
    int m_seen = 0;
    int m_total = 0;
    int m_group;
    int m_x;
    int m_y;
    bool m_visible = true;
};
