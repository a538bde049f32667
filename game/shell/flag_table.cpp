/*
 * Stores, clears and changes the values of the two tables. Both tables go through the same loop,
 * which hands each value to the stream by reference, so one function serves saving and loading.
 */
#include "game/shell/flag_table.h"

#include <algorithm>

namespace {

void SerializeValues(CSerialize& stream, std::int32_t* values) {
    for (int i = 0; i < kTableSize; ++i) stream.Serialize(values[i]);
}

// Sums are formed in 64 bits and cut back here, so an overflow wraps instead of being undefined:
// 2147483647 + 1 becomes -2147483648.
std::int32_t Wrap(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

}  // namespace

void CFlagTable::Serialize(CSerialize& stream) { SerializeValues(stream, values_); }

void CFlagTable::Clear() { std::fill(std::begin(values_), std::end(values_), 0); }

void CVarTable::Serialize(CSerialize& stream) { SerializeValues(stream, values_); }

void CVarTable::Clear() { std::fill(std::begin(values_), std::end(values_), 0); }

int CVarTable::Set(int i, int v) {
    if (IsBadIndex(i)) return 1;
    values_[i] = v;
    return 0;
}

int CVarTable::Get(int i) { return IsBadIndex(i) ? -1 : values_[i]; }

int CVarTable::Add(int i, int v) {
    if (IsBadIndex(i)) return 1;
    values_[i] = Wrap(static_cast<std::int64_t>(values_[i]) + v);
    return values_[i];
}

int CVarTable::Sub(int i, int v) {
    if (IsBadIndex(i)) return 1;
    values_[i] = Wrap(static_cast<std::int64_t>(values_[i]) - v);
    return values_[i];
}
