// The computer opponent: the dice tables over chosen rolls, their odds over many seeded rolls,
// the difficulty levels, the distance bands and the decision clocks.
#include "FightFixture.h"

#include <map>

namespace {

using fight_testing::FightTest;
using fight_testing::RiggedDice;
using game::CharacterSounds;

// The acts a decision can end in. The enum is unscoped and its names are short so that the tables
// below stay narrow; their order is also the index into the words of actName().
enum Act { N, S, B, P, K, C }; // nothing, special, block, punch, kick, close in

// Looks the word up by enum value, so a new act needs its word at the same position. The tests
// compare these words rather than the values, which makes a failure print "block" instead of 2.
const char* actName(Act a) {
    static const char* names[] = {"nothing", "special", "block", "punch", "kick", "close in"};
    return names[a];
}

// Puts two fighters 8 apart, which is inside the ranged band, and replaces the computer's rolls
// with chosen ones. A test primes the computer, queues rolls, calls one step or runs a frame, then
// reads what happened.
class AiTest : public FightTest {
  protected:
    // The dice are attached last because they go onto the computer's fighter, which makeFighters()
    // has to create first.
    void SetUp() override {
        FightTest::SetUp();
        makeFighters(0.0f, 8.0f);
        land();
        dice.attach(cm(*ai));
    }
    /// The computer as it is before a decision: nothing requested, its clocks full.
    void prime(bool ready, float health, int aitrigger) {
        auto& c = cm(*ai);
        c.specialready = ready;
        // Both values differ from 0, so outcome() can take a 0 here as the mark of a special just
        // launched.
        c.startspecialattack = ready ? 10.0f : 3.0f;
        c.attackwep = c.block = c.attackfist = c.legattack = false;
        c.health = health;
        c.aitrigger = aitrigger;
        // Filling both clocks to their limits lets the next step decide at once instead of waiting
        // out its interval.
        c.AiStarttime = c.AiAttackTime;
        c.AiStartFistOrLeg = c.AiAttackFistOrLegTime;
        // outcome() reads this speed and the Throw trigger, so leftovers from an earlier decision
        // would pass for a new act.
        body(*ai).setVelocity({0.0f, 0.0f});
        animator(*ai).resetTrigger("Throw");
    }
    /// What the last decision did; only one act happens per decision.
    Act outcome() {
        // Collects every act that left a mark rather than returning at the first, so that two acts
        // from one decision show up as a failure.
        auto& c = cm(*ai);
        std::vector<Act> acts;
        // A launch shows in three places at once: the weapon request is up, the readiness is spent
        // and the charge is back to 0.
        if (c.attackwep && !c.specialready && c.startspecialattack == 0.0f) {
            EXPECT_TRUE(animator(*ai).isTriggerSet("Throw"));
            acts.push_back(S);
        }
        if (c.block) {
            acts.push_back(B);
        }
        if (c.attackfist) {
            acts.push_back(P);
        }
        if (c.legattack) {
            acts.push_back(K);
        }
        // Closing in sets no request flag; its marks are a speed of exactly -3 and the ranged
        // counter put back to 0.
        if (body(*ai).velocity().x == -3.0f) {
            EXPECT_EQ(c.aitrigger, 0);
            acts.push_back(C);
        }
        EXPECT_LE(acts.size(), 1u);
        return acts.empty() ? N : acts.front();
    }

