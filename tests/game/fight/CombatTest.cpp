// Punches, kicks and weapons: hit windows, the hit judgement of the receiving fighter, damage,
// knock-out, blocking, knock-back and the reel, sounds, effects and vibration.
#include "FightFixture.h"

namespace {

using fight_testing::FightTest;
using game::GameManager;

// Drives the fight's hit rules in two ways. Some tests build a tagged object and pass it straight
// to a fighter's trigger handler, which isolates the judgement from physics and clips; others
// request an attack and let the clip, the hit window and a real contact do the work. Both end in
// the receiving fighter, whose health, triggers, sounds and effects are then read. Fighters must
// be made and landed first, which closeTogether does for the close-range tests.
class CombatTest : public FightTest {
  protected:
    /// The two fighters close enough for each one's hit boxes to reach the other's body,
    /// whose bodies do not touch: the player at 0 facing right, the computer at 2.
    void closeTogether() {
        makeFighters(0.0f, 2.0f);
        land();
    }
    /// An object touching the fighter, as the engine reports a trigger contact.
    engine::Object& toucher(const std::string& name, const std::string& tag,
                            engine::Vec3 at = {1.0f, 1.0f, 0.0f}) {
        // The tag decides how the receiving fighter judges the contact, and for weapons the name
        // decides the kind. No collider is added here, so the object acts only through touch.
        engine::Object& o = world().createObject(name);
        o.setTag(tag);
        o.setLocalPosition(at);
        return o;
    }
    // The handler is called directly, so its results can be read as soon as this returns, without
    // running a frame. The contact carries just the touching object.
    void touch(engine::Object& fighter, engine::Object& by) {
        engine::Contact contact;
        contact.object = &by;
        cm(fighter).onTriggerEnter(contact);
    }
    // Each call makes a new object. The default name is not one of the held weapons, so a fighter
    // that is hit by it also removes it.
    void weaponHit(engine::Object& fighter, const std::string& weaponName = "Rock") {
        touch(fighter, toucher(weaponName, "Weapon"));
    }
};

// A punch costs 2, so fifty take 100 down to exactly 0. The knock-out needs health below 0, which
// comes with the fifty-first at -2; health is not clamped at zero.
TEST_F(CombatTest, FiftyPunchesLeaveZeroHealthAndTheFiftyFirstEndsTheFight) {
    closeTogether();
    auto& victim = cm(*ai);
    for (int i = 1; i <= 50; ++i) {
        blow(*player);
        // Exact comparison works here because floats hold whole numbers of this size without
        // rounding.
        ASSERT_EQ(victim.health, 100.0f - 2.0f * static_cast<float>(i))
            << "one window, one hit (punch " << i << ")";
    }
    EXPECT_EQ(victim.health, 0.0f);
    EXPECT_EQ(victim.healthpercent(), 0.0f);
    EXPECT_FALSE(GameManager::gameEnd) << "at exactly 0 the fighter still stands";
    EXPECT_FALSE(animator(*ai).isTriggerSet("Die"));

    blow(*player);
    EXPECT_EQ(victim.health, -2.0f);
    EXPECT_LT(victim.healthpercent(), 0.0f);
    EXPECT_TRUE(GameManager::gameEnd);
    EXPECT_TRUE(animator(*ai).isTriggerSet("Die"));
    EXPECT_EQ(body(*ai).velocity().x, 0.0f);

    // The judgement ignores the end of the fight: a later kick still costs and dies again.
    animator(*ai).resetTrigger("Die");
    blow(*player, false);
    EXPECT_EQ(victim.health, -4.0f);
    EXPECT_TRUE(animator(*ai).isTriggerSet("Die"));
    EXPECT_EQ(cm(*player).health, 100.0f) << "the attacker's own boxes never hurt it";
}

// Follows an attack from request to damage: the physics step consumes the flag, the clip starts,
// its event opens the hit box, and the contact costs the other fighter 2 health. A fist and a leg
// differ in the reaction trigger and the effect.
TEST_F(CombatTest, AttackRequestsPlayClipsWhoseEventsOpenTheHitWindows) {
    struct Case {
        bool fist;
        const char* reaction;
        const char* effect;
    };
    for (const Case c :
         {Case{true, "Hit", "FistEffect(Clone)"}, Case{false, "LowKick", "KickEffect(Clone)"}}) {
        SCOPED_TRACE(c.reaction);
        fight_testing::resetFlags();
        closeTogether();
        (c.fist ? cm(*player).attackfist : cm(*player).legattack) = true;
        eng->runFrame();
        EXPECT_FALSE(cm(*player).attackfist || cm(*player).legattack)
            << "consumed by the physics step";
        eng->runFrames(20);
        EXPECT_EQ(cm(*ai).health, 98.0f);
        EXPECT_TRUE(animator(*ai).isTriggerSet(c.reaction));
        EXPECT_FALSE(animator(*ai).isTriggerSet(c.fist ? "LowKick" : "Hit"));
        EXPECT_EQ(countNamed(c.effect), 1);
        // The sound comes from the fighter that was hit, not from the attacker, and any of the
        // three punch clips will do for punches and kicks alike.
        const engine::AudioClip* sound = playing(*ai);
        ASSERT_NE(sound, nullptr);
        EXPECT_TRUE(sound->name == "punch_a" || sound->name == "punch_b" ||
                    sound->name == "punch_c");
        EXPECT_FALSE(cm(*player).fistcollider->enabled() || cm(*player).legcollider->enabled())
            << "the window has closed";
        eng->runFrames(15);
        EXPECT_EQ(countNamed(c.effect), 0) << "the effect lasts half a second";
        world().destroy(*player);
        world().destroy(*ai);
        // The frame completes the removal, so the next case starts without the old pair.
        eng->runFrame();
    }
}

// Ending a window early clears the request but neither closes the box nor resets its clock. The
// next window therefore goes on from the time already used, and only when that runs out are the
// box closed and the clock set to 0.
TEST_F(CombatTest, EndingAWindowEarlyLeavesTheBoxOpenUntilTheNextWindowRunsOut) {
    closeTogether();
    auto& p = cm(*player);
    p.enablefistcollider();
    eng->runFrames(2);
    // The elapsed time is kept so that the later check can show the clock did not move at all
    // during the 30 frames in between.
    const float elapsed = p.fiststarttime;
    ASSERT_GT(elapsed, 0.0f);
    p.disablefistcollider();
    eng->runFrames(30);
    EXPECT_TRUE(p.fistcollider->enabled()) << "only the request was dropped";
    EXPECT_EQ(p.fiststarttime, elapsed) << "the clock stands";
    p.enablefistcollider();
    eng->runFrames(5);
    EXPECT_FALSE(p.fistcollider->enabled()) << "the remainder ran out";
    EXPECT_EQ(p.fiststarttime, 0.0f);
    EXPECT_EQ(cm(*ai).health, 98.0f) << "the box was open all along: one hit";
}

// A weapon costs 6, so sixteen hits take 96 and leave 4; the seventeenth goes to -2, past the
// knock-out limit.
TEST_F(CombatTest, SixteenWeaponHitsLeaveFourAndTheSeventeenthKnocksOut) {
    closeTogether();
    for (int i = 0; i < 16; ++i) {
        weaponHit(*player);
        // The wait is longer than the 0.7 s knock-back, so each hit finds the fighter already
        // released from the one before.
        runSeconds(0.8f);
    }
    EXPECT_EQ(cm(*player).health, 4.0f);
    EXPECT_FALSE(GameManager::gameEnd);
    weaponHit(*player);
    EXPECT_EQ(cm(*player).health, -2.0f);
    EXPECT_TRUE(GameManager::gameEnd);
    EXPECT_TRUE(animator(*player).isTriggerSet("Die"));
    EXPECT_FALSE(cm(*player).wepattack) << "a knock-out is not knocked back";
    EXPECT_EQ(body(*player).velocity().x, 0.0f);
}

TEST_F(CombatTest, AWeaponHitShowsItsEffectForASecondPlaysBrokeAndRemovesTheWeapon) {
    closeTogether();
    engine::Object& rock = toucher("Rock", "Weapon");
    touch(*ai, rock);
    EXPECT_TRUE(animator(*ai).isTriggerSet("Hit"));
    // The rock is inspected before another frame runs, while its removal is requested but the
    // reference can still be read.
    EXPECT_TRUE(rock.removalRequested());
    ASSERT_NE(playing(*ai), nullptr);
    EXPECT_EQ(playing(*ai)->name, "broke");
    EXPECT_EQ(cm(*ai).health, 94.0f);
    // The two waits bracket the effect's lifetime: it is there at 0.95 s and gone at 1.05 s.
    runSeconds(0.95f);
    EXPECT_EQ(countNamed("HitEffect(Clone)"), 1);
    runSeconds(0.1f);
    EXPECT_EQ(countNamed("HitEffect(Clone)"), 0);
}

TEST_F(CombatTest, BlockedHitsCostNothingAndShowTheBlockEffect) {
    struct Case {
        const char* name;
        const char* tag;
        bool removed;
    };
    // Fists, legs and the four named held weapons survive a block, while other weapons are used up
    // by it. Spear stands for a name the rules do not know, which is treated like a projectile.
    const Case cases[] = {{"Fist", "Fist", false},
                          {"Leg", "Leg", false},
                          {"ZorbatunWep(Clone)", "Weapon", true},
                          {"Spear", "Weapon", true},
                          {"HobrinWep", "Weapon", false},
                          {"IlvessaWep", "Weapon", false},
                          {"YarloWep", "Weapon", false},
                          {"CordwinWep", "Weapon", false}};
    closeTogether();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& p = cm(*player);
        p.block = true;
        engine::Object& by = toucher(c.name, c.tag, {1.5f, 1.3f, 0.0f});
        // Vibrations are counted across the whole test, so the count before the touch is the
        // baseline.
        const int vibrations = vibration().count();
        touch(*player, by);
        EXPECT_EQ(p.health, 100.0f);
        EXPECT_FALSE(p.wepattack);
        EXPECT_FALSE(animator(*player).isTriggerSet("Hit"));
        EXPECT_EQ(by.removalRequested(), c.removed);
        EXPECT_EQ(vibration().count(), vibrations) << "blocked hits never vibrate";
        ASSERT_NE(playing(*player), nullptr);
        EXPECT_EQ(playing(*player)->name, "blocked");
        EXPECT_EQ(countNamed("BlockEffect(Clone)"), 1);
        EXPECT_EQ(world().find("BlockEffect(Clone)")->worldPosition(),
                  (engine::Vec3{1.5f, 1.3f, 0.0f}))
            << "where the hit landed";
        // The waits check for the effect at 1.45 s and again at 1.55 s. They also clear it before
        // the next case, which expects to find exactly one.
        runSeconds(1.45f);
        EXPECT_EQ(countNamed("BlockEffect(Clone)"), 1);
        runSeconds(0.1f);
        EXPECT_EQ(countNamed("BlockEffect(Clone)"), 0);
        // A weapon used up by the block may be gone after the frames above, so its reference must
        // not be used again; only those that stay are destroyed here.
        if (!c.removed) {
            world().destroy(by);
        }
    }
}

