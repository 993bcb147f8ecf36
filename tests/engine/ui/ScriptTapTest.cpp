// Scripts press on-screen controls through the screen locator and the pointer routing, the
// same path a finger takes.
#include "UiFixture.h"
#include "engine/runtime/ScriptRunner.h"

#include <gtest/gtest.h>

namespace {

using Journal = std::vector<std::string>;

TEST(ScriptTapTest, TapPressAndReleaseDriveButtonsEndToEnd) {
    ui_testing::registerOnce();
    ui_testing::journal().clear();
    auto game = testing_support::makeEngine();
    // The default canvas (1920 x 1080 units) on the 1280 x 720 screen, so the locator has to
    // turn canvas units into pixels for the press to land.
    testing_support::loadScene(*game, R"({"scene": "S", "objects": [
        {"name": "Log", "components": [{"type": "UiRecorder"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
                                          ui_testing::button("Attack", 700, -300) + "," +
                                          ui_testing::button("Block", 850, -300) + "]}]}");
    engine::ScriptRunner runner(*game);
    std::string error;
    ASSERT_TRUE(runner.runText("tap Attack\nframes 1\npress Block\nframes 2\nrelease Block\n"
                               "frames 1\n",
                               "s.txt", error))
        << error;
    EXPECT_EQ(
        ui_testing::journal(),
        (Journal{"down:Attack:0", "press Attack", "up:Attack:0", "release Attack", "click Attack",
                 "down:Block:1", "press Block", "up:Block:1", "release Block", "click Block"}));

    EXPECT_FALSE(runner.runText("tap Log\n", "s.txt", error));
    EXPECT_EQ(error, "s.txt:1: 'Log' is not an on-screen UI element");
}

} // namespace
