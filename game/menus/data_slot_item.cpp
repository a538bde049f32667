/*
 * Holds the record read for one slot and draws the slot from it: the button first, then the label,
 * and for a used slot the clear mark and the digits over them. The style is worked out from the
 * button at each draw and passed to every picture, so label, mark and digits change their look
 * together. A slot written after the item was built shows its new contents only through a new
 * item.
 */
#include "game/menus/data_slot_item.h"

#include "game/menus/chapter_table.h"
#include "game/menus/menu_parts.h"
#include "game/menus/save_manager.h"
#include "game/shell/part_blt.h"

CDataSlotItem::CDataSlotItem(CPartGroup& group, smart_ptr<DataScreenPictures> pictures, int slot, int x, int y)
    : group_(group), pictures_(pictures), slot_(slot), x_(x), y_(y), record_(GetSaveManager()->ReadSlot(slot)) {
    if (const smart_ptr<CPlaneLoaderEx> buttons = ButtonPictures(group)) button_.Add(buttons);
    button_.SetPartParams(GroupMouse(group));
    button_.SetState(ButtonState::kMomentary);
    button_.SetParam(kButtonPicture);
    button_.SetPos(x, y);
    button_.SetVisible(true);
}

bool CDataSlotItem::IsUsed() const { return GetSaveManager()->IsSlotUsed(record_); }

int CDataSlotItem::Style() const {
    if (button_.IsFlag()) return 2;
    return IsHighlighted(button_.GetButton()) ? 1 : 0;
}

std::vector<CDataSlotItem::Digit> CDataSlotItem::DigitsOf(const SaveSlotRecord& record) {
    const int year = record.time.wYear;
    const int month = record.time.wMonth;
    const int day = record.time.wDay;
    // Only the last three digits of the serial are kept: 1234 shows as 234.
    const int serial = static_cast<int>(record.serial % 1000);
    int chapter = GetChapterNumber(record.state.scenarioName, sizeof record.state.scenarioName);
    if (chapter == 99) chapter = 0;
    // Each value is one decimal place, with leading zeros kept: year 2024 gives 2 and 4, serial 7
    // gives 0, 0 and 7.
    return {
        {year / 10 % 10, 16, 48}, {year % 10, 32, 48},          {month / 10 % 10, 64, 48},   {month % 10, 80, 48},
        {day / 10 % 10, 112, 48}, {day % 10, 128, 48},          {serial / 100 % 10, 16, 78}, {serial / 10 % 10, 32, 78},
        {serial % 10, 48, 78},    {chapter / 10 % 10, 104, 78}, {chapter % 10, 120, 78},
    };
}

void CDataSlotItem::Draw(CPlane* target, const CPlane& picture, int x, int y) {
    if (!target || !*target || !picture) return;
    BltAuto(target->get(), picture.get(), x, y);
}

void CDataSlotItem::OnDraw(CPlane* target) {
    const int style = Style();
    button_.Draw(target);
    Draw(target, pictures_->SlotLabel(slot_, style), x_ + kLabelX, y_ + kLabelY);
    // The record is dereferenced only past this test; an unused slot ends with its button and
    // label.
    if (!IsUsed()) return;
    if (record_->cleared) Draw(target, pictures_->ClearMark(style), x_ + kClearX, y_ + kClearY);
    for (const Digit& digit : DigitsOf(*record_))
        Draw(target, pictures_->Digit(digit.value, style), x_ + digit.dx, y_ + digit.dy);
}
