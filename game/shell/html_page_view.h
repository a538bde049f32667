#pragma once
// CHtmlPageView: the part that shows one page of its page list at a place.
// At most six laid-out pages stay loaded; the least recently shown go first.
// The owner picks the page and the place.

#include <cstdint>

#include "frame/smart_ptr.h"
#include "game/shell/html_text_plane.h"
#include "game/shell/screen_part.h"

class CHtmlPageView : public CScreenPart {
public:
    explicit CHtmlPageView(CScreenBinding* screen);

    void Update(CPlane*) override {}
    void Draw(CPlane* target) override;
    void SetVisible(bool visible) override { visible_ = visible; }
    bool IsVisible() override { return visible_; }

    CHtmlTextPlane& GetPages() const { return *pages_; }
    void SetPage(int index) { pageIndex_ = index; }
    int GetPage() const { return pageIndex_; }
    void SetPos(int x, int y) {
        x_ = x;
        y_ = y;
    }
    void GetPos(int& x, int& y) const {
        x = x_;
        y = y_;
    }
    int GetX() const { return x_; }
    int GetY() const { return y_; }

private:
    smart_ptr<CHtmlTextPlane> pages_;
    std::int32_t pageIndex_ = 0;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    bool visible_ = true;
};
