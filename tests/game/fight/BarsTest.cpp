// The health and special bars of the fight scene, driven by the fighters' real state.
#include "MatchWorld.h"

namespace {

using match_testing::MatchWorld;

class Bars : public ::testing::Test {
  protected:
    void SetUp() override {
        w.sound(false);
        w.freeFight(6, 14, 3);
        w.open();
    }
    MatchWorld w;
};

TEST_F(Bars, AHealthBarDrainsInStepsOfAHundredthAndCanEndOneStepBelowTheHealth) {
    struct Case {
        float health;
        int framesToSettle;
        float settled;
    };
    // Six steps of 0.01 from 1 stay just above 0.94 in 32-bit floats, so a seventh is taken.
    const Case cases[] = {{98.0f, 2, 0.98f}, {94.0f, 7, 0.93f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        w.open();
        // Paused, so no blow of the fight itself gets in the way; a drain still runs.
        w.tap("PauseButton");
        game::CharacterMovement& ai = w.ai();
        ASSERT_EQ(w.fill("/Canvas/AiHealth/Fill"), 1.0f);
        ai.health = c.health;
        for (int i = 1; i < c.framesToSettle; ++i) {
            w.frames(1);
            EXPECT_GT(w.fill("/Canvas/AiHealth/Fill"), c.settled) << "frame " << i;
        }
        w.frames(1);
        EXPECT_NEAR(w.fill("/Canvas/AiHealth/Fill"), c.settled, 1e-5f);
        w.frames(20);
        EXPECT_NEAR(w.fill("/Canvas/AiHealth/Fill"), c.settled, 1e-5f);
        EXPECT_EQ(w.fill("/Canvas/PlayerHealth/Fill"), 1.0f) << "the other bar stays";
        // A bar never moves up.
        ai.health = 100.0f;
        w.frames(5);
        EXPECT_NEAR(w.fill("/Canvas/AiHealth/Fill"), c.settled, 1e-5f);
    }
}

TEST_F(Bars, AKnockedOutFightersBarEmptiesAndStaysEmptyWhileThePauseStillLetsADrainFinish) {
    w.tap("PauseButton");
    w.hitWithWeapon(w.player(), 3.0f);
    w.frames(1);
    ASSERT_LT(w.player().health, 0.0f);
    w.frames(150);
    EXPECT_EQ(w.fill("/Canvas/PlayerHealth/Fill"), 0.0f);
    w.frames(10);
    EXPECT_EQ(w.fill("/Canvas/PlayerHealth/Fill"), 0.0f);
}

TEST_F(Bars, TheSpecialBarKeepsItsSceneFillUntilTheFirstSpecialThenRefillsOverTenSeconds) {
    w.frames(30);
    EXPECT_EQ(w.fill("/Canvas/PlayerSpecial/Fill"), 1.0f);
    EXPECT_TRUE(w.component<engine::Button>("SpecialButton")->interactable);
    w.tap("SpecialButton");
    EXPECT_FALSE(w.player().specialready);
    EXPECT_LT(w.fill("/Canvas/PlayerSpecial/Fill"), 0.01f);
    // Greyed out meanwhile, and a press does nothing.
    w.frames(1);
    EXPECT_FALSE(w.component<engine::Button>("SpecialButton")->interactable);
    const float recharging = w.player().startspecialattack;
    w.tap("SpecialButton");
    EXPECT_GT(w.player().startspecialattack, recharging) << "the recharge was not started over";
    w.run("wait 5");
    EXPECT_NEAR(w.fill("/Canvas/PlayerSpecial/Fill"), 0.5f, 0.01f);
    // The pause stops the recharge, so the bar stands still.
    w.tap("PauseButton");
    const float paused = w.fill("/Canvas/PlayerSpecial/Fill");
    w.run("wait 3");
    EXPECT_EQ(w.fill("/Canvas/PlayerSpecial/Fill"), paused);
    w.tap("PauseButton");
    ASSERT_GT(w.runUntil([&] { return w.player().specialready; }, 400), 0);
    EXPECT_GT(w.fill("/Canvas/PlayerSpecial/Fill"), 0.98f);
    w.frames(1);
    EXPECT_TRUE(w.component<engine::Button>("SpecialButton")->interactable);
}

} // namespace
