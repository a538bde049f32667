#pragma once
// The two tables of 4096 signed 32-bit values: the system flags, kept over
// every play-through in the system data file, and the game variables of the
// current play-through. Both store and load themselves as 4096 little-endian
// 4-byte values through one Serialize call.

#include <cstdint>

#include "frame/serialize.h"

constexpr int kTableSize = 4096;

class CFlagTable : public ISerializable {
public:
    CFlagTable() = default;
    void Serialize(CSerialize& stream) override;
    ~CFlagTable() override = default;
    virtual void Clear();
    virtual void Unused(int) {}
    virtual void Reset() { Clear(); }

    // Raw access for the accessor; it keeps indices in range.
    std::int32_t& At(int i) { return values_[i]; }

private:
    std::int32_t values_[kTableSize] = {};
};

class CVarTable : public ISerializable {
public:
    CVarTable() = default;
    void Serialize(CSerialize& stream) override;
    ~CVarTable() override = default;
    virtual void Clear();
    virtual void Unused(int) {}
    // 0 when set; 1 for a bad index, which changes nothing.
    virtual int Set(int i, int v);
    // -1 for a bad index.
    virtual int Get(int i);
    // The new value, wrapping in 32 bits; 1 for a bad index.
    virtual int Add(int i, int v);
    virtual int Sub(int i, int v);
    virtual void Reset() { Clear(); }
    virtual bool IsBadIndex(int i) { return i < 0 || i >= kTableSize; }

private:
    std::int32_t values_[kTableSize] = {};
};
