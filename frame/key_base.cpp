/*
 * Answers held and newly pressed queries by comparing the current poll with the one before it.
 */
#include "frame/key_base.h"

#include <cstring>

CKeyBase::CKeyBase() { std::memset(buffers_, 0, sizeof buffers_); }

bool CKeyBase::IsKeyPress(int key) { return InRange(key) && Current()[key] != 0; }

bool CKeyBase::IsKeyPush(int key) { return InRange(key) && Current()[key] != 0 && Previous()[key] == 0; }

std::uint8_t* CKeyBase::GetKeyData() { return Current(); }

int CKeyBase::Reset() {
    std::memset(buffers_, 0, sizeof buffers_);
    return 0;
}

void CKeyBase::FlipAndClear() {
    // Swaps the roles of the buffers, so the last poll becomes Previous() without copying.
    flip_ ^= 1;
    std::memset(Current(), 0, kKeys);
}
