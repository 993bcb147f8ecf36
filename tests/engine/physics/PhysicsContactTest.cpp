// Contacts as components hear them: who is told, with which other side, and on which step,
// when hit boxes are switched, moved with their limbs, hidden and shown.
#include "PhysicsTest.h"

#include <algorithm>

using engine::BoxCollider2D;
using engine::Rigidbody2D;
using testing_support::PhysicsTest;

namespace {

// A floating body (no gravity) at x with a contact log.
std::string floating(const std::string& name, float x, const std::string& components,
                     const std::string& children = "") {
    // Every floating object gets a body and a log; components adds to those two and is joined by a
    // comma only when given, so the JSON stays valid. children is a comma-separated list, and an
    // empty one becomes an empty array.
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
           R"(, 0], "components": [{"type": "Rigidbody2D", "gravityScale": 0, "fixedRotation": true},
            {"type": "ContactLog"})" +
           (components.empty() ? "" : ", " + components) + R"(], "children": [)" + children + "]}";
}

// Sizes are full widths, not halves: a 0.5 box at x = 1 ends at 1.25. The offset shifts the box
// from its object's origin.
std::string box(float w, float h, bool trigger = false, float ox = 0.0f, float oy = 0.0f) {
    return R"({"type": "BoxCollider2D", "size": [)" + std::to_string(w) + ", " + std::to_string(h) +
           R"(], "offset": [)" + std::to_string(ox) + ", " + std::to_string(oy) +
           R"(], "isTrigger": )" + (trigger ? "true" : "false") + "}";
}

// Unlike floating(), this adds no body and no log, so components is the whole list. The position
// is relative to the parent.
std::string child(const std::string& name, float x, float y, const std::string& components,
                  const std::string& children = "") {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(], "components": [)" + components + R"(], "children": [)" +
           children + "]}";
}

TEST_F(PhysicsTest, AColliderSwitchedBackOnWhileOverlappingBeginsAgainOnTheNextStep) {
    struct Case {
        bool trigger;
        // Zero means switched off and on between two steps, with no step seeing it off.
        int framesOff;
        std::vector<std::string> blueHears;
    };
    // Solid boxes report the end of the contact even when no step ran in between; triggers show no
    // end here because ContactLog records only their start.
    const Case cases[] = {
        {true, 0, {"trigger:Fist", "trigger:Fist"}},
        {true, 40, {"trigger:Fist", "trigger:Fist"}}, // long enough for Box2D to doze off
        {false, 0, {"enter:Fist", "exit:Fist", "enter:Fist"}},
        {false, 3, {"enter:Fist", "exit:Fist", "enter:Fist"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.trigger ? "trigger" : "solid") + " hit box, frames off " +
                     std::to_string(c.framesOff));
        restart();
        // The fist's right edge (1.25) is 0.01 short of Blue's left edge: Box2D counts shapes
        // within their skins (0.01 each) as touching, without pushing them apart.
        load(floating("Red", 0, "", child("Fist", 1, 0, box(0.5f, 0.5f, c.trigger))) + "," +
             floating("Blue", 1.51f, box(0.5f, 0.5f)));
        game->runFrames(1);
        ASSERT_EQ(log("/Blue").heard.size(), 1u) << "the hit box overlaps from the start";

        auto& fist = component<BoxCollider2D>("/Red/Fist");
        fist.setEnabled(false);
        // The box leaves the physics world at once, not at the next step.
        EXPECT_FALSE(fist.inWorld());
        game->runFrames(c.framesOff);
        fist.setEnabled(true);
        game->runFrames(1);

        const auto& blue = log("/Blue");
        EXPECT_EQ(blue.summary(), c.blueHears);
        // One frame before the switch, framesOff without the box, then one more: for 40 frames off
        // the second begin is in frame 42.
        EXPECT_EQ(blue.heard.back().frame, 2u + c.framesOff) << "the new begin comes at once";
        EXPECT_EQ(blue.heard.back().collider, &fist);
        // Fist carries neither a body nor a log, so its contact is seen through the body it is
        // attached to, on Red.
        EXPECT_EQ(log("/Red").heard.back().other, "Blue")
            << "the fighter's root hears what its fist touched";
    }
}

