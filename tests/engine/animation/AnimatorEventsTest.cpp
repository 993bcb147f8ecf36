/*
 * Plays clips whose events call methods on the components of the animator's object, and checks
 * which calls arrive, in which frame and in what order. AnimProbe writes down each call with its
 * frame number, so a whole run can be compared with a list. Controller files are written first,
 * then loaded with a scene or by an animator built in code, and frames of 1/60 s move the clip
 * past its events. The tests also cover loops, state changes before and during events, and events
 * that no component can take, which fail a scene load but are only logged for an object built by
 * code.
 */
#include "support/LogCapture.h"
#include "tests/engine/animation/AnimationTestSupport.h"

#include <gtest/gtest.h>

namespace {

using animation_testing::AnimationFixture;
using animation_testing::AnimProbe;
using testing_support::LogCapture;

class AnimatorEvents : public AnimationFixture {};

TEST_F(AnimatorEvents, CallEveryComponentOnTheFrameTheyArePassedWithTheirArgument) {
    // The events are not in time order in the file: takeSound at 0.21 s stands first but has to be
    // called fourth. The two at 0.09 s keep their order in the file.
    writeController("swing_events", R"json({
        "states": [{"name": "Swing", "clip": "swing"}],
        "clips": {"swing": {"length": 0.5, "events": [
            {"time": 0.21, "method": "takeSound", "clip": "thud"},
            {"time": 0, "method": "takeText", "string": "start"},
            {"time": 0.09, "method": "hitWith", "int": 3},
            {"time": 0.09, "method": "takeFloat", "float": 0.5},
            {"time": 0.5, "method": "hit"}]}}})json");
    makeEngine();
    engine::AudioClip thud;
    thud.name = "thud";
    eng().assets().addClip(thud);
    loadDoor("swing_events");
    // Added after the load but before the first frame. Both probes have to receive the same calls,
    // so an event does not stop at the first component that has the method.
    AnimProbe& second = door().addComponent<AnimProbe>();

    // Ten frames more than the clip lasts, so an end event that fired again while the clip is held
    // would show up.
    eng().runFrames(40);

    // 1/60 s frames: 0.09 s is passed in frame 6, 0.21 s in frame 13, the end in frame 30.
    const std::vector<std::string> expected = {"takeText(start)@1", "hitWith(3)@6",
                                               "takeFloat(0.500000)@6", "takeSound(thud)@13",
                                               "hit()@30"};
    EXPECT_EQ(probe().calls, expected);
    EXPECT_EQ(second.calls, expected);
}

TEST_F(AnimatorEvents, FireOncePerPassOfALoopIncludingSeveralPassesInOneFrame) {
    writeController("spin_events", R"json({
        "states": [{"name": "Spin", "clip": "spin"}],
        "clips": {"spin": {"length": 0.25, "loop": true, "events": [
            {"time": 0.1, "method": "hitWith", "int": 1},
            {"time": 0, "method": "hit"}]}}})json");
    loadDoor("spin_events");

    // Stops just short of 1 s, where a fifth pass would begin and call hit() again. The event at
    // 0.1 s is passed at 0.1, 0.35, 0.6 and 0.85 s.
    eng().runFrames(57); // 0.95 s: passes start at 0, 0.25, 0.5 and 0.75
    EXPECT_EQ(probe().count("hit()"), 4);
    EXPECT_EQ(probe().count("hitWith(1)"), 4);

    probe().calls.clear();
    animator().speed = 30.0f; // one frame now covers 0.5 s: 0.95 → 1.45
    // The frame passes 1.0, 1.1, 1.25 and 1.35 s, which are the start and the 0.1 s event of two
    // passes. Calls go by time, although hitWith stands first in the file.
    eng().runFrames(1);
    const std::vector<std::string> inTimeOrder = {"hit()@58", "hitWith(1)@58", "hit()@58",
                                                  "hitWith(1)@58"};
    EXPECT_EQ(probe().calls, inTimeOrder);
}

TEST_F(AnimatorEvents, DoNotFireForAStateLeftBeforeReachingThem) {
    writeController("charge_events", R"json({
        "parameters": [{"name": "Charge", "type": "trigger"}, {"name": "Cancel", "type": "trigger"}],
        "states": [{"name": "Idle"}, {"name": "Charge", "clip": "charge"}],
        "transitions": [
            {"from": "Idle", "to": "Charge", "conditions": [{"parameter": "Charge"}]},
            {"from": "any state", "to": "Idle", "conditions": [{"parameter": "Cancel"}]}],
        "clips": {"charge": {"length": 1, "events": [{"time": 0.5, "method": "hit"}]}}})json");
    loadDoor("charge_events");

    animator().setTrigger("Charge");
    // Ten frames are about 0.17 s, well before the event at 0.5 s.
    eng().runFrames(10);
    ASSERT_EQ(animator().currentState(), "Charge");
    animator().setTrigger("Cancel");
    // Long enough to pass 0.5 s if the clip had gone on in the background after its state was
    // left.
    eng().runFrames(60);
    EXPECT_EQ(animator().currentState(), "Idle");
    EXPECT_EQ(probe().count("hit"), 0);

    // The same clip played past the event does fire it, once.
    animator().setTrigger("Charge");
    // Entering Charge again starts the clip from 0, so 60 frames pass the event a single time.
    eng().runFrames(60);
    EXPECT_EQ(probe().count("hit"), 1);
}

