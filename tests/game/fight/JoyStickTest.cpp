// The on-screen stick, driven through real pointer events over its background.
#include "FightFixture.h"
#include "engine/ui/Image.h"

namespace {

using fight_testing::FightTest;

// Drives the on-screen stick with pointer and key events and checks three views of the same state:
// the input vector, the values Horizontal() and Vertical() derive from it, and where the knob is
// drawn. Points on the background are given as an angle clockwise from straight up and a reach in
// background radii. A press or drag sets the vector, a release clears it, and a landing clears its
// upward part. The final test carries the stick's output through to a fighter's velocity.
class JoyStickTest : public FightTest {
  protected:
    engine::Vec2 knob() {
        return stick().object().child(0)->getComponent<engine::RectTransform>()->anchoredPosition;
    }
    /// Half the background's size in its own units: where the rim puts the knob.
    engine::Vec2 halfSize() {
        return stick().object().getComponent<engine::RectTransform>()->size() * 0.5f;
    }
    // Upward push is held in z, so y must be exactly zero, while x and z come out of pointer
    // arithmetic and get a tolerance.
    void expectVector(engine::Vec3 expected) {
        EXPECT_NEAR(stick().inputVector.x, expected.x, 1e-3f);
        EXPECT_EQ(stick().inputVector.y, 0.0f);
        EXPECT_NEAR(stick().inputVector.z, expected.z, 1e-3f);
    }
    /// Holds a key of the "Horizontal" axis for the next frames.
    void holdKey(const char* key) {
        // No KeyUp is queued here, so the key stays down until the test sends one itself. The
        // frame run at the end is what delivers the event.
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::KeyDown;
        e.key = key;
        eng->input().queue(e);
        eng->runFrame();
    }
};

TEST_F(JoyStickTest, RegistersItselfAndFindsItsImages) {
    ASSERT_TRUE(game::JoyStick::instance);
    EXPECT_EQ(stick().object().name(), "Stick");
    ASSERT_TRUE(stick().backgroundimage && stick().JoyStickImage);
    EXPECT_EQ(&stick().JoyStickImage->object(), stick().object().child(0));
    EXPECT_EQ(stick().inputVector, (engine::Vec3{}));
}

TEST_F(JoyStickTest, APressAtTheCentreLeavesTheStickCentredAndTheKeysDecide) {
    press(stickPoint(0.0f, 0.0f));
    expectVector({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(stick().Horizontal(), 0.0f);
    EXPECT_FALSE(stick().Vertical());
    holdKey("left");
    EXPECT_EQ(stick().Horizontal(), -1.0f) << "the Horizontal axis stands in";
}

TEST_F(JoyStickTest, WalkingByKeysLeansTheKnobButLeavesTheStickAlone) {
    holdKey("right");
    EXPECT_GT(knob().x, 0.0f) << "the knob shows the walk";
    expectVector({0.0f, 0.0f, 0.0f});
    // The right key must come up before "a" goes down, or both directions would be held at once.
    engine::InputEvent up;
    up.type = engine::InputEvent::Type::KeyUp;
    up.key = "right";
    eng->input().queue(up);
    eng->runFrame();
    EXPECT_EQ(knob(), (engine::Vec2{}));
    holdKey("a");
    EXPECT_LT(knob().x, 0.0f);
}

TEST_F(JoyStickTest, DragsGiveTheDirectionsTheFighterReads) {
    struct Case {
        float degrees; // clockwise from straight up
        float reach;   // in background radii
        engine::Vec3 vector;
        float horizontal;
        bool jump;
    };
    // Angles run clockwise from up, so the sine gives the sideways part x and the cosine the
    // upward part z.
    const float s10 = std::sin(10.0f * engine::kDegreesToRadians);
    const float c10 = std::cos(10.0f * engine::kDegreesToRadians);
    const float s20 = std::sin(20.0f * engine::kDegreesToRadians);
    const float c20 = std::cos(20.0f * engine::kDegreesToRadians);
    // The 10 and 20 degree cases bracket the jump limit: z of 0.985 jumps and 0.940 does not. A
    // reach of 3 is cut to length 1, while 0.5 and 0.05 keep their length.
    const Case cases[] = {
        {90.0f, 3.0f, {1.0f, 0.0f, 0.0f}, 1.0f, false},    // far right, beyond the rim
        {0.0f, 3.0f, {0.0f, 0.0f, 1.0f}, 0.0f, true},      // straight up
        {10.0f, 3.0f, {s10, 0.0f, c10}, 1.0f, true},       // z ~ 0.985
        {20.0f, 3.0f, {s20, 0.0f, c20}, 1.0f, false},      // z ~ 0.940
        {-90.0f, 0.5f, {-0.5f, 0.0f, 0.0f}, -1.0f, false}, // inside: the knob under the finger
        {180.0f, 3.0f, {0.0f, 0.0f, -1.0f}, 0.0f, false},  // down only
        {3.0f,
         0.05f,
         {0.05f * std::sin(3.0f * engine::kDegreesToRadians), 0.0f,
          0.05f * std::cos(3.0f * engine::kDegreesToRadians)},
         1.0f,
         false}, // the slightest sideways touch is full speed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees) + " degrees, reach " + std::to_string(c.reach));
        press(stickPoint(0.0f, 0.0f));
        drag(stickPoint(c.degrees, c.reach));
        expectVector(c.vector);
        EXPECT_EQ(stick().Horizontal(), c.horizontal);
        EXPECT_EQ(stick().Vertical(), c.jump);
        // The knob is the vector scaled by half the background, with z drawn as screen y: at -90
        // degrees and reach 0.5 it sits a quarter of the width to the left.
        EXPECT_NEAR(knob().x, c.vector.x * halfSize().x, 0.05f);
        EXPECT_NEAR(knob().y, c.vector.z * halfSize().y, 0.05f);
        release(stickPoint(c.degrees, c.reach));
        expectVector({0.0f, 0.0f, 0.0f});
        EXPECT_EQ(knob(), (engine::Vec2{0.0f, 0.0f}));
    }
}

TEST_F(JoyStickTest, APressAwayFromTheCentreMovesTheKnobAtOnce) {
    press(stickPoint(90.0f, 0.8f));
    expectVector({0.8f, 0.0f, 0.0f});
    EXPECT_NEAR(knob().x, 0.8f * halfSize().x, 0.05f);
}

TEST_F(JoyStickTest, ALandingFlattensTheKnobUntilTheFingerMoves) {
    press(stickPoint(0.0f, 0.0f));
    drag(stickPoint(10.0f, 3.0f));
    ASSERT_TRUE(stick().Vertical());
    // About 0.17, the sine of 10 degrees. Normalising again after z is cleared would turn it into
    // 1.
    const float x = stick().inputVector.x;
    stick().OnGroundReset();
    EXPECT_EQ(stick().inputVector.z, 0.0f);
    EXPECT_EQ(stick().inputVector.x, x) << "the sideways part stays, not normalised again";
    EXPECT_FALSE(stick().Vertical());
    EXPECT_EQ(stick().Horizontal(), 1.0f);
    EXPECT_NEAR(knob().x, x * halfSize().x, 0.05f);
    EXPECT_EQ(knob().y, 0.0f);
    eng->runFrames(5);
    EXPECT_FALSE(stick().Vertical()) << "a finger held still asks for nothing new";
    // One degree is enough: the cosine of 11 degrees is about 0.98, still steep enough to jump.
    drag(stickPoint(11.0f, 3.0f));
    EXPECT_TRUE(stick().Vertical()) << "moving it recomputes the whole vector";
    release(stickPoint(11.0f, 3.0f));
    press(stickPoint(0.0f, 0.97f));
    EXPECT_TRUE(stick().Vertical()) << "a new press at the top asks again";
}

TEST_F(JoyStickTest, AFingerMovingDownOnlyWalksByItsSidewaysPart) {
    makeFighters(-4.0f, 6.0f);
    land();
    game::CharacterSounds::gamestarts = true;
    press(stickPoint(0.0f, 0.0f));
    // At 150 degrees x is 0.5 and z about -0.87. Horizontal() still reports a full 1, so the
    // half-sized x must not halve the walking speed.
    drag(stickPoint(150.0f, 3.0f));
    eng->runFrames(3);
    EXPECT_TRUE(cm(*player).OnGround);
    EXPECT_FALSE(cm(*player).Jump);
    EXPECT_NEAR(body(*player).velocity().x, 4.0f, 1e-3f);
}

} // namespace
