// The fight above the thumbs: on 16:9, 19.5:9, 20:9 and 21:9 screens, right- and left-handed
// and at every control size, no on-screen control covers a fighter or leaves the screen, at the
// spawn points, at the closest gap the fighters can walk to and with both against the walls;
// the buttons keep at least 30 pixels (4 mm on a 6.1" phone) between each other. The controls
// are drawn semi-transparent at rest and opaque while held, and fade out for keyboard play when
// the player asks for it. Set BB_LAYOUT_SHOTS to a folder to keep a picture of every case.
#include "game/fight/ControlLayout.h"

#include "MatchWorld.h"
#include "engine/core/Screen.h"
#include "engine/core/ScreenLocator.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/fight/JoyStick.h"
#include "game/shell/PlayerOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using match_testing::MatchWorld;

const char* const kControls[] = {"JoyStick", "AttackButton", "BlockButton", "SpecialButton"};

engine::ScreenRect controlRect(MatchWorld& w, const char* name) {
    return w.component<engine::RectTransform>(name)->screenRect();
}

/// The gap between two rectangles (0 when they touch or overlap).
float gap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    const float dx = std::max({0.0f, b.x - (a.x + a.width), a.x - (b.x + b.width)});
    const float dy = std::max({0.0f, b.y - (a.y + a.height), a.y - (b.y + b.height)});
    return std::hypot(dx, dy);
}

struct Shape {
    int width;
    int height;
    const char* name;
};

class FightLayout : public ::testing::Test {
  protected:
    void openFight(MatchWorld& w, Shape shape, bool leftHanded, int size) {
        *w.e().service<engine::Screen>() = {shape.width, shape.height};
        w.store().setInt(game::keys::kControlsLeftHanded.name, leftHanded ? 1 : 0);
        w.store().setInt(game::keys::kControlsSize.name, size);
        w.freeFight(3, 7, 0);
        w.sound(false);
        w.open();
        w.waitForFight();
    }

    /// Fails for every control that covers a fighter; keeps a picture when asked to.
    void expectFightersClear(MatchWorld& w, const std::string& where) {
        w.frames(1);
        for (engine::Object* fighter : {w.match().player.get(), w.match().ai.get()}) {
            const engine::ScreenRect body = w.drawnRect(*fighter);
            ASSERT_GT(body.width, 10.0f) << where;
            const engine::Screen& screen = engine::screenOf(w.e());
            ASSERT_TRUE(body.centre().x > 0.0f && body.centre().x < float(screen.width))
                << fighter->name() << " is off the screen " << where;
            for (const char* control : kControls) {
                const engine::ScreenRect r = controlRect(w, control);
                EXPECT_FALSE(MatchWorld::overlap(body, r))
                    << control << " covers " << fighter->name() << " " << where;
                EXPECT_TRUE(r.x >= 0.0f && r.y >= 0.0f && r.x + r.width <= float(screen.width) &&
                            r.y + r.height <= float(screen.height))
                    << control << " leaves the screen " << where;
            }
        }
        std::string file = where + ".png";
        std::replace(file.begin(), file.end(), ' ', '_');
        w.keepPicture(file);
    }
};

TEST_F(FightLayout, NoControlCoversAFighterOrLeavesTheScreenOnAnyShapeHandOrSize) {
    for (Shape shape : {Shape{1280, 720, "16x9"}, Shape{1560, 720, "19.5x9"},
                        Shape{1600, 720, "20x9"}, Shape{1680, 720, "21x9"}}) {
        for (bool leftHanded : {false, true}) {
            for (int size = 0; size < game::PlayerOptions::kSizeSteps; ++size) {
                MatchWorld w;
                openFight(w, shape, leftHanded, size);
                const std::string name = std::string(shape.name) +
                                         (leftHanded ? " left" : " right") + " size" +
                                         std::to_string(size);
                expectFightersClear(w, name + " spawn");

                // The walls: each fighter pushed against its own side of the screen.
                engine::Object* player = w.match().player.get();
                engine::Object* ai = w.match().ai.get();
                engine::Camera* camera = engine::Camera::main(w.e().world());
                const float left = camera->screenToWorld({0.0f, 0.0f}).x;
                const float right = camera->screenToWorld({float(shape.width), 0.0f}).x;
                player->setWorldPosition({left + 0.3f, player->worldPosition().y, 0.0f});
                ai->setWorldPosition({right - 0.3f, ai->worldPosition().y, 0.0f});
                w.frames(20);
                expectFightersClear(w, name + " walls");

                // The closest gap: the player walks into the opponent and keeps pushing.
                player->setWorldPosition(
                    {ai->worldPosition().x - 3.0f, player->worldPosition().y, 0.0f});
                w.run("drag JoyStick 1 0\nwait 1.5\n");
                EXPECT_LT(std::fabs(ai->worldPosition().x - player->worldPosition().x), 2.5f)
                    << name << ": the fighters never came close";
                expectFightersClear(w, name + " closest");
                w.run("release JoyStick\n");
            }
        }
    }
}

