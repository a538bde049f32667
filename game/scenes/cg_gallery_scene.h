#pragma once
// Scene 14: the CG gallery. Ten pages of eight cells, one cell per CG group;
// a cell whose group holds a seen CG opens the CG view on that group. The
// page is kept in system flag 138, so coming back from the view opens the
// page the player left.

#include <array>

#include "frame/smart_ptr.h"
#include "game/scenes/cg_gallery_items.h"
#include "game/scenes/side_button_row.h"
#include "game/shell/scene_base.h"

class CCGGalleryScene : public CScene {
public:
    static constexpr int kSceneNo = 14;
    static constexpr int kPages = 10;
    static constexpr int kCells = 8;
    static const SideButtonTable kButtons;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    // Makes the eight cells of page p and remembers the page.
    void SetPage(int p);
    void CreatePictures();

    int GetPage() const { return m_page; }
    CCGThumbItem* GetCell(int k) const { return m_items[static_cast<std::size_t>(k)].get(); }
    // Top-left corner of cell k of a page.
    static int CellX(int k) { return kCellX[k % 4]; }
    static int CellY(int k) { return k < 4 ? 56 : 200; }

private:
    static constexpr int kCellX[4] = {0, 160, 320, 480};

    std::array<smart_ptr<CCGThumbItem>, kCells> m_items;
    smart_ptr<CCGGalleryPictures> m_pictures;
    CSideButtonRow m_row{kButtons};
    int m_page = 0;
    int m_helpText = 125;
};
