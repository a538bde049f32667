/*
 * Checks that a table of 4096 integers turns away indices outside 0 to 4095, wraps its sums, and
 * survives a round trip through a byte stream.
 */
#include "game/shell/flag_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

TEST(VarTable, BadIndicesChangeNothing) {
    auto vars = std::make_unique<CVarTable>();
    EXPECT_EQ(vars->Get(4096), -1);
    EXPECT_EQ(vars->Get(-1), -1);
    // Set answers 1 for a refused index and 0 for a stored value.
    EXPECT_EQ(vars->Set(4096, 5), 1);
    EXPECT_EQ(vars->Add(-1, 1), 1);
    EXPECT_EQ(vars->Sub(4096, 1), 1);
    EXPECT_EQ(vars->Set(4095, 5), 0);
    EXPECT_EQ(vars->Get(4095), 5);
}

TEST(VarTable, AddAndSubWrapIn32Bits) {
    auto vars = std::make_unique<CVarTable>();
    vars->Set(3, INT_MAX);
    EXPECT_EQ(vars->Add(3, 1), INT_MIN);
    EXPECT_EQ(vars->Sub(3, 1), INT_MAX);
    vars->Set(4, INT_MIN);
    // The true sum is -2^32, whose low 32 bits are all zero.
    EXPECT_EQ(vars->Add(4, INT_MIN), 0);
}

TEST(FlagTable, StoresAs4096LittleEndianValuesAndLoadsBack) {
    auto flags = std::make_unique<CFlagTable>();
    flags->At(0) = 0x01020304;
    flags->At(4095) = -2;
    CSerialize stream;
    stream.SetStoring(true);
    flags->Serialize(stream);
    // 4096 values of 4 bytes each, with no header or count.
    ASSERT_EQ(stream.GetBuffer().size(), 16384u);
    EXPECT_EQ(stream.GetBuffer()[0], 0x04);
    EXPECT_EQ(stream.GetBuffer()[3], 0x01);
    // The top byte of -2 (0xFFFFFFFE) comes last.
    EXPECT_EQ(stream.GetBuffer()[16383], 0xFF);

    auto loaded = std::make_unique<CFlagTable>();
    stream.SetStoring(false);
    loaded->Serialize(stream);
    EXPECT_EQ(loaded->At(0), 0x01020304);
    EXPECT_EQ(loaded->At(4095), -2);
    loaded->Reset();
    EXPECT_EQ(loaded->At(0), 0);
}

}  // namespace
