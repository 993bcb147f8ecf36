// The fighter templates' geometry against the distances the fight code works with: a punch or
// a kick thrown through the real animation event and hit box lands at the gaps where the two
// fighters stand and trade blows, and misses from further away; a jump carries a fighter over
// a punch; a weapon's knock-back shoves a fighter about one body width.
#include "ArenaFixture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

namespace {

using arena_fixture::ArenaFixture;

class FighterReach : public ArenaFixture {};

TEST_F(FighterReach, PunchesAndKicksLandAtCloseRangeAndMissFromAfar) {
    struct Case {
        bool kick;
        bool playerAttacks;
        float gap;
        bool lands;
    };
    // 3.7 is as close as the player may walk, 3.9 where the computer's close range begins.
    const Case cases[] = {
        {false, true, 3.7f, true},  {false, true, 3.9f, true},  {false, true, 6.0f, false},
        {false, false, 3.7f, true}, {false, false, 3.9f, true}, {false, false, 6.0f, false},
        {true, true, 3.7f, true},   {true, true, 3.9f, true},   {true, true, 6.0f, false},
        {true, false, 3.7f, true},  {true, false, 3.9f, true},  {true, false, 6.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kick ? "kick" : "punch") +
                     (c.playerAttacks ? " by the player" : " by the computer") + " at gap " +
                     std::to_string(c.gap));
        restart();
        spawnPair("Zephrina", "Hobrin", c.gap);
        game::CharacterMovement& attacker = c.playerAttacks ? *player_ : *ai_;
        game::CharacterMovement& target = c.playerAttacks ? *ai_ : *player_;
        (c.kick ? attacker.legattack : attacker.attackfist) = true;
        eng().runFrames(45); // the kick clip is 0.4 s
        EXPECT_FLOAT_EQ(target.health, c.lands ? 98.0f : 100.0f);
        EXPECT_FLOAT_EQ(attacker.health, 100.0f);
        EXPECT_FALSE((c.kick ? attacker.legcollider : attacker.fistcollider)->enabled())
            << "the hit box closes again after its window";
    }
}

TEST_F(FighterReach, EveryFighterLandsAPunchAtTheEdgeOfCloseRange) {
    for (const char* name : {"Zephrina", "Tolvek", "Quaz", "Murnessa", "Orvalyn", "Krastow",
                             "Wendrel", "Ilvessa", "Grenna", "Hobrin", "Varkus", "Pimmolt",
                             "Stavro", "Yarlo", "Brukk", "Tamsel", "Cordwin", "Fessik", "Nerith"}) {
        SCOPED_TRACE(name);
        restart();
        spawnPair("Tolvek", name, 3.9f);
        ai_->attackfist = true;
        eng().runFrames(30);
        EXPECT_FLOAT_EQ(player_->health, 98.0f);
    }
}

TEST_F(FighterReach, AJumpCarriesTheFighterOverAPunch) {
    spawnPair("Zephrina", "Hobrin", 3.7f);
    player_->Jump = true;
    // Throw the punch so that its hit window opens around the top of the jump.
    int frames = 0;
    while (player_->getRigidBody()->velocity().y > player_->JumpForce / 3 || frames < 2) {
        eng().runFrames(1);
        ASSERT_LT(++frames, 120) << "the jump should be on its way down by now";
    }
    ai_->attackfist = true;
    eng().runFrames(30);
    EXPECT_FLOAT_EQ(player_->health, 100.0f);
    eng().runFrames(90);
    EXPECT_TRUE(player_->OnGround) << "back on the floor";
    EXPECT_LT(player_->object().worldPosition().y - ai_->object().worldPosition().y, 0.01f);
}

TEST_F(FighterReach, AWeaponKnocksAFighterBackAboutOneBodyWidth) {
    for (bool hitPlayer : {false, true}) {
        SCOPED_TRACE(hitPlayer ? "the player's fighter" : "the computer's fighter");
        restart();
        spawnPair("Zephrina", "Hobrin", 6.0f);
        game::CharacterMovement& target = hitPlayer ? *player_ : *ai_;
        const float before = target.object().worldPosition().x;
        const float bodyWidth = target.object().getComponent<engine::BoxCollider2D>()->size.x;
        // A projectile of a third fighter, dropped on the target's chest.
        std::string error;
        engine::Object* projectile = eng().assets().prototype("QuazWep", &error);
        ASSERT_NE(projectile, nullptr) << error;
        eng().world().instantiate(*projectile,
                                  target.object().worldPosition() + engine::Vec3{0, 2, 0});
        eng().runFrames(60);
        EXPECT_FLOAT_EQ(target.health, 94.0f);
        EXPECT_FALSE(target.wepattack) << "the reel is over";
        const float pushed = target.object().worldPosition().x - before;
        EXPECT_GT(std::fabs(pushed), 0.75f * bodyWidth);
        EXPECT_LT(std::fabs(pushed), 1.25f * bodyWidth);
        EXPECT_EQ(pushed > 0, !hitPlayer) << "pushed away from the other fighter";
    }
}

} // namespace
