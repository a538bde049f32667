#pragma once
// CSinTable: one full period of the cosine in 512 steps, as 16.16 fixed
// point: entry i = cos(i * pi / 256) * 65536, truncated towards zero.

#include <cstdint>

class CSinTable {
public:
    static constexpr int kSize = 512;

    CSinTable();
    // Any index: it is taken modulo the period.
    std::int32_t operator[](int i) const { return table[static_cast<unsigned>(i) & (kSize - 1)]; }
    const std::int32_t* GetTable() const { return table; }

    // The shared table, filled before the game starts.
    static const CSinTable& Get();

private:
    std::int32_t table[kSize];
};
