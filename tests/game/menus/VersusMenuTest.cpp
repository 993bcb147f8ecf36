// The way into a versus fight: the main menu offers it only once the free fight is open; each
// player picks a fighter (the second may take the first one's, which the screen says), then
// the arena; each pick is stored under its own key on NEXT and nothing else is written; the
// back buttons walk the road backwards.
#include "MenuWorld.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using menus_testing::MenuWorld;

/// The versus fighter screens are built on the free fight's, which the menu world stands in
/// for: they need the real one.
void realFighterScreen(MenuWorld& w) {
    w.e().assets().addSceneFile("ChooseACharacter", testing_support::builtAssets() / "scenes" /
                                                        "ChooseACharacter.json");
}

TEST(VersusMenuTest, TheMainMenuOffersVersusOnlyOnceTheFreeFightIsOpen) {
    for (const bool open : {false, true}) {
        MenuWorld w;
        if (open) {
            w.store().setFloat("bestscore", 412.5f);
        }
        w.open("FirstScene");
        EXPECT_EQ(w.shown("/Canvas/VersusButton"), open);
    }
}

TEST(VersusMenuTest, BothPicksAndTheArenaAreStoredOnTheWayToTheFight) {
    MenuWorld w;
    const auto stub = w.dir.path() / "VersusFight.json";
    std::ofstream(stub)
        << R"({"scene": "VersusFight", "objects": [{"name": "VersusFightMarker"}]})";
    w.e().assets().addSceneFile("VersusFight", stub);
    realFighterScreen(w);
    w.store().setFloat("bestscore", 412.5f);
    w.store().setInt("FighterChoose", 5);
    w.open("FirstScene");
    const auto before = w.store().entries().size();

    w.tap("/Canvas/VersusButton");
    w.e().runFrames(2);
    ASSERT_EQ(w.e().activeSceneName(), "VersusFighterOne");
    w.tap("/Canvas/NextButton");
    EXPECT_EQ(w.e().activeSceneName(), "VersusFighterOne") << "NEXT waits for a pick";
    w.tap("/Canvas/ButtonTolvek");
    w.e().runFrames(1);
    w.tap("/Canvas/NextButton");
    w.e().runFrames(2);
    ASSERT_EQ(w.e().activeSceneName(), "VersusFighterTwo");
    const int tolvek = w.store().getInt("VersusFighterOne");

    // Player 2 takes the same fighter: allowed, and said so.
    EXPECT_FALSE(w.shown("/Canvas/SameFighterNote"));
    w.tap("/Canvas/ButtonTolvek");
    EXPECT_TRUE(w.shown("/Canvas/SameFighterNote"));
    w.tap("/Canvas/ButtonZephrina");
    EXPECT_FALSE(w.shown("/Canvas/SameFighterNote"));
    w.tap("/Canvas/ButtonTolvek");
    w.e().runFrames(1);
    w.tap("/Canvas/NextButton");
    w.e().runFrames(2);
    ASSERT_EQ(w.e().activeSceneName(), "VersusArena");
    EXPECT_EQ(w.store().getInt("VersusFighterTwo"), tolvek);
    EXPECT_TRUE(w.shown("/OpponentPreviews/OpponentTolvek"));
    EXPECT_TRUE(w.shown("/PlayerPreviews/PlayerTolvek"));

    w.tap("/Canvas/RightArrow");
    w.tap("/Canvas/RightArrow");
    w.tap("/Canvas/FightButton");
    w.e().runFrames(2);
    EXPECT_EQ(w.e().activeSceneName(), "VersusFight");
    EXPECT_EQ(w.store().getInt("VersusArena"), 2);
    EXPECT_EQ(w.store().getInt("FighterChoose"), 5) << "the free fight's pick is its own";
    EXPECT_EQ(w.store().entries().size(), before + 3) << "only the three picks are new";
}

TEST(VersusMenuTest, TheBackButtonsWalkTheRoadBackwards) {
    for (const auto& [scene, back] : {std::pair{"VersusArena", "VersusFighterTwo"},
                                      std::pair{"VersusFighterTwo", "VersusFighterOne"},
                                      std::pair{"VersusFighterOne", "FirstScene"}}) {
        MenuWorld w;
        realFighterScreen(w);
        w.open(scene);
        w.tap("/Canvas/TopBand/BackButton");
        w.e().runFrames(2);
        EXPECT_EQ(w.e().activeSceneName(), back) << scene;
        EXPECT_TRUE(w.store().entries().empty()) << "going back stores nothing";
    }
}

TEST(VersusMenuTest, TheVersusKeysScreenBindsEachHalfApartAndKeepsThePlayersOwnKeys) {
    MenuWorld w;
    w.open("VersusControls");
    const auto press = [&](const std::string& key) {
        w.e().input().queue({engine::InputEvent::Type::KeyDown, 0, {}, key});
        w.e().runFrames(1);
        w.e().input().queue({engine::InputEvent::Type::KeyUp, 0, {}, key});
        w.e().runFrames(1);
    };
    w.tap("/Canvas/Box/AttackRow/PadCap"); // the right-hand player's attack
    press("f");                            // the left-hand player's: not taken
    EXPECT_FALSE(w.store().hasKey("VersusTwoBindAttackKey"));
    press("m");
    EXPECT_EQ(w.store().getString("VersusTwoBindAttackKey"), "m");
    w.tap("/Canvas/Box/JumpRow/KeyCap"); // the left-hand player's jump
    press("q");
    EXPECT_EQ(w.store().getString("VersusOneBindJumpKey"), "q");
    EXPECT_FALSE(w.store().hasKey("BindJumpKey")) << "the player's own keys stay as they were";
    EXPECT_FALSE(w.store().hasKey("BindAttackPad"));

    w.tap("/Canvas/ResetButton");
    EXPECT_EQ(w.store().getString("VersusOneBindJumpKey"), "w");
    EXPECT_EQ(w.store().getString("VersusTwoBindAttackKey"), ".");
    EXPECT_FALSE(w.store().hasKey("BindJumpKey"));
}

} // namespace
