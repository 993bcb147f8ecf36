// The main menu on its real scene: where the campaign and one-on-one buttons lead on a fresh
// install and later, the five-second lock message, the panels and leaving the game.
#include "engine/services/AppControl.h"
#include "engine/services/HeadlessAppControl.h"
#include "engine/ui/Button.h"
#include "game/menus/FirstSceneManager.h"
#include "tests/game/menus/MenuWorld.h"

namespace {

using menus_testing::MenuWorld;

// shown() looks an object up by its full path and also answers false when nothing is found there.
// A wrong path would therefore satisfy an expectation that something is hidden, so each of these
// five is also expected to be shown in at least one test below.
constexpr const char* kLock = "/Canvas/LockMessage";
constexpr const char* kParty = "/Canvas/PartyPanel";
constexpr const char* kExit = "/Canvas/ExitPanel";
constexpr const char* kRecords = "/Canvas/LeaderAchivPanel";
constexpr const char* kLoading = "/Canvas/LoadingText";

// The scene has already run one frame when a test body begins, so the menu's start step is over. A
// test that needs the moment before it cannot use this fixture.
class MainMenuTest : public ::testing::Test {
  protected:
    void SetUp() override { world.open("FirstScene"); }
    // Looked up anew on each call, so the result follows a reload by open(); a reference kept from
    // before a reload must not be used after it. The main menu has to be the loaded scene, because
    // a null from component() would be dereferenced here, as in oneVsOne().
    game::FirstSceneManager& menu() {
        return *world.component<game::FirstSceneManager>("/FirstSceneManager");
    }
    engine::Button& oneVsOne() {
        return *world.component<engine::Button>("/Canvas/OneVsOneButton");
    }

    MenuWorld world;
};

TEST_F(MainMenuTest, OpensWithItsPanelsHiddenAndTheRecordsButtonShown) {
    for (const char* panel : {kLock, kParty, kExit, kRecords, kLoading, "/Canvas/ServicesView"}) {
        EXPECT_FALSE(world.shown(panel)) << panel;
    }
    EXPECT_TRUE(world.shown("/Canvas/LeaderboardButton")) << "the menu's start step shows it";
    EXPECT_TRUE(oneVsOne().interactable);
    EXPECT_FALSE(menu().arcadeChosenBool);
    EXPECT_FLOAT_EQ(menu().textenabletime, 5.0f);
}

TEST_F(MainMenuTest, FreshInstallCampaignChoosesAPartyAndRequestsTheFighterChoice) {
    for (const std::string party : {"Democratic", "Republican"}) {
        SCOPED_TRACE(party);
        // The second round starts in the fighter choice where the first one ended, so the menu has
        // to be loaded again.
        world.open("FirstScene");
        // Seeded with 1, so the 0 expected at the end can only come from a write on the way
        // through the menu.
        world.store().setInt("FirstCampaignScreen", 1);
        world.tap("CampaignButton");
        ASSERT_TRUE(world.shown(kParty)) << "no \"ArcadeChosen\": the party choice opens";
        EXPECT_EQ(world.e().activeSceneName(), "FirstScene");

        world.tap(party + "Button");
        EXPECT_EQ(world.e().activeSceneName(), "ChooseCampaignFighter");
        EXPECT_EQ(world.store().getString("Party"), party) << "stored exactly as passed";
        EXPECT_EQ(world.store().getString("ArcadeOrNormal"), "Arcade");
        EXPECT_TRUE(world.store().hasKey("FirstCampaignScreen"));
        EXPECT_EQ(world.store().getInt("FirstCampaignScreen"), 0);
    }
}

// Any value but 0 counts as a campaign under way: 7 and -1 lead to the map just as 1 does. The
// cases share one world, so each stores its own values before opening the menu again.
TEST_F(MainMenuTest, TheCampaignButtonFollowsTheStoredCampaignFlag) {
    struct Case {
        int arcadeChosen;
        bool toMap;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{7, true}, Case{-1, true}}) {
        SCOPED_TRACE(c.arcadeChosen);
        world.store().setInt("ArcadeChosen", c.arcadeChosen);
        world.store().setInt("FirstCampaignScreen", 1);
        world.open("FirstScene");
        // The handler is called directly because tap() also runs a frame. That frame would carry
        // out the scene change, and the loading notice could no longer be seen on the menu.
        menu().ArcadeBtn();
        if (!c.toMap) {
            EXPECT_TRUE(world.shown(kParty));
            EXPECT_FALSE(world.shown(kLoading));
            // The fighter choice may wait on a download: its notice and bar cover the panel.
            menu().chosenParty("Democratic");
            EXPECT_TRUE(world.shown(kLoading)) << "the loading notice shows after a party";
            world.e().runFrames(1);
            EXPECT_EQ(world.e().activeSceneName(), "ChooseCampaignFighter");
            continue;
        }
        EXPECT_TRUE(world.shown(kLoading)) << "the loading notice shows while the map loads";
        EXPECT_FALSE(world.shown(kParty));
        world.e().runFrames(1);
        EXPECT_EQ(world.e().activeSceneName(), "ArcadeScene");
        EXPECT_EQ(world.store().getString("ArcadeOrNormal"), "Arcade");
        EXPECT_EQ(world.store().getInt("FirstCampaignScreen"), 0)
            << "written after the load request, still before the map starts";
    }
}