TEST_F(PhysicsTest, AHitBoxOnAnAnimatedLimbTakesItsContactsAlong) {
    // Mirrored (turned about the vertical axis), the arm reaching out to +3 lands at -3.
    for (const float yaw : {0.0f, 180.0f}) {
        SCOPED_TRACE("yaw " + std::to_string(yaw));
        restart();
        // The half turn maps the arm's local +3 to world -3, so Target and Decoy swap sides and
        // only the rotated position reaches Target.
        const float target = yaw == 0.0f ? 3.0f : -3.0f;
        load(R"({"name": "Red", "rotation": [0, )" + std::to_string(yaw) +
             R"(, 0], "components": [{"type": "Rigidbody2D", "gravityScale": 0,
                 "fixedRotation": true}, {"type": "ContactLog"}],
                 "children": [)" +
             child("Arm", 0, 0, box(0.4f, 0.4f, true)) + "]}," +
             floating("Target", target, box(1, 1)) + "," + floating("Decoy", -target, box(1, 1)));
        game->runFrames(2);
        EXPECT_TRUE(log("/Target").heard.empty());

        engine::Object& arm = object("/Red/Arm");
        // Only the child moves; Red's body stays at the origin. The arm's box then lies inside
        // Target, which spans 2.5 to 3.5, or the mirror image of that.
        arm.setLocalPosition({3, 0, 0});
        game->runFrames(1);
        ASSERT_EQ(log("/Target").summary(), std::vector<std::string>{"trigger:Arm"});
        EXPECT_EQ(log("/Target").heard[0].frame, 3u) << "on the first step after the move";

        // The step with the arm back at the body ends the first contact; without it the second
        // throw would continue the old overlap and give no new begin.
        arm.setLocalPosition({0, 0, 0});
        game->runFrames(1);
        arm.setLocalPosition({3, 0.2f, 0});
        game->runFrames(1);
        EXPECT_EQ(log("/Target").count("trigger"), 2) << "pulled back and thrown again";
        EXPECT_TRUE(log("/Decoy").heard.empty()) << "the arm reached the wrong side";
        EXPECT_EQ(log("/Red").summary(),
                  (std::vector<std::string>{"trigger:Target", "trigger:Target"}));
    }
}

TEST_F(PhysicsTest, ABodysOwnCollidersNeverTouchEachOther) {
    // Every outline overlaps every other, on the root, on children and on a grandchild under
    // a child without a body of its own.
    load(R"({"name": "Red", "components": [{"type": "Rigidbody2D", "gravityScale": 0},
                {"type": "ContactLog"}, )" +
         box(1, 1) + R"(], "children": [)" +
         child("Shield", 0.2f, 0, box(1, 1) + R"(, {"type": "ContactLog"})") + "," +
         child("Fist", 0.1f, 0, box(1, 1, true) + R"(, {"type": "ContactLog"})") + "," +
         child("Arm", 0, 0, R"({"type": "ContactLog"})",
               child("Hand", 0, 0.1f, box(1, 1) + R"(, {"type": "ContactLog"})")) +
         "]}");
    game->runFrames(10);
    for (const char* path : {"/Red", "/Red/Shield", "/Red/Fist", "/Red/Arm", "/Red/Arm/Hand"}) {
        EXPECT_TRUE(log(path).heard.empty()) << path;
    }
    EXPECT_EQ(object("/Red").worldPosition(), (engine::Vec3{0, 0, 0}))
        << "overlapping outlines of one body push nothing";
    // Hand finds its body two levels up, past Arm, which has none; that shared body is what makes
    // all four boxes count as one.
    EXPECT_EQ(component<BoxCollider2D>("/Red/Arm/Hand").attachedBody(),
              &component<Rigidbody2D>("/Red"));
}

// Two rows 1 unit apart keep the pairs separate: Fist and Torso cover y 0.3 to 0.7, Knee and
// Blue's own box -0.7 to -0.3. Red's own box ends at x = 0.5, well short of Blue, which begins at
// 1.9.
TEST_F(PhysicsTest, ATriggerContactReachesBothSidesWithTheOtherCollider) {
    // Red's fist meets Blue's torso (a child collider); Red's knee meets Blue's own box.
    load(floating(
             "Red", 0, box(1, 1),
             child("Fist", 2, 0.5f, box(0.4f, 0.4f, true) + R"(, {"type": "ContactLog"})") + "," +
                 child("Knee", 2, -0.5f, box(0.4f, 0.4f, true) + R"(, {"type": "ContactLog"})")) +
         "," +
         floating("Blue", 2.5f, box(1.2f, 0.4f, false, 0, -0.5f),
                  child("Torso", 0, 0.5f, box(1.2f, 0.4f) + R"(, {"type": "ContactLog"})")));
    game->runFrames(1);

    // Both contacts begin in the same step, and the order in which they are reported is not part
    // of what is tested.
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(log("/Blue").summary()),
              (std::vector<std::string>{"trigger:Fist", "trigger:Knee"}))
        << "the body's root hears hits on its children and on itself, once each";
    // A child hears only its own collider's contact, while the root above heard both.
    EXPECT_EQ(log("/Blue/Torso").summary(), std::vector<std::string>{"trigger:Fist"});
    EXPECT_EQ(log("/Red/Fist").summary(), std::vector<std::string>{"trigger:Torso"});
    // The other side is named after the object holding the collider: Blue here, since that box
    // sits on the root, but Torso for the fist.
    EXPECT_EQ(log("/Red/Knee").summary(), std::vector<std::string>{"trigger:Blue"});
    EXPECT_EQ(sorted(log("/Red").summary()),
              (std::vector<std::string>{"trigger:Blue", "trigger:Torso"}));
    for (const auto& h : log("/Blue").heard) {
        EXPECT_EQ(h.collider, &component<BoxCollider2D>("/Red/" + h.other))
            << "the contact carries the attacker's collider";
    }
}

