/*
 * Runs controllers written as JSON on the Door scene and checks what their curves leave in
 * transforms, active flags and probe fields. Each scene test has its controller file written
 * first, loads the scene, steps the engine a set number of frames of a sixtieth of a second, and
 * compares the targets with values worked out from the keys. The last test needs no engine: it
 * builds a curve by hand and compares hinted lookups with plain ones.
 */
#include "engine/animation/AnimationClip.h"
#include "support/LogCapture.h"
#include "tests/engine/animation/AnimationTestSupport.h"

#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

using animation_testing::AnimationFixture;
using testing_support::LogCapture;

class AnimatorCurves : public AnimationFixture {};

// Keys are [time, value] pairs, and a curve without a path drives the animator's own object, Door.
// The curves end at different times, so one moment can find some blending, some holding and some
// stepping. The hex colour carries its alpha last: #ff800000 is close to the first key's orange at
// alpha 0, so in effect only the alpha moves.
const char* kDoorSwing = R"json({
    "states": [{"name": "Swing", "clip": "swing"}],
    "clips": {"swing": {"length": 0.5, "curves": [
        {"path": "Panel/Hinge", "property": "rotation.z", "keys": [[0, 0], [0.5, 90]]},
        {"path": "Panel", "property": "position.x", "keys": [[0, 1], [0.25, 3]]},
        {"property": "scale.y", "interpolation": "step", "keys": [[0, 1], [0.2, 2]]},
        {"component": "AnimProbe", "field": "tint", "keys": [[0, [1, 0.5, 0, 1]], [0.5, "#ff800000"]]},
        {"component": "AnimProbe", "field": "glow", "keys": [[0.1, 2], [0.3, 4]]},
        {"component": "AnimProbe", "field": "lit", "keys": [[0, false], [0.2, true]]},
        {"component": "AnimProbe", "field": "picture", "keys": [[0, "door_open"], [0.2, "door_shut"], [0.4, null]]},
        {"path": "Panel", "property": "shown", "keys": [[0, true], [0.45, false]]}]}}})json";

class AnimatorCurvesSwing : public AnimatorCurves {
  protected:
    // The controller file and both sprites are in place before the scene loads, because the
    // picture keys refer to sprites by name. The engine is made here to have a library to add them
    // to; loadDoor then keeps that engine instead of making its own.
    void SetUp() override {
        AnimatorCurves::SetUp();
        writeController("door_swing", kDoorSwing);
        makeEngine();
        engine::Sprite open;
        open.name = "door_open";
        engine::Sprite shut;
        shut.name = "door_shut";
        eng().assets().addSprite(open);
        eng().assets().addSprite(shut);
        loadDoor("door_swing");
    }
    engine::Object& panel() { return *door().findChild("Panel"); }
};

TEST_F(AnimatorCurvesSwing, InterpolateBetweenKeysAndHoldBeforeTheFirst) {
    eng().runFrames(3); // 0.05 s
    EXPECT_NEAR(hinge().transform().rotation.z, 9.0f, 1e-3);
    // A fifth of the way to the key at 0.25 s: 1 + 0.2 * 2.
    EXPECT_NEAR(panel().transform().position.x, 1.4f, 1e-3);
    EXPECT_EQ(door().transform().scale.y, 1.0f);
    EXPECT_NEAR(probe().tint.a, 0.9f, 1e-3);
    EXPECT_NEAR(probe().tint.g, 0.5f, 1e-3);
    EXPECT_EQ(probe().glow, 2.0f); // before its first key
    EXPECT_FALSE(probe().lit);
    ASSERT_NE(probe().picture, nullptr);
    EXPECT_EQ(probe().picture->name, "door_open");

    eng().runFrames(12); // 0.25 s
    EXPECT_NEAR(hinge().transform().rotation.z, 45.0f, 1e-3);
    EXPECT_NEAR(panel().transform().position.x, 3.0f, 1e-3);
    EXPECT_EQ(door().transform().scale.y, 2.0f); // steps, no blend
    EXPECT_NEAR(probe().tint.a, 0.5f, 1e-3);
    // Three quarters of the way from the key at 0.1 s to the one at 0.3 s: 2 + 0.75 * 2.
    EXPECT_NEAR(probe().glow, 3.5f, 1e-3);
    EXPECT_TRUE(probe().lit);
    EXPECT_EQ(probe().picture->name, "door_shut");
    EXPECT_TRUE(panel().activeSelf());
}

TEST_F(AnimatorCurvesSwing, HoldTheLastKeysOnceAOneShotClipEnds) {
    // One second is twice the clip's length, so every curve is past its last key.
    eng().runFrames(60);
    // Panel goes inactive at 0.45 s, when the hinge stands at 81 degrees; reaching 90 shows that
    // curves still write to objects hidden by a parent.
    EXPECT_NEAR(hinge().transform().rotation.z, 90.0f, 1e-3);
    EXPECT_NEAR(probe().tint.a, 0.0f, 1e-6); // faded out
    EXPECT_NEAR(probe().tint.r, 1.0f, 1e-6);
    EXPECT_NEAR(probe().glow, 4.0f, 1e-6);
    EXPECT_EQ(probe().picture, nullptr);
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_FALSE(hinge().activeInHierarchy());
}