TEST_F(CombatTest, UnblockedHeldWeaponsStayAndOtherWeaponsGo) {
    closeTogether();
    for (const char* held : {"IlvessaWep", "HobrinWep", "YarloWep", "CordwinWep"}) {
        engine::Object& w = toucher(held, "Weapon");
        touch(*ai, w);
        EXPECT_FALSE(w.removalRequested()) << held;
    }
    // Four hits of 6 take 24. They come without a frame between them, so being knocked back gives
    // no protection from the next weapon.
    EXPECT_EQ(cm(*ai).health, 76.0f);
    engine::Object& other = toucher("DrimmelWep", "Weapon");
    touch(*ai, other);
    EXPECT_TRUE(other.removalRequested()) << "any other held weapon goes with its first hit";
}

TEST_F(CombatTest, AWeaponOfTheFightersOwnKindPassesThrough) {
    closeTogether();
    // Both fighters are of one kind: each one's weapon bears the other's weapon name.
    engine::Object& own = toucher("FighterWep(Clone)", "Weapon");
    // The same object touches both fighters, which is possible only because neither contact
    // removes it.
    touch(*ai, own);
    touch(*player, own);
    EXPECT_EQ(cm(*ai).health, 100.0f);
    EXPECT_EQ(cm(*player).health, 100.0f);
    EXPECT_FALSE(own.removalRequested());
    EXPECT_FALSE(animator(*ai).isTriggerSet("Hit"));
}

