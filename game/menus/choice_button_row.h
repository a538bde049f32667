#pragma once
// The row of one to four choice buttons the choice mode shows over the
// frozen scene: each button is a picture of the select-button list, centred
// across the screen, at a height that depends on how many there are.

#include <array>
#include <string>
#include <vector>

#include "frame/smart_ptr.h"
#include "game/engine/choice_list.h"

class CButton;
class CMouse;
class CPlane;
class CPlaneLoaderEx;

class CChoiceButtonRow {
public:
    // A button for each choice the list can hold.
    static constexpr int kMaxChoices = CChoiceList::kMaxChoices;

    // n buttons (held to 0..kMaxChoices; the choice mode reports more),
    // disabled until the row has its pictures.
    explicit CChoiceButtonRow(int n);
    virtual ~CChoiceButtonRow();

    // Throws CNullPointerException for an empty handle.
    void SetMouse(const smart_ptr<CMouse>& mouse);
    void SetPictureList(const smart_ptr<CPlaneLoaderEx>& pictures);
    // Button i shows picture `picture`, centred on x 320 at its row's
    // height; nothing for an i outside the row or a picture the list lacks
    // (said once, after `asker`, the place of the case that asked for it).
    void SetChoice(int i, int picture, const std::string& asker = std::string());
    // The first button clicked this frame, else -1.
    int GetClicked() const;
    // Entered by the pointer this frame.
    bool IsEntered(int i) const;

    virtual void Update(CPlane* target);
    virtual void Draw(CPlane* target);
    virtual void SetEnabled(bool enabled);
    virtual bool IsEnabled() const { return enabled_; }

    int Count() const { return count_; }
    int X(int i) const { return x_[static_cast<std::size_t>(i)]; }
    int Y(int i) const { return y_[static_cast<std::size_t>(i)]; }
    // The picture button i shows, -1 for none.
    int Picture(int i) const { return picture_[static_cast<std::size_t>(i)]; }

private:
    std::vector<smart_ptr<CButton>> buttons_;
    smart_ptr<CPlaneLoaderEx> pictures_;
    bool enabled_ = false;
    std::array<int, kMaxChoices> x_{};
    std::array<int, kMaxChoices> y_{};
    std::array<int, kMaxChoices> picture_;
    int count_ = 0;
};