TEST_F(AnimatorCurves, LoopingClipWrapsAndTheLastStateValueStaysAfterLeaving) {
    writeController("door_loop", R"json({
        "parameters": [{"name": "Stop", "type": "trigger"}],
        "states": [{"name": "Spin", "clip": "spin"}, {"name": "Still", "clip": "still"}],
        "transitions": [{"from": "Spin", "to": "Still", "conditions": [{"parameter": "Stop"}]}],
        "clips": {
            "spin": {"length": 0.5, "loop": true, "curves": [
                {"path": "Panel/Hinge", "property": "rotation.z", "keys": [[0, 0], [0.5, 180]]}]},
            "still": {"length": 1, "curves": [
                {"component": "AnimProbe", "field": "glow", "keys": [[0, 7]]}]}}})json");
    loadDoor("door_loop");

    eng().runFrames(36); // 0.6 s: 0.1 s into the second pass
    EXPECT_NEAR(hinge().transform().rotation.z, 36.0f, 1e-2);

    animator().setTrigger("Stop");
    // This one frame has to take the transition and apply Still's first key. Spin must not write
    // again in it, or the hinge would move on to 42 degrees.
    eng().runFrames(1);
    EXPECT_EQ(probe().glow, 7.0f);
    // No blending and no reset: what the old state wrote last stays.
    EXPECT_NEAR(hinge().transform().rotation.z, 36.0f, 1e-2);
}

// Five curves fail, each for its own reason, ahead of a good one on the hinge, which shows that a
// failure does not end the pass over the clip.
TEST_F(AnimatorCurves, MissingTargetsLogOnceAndTheRestOfTheClipPlays) {
    writeController("door_missing", R"json({
        "states": [{"name": "Swing", "clip": "swing"}],
        "clips": {"swing": {"length": 1, "curves": [
            {"path": "Panel/Nowhere", "property": "rotation.z", "keys": [[0, 5]]},
            {"component": "NoSuchComponent", "field": "alpha", "keys": [[0, 1]]},
            {"component": "AnimProbe", "field": "noSuchField", "keys": [[0, 1]]},
            {"path": "Panel", "component": "AnimProbe", "field": "glow", "keys": [[0, 1]]},
            {"component": "AnimProbe", "field": "picture", "keys": [[0, "no_such_picture"]]},
            {"path": "Panel/Hinge", "property": "rotation.z", "keys": [[0, 30]]}]}}})json");
    LogCapture log;
    loadDoor("door_missing");
    eng().runFrames(5);
    // The engine is kept, so two animators and ten frames must still give a single message for
    // each fault.
    loadDoor("door_missing"); // a second animator on the same controller
    eng().runFrames(5);

    EXPECT_EQ(log.count({"door_missing", "Panel/Nowhere"}), 1);
    EXPECT_EQ(log.count({"door_missing", "NoSuchComponent"}), 1);
    EXPECT_EQ(log.count({"door_missing", "noSuchField"}), 1);
    // Panel exists, but the probe sits on Door, so the message has to name the object that lacks
    // it.
    EXPECT_EQ(log.count({"door_missing", "/Door/Panel", "has no AnimProbe"}), 1);
    EXPECT_EQ(log.count({"door_missing", "no_such_picture"}), 1);
    EXPECT_EQ(hinge().transform().rotation.z, 30.0f);
    EXPECT_EQ(probe().picture, nullptr);
}

// The key found last time is tried first; whatever the hint holds, the key is the one the
// search finds: times forward, backward, on keys, between equal keys, before the first key,
// past the last and not a number.
TEST(AnimationCurveHint, FindsTheKeyTheSearchFinds) {
    engine::AnimationCurve curve;
    for (float t : {0.1f, 0.2f, 0.2f, 0.5f, 0.9f}) {
        engine::CurveKey key;
        key.time = t;
        // The two keys at 0.2 hold the same number, so only the index checks below can tell them
        // apart.
        key.number = t * 10.0f;
        curve.keys.push_back(key);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float times[] = {0.0f, 0.1f, 0.15f, 0.2f,  0.3f, 0.5f,  0.7f, 0.9f, 1.5f,
                           0.7f, 0.2f, 0.19f, 0.05f, nan,  0.95f, 0.2f, 0.0f};
    for (std::size_t start = 0; start < 7; ++start) {
        std::size_t hint = start; // 5 and 6 lie past the keys
        // The hint carries over from one time to the next, so the order of the list matters: it
        // gives repeats, steps forward, jumps back and a lookup straight after the NaN.
        for (float t : times) {
            EXPECT_EQ(curve.stepIndex(t, hint), curve.stepIndex(t)) << "at " << t;
            EXPECT_EQ(hint, curve.stepIndex(t));
            const float hinted = curve.numberAt(t, hint);
            const float searched = curve.numberAt(t);
            // Compares the bits, since a NaN never equals itself and EXPECT_EQ would fail even if
            // both calls returned the same one.
            EXPECT_EQ(std::memcmp(&hinted, &searched, sizeof(float)), 0) << "at " << t;
        }
    }
}

} // namespace
