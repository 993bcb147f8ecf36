// The bot's dice tables against the computer opponent's: every face of the die, every second
// roll, every level, with and without the special attack, at the health bands and on either
// side of the closing-in count, played through the computer's own decisions on the fight
// fixture and through the bot's tables. Any row where the two part is a failure.
#include "game/fight/AutoplayTactics.h"

#include "game/fight/FightFixture.h"

#include <string>
#include <vector>

namespace {

using fight_testing::FightTest;
using fight_testing::RiggedDice;
using game::AutoplayTactics;
using game::TacticMove;

// Words instead of enum numbers make a failed comparison readable. The return after the switch
// covers a value outside the enum.
const char* moveName(TacticMove m) {
    switch (m) {
    case TacticMove::Nothing:
        return "nothing";
    case TacticMove::Special:
        return "special";
    case TacticMove::Block:
        return "block";
    case TacticMove::Punch:
        return "punch";
    case TacticMove::Kick:
        return "kick";
    case TacticMove::CloseIn:
        return "close in";
    }
    return "?";
}

/// A die that hands out the given faces in order and counts how many were taken.
struct CountedDie {
    std::vector<int> faces;
    std::size_t taken = 0;
    AutoplayTactics::Die die() {
        // The function keeps a pointer to this object, which must outlive it. Once the faces run
        // out it gives 1 and stops counting: with {3, 5} a third call returns 1 and taken stays 2.
        return [this] { return taken < faces.size() ? faces[taken++] : 1; };
    }
};

class AutoplayTacticsTest : public FightTest {
  protected:
    // The fighters must exist before the dice can be attached, since the dice go to the computer's
    // own movement component.
    void SetUp() override {
        FightTest::SetUp();
        makeFighters(0.0f, 8.0f);
        land();
        dice.attach(cm(*ai));
    }
    /// The computer just before a decision, as the bot's view describes it.
    void prime(const game::TacticView& v) {
        // One pair of fighters serves all 432 rolls of a test (36 situations, 6 faces, 2 second
        // faces), so whatever the last decision left behind is overwritten here. A block left set
        // would be read as the next roll's answer.
        auto& c = cm(*ai);
        c.specialready = v.specialReady;
        c.startspecialattack = v.specialReady ? 10.0f : 3.0f;
        c.attackwep = c.block = c.attackfist = c.legattack = false;
        c.health = v.health;
        c.aitrigger = v.decisionsSinceClosingIn;
        // Both clocks start full, so a decision that restarts one shows as a drop to 0.
        c.AiStarttime = c.AiAttackTime;
        c.AiStartFistOrLeg = c.AiAttackFistOrLegTime;
        // Left-over speed to the left could pass for closing in.
        body(*ai).setVelocity({0.0f, 0.0f});
    }
    /// What the computer's decision asked for.
    TacticMove computerMove() {
        auto& c = cm(*ai);
        // The special shows as the weapon attack set and the ready flag no longer set. When primed
        // as not ready the flag is already false, so the attack flag alone tells.
        if (c.attackwep && !c.specialready) {
            return TacticMove::Special;
        }
        if (c.block) {
            return TacticMove::Block;
        }
        if (c.attackfist) {
            return TacticMove::Punch;
        }
        if (c.legattack) {
            return TacticMove::Kick;
        }
        // Closing in has no flag of its own. It is read from speed to the left together with the
        // counter at 0; prime() starts with no speed and a count of 4 or 5, so both must come from
        // this decision.
        if (body(*ai).velocity().x < 0.0f && c.aitrigger == 0) {
            return TacticMove::CloseIn;
        }
        return TacticMove::Nothing;
    }
    /// Every situation a decision can meet: the health bands of both tables, both sides of
    /// the fifth ranged decision.
    std::vector<game::TacticView> situations() {
        // Three levels, ready or not, three healths and two counts make 3 * 2 * 3 * 2 = 36 views.
        std::vector<game::TacticView> all;
        for (int level = 0; level <= 2; ++level) {
            for (bool ready : {false, true}) {
                for (float health : {100.0f, 32.0f, 20.0f}) {
                    for (int decisions : {4, 5}) {
                        game::TacticView v;
                        v.level = level;
                        v.specialReady = ready;
                        v.health = health;
                        v.decisionsSinceClosingIn = decisions;
                        all.push_back(v);
                    }
                }
            }
        }
        return all;
    }
    // Reads like "level 1, ready, health 32, decisions 4, roll 3 then 5", enough to replay a
    // failing row by hand.
    static std::string label(const game::TacticView& v, int face, int second) {
        return "level " + std::to_string(v.level) + (v.specialReady ? ", ready" : ", not ready") +
               ", health " + std::to_string(static_cast<int>(v.health)) + ", decisions " +
               std::to_string(v.decisionsSinceClosingIn) + ", roll " + std::to_string(face) +
               " then " + std::to_string(second);
    }

