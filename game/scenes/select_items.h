#pragma once
// The items of the recollection and album selection grids: a framed button,
// a thumbnail and a caption with three looks. A locked item shows the locked
// thumbnail and its button cannot be chosen. The two kinds differ only in
// the flags that unlock them and the pictures they load.

#include <string>

#include "frame/smart_ptr.h"
#include "game/shell/button_list.h"
#include "game/shell/screen_part.h"
#include "graphics/plane.h"

class CGameVars;
class CMouse;
class CPartGroup;

// Top-left corners of the eight items of a page: four columns, two rows.
struct GridPosition {
    int x;
    int y;
};
extern const GridPosition SelectGridPositions[8];

class CSelectItem : public CScreenPart {
public:
    static constexpr int kThumbDx = 8, kThumbDy = 8;
    static constexpr int kCaptionDx = 6, kCaptionDy = 120;
    static constexpr int kLooks = 3;

    // Update follows the mouse whether or not the item is visible; the
    // scenes call it only for visible items.
    void Update(CPlane* target) override;
    void Draw(CPlane* target) override;
    void SetVisible(bool visible) override { m_visible = visible; }
    bool IsVisible() override { return m_visible; }

    int GetIndex() const { return m_index; }
    bool IsUnlocked() const { return m_unlocked; }
    CButtonList& GetButton() const { return *m_button; }
    const CPlane& GetThumbnail() const { return m_thumbnail; }
    // Caption of look 0..2; an empty plane for any other look.
    CPlane GetCaption(int look) const {
        return look >= 0 && look < kLooks ? m_captions[look] : CPlane(smart_ptr<CSurface>());
    }

protected:
    CSelectItem(CPartGroup* parts, int index, int x, int y);
    // Loads the pictures and makes the frame, enabled when unlocked.
    void Finish(CMouse* mouse, bool unlocked, const std::string& thumbnail, const std::string (&captions)[kLooks]);

private:
    CPartGroup* m_parts;
    smart_ptr<CButtonList> m_button;
    CPlane m_thumbnail{smart_ptr<CSurface>()};
    CPlane m_captions[kLooks]{CPlane(smart_ptr<CSurface>()), CPlane(smart_ptr<CSurface>()),
                              CPlane(smart_ptr<CSurface>())};
    int m_index;
    int m_x;
    int m_y;
    bool m_visible = true;
    bool m_unlocked = false;
};

// Recollection i (0..40): unlocked by flag::RecollectionSeen(i); its thumbnail is that of
// a CG group of its heroine. Any other index gives a locked item without
// pictures.
class CRecollectionItem : public CSelectItem {
public:
    static constexpr int kCount = 41;

    CRecollectionItem(CPartGroup* parts, const CGameVars& vars, CMouse* mouse, int index, int x, int y);

    static int HeroineOf(int index);
    // The CG group whose thumbnail the item shows; -1 outside 0..40.
    static int CgGroupOf(int index);
    static std::string ThumbnailFile(int index, bool unlocked);
    static std::string CaptionFile(int index, int look);
};

// Album entry j of heroine h, index 10 h + j (heroines 1 to 3 have ten
// entries, heroine 4 eight): unlocked by flag::AlbumEntrySeen(index) once the
// heroine's own ending was seen. An index without an entry gives a locked
// item without pictures.
class CAlbumItem : public CSelectItem {
public:
    static constexpr int kCount = 38;

    CAlbumItem(CPartGroup* parts, const CGameVars& vars, CMouse* mouse, int index, int x, int y);

    static bool IsEntry(int index);
    static std::string ThumbnailFile(int index, bool unlocked);
    static std::string CaptionFile(int index, int look);
};
