// The way into the practice room: the main menu shows it only once the free fight is open, its
// options screen stores each option as it is chosen, and start asks the fight scene for a
// practice fight.
#include "MenuWorld.h"
#include "game/fight/PracticeRoom.h"

#include <gtest/gtest.h>

namespace {

using menus_testing::MenuWorld;

TEST(PracticeMenuTest, TheMainMenuOffersPracticeOnlyOnceTheFreeFightIsOpen) {
    for (const bool open : {false, true}) {
        MenuWorld w;
        if (open) {
            w.store().setFloat("bestscore", 412.5f);
        }
        w.open("FirstScene");
        EXPECT_EQ(w.shown("/Canvas/PracticeButton"), open);
    }
}

TEST(PracticeMenuTest, TheOptionsAreStoredAndStartAsksForAPracticeFight) {
    MenuWorld w;
    w.store().setFloat("bestscore", 412.5f);
    w.open("FirstScene");
    w.tap("/Canvas/PracticeButton");
    w.e().runFrames(2);
    ASSERT_TRUE(w.shown("/Canvas/Box/DummyRow")) << "the practice options";

    w.tap("/Canvas/Box/DummyRow/DummyRowChoice2");
    w.tap("/Canvas/Box/LevelRow/LevelRowChoice1");
    w.tap("/Canvas/Box/SpecialRow/SpecialSwitch");
    EXPECT_EQ(w.store().getInt("PracticeDummy"), game::PracticeRoom::Walks);
    EXPECT_EQ(w.store().getInt("PracticeLevel"), 1);
    EXPECT_EQ(w.store().getInt("PracticeSpecialAtOnce"), 1);

    game::PracticeRoom::requested = false;
    w.tap("/Canvas/StartButton");
    w.e().runFrames(2);
    EXPECT_NE(w.at("/GameSceneMarker"), nullptr) << "the fight scene was asked for";
    EXPECT_TRUE(game::PracticeRoom::requested);
    game::PracticeRoom::requested = false;

    // Back leaves for the main menu and stores nothing more.
    MenuWorld back;
    back.open("PracticeOptions");
    back.tap("/Canvas/BackButton");
    back.e().runFrames(2);
    EXPECT_NE(back.at("/Canvas/PracticeButton"), nullptr);
    EXPECT_FALSE(back.store().hasKey("PracticeDummy"));
}

} // namespace
