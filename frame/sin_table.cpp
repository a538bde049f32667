#include "frame/sin_table.h"

#include <cmath>
#include <numbers>

CSinTable::CSinTable() {
    for (int i = 0; i < kSize; ++i) {
        const double value = std::cos(i * std::numbers::pi / 256.0) * 65536.0;
        table[i] = static_cast<std::int32_t>(std::trunc(value));
    }
}

const CSinTable& CSinTable::Get() {
    // Made on first use, so no other static object can see it empty.
    static const CSinTable shared;
    return shared;
}
