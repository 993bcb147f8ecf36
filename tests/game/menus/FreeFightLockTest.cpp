// The locked free fight looks locked: a lock badge on a dimmed ONE VS ONE button until a
// campaign has been completed, while a tap still shows the lock message; once open, neither.
#include "MenuWorld.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

namespace {

using menus_testing::MenuWorld;

constexpr const char* kButton = "/Canvas/OneVsOneButton";
constexpr const char* kBadge = "/Canvas/OneVsOneButton/LockBadge";

TEST(FreeFightLockTest, TheBadgeShowsExactlyWhileTheFreeFightIsLocked) {
    struct Case {
        const char* what;
        bool storeRecord;
        float record;
        bool locked;
    };
    for (const Case& c : {Case{"fresh install", false, 0.0f, true},
                          Case{"a record of 0 after a reset", true, 0.0f, true},
                          Case{"a campaign completed", true, 412.5f, false}}) {
        MenuWorld w;
        if (c.storeRecord) {
            w.store().setFloat("bestscore", c.record);
        }
        w.open("FirstScene");
        EXPECT_EQ(w.shown(kBadge), c.locked) << c.what;
        const engine::Color tint = w.component<engine::Image>(kButton)->color;
        EXPECT_EQ(tint.r < 1.0f, c.locked) << c.what << ": dimmed while locked";
        w.tap(kButton);
        EXPECT_EQ(w.shown("/Canvas/LockMessage"), c.locked) << c.what;
    }
}

} // namespace