TEST_F(FightLayout, ButtonsKeepTheirDistanceAndStayOnScreenAtEverySize) {
    for (bool leftHanded : {false, true}) {
        for (int size = 0; size < game::PlayerOptions::kSizeSteps; ++size) {
            MatchWorld w;
            openFight(w, {1280, 720, "16x9"}, leftHanded, size);
            for (std::size_t i = 0; i < std::size(kControls); ++i) {
                const engine::ScreenRect a = controlRect(w, kControls[i]);
                EXPECT_GE(a.x, 0.0f) << kControls[i];
                EXPECT_LE(a.x + a.width, 1280.0f) << kControls[i];
                EXPECT_LE(a.y + a.height, 720.0f) << kControls[i];
                for (std::size_t j = i + 1; j < std::size(kControls); ++j) {
                    EXPECT_GE(gap(a, controlRect(w, kControls[j])), 30.0f)
                        << kControls[i] << " and " << kControls[j] << " size " << size
                        << (leftHanded ? " left-handed" : "");
                }
            }
            // The stick sits on the side the player asked for.
            const float stickX = controlRect(w, "JoyStick").centre().x;
            EXPECT_EQ(stickX > 640.0f, leftHanded);
        }
    }
}

TEST_F(FightLayout, AKnobPushedFullyStaysInsideItsRingAndTheStickStillReadsFull) {
    for (bool leftHanded : {false, true}) {
        for (int size : {0, game::PlayerOptions::kSizeSteps - 1}) {
            MatchWorld w;
            openFight(w, {1280, 720, "16x9"}, leftHanded, size);
            for (int degrees = 0; degrees < 360; degrees += 45) {
                SCOPED_TRACE(std::to_string(degrees) + " degrees, size " + std::to_string(size) +
                             (leftHanded ? " left-handed" : ""));
                const float a = float(degrees) * engine::kDegreesToRadians;
                w.run("drag JoyStick " + std::to_string(3.0f * std::sin(a)) + " " +
                      std::to_string(3.0f * std::cos(a)) + "\nframes 1\n");
                const engine::ScreenRect base = controlRect(w, "JoyStick");
                const engine::ScreenRect knob = controlRect(w, "Knob");
                const float off = std::hypot(knob.centre().x - base.centre().x,
                                             knob.centre().y - base.centre().y);
                EXPECT_LE(off + knob.width * 0.5f, base.width * 0.5f + 0.5f)
                    << "the knob's disc leaves the ring";
                EXPECT_GT(off, 0.2f * base.width) << "the knob still shows the push";
                const engine::Vec3 v = game::JoyStick::instance->inputVector;
                EXPECT_NEAR(v.x, std::sin(a), 1e-3f);
                EXPECT_NEAR(v.z, std::cos(a), 1e-3f);
                w.run("release JoyStick\nframes 1\n");
            }
        }
    }
}

TEST_F(FightLayout, ControlsAreSeeThroughAtRestOpaqueWhileHeldAndFadeForKeyboardPlay) {
    MatchWorld w;
    w.store().setFloat(game::keys::kControlsOpacity.name, 0.4f);
    openFight(w, {1280, 720, "16x9"}, false, 1);
    auto alpha = [&w](const char* name) { return w.component<engine::Image>(name)->color.a; };
    w.frames(30);
    EXPECT_NEAR(alpha("BlockButton"), 0.4f, 1e-4f);
    EXPECT_NEAR(alpha("Knob"), 0.4f, 1e-4f) << "the knob fades with its stick";

    w.run("press BlockButton\nframes 1\n");
    EXPECT_FLOAT_EQ(alpha("BlockButton"), 1.0f);
    EXPECT_NEAR(alpha("AttackButton"), 0.4f, 1e-4f) << "only the held control lights up";
    w.run("release BlockButton\nframes 30\n");
    EXPECT_NEAR(alpha("BlockButton"), 0.4f, 1e-4f);

    // Keyboard play fades the controls only with the option on; the keys still press them.
    w.run("key j down\nframes 1\nkey j up\nframes 30\n");
    EXPECT_NEAR(alpha("AttackButton"), 0.4f, 1e-4f);
    w.store().setInt(game::keys::kControlsHideWithPad.name, 1);
    w.run("key l down\nframes 30\n");
    EXPECT_FLOAT_EQ(alpha("AttackButton"), 0.0f);
    EXPECT_TRUE(w.player().block) << "a faded control still takes the key's press";
    w.run("key l up\nframes 1\ntap PlayerPic\nframes 30\n");
    EXPECT_NEAR(alpha("AttackButton"), 0.4f, 1e-4f) << "the first touch brings them back";
}

} // namespace
