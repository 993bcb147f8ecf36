#include "engine/animation/AnimationSystem.h"
#include "support/LogCapture.h"
#include "tests/engine/animation/AnimationTestSupport.h"

#include <gtest/gtest.h>

namespace {

using animation_testing::AnimationFixture;
using testing_support::LogCapture;

class ControllerFiles : public AnimationFixture {
  protected:
    int filesRead() { return eng().system<engine::AnimationSystem>()->controllers().filesRead(); }
};

TEST_F(ControllerFiles, AreReadOnceAndSharedByEveryAnimatorNamingThem) {
    writeController("shared_door", R"json({"states": [{"name": "Idle"}]})json");
    makeEngine();
    testing_support::loadScene(eng(), R"({"scene": "two", "objects": [
        {"name": "A", "components": [{"type": "Animator", "controller": "shared_door"}]},
        {"name": "B", "components": [{"type": "Animator", "controller": "shared_door"}]}]})");
    eng().runFrames(1);
    loadDoor("shared_door"); // and again after a scene load
    eng().runFrames(1);

    EXPECT_EQ(filesRead(), 1);
    EXPECT_EQ(animator().currentState(), "Idle");
}

TEST_F(ControllerFiles, ABadOrMissingFileLogsOneErrorAndLeavesTheAnimatorIdle) {
    struct Case {
        const char* controller;
        const char* text; ///< null: no file at all
        const char* detail;
    };
    const Case cases[] = {
        {"broken_door", R"json({"states": [{"name": "Idle", "clip": "gone"}]})json",
         "/states/0/clip"},
        {"absent_door", nullptr, "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        if (c.text) {
            writeController(c.controller, c.text);
        }
        engine_.reset();
        LogCapture log;
        loadDoor(c.controller);
        loadDoor(c.controller); // a second animator does not read the file again
        animator().setTrigger("Anything");
        animator().play("Idle");
        eng().runFrames(5);

        EXPECT_EQ(log.count({c.controller, c.detail}), 1);
        EXPECT_EQ(log.count({"Anything"}), 0);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(animator().currentState(), "");
        EXPECT_EQ(animator().controllerData(), nullptr);
        EXPECT_EQ(filesRead(), 1);
    }
}

// The example controller shipped with the assets: a door that swings open on a trigger
// unless locked, tells its owner when it moves, and closes by itself after a second.
TEST_F(ControllerFiles, ExampleDoorOpensCallsBackAndClosesItself) {
    engine_ = testing_support::makeEngine(testing_support::builtAssets());
    loadDoor("test_door");
    animator().setBool("Locked", true);
    animator().setTrigger("Open");
    eng().runFrames(5);
    EXPECT_EQ(animator().currentState(), "Closed");

    animator().setBool("Locked", false);
    eng().runFrames(30); // 0.5 s: the swing is 0.4 s long
    EXPECT_EQ(animator().currentState(), "Open");
    EXPECT_NEAR(hinge().transform().rotation.z, -90.0f, 1e-3);
    EXPECT_EQ(probe().calls,
              (std::vector<std::string>{"doorMoving(opening)@6", "doorOpened()@29"}));

    eng().runFrames(120); // held open for 1 s, then it swings shut
    EXPECT_EQ(animator().currentState(), "Closed");
    EXPECT_NEAR(hinge().transform().rotation.z, 0.0f, 1e-3);
    EXPECT_EQ(probe().count("doorClosed"), 1);
}

} // namespace