TEST_F(CombatTest, OnlyFightersOnASideReactToWeapons) {
    closeTogether();
    cm(*ai).AiOrPlayer = "Spectator";
    weaponHit(*ai);
    // The numbers tell the two rules apart: a weapon that counted would have left 94, while the
    // punch below leaves 98.
    EXPECT_EQ(cm(*ai).health, 100.0f);
    touch(*ai, toucher("Fist", "Fist"));
    EXPECT_EQ(cm(*ai).health, 98.0f) << "punches and kicks land whatever the side";
    touch(*ai, toucher("Stone", "Untagged"));
    EXPECT_EQ(cm(*ai).health, 98.0f) << "other tags are ignored";
}

TEST_F(CombatTest, AThrownProjectileFliesIntoTheOtherFighterThroughARealContact) {
    makeFighters(0.0f, 6.0f, "Fighter", "Zorbatun");
    land();
    auto& thrower = cm(*ai);
    thrower.launchSpecialAttack();
    // The throw clip calls AttackWepFunction at its throw frame.
    for (int i = 0; i < 30 && countNamed("ZorbatunWep(Clone)") == 0; ++i) {
        eng->runFrame();
    }
    ASSERT_EQ(countNamed("ZorbatunWep(Clone)"), 1);
    EXPECT_FALSE(thrower.attackwep);
    ASSERT_NE(playing(*ai), nullptr);
    EXPECT_EQ(playing(*ai)->name, "special_ai") << "the computer's special sound";
    engine::Object* projectile = world().find("ZorbatunWep(Clone)");
    // The thrower stands at 6 and faces left, so the hand is 0.8 towards the player, at 5.2.
    EXPECT_EQ(projectile->worldPosition().x, 6.0f - 0.8f) << "made at the hand";
    eng->runFrames(5);
    EXPECT_NEAR(body(*projectile).velocity().x, -7.0f, 1e-3f);
    EXPECT_EQ(projectile->localRotation().y, 180.0f) << "turned to fly left";
    EXPECT_NEAR(projectile->localRotation().z, 0.0f, 1e-4f) << "it does not spin";
    EXPECT_EQ(cm(*ai).health, 100.0f) << "it leaves its thrower's body unharmed";

    const int vibrations = vibration().count();
    // At speed 7 the flight of about 5 units takes well under a second. Stopping at the first
    // damage lets the effects be counted before the 0.7 s one has ended.
    for (int i = 0; i < 120 && cm(*player).health == 100.0f; ++i) {
        eng->runFrame();
    }
    EXPECT_EQ(cm(*player).health, 94.0f);
    EXPECT_EQ(countNamed("ZorbatunWep(Clone)"), 0) << "removed by the fighter it hurt";
    EXPECT_EQ(countNamed("MuboEffect(Clone)"), 1);
    // For this weapon the other effect takes the place of the usual one; the two are not shown
    // together.
    EXPECT_EQ(countNamed("HitEffect(Clone)"), 0);
    EXPECT_EQ(vibration().count(), vibrations + 1) << "the player's fighter vibrates";
    runSeconds(0.75f);
    EXPECT_EQ(countNamed("MuboEffect(Clone)"), 0) << "shown for 0.7 s";
}

