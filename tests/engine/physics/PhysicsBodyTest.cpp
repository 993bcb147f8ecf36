// Bodies: kinematic and dynamic motion, code moving objects (teleports), and the mass field
// deciding how impulses and torques move a body.
#include "PhysicsTest.h"
#include "engine/core/Reflection.h"

#include <functional>

using engine::BoxCollider2D;
using engine::Rigidbody2D;
using testing_support::PhysicsTest;

namespace {

// One crate goes from kinematic to dynamic and back, so both switches are made on a body whose
// world is already being stepped, not only on a fresh one.
TEST_F(PhysicsTest, AKinematicBodyHoldsStillUntilItIsMadeDynamic) {
    load(R"({"name": "Crate", "position": [0, 5], "components": [
                {"type": "Rigidbody2D", "bodyType": "kinematic"},
                {"type": "BoxCollider2D", "size": [1, 1]}]})");
    auto& crate = component<Rigidbody2D>("/Crate");
    game->runFrames(30);
    EXPECT_EQ(object("/Crate").localPosition().y, 5.0f) << "gravity does not move it";
    EXPECT_EQ(crate.velocity(), (engine::Vec2{0, 0}));

    crate.setKinematic(false);
    game->runFrames(30);
    // Box2D's integrator: after n steps of dt the drop is g·dt²·n(n+1)/2.
    const float dt = 1.0f / 60.0f;
    // With n = 30 this is 9.81/3600 · 465 ≈ 1.267 units. The textbook g·t²/2 for half a second
    // gives 1.226, far outside the 1e-3 tolerance, so the stepped formula is needed.
    EXPECT_NEAR(5.0f - object("/Crate").localPosition().y, 9.81f * dt * dt * 30 * 31 / 2, 1e-3f);
    EXPECT_LT(crate.velocity().y, -4.0f);

    crate.setKinematic(true);
    // Read after the switch but before further frames, so one more step of the old fall would show
    // up as a difference.
    const float heldAt = object("/Crate").localPosition().y;
    game->runFrames(10);
    EXPECT_EQ(object("/Crate").localPosition().y, heldAt) << "made kinematic mid-fall, it stops";
}

TEST_F(PhysicsTest, MovingAnObjectByCodeMovesItsBodyBeforeTheNextStep) {
    struct Case {
        const char* moved;
        engine::Vec3 to;
    };
    // Either the body is put onto the zone, or the (static) zone onto the body.
    for (const Case& c : {Case{"/Red", {5, 0, 0}}, Case{"/Zone", {0, 0, 0}}}) {
        SCOPED_TRACE(c.moved);
        restart();
        load(R"({"name": "Red", "components": [{"type": "Rigidbody2D", "gravityScale": 0},
                    {"type": "BoxCollider2D", "size": [1, 1]}, {"type": "ContactLog"}]},
                {"name": "Zone", "position": [5, 0], "components": [
                    {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true}]})");
        // Steps once with the unit boxes 5 apart, so the world has already run with both at their
        // old positions and the contact below can only come from the move.
        game->runFrames(1);
        EXPECT_TRUE(log("/Red").heard.empty());
        object(c.moved).setLocalPosition(c.to);
        game->runFrames(1);
        EXPECT_EQ(log("/Red").summary(), std::vector<std::string>{"trigger:Zone"});
        EXPECT_EQ(component<Rigidbody2D>("/Red").position().x, object("/Red").localPosition().x);
    }
}

TEST_F(PhysicsTest, TheMassFieldDecidesHowImpulsesMoveTheBody) {
    // A large trigger hit box on a child weighs nothing.
    load(R"({"name": "Red", "components": [{"type": "Rigidbody2D", "gravityScale": 0,
                "mass": 2}, {"type": "BoxCollider2D", "size": [1, 1]}],
             "children": [{"name": "Reach", "components": [
                {"type": "BoxCollider2D", "size": [3, 3], "offset": [2, 0],
                 "isTrigger": true}]}]})");
    auto& red = component<Rigidbody2D>("/Red");
    // An impulse changes velocity by impulse / mass: 4 / 2 = 2. If the 3 x 3 hit box added weight,
    // the result would be smaller.
    red.addImpulse({4, 0});
    EXPECT_EQ(red.velocity(), (engine::Vec2{2, 0})) << "before the first step";
    game->runFrames(1);
    // Clearing the old 2 units/s lets the next reading show the new mass alone: 4 / 4 = 1.
    red.setVelocity({0, 0});
    red.setMass(4);
    red.addImpulse({4, 0});
    EXPECT_FLOAT_EQ(red.velocity().x, 1.0f) << "a mass set by code counts at once";
    EXPECT_FLOAT_EQ(red.velocity().y, 0.0f);
    game->runFrames(6);
    EXPECT_NEAR(object("/Red").localPosition().x, 2.0f / 60 + 6.0f / 60, 1e-5f)
        << "one step at 2 units/s, then six at 1";
}

