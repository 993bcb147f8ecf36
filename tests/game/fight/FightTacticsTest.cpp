// The fight's dice tables: the difficulty levels that the mode and the campaign fight give,
// and a level outside the tables deciding nothing. The rows themselves are played through the
// computer's decisions in AiTest.
#include "game/fight/FightTactics.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using game::FightTactics;
using game::TacticMove;

TEST(FightTacticsLevels, FollowTheModeAndTheCampaignFight) {
    struct Case {
        const char* mode;
        const char* fight;
        int ranged, close;
    };
    const Case cases[] = {
        {"Normal", "", 2, 1},           {"Normal", "FightOne", 2, 1},
        {"", "FightNine", 2, 1},        {"Arcade", "FightOne", 0, 0},
        {"Arcade", "FightThree", 0, 0}, {"Arcade", "FightFour", 1, 1},
        {"Arcade", "FightSix", 1, 1},   {"Arcade", "FightSeven", 2, 2},
        {"Arcade", "FightNine", 2, 2},  {"Arcade", "Complete", -1, -1},
        {"Arcade", "", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.fight);
        EXPECT_EQ(FightTactics::rangedLevel(c.mode, c.fight), c.ranged);
        EXPECT_EQ(FightTactics::closeRangeLevel(c.mode, c.fight), c.close);
        EXPECT_EQ(FightTactics::decides(c.ranged), c.ranged >= 0);
    }
}

TEST(FightTacticsLevels, AnUnknownLevelDecidesNothingAndLeavesTheRangedClockFull) {
    game::TacticView v;
    v.level = -1;
    v.specialReady = true;
    int rolls = 0;
    const FightTactics::Die die = [&rolls] {
        ++rolls;
        return 1;
    };
    const game::RangedDecision d = FightTactics::ranged(v, die);
    EXPECT_EQ(d.move, TacticMove::Nothing);
    EXPECT_FALSE(d.restartClock) << "the computer decides again on the next frame";
    EXPECT_EQ(FightTactics::closeRange(v, die), TacticMove::Nothing);
    EXPECT_EQ(rolls, 0);
}

} // namespace
