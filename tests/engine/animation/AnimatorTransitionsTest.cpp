/*
 * Drives an animator through a JSON controller in frames of 1/60 s and checks which state it ends
 * up in. Each test writes the controller under a name of its own, loads a scene that uses it, sets
 * parameters or triggers, runs frames, and reads back the state, its time or the events the probe
 * received. A parameter or trigger takes effect when a frame runs, whereas play() switches during
 * the call. The expected frame counts rely on transitions being tested before the state's time
 * moves on, with at most one transition taken in a frame.
 */
#include "support/LogCapture.h"
#include "tests/engine/animation/AnimationTestSupport.h"

#include <gtest/gtest.h>

namespace {

using animation_testing::AnimationFixture;
using testing_support::LogCapture;

class AnimatorTransitions : public AnimationFixture {};

// A fighter-like controller: a looping idle, a one-shot punch that goes back to idle by exit
// time, walking and blocking on float and bool parameters, and a hit reaction from any state.
const char* kFighter = R"json({
    "parameters": [
        {"name": "Walk", "type": "float"},
        {"name": "Block", "type": "bool"},
        {"name": "Grounded", "type": "bool", "default": true},
        {"name": "Punch", "type": "trigger"},
        {"name": "Hit", "type": "trigger"},
        {"name": "Die", "type": "trigger"}],
    "defaultState": "Idle",
    "states": [
        {"name": "Punch", "clip": "punch"},
        {"name": "Idle", "clip": "idle"},
        {"name": "Walk", "clip": "idle", "speed": 2},
        {"name": "Block"},
        {"name": "Hit", "clip": "punch"},
        {"name": "Dead", "clip": "punch"}],
    "transitions": [
        {"from": "any state", "to": "Hit", "conditions": [{"parameter": "Hit"}],
         "canTransitionToSelf": true},
        {"from": "any state", "to": "Dead", "conditions": [{"parameter": "Die"}]},
        {"from": "Idle", "to": "Punch", "conditions": [{"parameter": "Punch"}]},
        {"from": "Idle", "to": "Walk", "conditions": [
            {"parameter": "Walk", "greater": 0.1}, {"parameter": "Grounded", "is": true}]},
        {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walk", "less": 0.1}]},
        {"from": "Idle", "to": "Block", "conditions": [{"parameter": "Block", "is": true}]},
        {"from": "Block", "to": "Idle", "conditions": [{"parameter": "Block", "is": false}]},
        {"from": "Punch", "to": "Idle", "exitTime": 1},
        {"from": "Hit", "to": "Idle", "exitTime": 1}],
    "clips": {
        "idle": {"length": 1, "loop": true},
        "punch": {"length": 0.19, "events": [{"time": 0, "method": "hit"}]}}})json";

// Idle is listed second among the states, so reaching it shows that defaultState decides and not
// the file order. The state name stays empty until a frame runs, and that first frame already
// counts towards the state, hence 1/60 s and not 0.
TEST_F(AnimatorTransitions, StartInTheDefaultStateOnTheFirstFrame) {
    writeController("fighter_default", kFighter);
    loadDoor("fighter_default");
    EXPECT_EQ(animator().currentState(), "");
    eng().runFrames(1);
    EXPECT_EQ(animator().currentState(), "Idle");
    EXPECT_NEAR(animator().stateTime(), 1.0 / 60.0, 1e-6);
}

TEST_F(AnimatorTransitions, TriggerIsConsumedOnceAndThePunchReturnsToIdleByExitTime) {
    writeController("fighter_punch", kFighter);
    loadDoor("fighter_punch");
    eng().runFrames(1);

    animator().setTrigger("Punch");
    eng().runFrames(1);
    EXPECT_EQ(animator().currentState(), "Punch");
    EXPECT_FALSE(animator().isTriggerSet("Punch"));

    // 0.19 s of clip: still punching after 12 frames of it, back to idle on the 13th.
    eng().runFrames(11);
    // The entry frame leaves the state at 1/60 s, so 11 more bring it to 12/60 = 0.2 s. That is
    // past the clip's 0.19 s, but the exit test at the start of this frame still saw 11/60 = 0.183
    // s. The next frame sees 0.2 s and leaves.
    EXPECT_EQ(animator().currentState(), "Punch");
    eng().runFrames(1);
    EXPECT_EQ(animator().currentState(), "Idle");

    // Half a second of further frames would show a second punch if the trigger had survived its
    // transition; the event count of 1 rules that out.
    eng().runFrames(30);
    EXPECT_EQ(animator().currentState(), "Idle");
    EXPECT_EQ(probe().count("hit"), 1);
}