TEST_F(PhysicsTest, ATorqueTurnsTheObjectUnlessItsRotationIsFixed) {
    for (const bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "fixed rotation" : "free rotation");
        restart();
        load(R"({"name": "Wheel", "components": [{"type": "Rigidbody2D", "gravityScale": 0,
                    "fixedRotation": )" +
             std::string(fixed ? "true" : "false") +
             R"(}, {"type": "BoxCollider2D", "size": [1, 1]}]})");
        game->runFrames(1);
        component<Rigidbody2D>("/Wheel").addTorque(50);
        game->runFrames(1);
        // Object rotation is in degrees, hence the 180/π below: 5 rad/s for one step of 1/60 s is
        // 0.083 rad, or about 4.77 degrees.
        const float turned = object("/Wheel").localRotation().z;
        if (fixed) {
            EXPECT_EQ(turned, 0.0f);
        } else {
            // One step of torque on a 1 kg unit box (I = 1/6): ω = 50·6/60 rad/s, turned ω/60.
            EXPECT_NEAR(turned, 5.0f / 60.0f * 180.0f / 3.14159265f, 1e-2f);
        }
    }
}

/// Writes a field the way scene data and animation clips do: into its storage, then the
/// field's change hook.
template <class V> void writeThroughReflection(Rigidbody2D& body, const char* field, V value) {
    // V has to be the field's own storage type, because the address used below is untyped: hence
    // 4.0f rather than 4, and a std::string rather than a literal, in the callers.
    const engine::FieldInfo* f = engine::TypeRegistry::instance().typeOf(body)->findField(field);
    // A fatal assertion leaves only this helper, not the calling test, which then goes on to its
    // check with the field unwritten.
    ASSERT_NE(f, nullptr) << field;
    *static_cast<V*>(f->address(body)) = value;
    // The store above bypasses the component's setters, so this hook is what gives it the chance
    // to pass the new value on to the simulated body.
    f->notify(body);
}

TEST_F(PhysicsTest, SettingsWrittenThroughTheReflectionReachTheBodyAtOnce) {
    struct Case {
        const char* field;
        std::function<void(Rigidbody2D&)> write;
        std::function<void(engine::Engine&, Rigidbody2D&)> check;
    };
    const Case cases[] = {
        {"mass", [](Rigidbody2D& b) { writeThroughReflection(b, "mass", 4.0f); },
         [](engine::Engine&, Rigidbody2D& b) {
             b.setVelocity({0, 0});
             b.addImpulse({4, 0});
             EXPECT_FLOAT_EQ(b.velocity().x, 1.0f);
         }},
        {"bodyType",
         [](Rigidbody2D& b) { writeThroughReflection(b, "bodyType", std::string("kinematic")); },
         [](engine::Engine&, Rigidbody2D& b) {
             EXPECT_EQ(b.velocity(), (engine::Vec2{0, 0})) << "made kinematic, it stops";
         }},
        {"gravityScale", [](Rigidbody2D& b) { writeThroughReflection(b, "gravityScale", 0.0f); },
         [](engine::Engine& e, Rigidbody2D& b) {
             const engine::Vec2 before = b.velocity();
             e.runFrames(5);
             EXPECT_EQ(b.velocity(), before) << "no gravity: it keeps its speed";
         }},
        {"fixedRotation", [](Rigidbody2D& b) { writeThroughReflection(b, "fixedRotation", true); },
         [](engine::Engine& e, Rigidbody2D& b) {
             b.addTorque(50);
             e.runFrames(1);
             EXPECT_EQ(b.object().localRotation().z, 0.0f);
         }},
        {"linearDamping", [](Rigidbody2D& b) { writeThroughReflection(b, "linearDamping", 5.0f); },
         [](engine::Engine& e, Rigidbody2D& b) {
             // Gravity still acts, but only along y, so a loss in x is damping: Box2D divides by 1
             // + 5/60, which leaves about 9.23.
             b.setVelocity({10, 0});
             e.runFrames(1);
             EXPECT_LT(b.velocity().x, 10.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        restart();
        load(R"({"name": "Red", "components": [{"type": "Rigidbody2D"},
                    {"type": "BoxCollider2D", "size": [1, 1]}]})");
        auto& red = component<Rigidbody2D>("/Red");
        // Gives the body about 1.6 units/s downwards, without which the bodyType check for a stop
        // would prove nothing.
        game->runFrames(10); // falling
        // No frame runs between write and check, so a setting that waited for the next step would
        // fail the mass and bodyType cases.
        c.write(red);
        c.check(*game, red);
    }
}

} // namespace