TEST_F(MainMenuTest, TheLockedFreeFightShowsTheMessageForFiveSecondsThenReopens) {
    world.tap("OneVsOneButton");
    EXPECT_FALSE(oneVsOne().interactable);
    EXPECT_TRUE(world.shown(kLock));
    EXPECT_EQ(world.e().activeSceneName(), "FirstScene");
    // The press came in the first frame step of the message, so it has shown for one frame.
    int frames = 1;
    // The limit of 400 frames, about 6.7 s, ends the loop if the message never hides; the time
    // check below then fails instead of the test hanging.
    while (world.shown(kLock) && frames < 400) {
        world.e().runFrames(1);
        ++frames;
    }
    // Five seconds are 300 frames of 1/60 s. The tolerance of one and a half frames accepts 299 to
    // 301, which leaves room for rounding when the frame times are added up.
    EXPECT_NEAR(frames / 60.0, 5.0, 1.5 / 60.0) << "hidden once the frame times add up to 5 s";
    EXPECT_TRUE(oneVsOne().interactable);
    EXPECT_FLOAT_EQ(menu().starttextenable, 0.0f);
    EXPECT_FALSE(menu().onevsoneenabletext);
}

// Stands outside the fixture because open() would already have run the menu's first frame. Here
// the scene is only loaded, so the frame that tap() runs is the first one, and the start step and
// the press fall together.
TEST(MainMenuFirstFrame, ATapOnTheLockedFreeFightInTheMenusFirstFrameStillReopensIt) {
    MenuWorld world;
    std::string error;
    ASSERT_TRUE(world.e().loadSceneNow("FirstScene", &error)) << error;
    world.tap("OneVsOneButton"); // delivered in the menu's very first frame
    auto& button = *world.component<engine::Button>("/Canvas/OneVsOneButton");
    EXPECT_FALSE(button.interactable);
    EXPECT_TRUE(world.shown(kLock)) << "the menu's start step did not wipe the message";
    world.e().runFrames(306); // 5.1 s
    EXPECT_FALSE(world.shown(kLock));
    EXPECT_TRUE(button.interactable) << "the button came back";
}