TEST_F(AnimatorTransitions, TriggerNoTransitionTestsStaysSetUntilOneDoesOrItIsReset) {
    writeController("fighter_waiting", kFighter);
    loadDoor("fighter_waiting");
    animator().setBool("Block", true);
    eng().runFrames(2);
    ASSERT_EQ(animator().currentState(), "Block");

    animator().setTrigger("Punch"); // Block has no punch transition
    eng().runFrames(5);
    EXPECT_TRUE(animator().isTriggerSet("Punch"));
    // Leaving Block and starting the waiting punch take two frames, because a frame takes one
    // transition: Block to Idle first, then Idle to Punch with the trigger that was set five
    // frames earlier.
    animator().setBool("Block", false);
    eng().runFrames(1);
    EXPECT_EQ(animator().currentState(), "Idle");
    eng().runFrames(1);
    EXPECT_EQ(animator().currentState(), "Punch");

    // Twelve more frames are enough to end the punch, so 20 leave Idle settled. Idle does have a
    // punch transition, which makes the reset the reason that nothing happens below.
    eng().runFrames(20); // back to idle
    animator().setTrigger("Punch");
    animator().resetTrigger("Punch");
    eng().runFrames(3);
    EXPECT_EQ(animator().currentState(), "Idle");
}

TEST_F(AnimatorTransitions, FloatAndBoolConditions) {
    struct Case {
        float walk;
        bool grounded;
        bool block;
        const char* expected;
    };
    const Case cases[] = {
        {0.5f, true, false, "Walk"},  {0.1f, true, false, "Idle"}, // greater is strict
        {0.5f, false, false, "Idle"},                              // every condition must hold
        {0.0f, true, true, "Block"},  {0.5f, true, true, "Walk"},  // file order decides
    };
    writeController("fighter_conditions", kFighter);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("walk ") + std::to_string(c.walk) + " grounded " +
                     std::to_string(c.grounded) + " block " + std::to_string(c.block));
        // Loading the scene again starts each case from Idle; otherwise a case would begin in the
        // state the previous one ended in, such as Walk or Block.
        loadDoor("fighter_conditions");
        animator().setFloat("Walk", c.walk);
        animator().setBool("Grounded", c.grounded);
        animator().setBool("Block", c.block);
        eng().runFrames(3);
        EXPECT_EQ(animator().currentState(), c.expected);
        EXPECT_EQ(animator().getFloat("Walk"), c.walk);
        EXPECT_EQ(animator().getBool("Block"), c.block);
    }

    loadDoor("fighter_conditions");
    // Now the way back: 1.0 passes the "greater 0.1" test, with Grounded left at its default of
    // true, and 0.05 passes "less 0.1". A value of exactly 0.1 would satisfy neither, so it moves
    // the animator in neither direction.
    animator().setFloat("Walk", 1.0f);
    eng().runFrames(2);
    ASSERT_EQ(animator().currentState(), "Walk");
    animator().setFloat("Walk", 0.05f);
    eng().runFrames(1);
    EXPECT_EQ(animator().currentState(), "Idle");
}

