// Walking, jumping, landing, blocking, standing still on pause and game over, the special
// recharge clock and the animation parameters of the player's fighter.
#include "FightFixture.h"

namespace {

using fight_testing::FightTest;
using game::CharacterSounds;
using game::GameManager;

// Drives the player's fighter with the stick and watches its body, its flags and its animation
// parameters. Most tests follow one order: makeFighters, land, set gamestarts, then holdStick. The
// flag comes after landing so that the fight begins with both fighters at rest on the floor.
// Stored settings have to be written before makeFighters, whose frame runs the start steps that
// read them. The fight flags are static, so a test that makes a second pair resets them first.
class MovementTest : public FightTest {
  protected:
    /// Puts a finger on the stick's centre and pushes it beyond the rim, `degrees` clockwise
    /// from straight up.
    void holdStick(float degrees) {
        press(stickPoint(0.0f, 0.0f));
        // Twice the radius is cut back to the rim, so the angle alone decides the vector. The
        // press and the drag run a frame each, so two frames have passed when this returns.
        drag(stickPoint(degrees, 2.0f));
    }
};

TEST_F(MovementTest, StartUpSetsTheFighterUp) {
    // Written before the fighters exist, because their start step copies these values; a later
    // change would not be seen here.
    eng->store().setString("ArcadeOrNormal", "Arcade");
    eng->store().setString("FightNumber", "FightFive");
    eng->store().setString("SoundOFFON", "OFF");
    makeFighters(-3.0f, 3.0f);
    const auto& p = cm(*player);
    EXPECT_EQ(p.health, 100.0f);
    EXPECT_TRUE(p.specialready) << "every fighter starts with its special ready";
    EXPECT_EQ(p.specialtimer(), 1.0f);
    EXPECT_TRUE(p.faceright) << "mirrored";
    EXPECT_FALSE(cm(*ai).faceright);
    EXPECT_EQ(p.volumeoffon, "OFF");
    EXPECT_EQ(p.normalOrArcade, "Arcade");
    EXPECT_EQ(p.fightNumber, "FightFive");
    EXPECT_EQ(p.rb.get(), &body(*player));
    ASSERT_TRUE(p.fistcollider && p.legcollider);
    EXPECT_FALSE(p.fistcollider->enabled()) << "hit boxes start closed";
    EXPECT_FALSE(p.legcollider->enabled());
    EXPECT_EQ(p.AiStarttime, 2.1f);
    EXPECT_EQ(p.AiStartFistOrLeg, 0.53f);
    EXPECT_EQ(p.StartFistOrLeg, 0.25f);
}

// The stored fight number is present but must be ignored, since the mode is not "Arcade". The
// sound key is deliberately left unset.
TEST_F(MovementTest, FightNumberIsOnlyCopiedInTheCampaign) {
    eng->store().setString("ArcadeOrNormal", "Normal");
    eng->store().setString("FightNumber", "FightFive");
    makeFighters(-3.0f, 3.0f);
    EXPECT_EQ(cm(*player).fightNumber, "");
    EXPECT_EQ(cm(*player).volumeoffon, "ON") << "a missing sound key counts as on";
}

TEST_F(MovementTest, HoldingRightStopsAtTheClosestGapButTheWalkAnimationPlays) {
    makeFighters(0.0f, 3.5f);
    land();
    CharacterSounds::gamestarts = true;
    holdStick(90.0f);
    const float x = player->worldPosition().x;
    // A vertical velocity the walking step must keep.
    body(*player).setVelocity({2.0f, 3.0f});
    eng->runFrame();
    EXPECT_EQ(cm(*player).movementX, 1.0f);
    EXPECT_NEAR(player->worldPosition().x, x, 1e-4f) << "gap 3.5 is below 3.7";
    EXPECT_NEAR(body(*player).velocity().y, 3.0f - 9.81f / 60.0f, 0.05f)
        << "the vertical velocity is kept";
    eng->runFrames(10);
    EXPECT_NEAR(player->worldPosition().x, x, 1e-3f);
    // The player's Walk parameter comes from the stick's direction, 1, and not from the body's
    // speed, which is held at zero here.
    EXPECT_EQ(animator(*player).getFloat("Walk"), 1.0f) << "walks on the spot";
}

TEST_F(MovementTest, WalksAtSpeedTowardsAFarEnemyAndAwayFreely) {
    makeFighters(-4.0f, 4.0f);
    land();
    CharacterSounds::gamestarts = true;
    holdStick(90.0f);
    eng->runFrame();
    // The gap starts at 8, well above 3.7, so the fighter gets the template's full speed of 4.
    EXPECT_NEAR(body(*player).velocity().x, 4.0f, 1e-3f);
    release(stickPoint(90.0f, 2.0f));
    holdStick(-90.0f);
    eng->runFrame();
    EXPECT_NEAR(body(*player).velocity().x, -4.0f, 1e-3f);
    // Walking away knows no gap: right next to the enemy it still walks.
    player->setWorldPosition({2.0f, player->worldPosition().y, 0.0f});
    eng->runFrames(2);
    EXPECT_NEAR(body(*player).velocity().x, -4.0f, 1e-3f);
}

TEST_F(MovementTest, LettingGoStopsDeadOnTheGroundButNotInTheAir) {
    makeFighters(-4.0f, 6.0f);
    land();
    CharacterSounds::gamestarts = true;
    holdStick(90.0f);
    eng->runFrames(5);
    release(stickPoint(90.0f, 2.0f));
    eng->runFrame();
    EXPECT_EQ(body(*player).velocity().x, 0.0f) << "stops at once on the ground";

    // Walk right, then jump with the knob pushed up and slightly right.
    holdStick(10.0f);
    eng->runFrames(3);
    ASSERT_FALSE(cm(*player).OnGround) << "took off";
    release(stickPoint(10.0f, 2.0f));
    eng->runFrames(10);
    EXPECT_FALSE(cm(*player).OnGround);
    EXPECT_NEAR(body(*player).velocity().x, 4.0f, 1e-3f) << "in the air the physics carries on";
    // The frame limit makes a fighter that does not come down fail the assertion below instead of
    // hanging the test.
    for (int i = 0; i < 200 && !cm(*player).OnGround; ++i) {
        eng->runFrame();
    }
    ASSERT_TRUE(cm(*player).OnGround);
    eng->runFrames(2);
    EXPECT_EQ(body(*player).velocity().x, 0.0f) << "stops on landing";
}

TEST_F(MovementTest, AKnobHeldUpJumpsOncePerLandingUnlessTheFighterLandsReeling) {
    makeFighters(-4.0f, 6.0f);
    land();
    CharacterSounds::gamestarts = true;
    auto& p = cm(*player);
    int takeOffs = 0;
    bool wasOnGround = true;
    // Counts changes from ground to air, not frames in the air. wasOnGround lives outside the
    // lambda, so a take-off during the frames that holdStick or drag runs is still noticed by the
    // first frame counted here.
    auto runCounting = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            eng->runFrame();
            if (wasOnGround && !p.OnGround) {
                ++takeOffs;
            }
            wasOnGround = p.OnGround;
        }
    };
    holdStick(0.0f);
    // 200 frames are more than three seconds: enough to land and then stand long enough to show
    // that the held knob starts no second jump.
    runCounting(200);
    EXPECT_EQ(takeOffs, 1) << "landing drops the knob's upward part";
    EXPECT_EQ(stick().inputVector.z, 0.0f);
    EXPECT_FALSE(p.Jump);
    EXPECT_FALSE(animator(*player).getBool("Jump"));

    // Moving the finger, still up, asks again.
    drag(stickPoint(1.0f, 2.0f));
    runCounting(200);
    EXPECT_EQ(takeOffs, 2);

    // Landing while reeling from a weapon hit keeps the knob up: the next jump starts at once.
    drag(stickPoint(0.0f, 2.0f));
    runCounting(10);
    ASSERT_EQ(takeOffs, 3);
    ASSERT_FALSE(p.OnGround);
    // Set by hand in mid-air, in place of a real weapon hit, so that the landing finds the fighter
    // reeling and skips the stick's reset. The fourth take-off then comes without the finger
    // moving.
    p.wepattack = true;
    for (int i = 0; i < 200 && !p.OnGround; ++i) {
        runCounting(1);
    }
    EXPECT_GT(stick().inputVector.z, 0.95f) << "not reset while reeling";
    runCounting(3);
    EXPECT_EQ(takeOffs, 4);
}