// Both fighters are of the same kind, so the projectile is not judged a hit on the second one.
// With nothing to remove it, it lasts until its own time limit.
TEST_F(CombatTest, AnyOtherProjectileSpinsAndOneOfTheFightersOwnKindFliesOnThroughIt) {
    makeFighters(0.0f, 6.0f);
    land();
    cm(*player).launchSpecialAttack();
    for (int i = 0; i < 30 && countNamed("FighterWep(Clone)") == 0; ++i) {
        eng->runFrame();
    }
    ASSERT_EQ(countNamed("FighterWep(Clone)"), 1);
    EXPECT_EQ(playing(*player)->name, "special_me");
    engine::Object* projectile = world().find("FighterWep(Clone)");
    eng->runFrames(10);
    EXPECT_NEAR(body(*projectile).velocity().x, 7.0f, 1e-3f) << "the player throws right";
    EXPECT_GT(std::fabs(projectile->localRotation().z), 1.0f) << "it spins";
    runSeconds(1.5f);
    EXPECT_EQ(cm(*ai).health, 100.0f);
    EXPECT_GT(projectile->worldPosition().x, 8.0f) << "passed through the other fighter";
    EXPECT_FALSE(projectile->removalRequested());
    runSeconds(8.4f);
    // The ten frames and the waits of 1.5 and 8.4 s add up to just over 10 s. The check goes by
    // name because the pointer may no longer be valid.
    EXPECT_EQ(countNamed("FighterWep(Clone)"), 0) << "gone 10 s after the throw";
}