    RiggedDice dice;
};

TEST_F(AutoplayTacticsTest, RangedDecisionsAreTheComputersOnEveryRoll) {
    for (const game::TacticView& v : situations()) {
        for (int face = 1; face <= 6; ++face) {
            for (int second : {2, 5}) {
                SCOPED_TRACE(label(v, face, second));
                prime(v);
                // A decision that took one face leaves the second in the queue, where it would
                // become the next row's first roll.
                dice.clear();
                dice.push({face, second});
                cm(*ai).aiThrowDifficulty(v.level);
                // Read straight after the decision, with no frame in between that could move the
                // clock on from 0.
                const bool computerRestarted = cm(*ai).AiStarttime == 0.0f;

                CountedDie bot{{face, second}};
                const game::RangedDecision decision = AutoplayTactics::ranged(v, bot.die());
                EXPECT_STREQ(moveName(decision.move), moveName(computerMove()));
                EXPECT_EQ(decision.restartClock, computerRestarted);
                // Both sides were given two faces. If the computer took one, one is left and 2 - 1
                // = 1 must match the bot's count, so a needless roll shows even when the moves
                // agree.
                EXPECT_EQ(bot.taken, 2u - dice.left()) << "a second roll on one side only";
            }
        }
    }
}

TEST_F(AutoplayTacticsTest, CloseRangeDecisionsAreTheComputersOnEveryRoll) {
    for (const game::TacticView& v : situations()) {
        for (int face = 1; face <= 6; ++face) {
            for (int second : {2, 5}) {
                SCOPED_TRACE(label(v, face, second));
                prime(v);
                dice.clear();
                dice.push({face, second});
                cm(*ai).aiLegOrFistDifficulty(v.level);

                CountedDie bot{{face, second}};
                // The close-range table gives back a move alone, with no word on the clock, so
                // only the move and the rolls are compared.
                EXPECT_STREQ(moveName(AutoplayTactics::closeRange(v, bot.die())),
                             moveName(computerMove()));
                EXPECT_EQ(bot.taken, 2u - dice.left()) << "a second roll on one side only";
            }
        }
    }
}

TEST(AutoplayTacticsLevels, FollowTheModeAndTheCampaignFight) {
    struct Case {
        const char* mode;
        const char* fight;
        int ranged, close;
    };
    // Any mode here but "Arcade", even an empty one, counts as a free fight: 2 at range and 1 up
    // close, whatever the fight's name. The campaign goes up a level every three fights, and a
    // name that is no fight gives -1.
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
        EXPECT_EQ(AutoplayTactics::rangedLevel(c.mode, c.fight), c.ranged);
        EXPECT_EQ(AutoplayTactics::closeRangeLevel(c.mode, c.fight), c.close);
        // Level 0 still decides; only the -1 rows do not.
        EXPECT_EQ(AutoplayTactics::decides(c.ranged), c.ranged >= 0);
    }
}

TEST(AutoplayTacticsLevels, AnUnknownLevelDecidesNothingAndLeavesTheRangedClockFull) {
    game::TacticView v;
    // With the special ready and a die that gives 1, level 2 would launch the special at range, so
    // doing nothing here is due to the level alone.
    v.level = -1;
    v.specialReady = true;
    int rolls = 0;
    const AutoplayTactics::Die die = [&rolls] {
        ++rolls;
        return 1;
    };
    const game::RangedDecision d = AutoplayTactics::ranged(v, die);
    EXPECT_EQ(d.move, TacticMove::Nothing);
    EXPECT_FALSE(d.restartClock) << "the computer decides again on the next frame";
    EXPECT_EQ(AutoplayTactics::closeRange(v, die), TacticMove::Nothing);
    // Both calls share this counter, so 0 shows that neither table touched the die.
    EXPECT_EQ(rolls, 0);
}

} // namespace
