// The game's screen for the shape of the window or page it is shown in.
#include "engine/core/Screen.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenTest, FollowsTheWindowsShapeFromSixteenToTwentyOneByNine) {
    struct Case {
        int windowWidth, windowHeight, width;
    };
    const Case cases[] = {
        {1280, 720, 1280},  // 16:9
        {844, 390, 1558},   // a 19.5:9 phone in CSS pixels
        {915, 412, 1599},   // a 20:9 phone
        {2560, 1080, 1680}, // 21:9 (64:27)
        {3840, 1080, 1680}, // wider still: 21:9 with bars at the sides
        {1024, 768, 1280},  // 4:3: 16:9 with bars above and below
        {1280, 800, 1280},  // 16:10
        {1022, 574, 1280},  // a window sized to 16:9 in whole pixels
        {1300, 720, 1300},  // just past the snap
        {0, 720, 1280},     // no area yet: the default screen
        {1280, 0, 1280},
    };
    for (const Case& c : cases) {
        const engine::Screen screen = engine::screenForWindow(c.windowWidth, c.windowHeight);
        EXPECT_EQ(screen.width, c.width) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(screen.height, 720) << c.windowWidth << "x" << c.windowHeight;
    }
}

} // namespace