TEST_F(CombatTest, WithoutALaunchTheThrowFrameThrowsNothingButStillSounds) {
    closeTogether();
    // Called directly, as the clip event would, but with no launch requested before it. The
    // request guards the projectile and not the sound.
    cm(*player).AttackWepFunction();
    EXPECT_EQ(countNamed("FighterWep(Clone)"), 0);
    ASSERT_NE(playing(*player), nullptr);
    EXPECT_EQ(playing(*player)->name, "special_me");
}

TEST_F(CombatTest, AWeaponKnocksThePlayerLeftAndTheComputerRightForSevenTenths) {
    makeFighters(-2.0f, 6.0f);
    land();
    game::CharacterSounds::gamestarts = true;
    // The player walks right and keeps the stick there through the hit.
    press(stickPoint(0.0f, 0.0f));
    // The stick is never released, so the slide to the left shows that the knock-back overrides
    // walking, and the later speed of 4 shows that walking resumes without new input.
    drag(stickPoint(90.0f, 2.0f));
    eng->runFrames(3);
    ASSERT_GT(body(*player).velocity().x, 0.0f);
    weaponHit(*player);
    EXPECT_TRUE(cm(*player).wepattack);
    const float px = player->worldPosition().x;
    // The checks fall at 0.65 s and 0.75 s, on either side of the 0.7 s reset.
    runSeconds(0.65f);
    EXPECT_TRUE(cm(*player).wepattack);
    EXPECT_LT(player->worldPosition().x, px - 1.0f) << "slides left and cannot walk";
    runSeconds(0.1f);
    EXPECT_FALSE(cm(*player).wepattack);
    eng->runFrames(2);
    EXPECT_NEAR(body(*player).velocity().x, 4.0f, 1e-3f) << "walks again";

    // The computer is made dynamic first, then pushed right.
    game::CharacterSounds::gamestarts = false;
    // Starting from a kinematic body proves that the hit itself switches it to dynamic.
    body(*ai).setKinematic(true);
    const float ax = ai->worldPosition().x;
    weaponHit(*ai);
    EXPECT_FALSE(body(*ai).isKinematic());
    runSeconds(0.5f);
    EXPECT_GT(ai->worldPosition().x, ax + 1.0f);
    runSeconds(0.25f);
    EXPECT_FALSE(cm(*ai).wepattack);
    EXPECT_EQ(body(*ai).velocity().x, 0.0f) << "the reset stops the slide";
}

