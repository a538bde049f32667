#pragma once
// A game data object with both tables in place, as the startup scene sets it up.

#include <gtest/gtest.h>

#include "game/shell/game_data.h"

class GameDataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        flags = MakeSmart<CFlagTable>();
        vars = MakeSmart<CVarTable>();
        data.SetFlagTable(flags);
        data.SetVarTable(vars);
    }

    CGameData data;
    smart_ptr<CFlagTable> flags;
    smart_ptr<CVarTable> vars;
};
