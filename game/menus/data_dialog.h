#pragma once
// The data screen: the 40 save slots in five pages of eight, each a
// CDataSlotItem, over the host's background, with the completion line
// (endings, CGs and recollections seen) shown while the cursor rests on a
// slot. CSaveDialog saves into the slot clicked (asking first when it holds
// a save or a damaged file), CLoadDialog loads from it.
//
// The group's six menu buttons serve the screen: 3 and 4 turn the page (the
// one with no page to go to stays dark), 5 closes it; 0 and 1 show which
// screen is open.
//
// What a save or a load does to the running game is the host's: it hands
// the dialog its IDataActions (the save manager with the host's engine).

#include <array>
#include <memory>
#include <string>

#include "frame/smart_ptr.h"
#include "game/menus/data_screen_pictures.h"
#include "game/menus/data_slot_item.h"
#include "game/menus/yes_no_box.h"
#include "graphics/plane.h"

class CGameVars;
class CPartGroup;
class CTextSurface;

class IDataActions {
public:
    virtual ~IDataActions() = default;
    // Saves the running game into the slot; false when nothing was written.
    virtual bool Save(int slot, bool clearData) = 0;
    // Continues the game from the slot; false, with the game untouched, for
    // a slot that holds no game or cannot be started.
    virtual bool Load(int slot) = 0;
};

class CDataDialog {
public:
    // The slots 0..kSlots - 1, each with its label picture, a page of kItems
    // at a time.
    static constexpr int kSlots = DataScreenPictures::kSlots;
    static constexpr int kItems = 8;
    static constexpr int kPages = kSlots / kItems;
    static_assert(kPages * kItems == kSlots, "the slots fill whole pages");
    static constexpr int kQuestionPicture = 234;
    static constexpr int kOpeningHelp = 100;

    CDataDialog(CPartGroup& group, CGameVars& vars, IDataActions& actions);
    virtual ~CDataDialog();
    CDataDialog(const CDataDialog&) = delete;
    CDataDialog& operator=(const CDataDialog&) = delete;

    // One frame: 0 nothing to report, -1 the player closed the screen,
    // otherwise what Decide answered (1 after a load).
    int OnMove(CPlane* target);
    virtual void OnDraw(CPlane* target);

    int GetPage() const { return page_; }
    bool IsConfirmOpen() const { return confirmOpen_; }
    int GetHoverCode() const { return hoverCode_; }
    CDataSlotItem& Item(int k) { return *items_.at(static_cast<std::size_t>(k)); }
    CYesNoBox* ConfirmBox() { return confirmBox_.get(); }
    // The completion line as the text engine lays it out (Shift-JIS).
    static std::string CompletionLine(const CGameVars& vars);

protected:
    // What a click on a slot does; the answer is OnMove's.
    virtual int Decide(int slot) = 0;
    // The player answered the confirmation.
    virtual int OnConfirm(bool yes) = 0;

    // Opens the yes/no box over a darkened copy of the screen as it is.
    void OpenConfirmation();
    // Item `slot mod 8` made again for the slot, re-reading its file.
    void RebuildItem(int slot);
    void RebuildItems();

    CPartGroup& group_;
    CGameVars& vars_;
    IDataActions& actions_;

private:
    int MoveConfirmation(CPlane* target);
    void MakeCompletionPlane();
    // The page buttons lit, or dark at the first and the last page.
    void LightPageButtons();
    // Page button i is dark: no sound, no help line, no click.
    bool IsDark(int i) const;

    std::array<std::unique_ptr<CDataSlotItem>, kItems> items_;
    smart_ptr<DataScreenPictures> pictures_;
    std::string completionLine_;
    smart_ptr<CTextSurface> completionPlane_;
    int page_ = 0;
    int hoverCode_ = kOpeningHelp;
    int helpX_ = 0;
    int helpY_ = 0;
    bool confirmOpen_ = false;
    CPlane snapshot_{smart_ptr<CSurface>()};
    std::unique_ptr<CYesNoBox> confirmBox_;
};

class CSaveDialog : public CDataDialog {
public:
    CSaveDialog(CPartGroup& group, CGameVars& vars, IDataActions& actions, bool clearData);
    bool IsClearData() const { return clearData_; }

protected:
    int Decide(int slot) override;
    int OnConfirm(bool yes) override;

private:
    void SaveInto(int slot);

    int pendingSlot_ = -1;
    bool clearData_;
};

class CLoadDialog : public CDataDialog {
public:
    CLoadDialog(CPartGroup& group, CGameVars& vars, IDataActions& actions);

protected:
    int Decide(int slot) override;
    int OnConfirm(bool) override { return 0; }
};