TEST_F(PhysicsTest, ALandingOnTheGroundIsHeardByTheFightersRoot) {
    // The fighter's solid box sits on a child; its controller sits on the root.
    load(R"({"name": "Red", "position": [0, 2], "components": [
                {"type": "Rigidbody2D", "fixedRotation": true}, {"type": "ContactLog"}],
             "children": [)" +
         child("Feet", 0, 0, box(1, 1)) + R"(]},
            {"name": "Floor", "tag": "ground", "position": [0, -0.5],
             "components": [)" +
         box(10, 1) + R"(, {"type": "ContactLog"}]})");
    // The box's bottom falls from 1.5 to the floor's top at 0, which takes about 0.55 s or 33
    // frames; the rest gives it time to settle.
    game->runFrames(60);

    const auto& red = log("/Red");
    ASSERT_FALSE(red.heard.empty());
    EXPECT_EQ(red.heard[0].kind, "enter");
    EXPECT_EQ(red.heard[0].otherTag, "ground");
    EXPECT_EQ(red.heard[0].collider, &component<BoxCollider2D>("/Floor"));
    EXPECT_EQ(red.count("exit"), 0) << "it stays on the ground";
    // The floor is told of Feet, the child with the box, not of Red, whose body it is.
    EXPECT_EQ(log("/Floor").summary(), std::vector<std::string>{"enter:Feet"});
    EXPECT_NEAR(object("/Red").localPosition().y, 0.5f, 0.03f) << "resting on the floor";
    EXPECT_EQ(object("/Red").localPosition().y, component<Rigidbody2D>("/Red").position().y);
}

// Along x, Red's fist covers 0.7 to 1.3, Blue's 0.9 to 1.5, the zone 1.25 to 1.55 and the post
// 0.55 to 0.75, so the post overlaps Red's fist alone.
TEST_F(PhysicsTest, TwoTriggersNeverReportEachOther) {
    // Red's fist overlaps Blue's fist, a static trigger zone and a solid post; only the post
    // counts. Blue's fist overlaps Red's fist and the zone.
    load(floating("Red", 0, "", child("Fist", 1, 0, box(0.6f, 0.6f, true))) + "," +
         floating("Blue", 2, "", child("Fist", -0.8f, 0, box(0.6f, 0.6f, true))) + "," +
         R"({"name": "Post", "position": [0.65, 0], "components": [)" + box(0.2f, 0.2f) +
         R"(, {"type": "ContactLog"}]},
            {"name": "Zone", "position": [1.4, 0], "components": [)" +
         box(0.3f, 0.3f, true) + R"(, {"type": "ContactLog"}]})");
    game->runFrames(5);
    EXPECT_EQ(log("/Red").summary(), std::vector<std::string>{"trigger:Post"});
    EXPECT_EQ(log("/Post").summary(), std::vector<std::string>{"trigger:Fist"});
    EXPECT_TRUE(log("/Blue").heard.empty());
    EXPECT_TRUE(log("/Zone").heard.empty());
}

TEST_F(PhysicsTest, AHiddenObjectTakesNoPartUntilShown) {
    load(floating("Red", 0, "", child("Fist", 1, 0, box(0.5f, 0.5f, true))) + "," +
         R"({"name": "Blue", "active": false, "position": [1.2, 0], "components": [
                {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "ContactLog"}, )" +
         box(0.5f, 0.5f) + "]}");
    game->runFrames(3);
    EXPECT_TRUE(log("/Red").heard.empty());

    engine::Object& blue = object("/Blue");
    blue.setActive(true);
    game->runFrames(1);
    EXPECT_EQ(log("/Blue").summary(), std::vector<std::string>{"trigger:Fist"});
    EXPECT_EQ(log("/Blue").heard[0].frame, 4u);

    blue.setActive(false);
    game->runFrames(2);
    // The component can still be reached while hidden; it is just not in the physics world.
    EXPECT_FALSE(component<Rigidbody2D>("/Blue").inWorld());
    EXPECT_EQ(log("/Red").count("trigger"), 1) << "nothing while hidden";
    blue.setActive(true);
    game->runFrames(1);
    EXPECT_EQ(log("/Blue").count("trigger"), 2) << "shown again, it is hit again";
    // Frames add up as 3 hidden, 1 shown, 2 hidden and 1 shown: 7, so the new hit comes on the
    // first step after showing.
    EXPECT_EQ(log("/Blue").heard.back().frame, 7u);
}

} // namespace