// On the first frame both Idle to Walk and the any-state Hit are ready, so the result shows which
// list is tested first. The second half compares a target that has canTransitionToSelf with one
// that leaves it out.
TEST_F(AnimatorTransitions, AnyStateTransitionsComeFirstAndRestartOnlyWhenAllowed) {
    writeController("fighter_any", kFighter);
    loadDoor("fighter_any");
    animator().setFloat("Walk", 1.0f);
    animator().setTrigger("Hit");
    eng().runFrames(1);
    EXPECT_EQ(animator().currentState(), "Hit"); // ahead of Idle → Walk

    // Five more frames put Hit at 6/60 = 0.1 s, still inside its 0.19 s clip. The state name alone
    // could not show a restart, so the time falling back to 1/60 s and the second time-0 event
    // prove it.
    eng().runFrames(5);
    animator().setTrigger("Hit"); // Hit may restart itself
    eng().runFrames(1);
    EXPECT_EQ(animator().currentState(), "Hit");
    EXPECT_NEAR(animator().stateTime(), 1.0 / 60.0, 1e-6);
    EXPECT_EQ(probe().count("hit"), 2);

    // Dead is entered on the first of these five frames and stands at 5/60 s when Die is set
    // again. Reaching 6/60 s shows that it was not restarted, and the trigger stays set because no
    // transition used it.
    animator().setTrigger("Die");
    eng().runFrames(5);
    animator().setTrigger("Die"); // Dead may not: it plays on, the trigger waits
    eng().runFrames(1);
    EXPECT_EQ(animator().currentState(), "Dead");
    EXPECT_NEAR(animator().stateTime(), 6.0 / 60.0, 1e-6);
    EXPECT_TRUE(animator().isTriggerSet("Die"));
}

// The probe sets the trigger from inside its own step, first the physics step and then the frame
// step. The state must change within that one frame, which holds only if the animator tests its
// transitions after both steps; testing earlier would make the reaction a frame late.
TEST_F(AnimatorTransitions, ParametersSetInFrameAndPhysicsStepsActInTheSameFrame) {
    writeController("fighter_steps", kFighter);
    loadDoor("fighter_steps");
    eng().runFrames(1);

    probe().triggerInFixed = "Punch";
    eng().runFrames(1);
    EXPECT_EQ(animator().currentState(), "Punch");

    eng().runFrames(20);
    // Hit is reached from any state, so this half does not depend on where the punch has got to.
    probe().triggerInUpdate = "Hit";
    eng().runFrames(1);
    EXPECT_EQ(animator().currentState(), "Hit");
}

TEST_F(AnimatorTransitions, PlaySwitchesAtOnceAndUnknownNamesAreIgnored) {
    writeController("fighter_play", kFighter);
    LogCapture log;
    loadDoor("fighter_play");
    eng().runFrames(1);

    // No frame runs between the call and the check, so play() itself must change the state. It
    // also needs no transition from Idle to Hit and no trigger.
    animator().play("Hit");
    EXPECT_EQ(animator().currentState(), "Hit");
    eng().runFrames(1);
    EXPECT_EQ(probe().count("hit"), 1); // its time-0 event plays with its first frame

    // An unknown name leaves the current state alone, and asking for it twice yields one log line
    // that names both the controller and the state.
    animator().play("Flying");
    EXPECT_EQ(animator().currentState(), "Hit");
    animator().play("Flying");
    EXPECT_EQ(log.count({"fighter_play", "Flying"}), 1);
}

TEST_F(AnimatorTransitions, UnknownOrMistypedParameterLogsOncePerName) {
    writeController("fighter_unknown", kFighter);
    LogCapture log;
    loadDoor("fighter_unknown");

    for (int i = 0; i < 3; ++i) {
        // The same wrong name goes in as a float and as a trigger over three frames, six calls in
        // all, yet one line is expected: the log is limited by name, not by call or by kind.
        animator().setFloat("Wlak", 1.0f);
        animator().setTrigger("Wlak");
        animator().setBool("Walk", true); // a float, not a bool
        eng().runFrames(1);
    }

    EXPECT_EQ(log.count({"fighter_unknown", "Wlak"}), 1);
    EXPECT_EQ(log.count({"fighter_unknown", "'Walk'", "float"}), 1);
    // The rejected setBool must not leak into the float: Walk keeps 0, which is not above 0.1, so
    // the animator stays in Idle.
    EXPECT_EQ(animator().getFloat("Walk"), 0.0f);
    EXPECT_EQ(animator().currentState(), "Idle");
}

} // namespace