TEST_F(MovementTest, TheJumpParametersStayTrueForTheWholeFlight) {
    makeFighters(-4.0f, 6.0f);
    land();
    CharacterSounds::gamestarts = true;
    holdStick(0.0f);
    eng->runFrames(3);
    // With the finger gone the stick no longer asks for a jump. Both parameters must still be true
    // 20 frames later, so they follow the flight and not the input.
    release(stickPoint(0.0f, 2.0f));
    eng->runFrames(20);
    ASSERT_FALSE(cm(*player).OnGround);
    EXPECT_TRUE(animator(*player).getBool("Jump"));
    EXPECT_TRUE(animator(*player).getBool("Jumping"));
    EXPECT_EQ(animator(*player).getFloat("Walk"), 0.0f) << "no walking in the air";
}

TEST_F(MovementTest, BlockingHoldsThePlayerStillAndPreventsATakeOff) {
    makeFighters(-4.0f, 6.0f);
    land();
    CharacterSounds::gamestarts = true;
    cm(*player).block = true;
    holdStick(0.0f);
    const float y = player->worldPosition().y;
    // The push is repeated before each frame, so blocking has to cancel it anew each time;
    // clearing the velocity once would fail on the second pass. The knob is held straight up
    // throughout, which would otherwise be a jump.
    for (int i = 0; i < 30; ++i) {
        body(*player).setVelocity({3.0f, 0.0f}); // pushed by something
        eng->runFrame();
        EXPECT_EQ(body(*player).velocity().x, 0.0f);
        EXPECT_EQ(body(*player).velocity().y, 0.0f);
    }
    EXPECT_TRUE(cm(*player).OnGround);
    EXPECT_FALSE(cm(*player).Jump);
    EXPECT_NEAR(player->worldPosition().y, y, 0.01f);
    EXPECT_TRUE(animator(*player).getBool("Block"));
}

