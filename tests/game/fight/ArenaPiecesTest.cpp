// The arena walls and the projectile launcher.
#include "FightFixture.h"
#include "engine/core/Screen.h"
#include "game/fight/Borders.h"
#include "game/fight/ThrowWeapon.h"
#include "game/fight/Weapon.h"

namespace {

using fight_testing::FightTest;

// The fixture for the wall and launcher tests. useScreen replaces the screen service with one of a
// chosen size, and addBorders then creates the walls and runs a frame, so the size has to be set
// before the walls are added. The tests read the finished walls, push fighters against them, or
// call a launcher directly and follow what it throws.
class ArenaPiecesTest : public FightTest {
  protected:
    void useScreen(int width, int height) {
        auto screen = std::make_shared<engine::Screen>();
        screen->width = width;
        screen->height = height;
        eng->setService<engine::Screen>(screen);
    }
    game::Borders& addBorders() {
        engine::Object& o = world().createObject("Borders");
        auto& b = o.addComponent<game::Borders>();
        // The frame runs before the reference is handed back, so callers can read the colliders
        // and the measured sizes straight away.
        eng->runFrame();
        return b;
    }
};

TEST_F(ArenaPiecesTest, WallsStandJustOutsideTheViewAsTallAsIt) {
    // The half width is 5 units times width over height: for 1280x720 that is 5 * 1.7778 = 8.8889.
    struct Case {
        int width, height;
        float halfWidth;
    };
    // The camera sees 10 units from bottom to top, so a 2:1 screen shows 20 across.
    for (const Case c :
         {Case{1000, 500, 10.0f}, Case{1500, 500, 15.0f}, Case{1280, 720, 8.8889f}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        useScreen(c.width, c.height);
        game::Borders& b = addBorders();
        ASSERT_TRUE(b.rightCollider && b.leftCollider);
        EXPECT_EQ(b.rightCollider->name(), "RightCollider");
        EXPECT_EQ(b.leftCollider->name(), "LeftCollider");
        EXPECT_EQ(b.rightCollider->parent(), &b.object());
        EXPECT_EQ(b.cameraPos, (engine::Vec3{0.0f, 0.0f, -10.0f}));
        EXPECT_NEAR(b.screenSize.x, c.halfWidth, 1e-3f);
        EXPECT_NEAR(b.screenSize.y, 5.0f, 1e-4f);
        // A wall is 4 units wide and its centre lies 2 beyond the edge of the view, which puts its
        // inner face exactly on that edge: 10 + 2 - 2 = 10 for the 2:1 screen.
        EXPECT_NEAR(b.rightCollider->worldPosition().x, c.halfWidth + 2.0f, 1e-3f);
        EXPECT_NEAR(b.leftCollider->worldPosition().x, -c.halfWidth - 2.0f, 1e-3f);
        EXPECT_EQ(b.rightCollider->worldPosition().y, 0.0f);
        EXPECT_EQ(b.rightCollider->worldPosition().z, 0.0f) << "at zPosition";
        EXPECT_EQ(b.rightCollider->localScale(), (engine::Vec3{4.0f, 10.0f, 4.0f}));
        auto* box = b.rightCollider->getComponent<engine::BoxCollider2D>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isTrigger);
        EXPECT_EQ(box->size, (engine::Vec2{1.0f, 1.0f}));
        // The walls of this screen go before the next size is tried; the frame lets the removal
        // take place.
        world().destroy(b.object());
        eng->runFrame();
    }
}

TEST_F(ArenaPiecesTest, TheWallsScaleSetsTheirSizeAndStopsAFighter) {
    useScreen(1000, 500);
    game::Borders& b = addBorders();
    b.object().setLocalPosition({0.0f, 0.0f, 0.0f});
    // A fighter sliding right stops with its body against the inner face at x = 10.
    makeFighters(-6.0f, 6.0f);
    land();
    body(*ai).setVelocity({6.0f, 0.0f});
    eng->runFrames(120);
    // The fighter's centre rests half a body width, 0.5, short of the face at 10, so it stops at
    // 9.5.
    EXPECT_NEAR(ai->worldPosition().x, 10.0f - 0.5f, 0.05f)
        << "a unit box would have let it reach 11.5";
    cm(*player).AiOrPlayer = "Nobody"; // its walking step would hold it on the spot
    body(*player).setVelocity({-6.0f, 0.0f});
    eng->runFrames(120);
    EXPECT_NEAR(player->worldPosition().x, -10.0f + 0.5f, 0.05f);
    // The walls are as tall as the view: high up they stop a fighter just the same.
    ai->setWorldPosition({9.0f, 4.0f, 0.0f});
    // From x = 9 there is half a unit to go, about 0.08 s at speed 6, so a short run reaches the
    // wall before the fighter has fallen far.
    body(*ai).setVelocity({6.0f, 0.0f});
    eng->runFrames(20);
    EXPECT_NEAR(ai->worldPosition().x, 10.0f - 0.5f, 0.05f);
    EXPECT_GT(ai->worldPosition().y, 2.0f) << "still high up";
}

TEST_F(ArenaPiecesTest, TheLauncherSendsAProjectileSidewaysAndSpinning) {
    engine::Object& launcher = world().createObject("Launcher");
    launcher.setLocalPosition({-3.0f, 6.0f, 0.0f});
    auto& thrower = launcher.addComponent<game::ThrowWeapon>();
    thrower.weapon = eng->assets().prototype("FighterWep");
    eng->runFrame();
    // The argument scales a sideways speed of 6, giving 6, -6 and 0. With 0 the projectile has no
    // sideways motion but must still spin.
    for (int x : {1, -1, 0}) {
        SCOPED_TRACE(x);
        thrower.ThrowWep(x);
        engine::Object* p = world().find("FighterWep(Clone)");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->worldPosition(), (engine::Vec3{-3.0f, 6.0f, 0.0f})) << "at the launcher";
        EXPECT_EQ(p->localRotation(), (engine::Vec3{}));
        ASSERT_TRUE(p->getComponent<game::Weapon>()->rb) << "found before its start step";
        eng->runFrames(5);
        EXPECT_NEAR(body(*p).velocity().x, 6.0f * static_cast<float>(x), 1e-3f);
        EXPECT_GT(std::fabs(p->localRotation().z), 1.0f) << "spins";
        eng->runFrames(700);
        EXPECT_FALSE(p->removalRequested()) << "no timed removal";
        // The launched object outlives the long run, so the test removes it itself; otherwise the
        // lookup by name in the next pass could return this old clone.
        world().destroy(*p);
        eng->runFrame();
    }
}

TEST_F(ArenaPiecesTest, ALaunchedProjectileOfAnotherKindHitsAFighter) {
    makeFighters(-6.0f, 6.0f);
    land();
    engine::Object& launcher = world().createObject("Launcher");
    launcher.setLocalPosition({-2.0f, 1.0f, 0.0f});
    auto& thrower = launcher.addComponent<game::ThrowWeapon>();
    // These fighters are of the default kind, so this weapon is not their own and can hurt them.
    // It starts between them and flies right, 8 units at speed 6, which fits into the 2 seconds;
    // the hit costs 6 health.
    thrower.weapon = eng->assets().prototype("ZorbatunWep");
    eng->runFrame();
    thrower.ThrowWep(1);
    runSeconds(2.0f);
    EXPECT_EQ(cm(*ai).health, 94.0f);
    EXPECT_EQ(countNamed("ZorbatunWep(Clone)"), 0);
}

} // namespace
