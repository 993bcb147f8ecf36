// The free-fight road (fighter, opponent and arena screens) and the campaign fighter selection,
// driven through their scenes as a player's taps drive them.
#include "CampaignWorld.h"
#include "engine/core/Reflection.h"
#include "engine/render/SpriteRenderer.h"
#include "game/menus/CampaignFighterManager.h"
#include "game/menus/ChooseBackgroundManager.h"
#include "game/menus/ChooseCharacter.h"
#include "game/menus/ChooseOponent.h"
#include "support/ShippedRoster.h"

#include <nlohmann/json.hpp>

namespace {

using campaign_testing::CampaignWorld;

/// The first roster index past the roster: stored or pressed, it names no fighter.
int pastTheRoster() {
    return static_cast<int>(testing_support::shippedRoster().count());
}

// Gives one object name per roster fighter, for instance "Preview" with Ilvessa makes
// "PreviewIlvessa". Passed to shownCount, the list proves that exactly one fighter, or none, is
// showing, which a check on a single name could not.
std::vector<std::string> prefixed(const std::string& prefix) {
    std::vector<std::string> out;
    for (const game::RosterEntry& e : testing_support::shippedRoster().all()) {
        out.push_back(prefix + e.name);
    }
    return out;
}

std::string arenaShown(CampaignWorld& w) {
    auto* arena = w.component<engine::SpriteRenderer>("Arena");
    // A missing object, renderer or sprite gives an empty name, so the comparison fails with a
    // readable message instead of a crash.
    return arena && arena->sprite ? arena->sprite->name : std::string();
}

// Walks the three screens in one world, so each screen works from what the one before it stored:
// fighter 7 goes into FighterChoose, opponent 2 into FighterOponent and arena 2 into Background.
TEST(FreeFightRoadTest, FighterThenOpponentThenArenaEachStoreTheirChoice) {
    CampaignWorld w;
    w.store().setString("ArcadeOrNormal", "Normal");
    w.open("ChooseACharacter");
    EXPECT_FALSE(w.interactable("NextButton"));
    EXPECT_EQ(w.shownCount(prefixed("Preview")), 0);
    w.tap("NextButton");
    EXPECT_EQ(w.e().activeSceneName(), "ChooseACharacter") << "play before a press is ignored";
    EXPECT_FALSE(w.store().hasKey("FighterChoose"));

    auto* fighters = w.component<game::ChooseCharacter>("FighterPreviews");
    ASSERT_NE(fighters, nullptr);
    // Called directly so that no frame passes between the press and the check; the button is still
    // asleep here and wakes only once a frame has run.
    fighters->ActivateFighter(3);
    EXPECT_FALSE(w.interactable("NextButton")) << "wakes up in the frame after the press";
    w.e().runFrames(1);
    EXPECT_TRUE(w.interactable("NextButton"));
    // Replaces the earlier press of 3: Ilvessa is fighter 7, and only her preview may remain. The
    // second tap makes sure that hiding the previous preview does not also hide the one just
    // chosen again.
    w.tap("ButtonIlvessa");
    w.tap("ButtonIlvessa");
    EXPECT_TRUE(w.shown("PreviewIlvessa")) << "a second press on the same fighter keeps it";
    EXPECT_EQ(w.shownCount(prefixed("Preview")), 1);
    EXPECT_EQ(w.picture("Description"), "Ilvessa_description");
    EXPECT_EQ(fighters->pressedFighter(), 7);
    w.run("tap NextButton\nframes 2\nexpect-scene ChooseOponent");
    EXPECT_EQ(w.store().getInt("FighterChoose"), 7);

    // The opponent screen: the player's own fighter is taken.
    auto* opponents = w.component<game::ChooseOponent>("OpponentPreviews");
    ASSERT_NE(opponents, nullptr);
    EXPECT_EQ(opponents->takenFighter(), 7);
    // The first child of a fighter's button is its taken marker, lit for the player's own fighter
    // only.
    EXPECT_TRUE(w.named("ButtonIlvessa")->child(0)->activeSelf());
    EXPECT_FALSE(w.named("ButtonQuaz")->child(0)->activeSelf());
    // A tap on the taken fighter must leave no trace: the press stays at -1, no preview appears,
    // the description keeps its plain panel and the way on stays closed.
    w.tap("ButtonIlvessa");
    EXPECT_EQ(opponents->pressedFighter(), -1);
    EXPECT_EQ(w.shownCount(prefixed("Preview")), 0);
    EXPECT_EQ(w.picture("Description"), "ui_panel");
    EXPECT_FALSE(w.interactable("NextButton"));
    // The second tap replaces the first, so one preview is left and Quaz, index 2, is what the
    // next button stores.
    w.tap("ButtonTamsel");
    w.tap("ButtonQuaz");
    EXPECT_EQ(w.shownCount(prefixed("Preview")), 1);
    EXPECT_TRUE(w.shown("PreviewQuaz"));
    w.run("tap NextButton\nframes 2\nexpect-scene ChooseBackground");
    EXPECT_EQ(w.store().getInt("FighterOponent"), 2);

    // The arena screen: both fighters stand on the first arena; the arrows wrap round.
    EXPECT_TRUE(w.shown("PlayerIlvessa"));
    EXPECT_TRUE(w.shown("OpponentQuaz"));
    // The two checks above name the right fighters; the counts make sure no other fighter stands
    // beside them on either side.
    EXPECT_EQ(w.shownCount(prefixed("Player")), 1);
    EXPECT_EQ(w.shownCount(prefixed("Opponent")), 1);
    EXPECT_TRUE(w.component<engine::SpriteRenderer>("PlayerIlvessa")->flipX)
        << "the player's fighter faces the opponent";
    EXPECT_EQ(arenaShown(w), "arena_00");
    // Left from position 0 goes to the last arena, 19, and right from 19 returns to 0. Two more
    // steps right reach 2, the number stored when the fight starts.
    w.tap("LeftArrow");
    EXPECT_EQ(arenaShown(w), "arena_19");
    w.tap("RightArrow");
    EXPECT_EQ(arenaShown(w), "arena_00");
    w.tap("RightArrow");
    w.tap("RightArrow");
    EXPECT_EQ(arenaShown(w), "arena_02");
    EXPECT_FALSE(w.shown("LoadingText"));
    w.run("tap FightButton\nframes 1");
    EXPECT_EQ(w.store().getInt("Background"), 2);
    EXPECT_EQ(w.e().activeSceneName(), "GameScene");
}

// Each of the three stored numbers, 4, 9 and 6, must survive a different way back: the arena after
// an arrow, the opponent after a press, the fighter with nothing pressed.
TEST(FreeFightRoadTest, BackButtonsWalkTheRoadBackwardsAndForgetThePress) {
    CampaignWorld w;
    w.store().setString("ArcadeOrNormal", "Normal");
    w.store().setInt("FighterChoose", 4);
    w.store().setInt("FighterOponent", 9);
    w.store().setInt("Background", 6);
    w.open("ChooseBackground");
    w.tap("RightArrow");
    w.run("tap BackButton\nframes 2\nexpect-scene ChooseOponent");
    EXPECT_EQ(w.store().getInt("Background"), 6) << "going back stores nothing";
    w.tap("ButtonGrenna");
    w.run("tap BackButton\nframes 2\nexpect-scene ChooseACharacter");
    EXPECT_EQ(w.store().getInt("FighterOponent"), 9);
    // The stored fighter 4 is not shown as pressed on return; the player has to press again before
    // going on.
    EXPECT_EQ(w.shownCount(prefixed("Preview")), 0);
    EXPECT_FALSE(w.interactable("NextButton"));
    w.run("tap BackButton\nframes 1\nexpect-scene FirstScene");
    EXPECT_EQ(w.store().getInt("FighterChoose"), 4);
}

// The same three screens with the mode set to Arcade. The keys keep their old values or stay
// absent, but the screens differ in whether they still lead on: the fighter and arena screens do,
// the opponent screen does not.
TEST(FreeFightRoadTest, OutsideTheFreeFightNothingIsStored) {
    CampaignWorld w;
    w.store().setString("ArcadeOrNormal", "Arcade");
    w.store().setInt("FighterChoose", 5);
    w.open("ChooseACharacter");
    w.tap("ButtonHobrin");
    w.run("tap NextButton\nframes 2\nexpect-scene ChooseOponent");
    EXPECT_EQ(w.store().getInt("FighterChoose"), 5) << "the fighter screen still goes on";

    auto* opponents = w.component<game::ChooseOponent>("OpponentPreviews");
    EXPECT_EQ(opponents->takenFighter(), 0) << "no fighter is taken outside the free fight";
    EXPECT_FALSE(w.named("ButtonKrastow")->child(0)->activeSelf());
    // The stored 5 is not used in this mode, so the taken index stays at 0, and Zephrina, who has
    // index 0, is refused.
    w.tap("ButtonZephrina");
    EXPECT_EQ(opponents->pressedFighter(), -1) << "index 0 counts as the taken one";
    w.tap("ButtonHobrin");
    w.run("tap NextButton\nframes 1");
    EXPECT_EQ(w.e().activeSceneName(), "ChooseOponent") << "the opponent screen stays";
    EXPECT_FALSE(w.store().hasKey("FighterOponent"));

    w.store().setInt("Background", 6);
    w.open("ChooseBackground");
    w.tap("RightArrow");
    w.run("tap FightButton\nframes 1");
    EXPECT_EQ(w.store().getInt("Background"), 6);
    EXPECT_EQ(w.e().activeSceneName(), "GameScene") << "the fight loads whatever the mode";
}

// With no FighterChoose in the store the taken index is 0, so the first fighter is marked and
// cannot be pressed as the opponent.
TEST(FreeFightRoadTest, AMissingFighterChoiceTakesTheFirstFighter) {
    CampaignWorld w;
    w.store().setString("ArcadeOrNormal", "Normal");
    w.open("ChooseOponent");
    EXPECT_TRUE(w.named("ButtonZephrina")->child(0)->activeSelf());
    w.tap("ButtonZephrina");
    EXPECT_EQ(w.component<game::ChooseOponent>("OpponentPreviews")->pressedFighter(), -1);
}

TEST(FreeFightRoadTest, TheArenaListFollowsTheArenaOrderOfTheArt) {
    CampaignWorld w;
    w.open("ChooseBackground");
    auto* chooser = w.component<game::ChooseBackgroundManager>("ArenaChooser");
    ASSERT_NE(chooser, nullptr);
    // The art is drawn in the order of the arenas file, under its picture names.
    std::ifstream in(testing_support::builtAssets() / "data" / "arenas.json");
    // The last two arguments let a parse error throw, which fails the test, and allow comments
    // inside the JSON file.
    const auto arenas = nlohmann::json::parse(in, nullptr, true, true);
    // An ASSERT because the loop below indexes both lists by the same position.
    ASSERT_EQ(chooser->backgrounds.size(), arenas["arenas"].size());
    for (std::size_t i = 0; i < chooser->backgrounds.size(); ++i) {
        ASSERT_NE(chooser->backgrounds[i], nullptr);
        EXPECT_EQ(chooser->backgrounds[i]->name, arenas["arenas"][i]["picture"]);
    }
    // One preview per roster fighter on each side, because a stored fighter number is used as a
    // position in these lists.
    EXPECT_EQ(chooser->player.size(), testing_support::shippedRoster().count());
    EXPECT_EQ(chooser->ai.size(), testing_support::shippedRoster().count());
}

// The smallest lists on which the arrows' wrapping could go wrong. With one arena each step lands
// on 0 again; with none there is nothing to step through, and the position still has to stay 0 and
// the fight still has to load.
TEST(FreeFightRoadTest, OneArenaOrNoneLeavesThePositionAtZero) {
    CampaignWorld w;
    w.store().setString("ArcadeOrNormal", "Normal");
    for (const char* list : {R"(["arena_05"])", "[]"}) {
        // The raw string is cut just before the list value, so the same small scene is built once
        // with one arena and once with an empty list.
        testing_support::loadScene(w.e(), std::string(R"({"scene": "Arenas", "objects": [
            {"name": "Arena", "components": [{"type": "SpriteRenderer", "sprite": "arena_01"}]},
            {"name": "Chooser", "components": [{"type": "ChooseBackgroundManager",
                "backgroundImage": "/Arena", "backgrounds": )") +
                                              list + "}]}]}");
        w.e().runFrames(1);
        // Looked up again on each pass, since loading a scene replaces the objects of the previous
        // one.
        auto* chooser = w.component<game::ChooseBackgroundManager>("Chooser");
        chooser->leftbtn();
        EXPECT_EQ(chooser->shownBackground(), 0) << list;
        chooser->rightbtn();
        chooser->rightbtn();
        EXPECT_EQ(chooser->shownBackground(), 0) << list;
        chooser->playbtn();
        w.e().runFrames(1);
        EXPECT_EQ(w.store().getInt("Background"), 0) << list;
        EXPECT_EQ(w.e().activeSceneName(), "GameScene") << list;
    }
    // Counted over both passes: the empty list logs the line, the list with one arena does not.
    EXPECT_EQ(w.logged("no arena backgrounds to show"), 1);
}

TEST(FreeFightRoadTest, StoredOrPressedIndicesOutsideTheListsAreIgnoredWithALogLine) {
    CampaignWorld w;
    w.store().setString("ArcadeOrNormal", "Normal");
    // One number too high and one below zero, so both ends of the range check are tried, first on
    // the arena screen and then, for the fighter, on the opponent screen.
    w.store().setInt("FighterChoose", 30);
    w.store().setInt("FighterOponent", -2);
    w.open("ChooseBackground");
    EXPECT_EQ(w.shownCount(prefixed("Player")), 0);
    EXPECT_EQ(w.shownCount(prefixed("Opponent")), 0);
    EXPECT_EQ(w.logged("no fighter preview for stored FighterChoose 30"), 1);
    EXPECT_EQ(w.logged("no opponent preview for stored FighterOponent -2"), 1);

    w.open("ChooseOponent");
    EXPECT_EQ(w.logged("no fighter button with a taken marker for stored fighter 30"), 1);
    auto* opponents = w.component<game::ChooseOponent>("OpponentPreviews");
    for (int index : {pastTheRoster(), -1, 500}) {
        // Calls the method by its registered name, so an index can be passed without going through
        // a fighter's button. The three tries are the first index past the roster, a negative one
        // and one far outside; each must log once, hence the count of 3 below.
        engine::TypeRegistry::invoke(*opponents, "ActivateFighter", index);
    }
    EXPECT_EQ(opponents->pressedFighter(), -1);
    EXPECT_EQ(w.logged("ChooseOponent: no preview or description for fighter"), 3);

    w.open("ChooseACharacter");
    auto* fighters = w.component<game::ChooseCharacter>("FighterPreviews");
    w.tap("ButtonBrukk");
    engine::TypeRegistry::invoke(*fighters, "ActivateFighter", 40);
    // Brukk is fighter 14; the refused 40 must clear neither the press nor the preview.
    EXPECT_EQ(fighters->pressedFighter(), 14) << "the last good press stands";
    EXPECT_TRUE(w.shown("PreviewBrukk"));
    EXPECT_EQ(w.logged("ChooseCharacter: no preview or description for fighter 40"), 1);
}

class CampaignFighterTest : public ::testing::Test {
  protected:
    // Each call plays the selection in a new world, so no earlier choice is left in its store. The
    // result is copied to the fixture because the world is gone when the call returns.
    void choose(const std::string& party, int button) {
        CampaignWorld world;
        world.store().setString("Party", party);
        world.open("ChooseCampaignFighter");
        world.tap("CandidateButton" + std::to_string(button));
        world.run("tap PlayButton\nframes 1\nexpect-scene ArcadeScene");
        stored = world.store().getInt("ArcadeFighterChoose");
    }
    // No fighter has this index, so a first choice that stores nothing cannot pass for a match.
    int stored = -1;
};

TEST_F(CampaignFighterTest, EachButtonStoresItsPartysFighter) {
    for (const char* party : {"Democratic", "Republican"}) {
        const auto fighters = testing_support::shippedRoster().campaignList(party);
        for (std::size_t button = 0; button < fighters.size(); ++button) {
            choose(party, static_cast<int>(button));
            // A button's position and its fighter's roster index are different numbers: button 4
            // of the Republican list, for example, stores 13.
            EXPECT_EQ(stored, fighters[button]->index) << party << " " << button;
        }
    }
}

TEST_F(CampaignFighterTest, TheScreenShowsTheStoredPartysFighters) {
    CampaignWorld w;
    w.store().setString("Party", "Republican");
    w.open("ChooseCampaignFighter");
    const auto& roster = testing_support::shippedRoster();
    const auto fighters = roster.campaignList("Republican");
    // The grid has a button per Democratic fighter, the larger party.
    for (std::size_t button = 0; button < roster.campaignList("Democratic").size(); ++button) {
        const std::string name = "CandidateButton" + std::to_string(button);
        // Compares both ways: buttons below the party's count must show, and those from the count
        // upwards must be hidden.
        EXPECT_EQ(w.shown(name), button < fighters.size()) << "a button per party fighter";
        if (button < fighters.size()) {
            EXPECT_EQ(w.picture(name), fighters[button]->name + "_portrait");
        }
    }
    w.tap("PlayButton");
    EXPECT_EQ(w.e().activeSceneName(), "ChooseCampaignFighter") << "nothing pressed yet";
    EXPECT_FALSE(w.store().hasKey("ArcadeChosen"));

    w.tap("CandidateButton1");
    EXPECT_TRUE(w.shown("RepublicanVarkus"));
    EXPECT_EQ(w.picture("Description"), "Varkus_description");
    w.tap("CandidateButton1");
    EXPECT_TRUE(w.shown("RepublicanVarkus")) << "the same button twice keeps its preview";
    w.tap("CandidateButton4");
    EXPECT_FALSE(w.shown("RepublicanVarkus"));
    EXPECT_TRUE(w.shown("RepublicanYarlo"));
    // Counted over both parties' previews, so one left over from either list would be noticed.
    EXPECT_EQ(w.shownCount(prefixed("Republican")) + w.shownCount(prefixed("Democratic")), 1);

    // The position past the party's fighters (a hidden button, if the grid has it) is no
    // fighter of this party.
    auto* manager = w.component<game::CampaignFighterManager>("CampaignFighters");
    const int past =
        static_cast<int>(testing_support::shippedRoster().campaignList("Republican").size());
    // Positions run from 0 to the count less one, so the count itself is the first that names no
    // fighter. The press on button 4 has to stand, and the play button below then stores that
    // fighter.
    engine::TypeRegistry::invoke(*manager, "onButtonClick", past);
    EXPECT_EQ(manager->pressedButton(), 4);
    EXPECT_EQ(w.logged("no fighter at button " + std::to_string(past) + " for party 'Republican'"),
              1);

    w.run("tap PlayButton\nframes 1\nexpect-scene ArcadeScene");
    EXPECT_EQ(w.store().getInt("ArcadeFighterChoose"), 13);

    // A second world with its own store, so nothing chosen for the Republican party reaches the
    // checks on the larger list.
    CampaignWorld democratic;
    democratic.store().setString("Party", "Democratic");
    democratic.open("ChooseCampaignFighter");
    EXPECT_TRUE(democratic.shown("CandidateButton9"));
    EXPECT_EQ(democratic.picture("CandidateButton9"), "Nerith_portrait");
    democratic.tap("CandidateButton9");
    EXPECT_TRUE(democratic.shown("DemocraticNerith"));
    EXPECT_EQ(democratic.picture("Description"), "Nerith_description");
    democratic.run("tap BackButton\nframes 1\nexpect-scene FirstScene");
    // Nerith was pressed, but only the play button stores a choice; going back drops it.
    EXPECT_FALSE(democratic.store().hasKey("ArcadeFighterChoose"));
}

TEST_F(CampaignFighterTest, AnyOtherPartyIsOfferedAndStoredAsTheRepublicanList) {
    CampaignWorld w;
    w.open("ChooseCampaignFighter"); // no party stored
    // The count is also the position just past the last Republican button, the first one that has
    // to stay hidden.
    const std::size_t fighters = testing_support::shippedRoster().campaignList("Republican").size();
    EXPECT_EQ(w.shown("CandidateButton" + std::to_string(fighters)), false)
        << "no button past the Republican list";
    EXPECT_EQ(w.picture("CandidateButton0"), "Hobrin_portrait");
    w.tap("CandidateButton0");
    EXPECT_TRUE(w.shown("RepublicanHobrin"));
    w.run("tap PlayButton\nframes 1");
    EXPECT_EQ(w.store().getInt("ArcadeFighterChoose"), 9) << "the fighter shown is the one stored";
}

} // namespace
