#pragma once
// CDataSlotItem: one save slot on the data screen: a button with the slot's
// label, and for a used slot its save date (yy mm dd), save number (three
// digits) and chapter (two digits) in picture digits, and the clear mark of
// a clear-data save. The item reads its slot file once, when it is made.

#include "frame/smart_ptr.h"
#include "game/menus/data_screen_pictures.h"
#include "game/menus/save_slot_record.h"
#include "game/shell/button_list.h"

class CPartGroup;

class CDataSlotItem {
public:
    static constexpr int kButtonPicture = 288;
    // Where the slot's label and, for clear data, the clear mark stand in
    // the slot.
    static constexpr int kLabelX = 5, kLabelY = 7;
    static constexpr int kClearX = 47, kClearY = 11;

    CDataSlotItem(CPartGroup& group, smart_ptr<DataScreenPictures> pictures, int slot, int x, int y);
    virtual ~CDataSlotItem() = default;
    CDataSlotItem(const CDataSlotItem&) = delete;
    CDataSlotItem& operator=(const CDataSlotItem&) = delete;

    virtual void Update(CPlane* target) { button_.Update(target); }
    virtual void OnDraw(CPlane* target);

    // The digits shown for a used slot, in drawing order: year / 10, year,
    // month / 10, month, day / 10, day, serial / 100, serial / 10, serial,
    // chapter / 10, chapter (each mod 10); chapter 99 shows as 0.
    struct Digit {
        int value;
        int dx;
        int dy;
    };
    static std::vector<Digit> DigitsOf(const SaveSlotRecord& record);

    int GetSlot() const { return slot_; }
    smart_ptr<SaveSlotRecord> GetRecord() const { return record_; }
    bool IsUsed() const;
    CButtonList& Button() { return button_; }
    // 2 while the button shows chosen, else 1 while the cursor is on it, else 0.
    int Style() const;

private:
    void Draw(CPlane* target, const CPlane& picture, int x, int y);

    [[maybe_unused]] CPartGroup& group_;
    CButtonList button_;
    smart_ptr<DataScreenPictures> pictures_;
    int slot_;
    int x_;
    int y_;
    smart_ptr<SaveSlotRecord> record_;
};
