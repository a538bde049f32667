#pragma once
// CPageButtons: the one-button lists of a settings page. Each takes the
// group's button pictures and the mouse, and starts as a selectable button
// (ButtonState::kLatching) that stays down once clicked; of each group of choices the page
// holds down exactly the button of the current value.

#include <vector>

#include "game/shell/button_list.h"

class CPartGroup;
class CPlane;

struct PageButtonSpec {
    int x;
    int y;
    int picture;
};

class CPageButtons {
public:
    CPageButtons(CPartGroup& group, const std::vector<PageButtonSpec>& specs);

    int Count() const { return static_cast<int>(buttons_.size()); }
    CButtonList& At(int i) { return buttons_.at(static_cast<std::size_t>(i)); }

    // One frame of input for buttons [first, last]: sound 13 when the cursor
    // comes onto one, help code helpBase + i while it is on one, sound 14
    // for a click. Returns the buttons clicked, in index order.
    std::vector<int> Run(CPlane* target, int first, int last, int helpBase);
    void Draw(CPlane* target, int first, int last);

    // Holds button `held` down and releases the others of [first, last].
    void HoldOnly(int first, int last, int held);

private:
    CPartGroup& group_;
    std::vector<CButtonList> buttons_;
};

// Labels of a page: pictures of the system picture list at their places.
struct PageLabel {
    int picture;
    int x;
    int y;
};
void DrawLabels(CPartGroup& group, CPlane* target, const std::vector<PageLabel>& labels);