// The test is for "not zero" rather than "above zero", which is why -3 opens the free fight too.
TEST_F(MainMenuTest, TheFreeFightOpensOnAnyRecordButZero) {
    struct Case {
        const char* name;
        bool store;
        float best;
        bool open;
    };
    const Case cases[] = {{"missing", false, 0.0f, false},
                          {"zero", true, 0.0f, false},
                          {"a record", true, 312.5f, true},
                          {"negative", true, -3.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An engine of its own for each case, so no record or mode stored by one case reaches the
        // next.
        MenuWorld fresh;
        if (c.store) {
            fresh.store().setFloat("bestscore", c.best);
        }
        fresh.open("FirstScene");
        fresh.tap("OneVsOneButton");
        EXPECT_EQ(fresh.e().activeSceneName(), c.open ? "ChooseACharacter" : "FirstScene");
        EXPECT_EQ(fresh.store().getString("ArcadeOrNormal"), c.open ? "Normal" : "");
    }
}

TEST_F(MainMenuTest, TheCampaignButtonCutsTheLockMessageShortAndTheButtonStaysDisabled) {
    world.tap("OneVsOneButton");
    world.e().runFrames(10);
    world.tap("CampaignButton");
    EXPECT_FALSE(world.shown(kLock)) << "hidden at once";
    EXPECT_TRUE(world.shown(kParty));
    // Given by full path because the records panel has a CloseButton as well.
    world.tap("/Canvas/PartyPanel/Box/CloseButton");
    EXPECT_FALSE(world.shown(kParty));
    // 400 frames are well past the 300 of the lock message, so a countdown still running would
    // have enabled the button again by now.
    world.e().runFrames(400);
    EXPECT_FALSE(oneVsOne().interactable) << "disabled until the menu is loaded again";
    EXPECT_FALSE(world.shown(kLock));
    world.open("FirstScene");
    EXPECT_TRUE(oneVsOne().interactable);
}

TEST_F(MainMenuTest, TheExitConfirmationAndTheRecordsPanelNeverShowTogether) {
    world.tap("ExitButton");
    EXPECT_TRUE(world.shown(kExit));
    // A direct call reaches the handler even if the open panel covers the button.
    menu().exitBtn();
    EXPECT_TRUE(world.shown(kExit)) << "a second press leaves it open";
    world.tap("NoButton");
    EXPECT_FALSE(world.shown(kExit));

    world.tap("LeaderboardButton");
    EXPECT_TRUE(world.shown(kRecords));
    world.tap("ExitButton"); // the exit button stays reachable above the records panel
    EXPECT_FALSE(world.shown(kRecords));
    EXPECT_TRUE(world.shown(kExit));
    menu().openLeaderAchivPanel();
    EXPECT_FALSE(world.shown(kExit));
    EXPECT_TRUE(world.shown(kRecords));
    world.tap("/Canvas/LeaderAchivPanel/Box/CloseButton");
    EXPECT_FALSE(world.shown(kRecords));
}

TEST_F(MainMenuTest, ConfirmingTheExitQuitsThroughTheApplicationControl) {
    world.tap("ExitButton");
    world.tap("YesButton");
    // The cast is unchecked and holds only while the headless engine's own control is registered;
    // a test that puts another one in its place cannot use it.
    auto* app = static_cast<engine::HeadlessAppControl*>(world.e().service<engine::AppControl>());
    EXPECT_EQ(app->quitCount(), 1);
    EXPECT_TRUE(world.e().quitRequested());
}

TEST_F(MainMenuTest, TheExitButtonIsHiddenWhereTheGameCannotEndItself) {
    // A browser tab: the platform says it cannot quit, so the menu offers no exit.
    struct TabControl : engine::AppControl {
        void quit() override {}
        bool canQuit() const override { return false; }
    };
    // Checked first under the default control, so the later absence is due to the replacement.
    EXPECT_TRUE(world.shown("/Canvas/ExitButton"));
    // Registered under the base type, the one the service is asked for by, and before the menu is
    // opened again so that its first frame already meets the new control.
    world.e().setService<engine::AppControl>(std::make_shared<TabControl>());
    world.open("FirstScene");
    EXPECT_FALSE(world.shown("/Canvas/ExitButton"));
    EXPECT_TRUE(world.shown("/Canvas/CampaignButton"));
}

TEST_F(MainMenuTest, SettingsAndAboutAreScenesOfTheirOwn) {
    world.tap("SettingsButton");
    EXPECT_EQ(world.e().activeSceneName(), "Settings");
    world.open("FirstScene");
    world.tap("AboutButton");
    EXPECT_EQ(world.e().activeSceneName(), "AboutUs");
}

} // namespace