TEST_F(AnimatorEvents, ThatChangeTheStateDropTheOldStatesRemainingEvents) {
    // The first two events share a time, so the second is already due when the first moves the
    // animator to Idle. It has to be dropped all the same, as does the one at 0.5 s.
    writeController("jump_events", R"json({
        "states": [{"name": "Swing", "clip": "swing"}, {"name": "Idle"}],
        "clips": {"swing": {"length": 1, "events": [
            {"time": 0.05, "method": "jumpTo", "string": "Idle"},
            {"time": 0.05, "method": "hit"},
            {"time": 0.5, "method": "hit"}]}}})json");
    loadDoor("jump_events");
    // 60 times 1/60 s is 1 s, the clip's length, so all three events fall into one step.
    animator().speed = 60.0f; // the first frame passes the whole clip

    eng().runFrames(3);

    EXPECT_EQ(probe().calls, std::vector<std::string>{"jumpTo(Idle)@1"});
    EXPECT_EQ(animator().currentState(), "Idle");
}

TEST_F(AnimatorEvents, ThatNoComponentOfTheObjectCanTakeFailTheSceneLoad) {
    struct Case {
        const char* event;
        const char* path; ///< inside the controller file
        const char* problem;
    };
    // One case for each kind of mismatch: an unknown method, an argument of the wrong type, an
    // argument the method does not take and an unknown clip. The list of methods in the first case
    // follows the order of the components and of their registration, with the Animator's own three
    // at the end.
    const Case cases[] = {
        {R"({"time": 0.1, "method": "hitt"})", "/clips/swing/events/1/method",
         "no component of '/Door' has a method 'hitt'; its methods are: hit, hitWith, takeFloat, "
         "takeText, takeSound, jumpTo, doorMoving, doorOpened, doorClosed, setTrigger, "
         "resetTrigger, play"},
        {R"({"time": 0.1, "method": "hitWith", "string": "three"})", "/clips/swing/events/1/string",
         "'hitWith' takes a number, not a string"},
        {R"({"time": 0.1, "method": "hit", "int": 2})", "/clips/swing/events/1/int",
         "'hit' takes no argument, not a number"},
        {R"({"time": 0.1, "method": "takeSound", "clip": "thudd"})", "/clips/swing/events/1/clip",
         "no sound clip named 'thudd'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Events are kept in time order: the faulty one sits second in the file, first in time.
        writeController("faulty_events", std::string(R"json({
            "states": [{"name": "Swing", "clip": "swing"}],
            "clips": {"swing": {"length": 0.5, "events": [{"time": 0.2, "method": "hit"}, )json") +
                                             c.event + "]}}}");
        // A new engine for each case, because each one writes a different controller under the
        // same name.
        makeEngine();
        std::string error;
        EXPECT_FALSE(eng().loadSceneText(R"({"scene": "anim", "objects": [
            {"name": "Door", "components": [
                {"type": "AnimProbe"}, {"type": "Animator", "controller": "faulty_events"}]}]})",
                                         "scenes/anim.json", &error));
        const std::string file = (assets_.path() / "animations" / "faulty_events.json").string();
        // Position 0 means that the message starts with this text. It leads from the scene file
        // and the place in it, components/1 being the Animator, to the controller file, the place
        // in that and the problem.
        EXPECT_EQ(error.find("scenes/anim.json: /objects/0/components/1/controller: " + file +
                             ": " + c.path + ": " + c.problem),
                  0u)
            << error;
        EXPECT_EQ(eng().world().findPath("/Door"), nullptr) << "nothing of the file is built";
    }
}

TEST_F(AnimatorEvents, OfAnAnimatorBuiltByCodeAreCheckedWhenItBindsAndTheOthersStillFire) {
    writeController("missing_method_events", R"json({
        "states": [{"name": "Spin", "clip": "spin"}],
        "clips": {"spin": {"length": 0.1, "loop": true, "events": [
            {"time": 0.05, "method": "noSuchMethod"},
            {"time": 0.05, "method": "hit"}]}}})json");
    makeEngine();
    LogCapture log;
    // Built by code, the object's components are only known when the animator starts.
    engine::Object& built = eng().world().createObject("Door");
    AnimProbe& probe = built.addComponent<AnimProbe>();
    // The controller is named after the component is added but before the first frame, so the
    // animator finds it when it starts.
    built.addComponent<engine::Animator>().controller = "missing_method_events";

    // The 0.1 s clip takes six frames, so one second holds ten passes, each passing both events at
    // its middle. The valid one is called ten times, while the faulty one gives a single line in
    // the log.
    eng().runFrames(60);

    EXPECT_EQ(
        log.count({"noSuchMethod", "missing_method_events.json", "/clips/spin/events/0/method",
                   "no component of '/Door'", "its methods are: hit, hitWith"}),
        1)
        << (log.lines().empty() ? "" : log.lines().front());
    EXPECT_EQ(log.lines().size(), 1u) << "reported when bound, not again when called";
    EXPECT_EQ(probe.count("hit"), 10);
}

} // namespace