TEST_F(MovementTest, PauseAndGameOverHoldBothFightersStill) {
    for (bool over : {false, true}) {
        SCOPED_TRACE(over ? "game over" : "paused");
        fight_testing::resetFlags();
        // A gap of 20 keeps both fighters walking during the five frames: each covers only about
        // 0.33 units, far from the distance at which the player stops.
        makeFighters(-10.0f, 10.0f);
        land();
        CharacterSounds::gamestarts = true;
        holdStick(90.0f);
        eng->runFrames(5);
        ASSERT_GT(body(*player).velocity().x, 0.0f);
        ASSERT_LT(body(*ai).velocity().x, 0.0f) << "the computer walks in from afar";
        (over ? GameManager::gameEnd : GameManager::pause) = true;
        // The positions are recorded only after one frame with the flag set, so movement still
        // under way does not count. A fighter that kept walking would cover 4 units in the 60
        // frames that follow.
        eng->runFrame();
        const float px = player->worldPosition().x;
        const float ax = ai->worldPosition().x;
        eng->runFrames(60);
        EXPECT_NEAR(player->worldPosition().x, px, 1e-4f);
        EXPECT_NEAR(ai->worldPosition().x, ax, 1e-4f);
        EXPECT_EQ(cm(*player).movementX, 0.0f);
        EXPECT_EQ(animator(*ai).getFloat("Walk"), 0.0f);
        // Letting go and removing the pair leaves the next round with a centred stick and no old
        // fighters in the arena.
        release(stickPoint(90.0f, 2.0f));
        world().destroy(*player);
        world().destroy(*ai);
        eng->runFrame();
    }
}

