/*
 * Guards the kept picture slots: each index passes through CheckedSlot, so -1 or 4 throws before
 * the vector is touched.
 */
#include "game/shell/game_system.h"

#include "frame/exceptions.h"

namespace {

std::size_t CheckedSlot(int index) {
    if (index < 0 || index >= CGameSystem::kSlotCount) throw CIndexOutOfBoundsException();
    return static_cast<std::size_t>(index);
}

}  // namespace

void CGameSystem::SetAt(smart_ptr<CSurface> surface, int index) { slots_[CheckedSlot(index)] = surface; }

smart_ptr<CSurface> CGameSystem::GetAt(int index) { return slots_[CheckedSlot(index)]; }