// Each hit schedules its own reset and cancels none. With hits at 0 and 0.5 s the resets fall at
// 0.7 and 1.2 s, so the first one ends the knock-back of both.
TEST_F(CombatTest, ASecondWeaponHitDoesNotPutOffTheFirstReset) {
    closeTogether();
    auto& victim = cm(*ai);
    weaponHit(*ai);
    runSeconds(0.5f);
    weaponHit(*ai);
    runSeconds(0.15f);
    EXPECT_TRUE(victim.wepattack);
    runSeconds(0.1f);
    EXPECT_FALSE(victim.wepattack) << "ends 0.7 s after the first hit";
    EXPECT_EQ(body(*ai).velocity().x, 0.0f);
    // The knock-back is already over, so this speed serves as a marker: it survives the check at
    // 1.1 s and is zeroed by the second reset before the one at 1.22 s.
    body(*ai).setVelocity({2.0f, 0.0f});
    runSeconds(0.35f);
    EXPECT_NEAR(body(*ai).velocity().x, 2.0f, 1e-3f);
    runSeconds(0.12f);
    EXPECT_EQ(body(*ai).velocity().x, 0.0f) << "stopped again 0.7 s after the second hit";
}

TEST_F(CombatTest, WithTheSoundOffHitsAreSilentButClipEventsStillPlay) {
    // The setting is stored before the fighters are made, so it is in place for everything they
    // do.
    eng->store().setString("SoundOFFON", "OFF");
    closeTogether();
    touch(*ai, toucher("Fist", "Fist"));
    weaponHit(*ai);
    cm(*ai).block = true;
    touch(*ai, toucher("Leg", "Leg"));
    cm(*ai).launchSpecialAttack();
    cm(*ai).AttackWepFunction();
    EXPECT_EQ(playing(*ai), nullptr);
    // The punch costs 2 and the weapon 6, while the blocked kick costs nothing: 100 - 8 = 92.
    // Silence does not change how hits are judged.
    EXPECT_EQ(cm(*ai).health, 92.0f);
    // The method is invoked by name with a clip, the way clip events reach it, and it plays
    // without regard to the sound setting.
    ASSERT_TRUE(engine::TypeRegistry::invoke(cm(*ai), "PlayAudio", eng->assets().clip("swish")));
    ASSERT_NE(playing(*ai), nullptr);
    EXPECT_EQ(playing(*ai)->name, "swish");
}

TEST_F(CombatTest, OnlyHitsOnThePlayersFighterVibrateAndOnlyWithVibrationOn) {
    struct Case {
        const char* setting; // nullptr: never stored
        bool onPlayer;
        int vibrations;
    };
    // The case with no stored setting has to come first, because the later ones write a value that
    // is not cleared again. A count of 2 is one vibration for the punch and one for the weapon.
    const Case cases[] = {{nullptr, true, 2}, {"ON", true, 2}, {"OFF", true, 0}, {"ON", false, 0}};
    closeTogether();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting ? c.setting : "missing") +
                     (c.onPlayer ? " player" : " computer"));
        if (c.setting) {
            eng->store().setString("VibrateOFFON", c.setting);
        }
        engine::Object& victim = c.onPlayer ? *player : *ai;
        const int before = vibration().count();
        touch(victim, toucher("Fist", "Fist"));
        weaponHit(victim);
        EXPECT_EQ(vibration().count() - before, c.vibrations);
    }
}

TEST_F(CombatTest, RemovingAFighterWithHiddenHeldWeaponsIsSafe) {
    closeTogether();
    world().destroy(*ai);
    // These frames let the remaining fighter run its own steps with its opponent gone.
    eng->runFrames(3);
    // Both fighters bear this name, so finding the player under it shows that the other one has
    // left the world.
    EXPECT_EQ(world().find("Fighter(Clone)"), player);
    EXPECT_FALSE(cm(*player).enemy) << "the link went empty with the fighter";
}

} // namespace