TEST_F(MovementTest, TheSpecialRechargesInTenSecondsOfUnpausedTime) {
    makeFighters(-4.0f, 6.0f);
    auto& p = cm(*player);
    p.launchSpecialAttack();
    EXPECT_FALSE(p.specialready);
    EXPECT_EQ(p.specialtimer(), 0.0f);
    runSeconds(4.0f);
    EXPECT_NEAR(p.specialtimer(), 0.4f, 0.01f) << "recharges before the fight has begun";
    GameManager::pause = true;
    runSeconds(3.0f);
    EXPECT_NEAR(p.specialtimer(), 0.4f, 0.01f) << "the pause stops the clock";
    GameManager::pause = false;
    // In frames, 240 + 354 = 594 is just short of the 600 that ten seconds take. The nine frames
    // after it reach 603, and the paused 180 add nothing.
    runSeconds(5.9f);
    EXPECT_FALSE(p.specialready);
    runSeconds(0.15f);
    EXPECT_TRUE(p.specialready);
    EXPECT_GE(p.specialtimer(), 1.0f);

    // After the fight is over it goes on recharging.
    p.launchSpecialAttack();
    GameManager::gameEnd = true;
    runSeconds(10.1f);
    EXPECT_TRUE(p.specialready);
}

TEST_F(MovementTest, ThePlayersAttackCoolDownRunsOnlyWhileTheFightRuns) {
    makeFighters(-4.0f, 6.0f);
    auto& p = cm(*player);
    // The clock starts full at 0.25, so it is emptied here to make its counting visible.
    p.StartFistOrLeg = 0.0f;
    runSeconds(0.5f);
    EXPECT_EQ(p.StartFistOrLeg, 0.0f) << "not before the fight has begun";
    CharacterSounds::gamestarts = true;
    runSeconds(0.1f);
    EXPECT_NEAR(p.StartFistOrLeg, 0.1f, 0.005f);
    runSeconds(0.5f);
    EXPECT_GE(p.StartFistOrLeg, 0.25f);
    // Without a stop it would reach about 0.6 by now. The margin of one and a half frames, 0.025,
    // allows for the step that carries it to or past 0.25.
    EXPECT_LT(p.StartFistOrLeg, 0.25f + 1.5f / 60.0f) << "stops counting at the cool-down";
}

TEST_F(MovementTest, AFighterThatIsNeitherSideStandsInert) {
    makeFighters(-4.0f, 6.0f);
    land();
    CharacterSounds::gamestarts = true;
    auto& p = cm(*player);
    // Changed only after landing, so the fighter has been set up as a normal player. From here
    // neither the player's nor the computer's branch applies to it, though the stick is pushed and
    // an attack is requested.
    p.AiOrPlayer = "Spectator";
    p.attackfist = true;
    holdStick(90.0f);
    eng->runFrames(10);
    EXPECT_TRUE(p.attackfist) << "no physics step consumes the request";
    EXPECT_FALSE(animator(*player).isTriggerSet("FistAttack"));
    EXPECT_EQ(animator(*player).getFloat("Walk"), 0.0f);
    EXPECT_NEAR(body(*player).velocity().x, 0.0f, 1e-4f);
}

TEST_F(MovementTest, TheComputersWalkParameterIsItsSpeed) {
    makeFighters(-10.0f, 10.0f);
    land();
    CharacterSounds::gamestarts = true;
    eng->runFrames(3);
    // Unlike the player's parameter, which is 1 at full speed, the computer's is the speed of 4
    // itself. The gap of 20 keeps it walking in.
    EXPECT_NEAR(animator(*ai).getFloat("Walk"), 4.0f, 1e-3f);
}

} // namespace