    RiggedDice dice;
};

// Checks each roll up close at all three levels, for every mix of special and health the row
// allows, and also how many rolls the decision used.
TEST_F(AiTest, CloseRangeDecisionsFollowTheTable) {
    // -1 in `ready` or `low` means either value. `second` is the fresh second roll, 0 for none.
    struct Row {
        int r, second, ready, low;
        // Indexed by difficulty level, 0 to 2.
        Act byLevel[3];
    };
    // For example, a first roll of 3 followed by a 4 does nothing at level 0, which rolls again,
    // while levels 1 and 2 punch on the 3 alone.
    const Row rows[] = {
        {1, 0, -1, -1, {P, P, P}}, {2, 0, -1, -1, {K, K, K}}, {3, 3, -1, -1, {P, P, P}},
        {3, 4, -1, -1, {N, P, P}}, {4, 0, -1, -1, {N, B, B}}, {5, 0, 1, -1, {S, S, S}},
        {5, 0, 0, -1, {N, N, B}},  {6, 0, -1, 0, {K, K, K}},  {6, 0, -1, 1, {B, B, B}},
    };
    for (const Row& row : rows) {
        for (int ready : {0, 1}) {
            for (int low : {0, 1}) {
                // Skips mixes the row does not cover. A row with -1 in both columns runs 4 mixes
                // at 3 levels, 12 decisions; one that fixes `ready` runs 6.
                if ((row.ready >= 0 && row.ready != ready) || (row.low >= 0 && row.low != low)) {
                    continue;
                }
                for (int level = 0; level < 3; ++level) {
                    SCOPED_TRACE("roll " + std::to_string(row.r) + "/" +
                                 std::to_string(row.second) + " level " + std::to_string(level) +
                                 (ready ? " ready" : "") + (low ? " low health" : ""));
                    // The two healths sit on either side of the close-range limit: 34.9 counts as
                    // low, exactly 35 does not.
                    prime(ready != 0, low ? 34.9f : 35.0f, 0);
                    dice.clear();
                    // Both values are queued even where one is expected to be used, so the number
                    // left over tells whether a second roll was made.
                    dice.push({row.r, row.second});
                    cm(*ai).aiLegOrFistDifficulty(level);
                    EXPECT_EQ(actName(outcome()), actName(row.byLevel[level]));
                    EXPECT_EQ(cm(*ai).AiStartFistOrLeg, 0.0f) << "every decision restarts";
                    // Up close, a 3 at level 0 is the one case that rolls again and empties the
                    // queue.
                    const bool secondRolled = level == 0 && row.r == 3;
                    EXPECT_EQ(dice.left(), secondRolled ? 0u : 1u);
                }
            }
        }
    }
}

// The same check for the ranged table, which also depends on aitrigger and does not restart its
// clock after every decision.
TEST_F(AiTest, RangedDecisionsFollowTheTable) {
    struct Row {
        int r, second, ready, low, aitrigger;
        Act byLevel[3];
        // Whether the decision restarts the ranged clock. Where it is false the clock stays full,
        // so the next frame decides again.
        bool reset;
    };
    // Level 1 is not simply between the others: on a 4 it does nothing where levels 0 and 2 block.
    // The rows with aitrigger 4 and 5 mark the edge for closing in: 4 is too few, 5 is enough.
    const Row rows[] = {
        {1, 0, 1, -1, 0, {S, S, S}, true}, {2, 0, 1, -1, 0, {S, S, S}, true},
        {3, 0, 1, -1, 0, {N, N, S}, true}, {4, 0, -1, -1, 0, {B, N, B}, true},
        {5, 0, 1, -1, 9, {N, N, S}, true}, {1, 3, 0, -1, 0, {B, B, B}, true},
        {2, 4, 0, -1, 0, {N, B, B}, true}, {3, 3, 0, -1, 0, {B, B, B}, true},
        {3, 4, 0, -1, 0, {N, B, B}, true}, {5, 0, 0, -1, 4, {N, N, N}, true},
        {5, 0, 0, -1, 5, {C, C, C}, true}, {6, 0, -1, 0, 4, {N, N, N}, false},
        {6, 0, -1, 0, 5, {C, C, C}, true}, {6, 0, -1, 1, 9, {N, N, B}, false},
    };
    for (const Row& row : rows) {
        for (int ready : {0, 1}) {
            for (int low : {0, 1}) {
                if ((row.ready >= 0 && row.ready != ready) || (row.low >= 0 && row.low != low)) {
                    continue;
                }
                for (int level = 0; level < 3; ++level) {
                    SCOPED_TRACE("roll " + std::to_string(row.r) + "/" +
                                 std::to_string(row.second) + " level " + std::to_string(level) +
                                 (ready ? " ready" : "") + (low ? " low health" : "") +
                                 " aitrigger " + std::to_string(row.aitrigger));
                    // The low-health limit is 30 at range, not the 35 used up close, and exactly
                    // 30 is not low.
                    prime(ready != 0, low ? 29.9f : 30.0f, row.aitrigger);
                    dice.clear();
                    dice.push({row.r, row.second});
                    cm(*ai).aiThrowDifficulty(level);
                    EXPECT_EQ(actName(outcome()), actName(row.byLevel[level]));
                    EXPECT_EQ(cm(*ai).AiStarttime == 0.0f, row.reset);
                    // At range level 0 rolls again on 1, 2 or 3, but not once the special is
                    // ready, when the first roll settles it.
                    const bool secondRolled = level == 0 && !ready && row.r <= 3;
                    EXPECT_EQ(dice.left(), secondRolled ? 0u : 1u);
                }
            }
        }
    }
}

TEST_F(AiTest, TheOddsOverManySeededRolls) {
    cm(*ai).roll = nullptr; // the engine's own generator
    const int n = 24000;
    struct Check {
        const char* what;
        bool ranged;
        int level;
        bool ready;
        std::map<Act, double> odds;
    };
    // The odds follow from the tables. Up close at level 0 a punch comes from a 1 (1/6) or from a
    // 3 with a second roll of 3 or less (1/6 x 1/2), together 1/4. At range a block comes from a 4
    // (1/6) or from 1 to 3 with such a second roll (1/2 x 1/2), together 5/12.
    const Check checks[] = {
        {"close range, level 0", false, 0, false, {{P, 1.0 / 4}, {K, 1.0 / 3}, {N, 5.0 / 12}}},
        {"close range, level 2", false, 2, false, {{P, 1.0 / 3}, {K, 1.0 / 3}, {B, 1.0 / 3}}},
        {"at range, level 0", true, 0, false, {{B, 5.0 / 12}, {N, 7.0 / 12}}},
        {"at range, level 2, ready", true, 2, true, {{S, 4.0 / 6}, {B, 1.0 / 6}, {N, 1.0 / 6}}},
        {"at range, level 1, ready", true, 1, true, {{S, 2.0 / 6}, {N, 4.0 / 6}}},
    };
    for (const Check& check : checks) {
        SCOPED_TRACE(check.what);
        std::map<Act, int> seen;
        for (int i = 0; i < n; ++i) {
            // Full health and an aitrigger of 0 keep the low-health blocks and closing in out of
            // the count, so a 6 kicks up close and does nothing at range.
            prime(check.ready, 100.0f, 0);
            if (check.ranged) {
                cm(*ai).aiThrowDifficulty(check.level);
            } else {
                cm(*ai).aiLegOrFistDifficulty(check.level);
            }
            ++seen[outcome()];
        }
        for (const auto& [act, expected] : check.odds) {
            // Over 24000 decisions a share of 5/12 has a standard deviation of about 0.0032, so
            // the tolerance leaves room for nearly four of them.
            EXPECT_NEAR(seen[act] / static_cast<double>(n), expected, 0.012) << actName(act);
        }
        // The listed acts must add up to all the decisions; an act missing from the odds would
        // leave the sum short.
        int listed = 0;
        for (const auto& [act, expected] : check.odds) {
            listed += seen[act];
        }
        EXPECT_EQ(listed, n) << "no other outcome happens";
    }
}

TEST_F(AiTest, TheCampaignRaisesTheLevelEveryThreeFightsAndUnknownFightsDecideNothing) {
    eng->store().setString("ArcadeOrNormal", "Arcade");
    // The fighters were made before the store was set to the campaign, so the mode is also set on
    // the component itself.
    cm(*ai).normalOrArcade = "Arcade";
    // The close-range step reads the stored fight itself. A roll of 5 without the special
    // blocks only at level 2, a roll of 4 blocks from level 1 on.
    auto levelOf = [&](const std::string& fight) {
        eng->store().setString("FightNumber", fight);
        prime(false, 100.0f, 0);
        dice.clear();
        dice.push({5});
        cm(*ai).AiFistOrLegAttack();
        // The queued roll is still there, so the step returned without deciding.
        if (dice.left() == 1) {
            return -1; // no decision
        }
        if (cm(*ai).block) {
            return 2;
        }
        // The first decision restarted the clock, so it has to be filled again before the second
        // probe. For FightFive the 5 does not block but the 4 does, which gives level 1.
        prime(false, 100.0f, 0);
        dice.push({4});
        cm(*ai).AiFistOrLegAttack();
        return cm(*ai).block ? 1 : 0;
    };
    const std::pair<const char*, int> fights[] = {
        {"FightOne", 0},  {"FightTwo", 0},  {"FightThree", 0}, {"FightFour", 1},
        {"FightFive", 1}, {"FightSix", 1},  {"FightSeven", 2}, {"FightEight", 2},
        {"FightNine", 2}, {"Complete", -1}, {"", -1},          {"fightone", -1},
    };
    for (const auto& [fight, level] : fights) {
        EXPECT_EQ(levelOf(fight), level) << "'" << fight << "'";
    }
}

TEST_F(AiTest, TheCloseRangeStepRereadsTheFightAndTheRangedLevelFollows) {
    eng->store().setString("ArcadeOrNormal", "Arcade");
    eng->store().setString("FightNumber", "FightOne");
    // The fighters from the set-up are replaced so that the new ones start with the campaign and
    // FightOne already stored.
    world().destroy(*player);
    world().destroy(*ai);
    makeFighters(0.0f, 8.0f);
    land();
    dice.attach(cm(*ai));
    EXPECT_EQ(cm(*ai).fightNumber, "FightOne");
    eng->store().setString("FightNumber", "FightSeven");
    // One close-range step re-reads the fight...
    prime(true, 100.0f, 0);
    // A 2 kicks at every level, so this step serves to pick up the stored fight and leaves the
    // special alone.
    dice.push({2});
    cm(*ai).AiFistOrLegAttack();
    EXPECT_EQ(cm(*ai).fightNumber, "FightSeven");
    // ... and the ranged decision now launches on a 3, which only level 2 does.
    prime(true, 100.0f, 0);
    dice.push({3});
    cm(*ai).AiThrow();
    EXPECT_EQ(actName(outcome()), actName(S));
}

TEST_F(AiTest, TheFreeFightDecidesAtRangeLikeTheLastFightsAndUpCloseLikeTheMiddleOnes) {
    CharacterSounds::gamestarts = true;
    auto& c = cm(*ai);
    c.enemyCM = &cm(*player);
    // At range: a 3 with the special ready launches it, as only level 2 does.
    prime(true, 100.0f, 0);
    dice.push({3});
    eng->runFrame();
    EXPECT_FALSE(c.specialready);
    EXPECT_TRUE(c.attackwep);
    // Up close: a 4 blocks (levels 1 and 2), a 5 without the special does not (level 1).
    ai->setWorldPosition({3.0f, ai->worldPosition().y, 0.0f});
    prime(false, 100.0f, 0);
    dice.push({4});
    eng->runFrame();
    EXPECT_TRUE(c.block);
    prime(false, 100.0f, 0);
    // This roll tells level 1 from level 2, which would block on it.
    dice.push({5});
    eng->runFrame();
    EXPECT_FALSE(c.block);
    EXPECT_EQ(dice.left(), 0u);
}

// Places the computer on and just inside each limit and runs one real frame, so the choice of band
// is tested along with the step it leads to.
TEST_F(AiTest, TheBandEdgesAtFifteenAndThreePointNine) {
    CharacterSounds::gamestarts = true;
    auto& c = cm(*ai);
    c.enemyCM = &cm(*player);
    c.speed = 5.0f;
    struct Case {
        float gap;
        const char* band;
    };
    // Each limit belongs to the farther band: 15 still walks and 3.9 still decides at range. A
    // negative gap, with the computer past the player, counts as close.
    const Case cases[] = {
        {15.0f, "walk"}, {14.99f, "range"}, {3.9f, "range"}, {3.89f, "close"}, {-2.0f, "close"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.gap);
        ai->setWorldPosition({player->worldPosition().x + k.gap, ai->worldPosition().y, 0.0f});
        prime(false, 100.0f, 0);
        // The block is raised beforehand so that the walking and close cases can show it being
        // dropped.
        c.block = true;
        dice.clear();
        dice.push({1});
        eng->runFrame();
        const std::string band = k.band;
        if (band == "walk") {
            EXPECT_NEAR(body(*ai).velocity().x, -5.0f, 1e-4f) << "walks at its template speed";
            EXPECT_FALSE(c.block) << "and drops its block";
            // Walking in makes no decision, so the queued roll stays unused.
            EXPECT_EQ(dice.left(), 1u);
        } else if (band == "range") {
            EXPECT_EQ(c.aitrigger, 1);
            EXPECT_EQ(body(*ai).velocity().x, 0.0f);
            EXPECT_TRUE(c.block) << "a 1 without the special blocks at level 2";
            EXPECT_EQ(dice.left(), 0u);
        } else {
            EXPECT_EQ(c.aitrigger, 0);
            EXPECT_TRUE(c.attackfist) << "a 1 up close punches";
            EXPECT_FALSE(c.block) << "the close-range step drops the block first";
            EXPECT_EQ(dice.left(), 0u);
        }
        c.attackfist = false;
    }
}

TEST_F(AiTest, ALowHealthBlockAtRangeLastsOneFrame) {
    CharacterSounds::gamestarts = true;
    auto& c = cm(*ai);
    c.enemyCM = &cm(*player);
    prime(false, 20.0f, 0);
    // The 6 blocks because health 20 is under 30. The 5 on the next frame finds no special and an
    // aitrigger of only 2, so it does nothing but restart the clock.
    dice.push({6, 5});
    eng->runFrame();
    EXPECT_TRUE(c.block);
    EXPECT_GE(c.AiStarttime, c.AiAttackTime) << "the clock is not reset";
    eng->runFrame();
    EXPECT_FALSE(c.block) << "the next frame's ranged step clears it and rolls again";
    EXPECT_EQ(c.AiStarttime, 0.0f);
    EXPECT_EQ(c.aitrigger, 2);
    EXPECT_EQ(dice.left(), 0u);
}

TEST_F(AiTest, DecisionsComeOnFixedClocksAndClosingInKeepsWalking) {
    CharacterSounds::gamestarts = true;
    auto& c = cm(*ai);
    c.enemyCM = &cm(*player);
    int rolls = 0;
    // Takes the place of the queued dice, since this part counts how often a roll is asked for.
    c.roll = [&](int, int) {
        ++rolls;
        return 4; // a block at level 2 (range) or level 1 (close range)
    };
    prime(false, 100.0f, 0);
    runSeconds(5.0f);
    EXPECT_EQ(rolls, 3) << "at 0, 2.1 and 4.2 s";
    ai->setWorldPosition({3.0f, ai->worldPosition().y, 0.0f});
    // Counting starts afresh because the close-range step runs on its own, shorter clock.
    rolls = 0;
    runSeconds(2.0f);
    EXPECT_EQ(rolls, 4) << "at 0, 0.53, 1.06 and 1.59 s";

    // Closing in: -3 until the next ranged decision stops it.
    ai->setWorldPosition({12.0f, ai->worldPosition().y, 0.0f});
    prime(false, 100.0f, 5);
    dice.attach(c);
    // The 5 closes in, as aitrigger has reached its limit; the 4 is for the ranged decision that
    // follows about 2.1 s later.
    dice.push({5, 4});
    eng->runFrame();
    EXPECT_EQ(body(*ai).velocity().x, -3.0f);
    EXPECT_EQ(c.aitrigger, 0);
    const float x = ai->worldPosition().x;
    runSeconds(1.0f);
    EXPECT_NEAR(ai->worldPosition().x, x - 3.0f, 0.1f);
    // That makes 2.2 s in all, just past the next decision. Walking at 3 per second from 12, the
    // computer is then near 5.7, still outside the close band, so the ranged step is the one that
    // stops it.
    runSeconds(1.2f);
    EXPECT_EQ(body(*ai).velocity().x, 0.0f);
    EXPECT_EQ(c.aitrigger, 1);
    EXPECT_TRUE(c.block);
}

TEST_F(AiTest, AnUnknownCampaignFightWalksInThenStandsForever) {
    // The null case stands for a fight that was not stored and has to come first, because the
    // other one stores the key and nothing here removes it. The cast gives both list entries the
    // same type.
    for (const char* fight : {static_cast<const char*>(nullptr), "Complete"}) {
        SCOPED_TRACE(fight ? fight : "missing");
        fight_testing::resetFlags();
        eng->store().setString("ArcadeOrNormal", "Arcade");
        if (fight) {
            eng->store().setString("FightNumber", fight);
        }
        world().destroy(*player);
        world().destroy(*ai);
        // A gap of 18 is beyond the limit of 15, so the computer starts out walking.
        makeFighters(0.0f, 18.0f);
        land();
        dice.clear();
        dice.attach(cm(*ai)); // any roll fails the test
        CharacterSounds::gamestarts = true;
        auto& c = cm(*ai);
        const float start = ai->worldPosition().x;
        runSeconds(0.5f);
        EXPECT_LT(ai->worldPosition().x, start - 1.0f) << "walks in from afar";
        // The counter leaves 0 when the ranged step first runs, which marks the arrival; the cap
        // ends the wait if that does not happen.
        for (int i = 0; i < 200 && c.aitrigger == 0; ++i) {
            eng->runFrame();
        }
        ASSERT_GT(c.aitrigger, 0) << "reached the ranged band";
        const int counted = c.aitrigger;
        const float x = ai->worldPosition().x;
        eng->runFrames(30);
        // With no decision made the ranged clock stays full, so the counter rises on each frame
        // instead of once per interval.
        EXPECT_EQ(c.aitrigger, counted + 30) << "counts every frame";
        EXPECT_NEAR(ai->worldPosition().x, x, 1e-4f) << "stands still";
        // Moves it into the close band, where an unknown fight must not lead to a decision either.
        ai->setWorldPosition({3.0f, ai->worldPosition().y, 0.0f});
        runSeconds(2.0f);
        EXPECT_FALSE(c.attackfist || c.legattack || c.block || c.attackwep);
        EXPECT_TRUE(c.specialready);
        EXPECT_NEAR(ai->worldPosition().x, 3.0f, 1e-4f);
    }
}

} // namespace
