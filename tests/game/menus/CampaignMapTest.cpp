// The campaign map end to end: the fighter choice that opens it, the ladder rebuilt from the
// stored fight times, play handing the next fight to the fight scene, the campaign screens, a
// completed campaign's reports, record and panel, and the reset.
#include "CampaignWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Dump.h"
#include "game/menus/ArcadeManager.h"
#include "support/ShippedRoster.h"

#include <array>
#include <cmath>

namespace {

using campaign_testing::CampaignWorld;
using game::ArcadeManager;

// Drives the campaign map by writing store values first, opening ArcadeScene, and then reading
// what the scene shows, plays, reports and stores. A fight counts as won when its stored time is
// above zero, and the first one without such a time is the next to fight. These nine names serve
// both as store keys and as the names of the map's ladder objects, and their order is the ladder's
// order. Tests that compare several campaigns build a fresh CampaignWorld for each, so that times
// and dismissed screens do not leak from one case into the next.
const std::array<const char*, 9> kFights = {"FightOne",   "FightTwo",   "FightThree",
                                            "FightFour",  "FightFive",  "FightSix",
                                            "FightSeven", "FightEight", "FightNine"};
// The lookup result is dereferenced unchecked, so the index must belong to the roster;
// pastTheRoster gives the first one that does not.
std::string rosterName(int index) {
    return testing_support::shippedRoster().byIndex(index)->name;
}

/// The first roster index past the roster: stored or pressed, it names no fighter.
int pastTheRoster() {
    // Roster indices start at 0, so the count itself is one past the last fighter.
    return static_cast<int>(testing_support::shippedRoster().count());
}

// The names count from 1 but the list from 0: arrows()[2] is "Arrow3", the arrow of the third
// fight.
std::vector<std::string> arrows() {
    std::vector<std::string> out;
    for (int i = 1; i <= 9; ++i) {
        out.push_back("Arrow" + std::to_string(i));
    }
    return out;
}

// Built in the order of kFights, so an index means the same fight in both lists: wonMarks()[0] is
// "FightOneWon".
std::vector<std::string> wonMarks() {
    std::vector<std::string> out;
    for (const char* fight : kFights) {
        out.push_back(std::string(fight) + "Won");
    }
    return out;
}

// Googletest builds a new fixture, and with it a new world and store, for each test. The helper
// campaign() only writes to the store, so tests call it before they open the map.
class CampaignMapTest : public ::testing::Test {
  protected:
    /// A campaign of `party` with `fighter`, the first `won` fights won in `seconds` each.
    void campaign(const std::string& party, int fighter, int won, float seconds = 100.0f) {
        w.store().setString("Party", party);
        w.store().setInt("ArcadeFighterChoose", fighter);
        // At most nine, the size of kFights. Fights past the given number keep whatever the store
        // holds, so a second call with fewer wins would not take earlier ones back.
        for (int i = 0; i < won; ++i) {
            w.store().setFloat(kFights[i], seconds);
        }
    }
    // Looked up anew on each call, because reopening the scene replaces the component. The result
    // is dereferenced unchecked, so a scene with an ArcadeManager object must be open.
    ArcadeManager& map() { return *w.component<ArcadeManager>("ArcadeManager"); }
    engine::AudioSource& music() { return *w.component<engine::AudioSource>("ArcadeManager"); }

    CampaignWorld w;
};

// Follows one new campaign through three scenes: the fighter choice writes the store, the map
// reads it, and play writes the fight's number and opponent for the fight scene.
TEST_F(CampaignMapTest, AChosenFighterOpensAFreshMapAndPlayHandsFightOneToTheFight) {
    w.store().setString("Party", "Democratic");
    w.open("ChooseCampaignFighter");
    w.run("tap CandidateButton9\nframes 1\ntap PlayButton\nframes 2\nexpect-scene ArcadeScene");
    // The number in the button's name is not the roster index: CandidateButton9 stores fighter 18,
    // whose portrait is checked below.
    EXPECT_EQ(w.store().getInt("ArcadeFighterChoose"), 18);
    EXPECT_EQ(w.store().getInt("ArcadeChosen"), 1);
    // The key is checked first, so that a stored 0 is told apart from a key that was never
    // written.
    ASSERT_TRUE(w.store().hasKey("FirstCampaignScreen"));
    EXPECT_EQ(w.store().getInt("FirstCampaignScreen"), 0);

    EXPECT_TRUE(w.shown("FirstScreen"));
    EXPECT_EQ(w.picture("FirstScreen"), "campaign_Democratic_1");
    EXPECT_EQ(map().shownScreen(), "FirstScreen");
    EXPECT_TRUE(w.shown("Arrow1"));
    // Together with the line above, a count of one proves that no other arrow is lit.
    EXPECT_EQ(w.shownCount(arrows()), 1);
    EXPECT_EQ(w.shownCount(wonMarks()), 0);
    EXPECT_EQ(w.label("TotalTime"), "00:00:00");
    EXPECT_EQ(w.picture("CandidatePortrait"), "Nerith_portrait");
    EXPECT_EQ(w.picture("PartyEmblem"), "party_Democratic_badge");
    EXPECT_TRUE(w.shown("PlayButton"));
    EXPECT_FALSE(w.shown("RestartButton"));
    EXPECT_FALSE(w.shown("LoadingText"));
    ASSERT_NE(music().clip, nullptr);
    EXPECT_EQ(music().clip->name, "music_map");
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(w.gameServices().count(engine::HeadlessGameServices::Call::ReportProgress), 0);

    // The campaign screen covers the map until it is tapped; dismissing it is for good.
    w.tap("FirstScreen");
    EXPECT_FALSE(w.shown("FirstScreen"));
    // The store key has the same name as the screen object, and 1 means dismissed. The two checks
    // below show that the later screens keep their own state.
    EXPECT_EQ(w.store().getInt("FirstScreen"), 1);
    EXPECT_FALSE(w.store().hasKey("SecondScreen"));
    EXPECT_FALSE(w.store().hasKey("ThirdScreen"));

    // The key already holds 0 from the fighter choice. Setting it to 1 makes the 0 expected below
    // proof that play wrote it.
    w.store().setInt("FirstCampaignScreen", 1);
    w.run("tap PlayButton\nframes 1");
    EXPECT_EQ(w.store().getString("FightNumber"), "FightOne");
    EXPECT_EQ(w.store().getInt("ArcadeOponent"), 11) << "Pimmolt opens the Democratic ladder";
    EXPECT_EQ(w.store().getInt("FirstCampaignScreen"), 0);
    EXPECT_EQ(w.e().activeSceneName(), "GameScene");

    w.open("ArcadeScene");
    EXPECT_FALSE(w.shown("FirstScreen")) << "a dismissed screen is not shown again";
}

// The arrow's position, the won marks, the total and the next fight's name must agree, since they
// follow from the same run of wins counted from fight one.
TEST_F(CampaignMapTest, TheLadderIsRebuiltFromTheStoredFightTimes) {
    struct Case {
        std::vector<float> times; // fights one, two, ... as stored; the rest missing
        int arrow;                // position of the arrow
        int wonMarks;
        const char* total;
    };
    // In the fourth case 30.5 + 29.6 gives 60.1 seconds, shown as one minute; cutting each time to
    // whole seconds first would give 59. The 0 in fight three ends the run, so the 50 after it
    // adds no mark and no time. In the last case eight times 100 is 800 seconds, or 13:20.
    const Case cases[] = {
        {{}, 0, 0, "00:00:00"},
        {{0.0f, 80.0f}, 0, 0, "00:00:00"}, // a 0 counts as not won; later fights are not looked at
        {{-5.0f}, 0, 0, "00:00:00"},
        {{30.5f, 29.6f, 0.0f, 50.0f}, 2, 2, "00:01:00"},
        {{100, 100, 100, 100, 100, 100, 100, 100}, 8, 8, "00:13:20"},
    };
    for (const Case& c : cases) {
        CampaignWorld world;
        world.store().setString("Party", "Democratic");
        world.store().setInt("FirstScreen", 1);
        for (std::size_t i = 0; i < c.times.size(); ++i) {
            world.store().setFloat(kFights[i], c.times[i]);
        }
        world.open("ArcadeScene");
        const std::string what = "arrow expected at " + std::to_string(c.arrow);
        // Positions count from 0, so position 8 after eight wins is "Arrow9". A finished ladder
        // has no arrow and would not fit this table.
        EXPECT_TRUE(world.shown(arrows()[c.arrow])) << what;
        EXPECT_EQ(world.shownCount(arrows()), 1) << what;
        EXPECT_EQ(world.shownCount(wonMarks()), c.wonMarks) << what;
        for (int i = 0; i < c.wonMarks; ++i) {
            EXPECT_TRUE(world.shown(wonMarks()[i])) << what;
        }
        EXPECT_EQ(world.label("TotalTime"), c.total) << what;
        EXPECT_EQ(world.component<ArcadeManager>("ArcadeManager")->nextFight(), kFights[c.arrow]);
    }
}

// Plays every rung for both parties. The opponent is checked twice: as the portrait shown on the
// ladder and as the roster index that play stores.
TEST_F(CampaignMapTest, EachPartyMeetsTheOtherPartyInLadderOrder) {
    // Roster indices in fight order, named after the player's party rather than the opponents': a
    // Democratic campaign starts against fighter 11, a Republican one against fighter 6.
    const int democratic[9] = {11, 16, 12, 13, 9, 15, 17, 14, 10};
    const int republican[9] = {6, 0, 8, 7, 2, 3, 4, 1, 5};
    for (const char* party : {"Democratic", "Republican"}) {
        const int* ladder = std::string(party) == "Democratic" ? democratic : republican;
        for (int next = 0; next < 9; ++next) {
            CampaignWorld world;
            world.store().setString("Party", party);
            world.store().setInt("ArcadeFighterChoose", 4);
            // The campaign screens are marked as dismissed, because one that is due covers the map
            // and would take the tap meant for PlayButton: the first at no wins, the second at
            // four, the third at eight.
            world.store().setInt("FirstScreen", 1);
            world.store().setInt("SecondScreen", 1);
            world.store().setInt("ThirdScreen", 1);
            // The number of wins is also the index of the next rung: with two wins in a Democratic
            // campaign, play must store "FightThree" and ladder[2], which is fighter 12.
            for (int i = 0; i < next; ++i) {
                world.store().setFloat(kFights[i], 42.0f);
            }
            world.open("ArcadeScene");
            const std::string what = std::string(party) + " fight " + std::to_string(next + 1);
            // The whole ladder is compared at each stage, so winning fights must not change or
            // shift the portraits.
            for (int i = 0; i < 9; ++i) {
                EXPECT_EQ(world.picture(kFights[i]), rosterName(ladder[i]) + "_portrait") << what;
            }
            EXPECT_EQ(world.picture("PartyEmblem"), std::string("party_") + party + "_badge")
                << what;
            world.run("tap PlayButton\nframes 1");
            EXPECT_EQ(world.store().getString("FightNumber"), kFights[next]) << what;
            EXPECT_EQ(world.store().getInt("ArcadeOponent"), ladder[next]) << what;
            EXPECT_EQ(world.e().activeSceneName(), "GameScene") << what;
        }
    }
}

TEST_F(CampaignMapTest, AnotherPartyKeepsTheScenesPicturesAndPlayStoresNoOpponent) {
    w.store().setString("Party", "Green");
    w.store().setInt("FirstScreen", 1);
    // This value and the 1 below are planted so that a write by play would show. With a party that
    // has no ladder pictures, both must come through unchanged.
    w.store().setInt("ArcadeOponent", 7);
    w.store().setInt("FirstCampaignScreen", 1);
    w.open("ArcadeScene");
    EXPECT_EQ(w.picture("FightOne"), "ladder_slot");
    EXPECT_EQ(w.picture("PartyEmblem"), "party_Republican_badge") << "the non-Democratic side";
    w.run("tap PlayButton\nframes 1");
    EXPECT_EQ(w.store().getString("FightNumber"), "FightOne");
    EXPECT_EQ(w.store().getInt("ArcadeOponent"), 7) << "no portrait name: the old opponent stays";
    EXPECT_EQ(w.store().getInt("FirstCampaignScreen"), 1);
    EXPECT_EQ(w.e().activeSceneName(), "GameScene") << "the fight still loads";
}

// Fractions are cut off, not rounded: 3599.99 stays at 00:59:59. For 3725.9, one hour and two
// minutes take 3720 and leave 5. Hours do not wrap at 24 and grow beyond two digits when needed.
TEST_F(CampaignMapTest, TheTimeShowsWholeHoursMinutesAndSeconds) {
    const std::pair<float, const char*> cases[] = {
        {59.9f, "00:00:59"},      {3725.9f, "01:02:05"},      {3599.99f, "00:59:59"},
        {360000.0f, "100:00:00"}, {3600000.0f, "1000:00:00"},
    };
    for (const auto& [seconds, shown] : cases) {
        CampaignWorld world;
        world.store().setString("Party", "Republican");
        // With a single won fight the total equals its time, so the label shows the formatting
        // alone.
        world.store().setFloat("FightOne", seconds);
        world.open("ArcadeScene");
        EXPECT_EQ(world.label("TotalTime"), shown) << seconds;
    }
}

// Reopens the map several times in one world, because reports and posted scores add up across
// visits while the record and the panel's acknowledgement live in the store.
TEST_F(CampaignMapTest, ACompletedCampaignReportsOncePerVisitKeepsItsRecordAndShowsThePanel) {
    // Nine times 100.25 is 902.25 seconds: 902250 milliseconds when posted, 00:15:02 on the label.
    // Quarters are exact in binary, so no rounding error disturbs the sum.
    campaign("Democratic", 3, 9, 100.25f);
    w.open("ArcadeScene");
    const game::GPGSIds& ids = w.ids();
    EXPECT_EQ(map().nextFight(), "Complete");
    EXPECT_EQ(w.reports(ids.achievement_president), 1);
    EXPECT_EQ(w.reports(ids.achievement_democrat_president), 1);
    EXPECT_EQ(w.reports(ids.achievement_republican_president), 0);
    // Dereferenced unchecked, so this needs a fighter who has an achievement; fighter 3, Murnessa,
    // does.
    EXPECT_EQ(w.reports(*ids.fighterAchievement("Murnessa")), 1);
    ASSERT_TRUE(w.store().hasKey("bestscore"));
    EXPECT_FLOAT_EQ(w.store().getFloat("bestscore"), 902.25f);
    ASSERT_EQ(w.scores().size(), 1u);
    EXPECT_EQ(w.scores()[0].first, ids.leaderboard_leaderboard_for_democratic);
    EXPECT_EQ(w.scores()[0].second, 902250) << "the total in whole milliseconds";
    EXPECT_EQ(w.label("TotalTime"), "00:15:02");
    EXPECT_EQ(w.shownCount(wonMarks()), 9);
    EXPECT_EQ(w.shownCount(arrows()), 0);
    EXPECT_TRUE(w.shown("CompletePanel"));
    EXPECT_EQ(w.picture("CompletePanel"), "complete_Democratic");
    EXPECT_FALSE(w.shown("PlayButton"));
    EXPECT_TRUE(w.shown("RestartButton"));
    EXPECT_FALSE(w.shown("FirstScreen"));
    EXPECT_EQ(music().clip->name, "music_campaign_won");
    EXPECT_TRUE(music().isPlaying());

    // The next visit reports again but posts nothing: the total equals the record.
    w.open("ArcadeScene");
    EXPECT_EQ(w.reports(ids.achievement_president), 2);
    EXPECT_EQ(w.reports(*ids.fighterAchievement("Murnessa")), 2);
    EXPECT_EQ(w.scores().size(), 1u);
    EXPECT_TRUE(w.shown("CompletePanel")) << "shown until acknowledged";

    // Acknowledging the panel is what stores campaigncomplete; merely visiting the map again left
    // the panel up.
    w.tap("CompleteMenuButton");
    EXPECT_EQ(w.store().getInt("campaigncomplete"), 1);
    EXPECT_EQ(w.e().activeSceneName(), "FirstScene");
    w.open("ArcadeScene");
    EXPECT_FALSE(w.shown("CompletePanel"));
    // The picture is set even while the panel stays hidden.
    EXPECT_EQ(w.picture("CompletePanel"), "complete_Democratic");

    // A shorter total leaves the record alone; a longer one replaces it and is posted.
    w.store().setFloat("FightNine", 50.0f);
    // Eight fights at 100.25 are 802, and 50 more make 852, which is below the record of 902.25.
    w.open("ArcadeScene");
    EXPECT_FLOAT_EQ(w.store().getFloat("bestscore"), 902.25f);
    EXPECT_EQ(w.scores().size(), 1u);
    // Now 802 + 200 gives 1002, above the record, so it is stored and posted as 1002000
    // milliseconds.
    w.store().setFloat("FightNine", 200.0f);
    w.open("ArcadeScene");
    EXPECT_FLOAT_EQ(w.store().getFloat("bestscore"), 1002.0f);
    ASSERT_EQ(w.scores().size(), 2u);
    EXPECT_EQ(w.scores()[1].second, 1002000);
}

// The starting values are set to something other than what a reset writes, so the checks
// afterwards can tell cleared keys from kept ones.
TEST_F(CampaignMapTest, TheResetClearsTheCampaignButKeepsTheRecord) {
    campaign("Republican", 12, 9);
    // Marks the completion panel as acknowledged, so it stays hidden on this visit; the reset must
    // set this back to 0 as well.
    w.store().setInt("campaigncomplete", 1);
    w.store().setInt("ArcadeOponent", 5);
    w.store().setString("FightNumber", "FightNine");
    w.store().setInt("FirstScreen", 1);
    w.store().setInt("SecondScreen", 1);
    w.store().setInt("ThirdScreen", 1);
    w.store().setInt("ArcadeChosen", 1);
    w.store().setInt("tutorial", 1);
    w.open("ArcadeScene");
    EXPECT_FLOAT_EQ(w.store().getFloat("bestscore"), 900.0f);
    EXPECT_EQ(w.scores().at(0).first, w.ids().leaderboard_leaderboard_for_republican);
    EXPECT_EQ(w.reports(w.ids().achievement_republican_president), 1);

    // RestartButton and ResetButton lead to the same question, so one is used to decline and the
    // other to accept.
    w.tap("RestartButton");
    EXPECT_TRUE(w.shown("ResetPanel"));
    w.tap("ResetNoButton");
    EXPECT_FALSE(w.shown("ResetPanel"));
    w.tap("ResetButton");
    w.run("tap ResetYes\nframes 1\nexpect-scene FirstScene");
    // The fight keys stay in the store with a time of 0, which the ladder reads as not won, so the
    // next visit starts at fight one.
    for (const char* fight : kFights) {
        ASSERT_TRUE(w.store().hasKey(fight)) << fight;
        EXPECT_EQ(w.store().getFloat(fight), 0.0f) << fight;
    }
    for (const char* key : {"ArcadeChosen", "campaigncomplete", "FirstCampaignScreen",
                            "FirstScreen", "SecondScreen", "ThirdScreen"}) {
        ASSERT_TRUE(w.store().hasKey(key)) << key;
        EXPECT_EQ(w.store().getInt(key), 0) << key;
    }
    EXPECT_EQ(w.store().getString("ArcadeOrNormal"), "Arcade");
    EXPECT_FLOAT_EQ(w.store().getFloat("bestscore"), 900.0f);
    // From here on the values must survive: the reset forgets the progress, but not the party, the
    // fighter, the last fight's number and opponent, or the finished tutorial.
    EXPECT_EQ(w.store().getString("Party"), "Republican");
    EXPECT_EQ(w.store().getInt("ArcadeFighterChoose"), 12);
    EXPECT_EQ(w.store().getInt("ArcadeOponent"), 5);
    EXPECT_EQ(w.store().getString("FightNumber"), "FightNine");
    EXPECT_EQ(w.store().getInt("tutorial"), 1);

    // Back on the map: fight one again, its screen again.
    w.open("ArcadeScene");
    EXPECT_TRUE(w.shown("Arrow1"));
    EXPECT_TRUE(w.shown("FirstScreen"));
    EXPECT_EQ(w.picture("FirstScreen"), "campaign_Republican_1");
}

// A single win leaves the other fight keys absent, which shows that the reset zeroes existing keys
// and does not create the rest.
TEST_F(CampaignMapTest, ResetLeavesMissingFightKeysMissingAndAnOpenPanelAlone) {
    campaign("Democratic", 0, 1);
    // Without this the first campaign screen could cover the map; here it keeps the way to
    // ResetButton clear.
    w.store().setInt("FirstScreen", 1);
    w.open("ArcadeScene");
    w.tap("ResetButton");
    ASSERT_TRUE(w.shown("ResetPanel"));
    map().ResetBtn(); // pressed again while open: nothing changes
    EXPECT_TRUE(w.shown("ResetPanel"));
    w.run("tap ResetYes\nframes 1");
    EXPECT_EQ(w.store().getFloat("FightOne"), 0.0f);
    EXPECT_FALSE(w.store().hasKey("FightTwo"));
    EXPECT_FALSE(w.store().hasKey("bestscore")) << "no campaign was completed";
    EXPECT_EQ(w.e().activeSceneName(), "FirstScene");
}

// The number of wins alone decides which screen is due. The achievement is reported along with the
// screen, so dismissing the screen also ends the reports.
TEST_F(CampaignMapTest, TheSecondAndThirdScreensComeAfterFourAndEightWinsWithTheirAchievements) {
    struct Case {
        const char* party;
        int won;
        const char* screen;
        const char* picture;
        // A pointer to member, because the ids belong to each case's own world and are read from
        // it once that world exists.
        std::string game::GPGSIds::*achievement;
    };
    const Case cases[] = {
        {"Democratic", 4, "SecondScreen", "campaign_Democratic_2",
         &game::GPGSIds::achievement_house_of_representatives},
        {"Republican", 4, "SecondScreen", "campaign_Republican_2",
         &game::GPGSIds::achievement_house_of_representatives},
        {"Democratic", 8, "ThirdScreen", "campaign_Democratic_3",
         &game::GPGSIds::achievement_senate},
        {"Republican", 8, "ThirdScreen", "campaign_Republican_3",
         &game::GPGSIds::achievement_senate},
    };
    for (const Case& c : cases) {
        CampaignWorld world;
        world.store().setString("Party", c.party);
        for (int i = 0; i < c.won; ++i) {
            world.store().setFloat(kFights[i], 10.0f);
        }
        const std::string what = std::string(c.party) + " " + c.screen;
        const std::string& id = world.ids().*c.achievement;
        world.open("ArcadeScene");
        EXPECT_TRUE(world.shown(c.screen)) << what;
        EXPECT_EQ(world.picture(c.screen), c.picture) << what;
        EXPECT_EQ(world.reports(id), 1) << what;
        // FirstScreen was never dismissed here, yet it does not show: an earlier screen that was
        // missed is not made up for later.
        EXPECT_EQ(world.shownCount({"FirstScreen", "SecondScreen", "ThirdScreen"}), 1) << what;

        world.open("ArcadeScene");
        EXPECT_EQ(world.reports(id), 2) << "once per visit until dismissed: " << what;
        world.tap(c.screen);
        EXPECT_FALSE(world.shown(c.screen)) << what;
        EXPECT_EQ(world.store().getInt(c.screen), 1) << what;
        // Dismissing stores the key of the shown screen alone, so the skipped first screen remains
        // unmarked.
        EXPECT_FALSE(world.store().hasKey("FirstScreen")) << what;

        world.open("ArcadeScene");
        EXPECT_FALSE(world.shown(c.screen)) << what;
        EXPECT_EQ(world.reports(id), 2) << "never again once dismissed: " << what;
    }
    // The fights between show no screen.
    campaign("Democratic", 0, 5);
    // Five wins are past the second screen's four and short of the third's eight.
    w.open("ArcadeScene");
    EXPECT_EQ(w.shownCount({"FirstScreen", "SecondScreen", "ThirdScreen"}), 0);
    EXPECT_EQ(map().shownScreen(), "");
    // Called directly, since a hidden screen cannot be tapped.
    map().onClickedScreenButton(); // with no screen shown: nothing is stored
    EXPECT_FALSE(w.store().hasKey("SecondScreen"));
}

TEST_F(CampaignMapTest, TheFighterAchievementFollowsThePortraitName) {
    // The ids the game service has always been told, so the ones players have earned stay.
    const std::pair<int, const char*> cases[] = {
        {18, "achievement_fighter_nerith"},
        {0, "achievement_fighter_zephrina"},
        {10, "achievement_fighter_varkus"},
    };
    for (const auto& [fighter, achievement] : cases) {
        CampaignWorld world;
        // The party is taken from the roster so that it matches the fighter; the three cases need
        // not share one.
        world.store().setString("Party", testing_support::shippedRoster().byIndex(fighter)->party);
        world.store().setInt("ArcadeFighterChoose", fighter);
        for (const char* fight : kFights) {
            world.store().setFloat(fight, 20.0f);
        }
        world.open("ArcadeScene");
        EXPECT_EQ(world.reports(achievement), 1) << fighter;
    }

    // Krastow has no achievement of his own: only the campaign's three are reported.
    campaign("Democratic", 5, 9);
    w.open("ArcadeScene");
    EXPECT_EQ(w.picture("CandidatePortrait"), "Krastow_portrait");
    // The two are the president's and the party's achievements, checked by name below; one for the
    // fighter would make three.
    EXPECT_EQ(w.gameServices().count(engine::HeadlessGameServices::Call::ReportProgress), 2);
    EXPECT_EQ(w.reports(w.ids().achievement_president), 1);
    EXPECT_EQ(w.reports(w.ids().achievement_democrat_president), 1);
}

TEST_F(CampaignMapTest, NoMusicWhenEnteredFromTheIntroOrWithTheSoundOff) {
    campaign("Democratic", 2, 1);
    // A 1 here tells the map that it was entered from the intro, so its own source stays silent.
    // Other tests leave it unset or 0 and hear the map's music.
    w.store().setInt("FirstCampaignScreen", 1);
    w.open("ArcadeScene");
    EXPECT_FALSE(music().isPlaying()) << "the intro's music plays on";

    CampaignWorld quiet;
    quiet.store().setString("Party", "Democratic");
    quiet.store().setString("SoundOFFON", "OFF");
    // A completed campaign starts its winning music when the sound is on, so the silence here
    // comes from the setting.
    for (const char* fight : kFights) {
        quiet.store().setFloat(fight, 20.0f);
    }
    quiet.open("ArcadeScene");
    EXPECT_FALSE(quiet.component<engine::AudioSource>("ArcadeManager")->isPlaying());
}

// Goes through the real intro scene, unlike the test above, to check the handover between two
// scenes' sources: the intro's music carries on during a campaign, but gives way to the winning
// music once it is complete.
TEST(CampaignMapMusic, FromTheIntroScreenOneMusicPlaysTheIntrosUnderWayTheWinOnceComplete) {
    struct Case {
        const char* name;
        int won;
        const char* music; ///< the one clip playing on the map
    };
    const Case cases[] = {{"under way", 3, "music_intro"}, {"complete", 9, "music_campaign_won"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CampaignWorld w;
        w.store().setString("Party", "Republican");
        w.store().setInt("ArcadeChosen", 1);
        w.store().setString("SoundOFFON", "ON");
        // Set in both cases; for the finished campaign it keeps the completion panel from showing.
        w.store().setInt("campaigncomplete", 1);
        for (int i = 0; i < c.won; ++i) {
            w.store().setFloat(kFights[i], 50.0f);
        }
        w.open("IntroScene");
        w.run("frames 10\ntap PlayButton\nframes 1\nexpect-scene ArcadeScene\nframes 30");
        std::vector<std::string> playing;
        // The whole world is searched because the intro's music does not play from the map's own
        // source. Objects already asked to go are skipped, as they may still be listed.
        for (engine::Object* o : w.e().world().allObjects()) {
            auto* source = o->getComponent<engine::AudioSource>();
            if (source && source->isPlaying() && source->clip && !o->removalRequested()) {
                playing.push_back(source->clip->name);
            }
        }
        // Comparing the full list catches silence and two overlapping tracks as well as a wrong
        // clip.
        EXPECT_EQ(playing, std::vector<std::string>{c.music});
    }
}

// Covers the index just past the end, a negative one and one far outside, with a completed
// campaign so that the fighter's achievement would be due.
TEST_F(CampaignMapTest, AStoredFighterOutsideThePortraitsShowsNoneAndEarnsNoFighterAchievement) {
    for (int fighter : {pastTheRoster(), -1, 1000}) {
        CampaignWorld world;
        world.store().setString("Party", "Democratic");
        world.store().setInt("ArcadeFighterChoose", fighter);
        for (const char* fight : kFights) {
            world.store().setFloat(fight, 20.0f);
        }
        world.open("ArcadeScene");
        // The extra frames give a warning repeated per frame the chance to appear, so the count of
        // one below proves it is logged once.
        world.e().runFrames(2);
        EXPECT_FALSE(world.shown("CandidatePortrait")) << fighter;
        EXPECT_EQ(world.picture("CandidatePortrait"), "") << fighter;
        EXPECT_EQ(world.logged("no portrait for stored fighter " + std::to_string(fighter)), 1)
            << fighter;
        EXPECT_EQ(world.gameServices().count(engine::HeadlessGameServices::Call::ReportProgress), 2)
            << "president and party only: " << fighter;
        EXPECT_TRUE(world.shown("CompletePanel")) << "the rest of the map works: " << fighter;
    }
}

TEST_F(CampaignMapTest, AShortLadderInTheSceneNeverReadsPastItsLists) {
    // A map whose data lists fall short of nine fights, two party pictures and three screens.
    w.store().setString("Party", "Democratic");
    w.store().setFloat("FightOne", 12.0f);
    w.store().setFloat("FightTwo", 12.0f);
    // Two fights are won, but this scene has one button, one arrow and one portrait, so ladder
    // position 2 has nothing to point at.
    testing_support::loadScene(w.e(), R"({"scene": "ShortMap", "objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "FightOne", "components": [{"type": "RectTransform"}, {"type": "Image"},
                                               {"type": "Button"}],
             "children": [{"name": "Tag"}, {"name": "Won", "active": false}]},
            {"name": "Arrow1", "active": false},
            {"name": "Screen", "active": false,
             "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
        {"name": "Map", "components": [{"type": "ArcadeManager",
            "buttons": ["/Canvas/FightOne"], "arrows": ["/Canvas/Arrow1"],
            "sprites": ["Pimmolt_portrait"], "presidentialImages": [],
            "secondScreen": "/Canvas/Screen", "democraticScreens": ["campaign_Democratic_1"]}]}]})");
    w.e().runFrames(2);
    auto* shortMap = w.component<ArcadeManager>("Map");
    ASSERT_NE(shortMap, nullptr);
    // The next fight comes from the stored times and not from the length of the scene's lists.
    EXPECT_EQ(shortMap->nextFight(), "FightThree");
    EXPECT_TRUE(w.shown("Won"));
    EXPECT_GE(w.logged("ArcadeManager: no arrow at ladder position 2"), 1);
    EXPECT_GE(w.logged("ArcadeManager: sprites has no entry"), 1);

    // Four won: the second screen is due, but the screen list has only its first picture.
    for (int i = 2; i < 4; ++i) {
        w.store().setFloat(kFights[i], 12.0f);
    }
    // This scene gives no buttons, arrows or portraits at all, and its one Democratic picture has
    // index 0 while the second screen asks for index 1.
    testing_support::loadScene(w.e(), R"({"scene": "ShortMap", "objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Screen", "active": false,
             "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
        {"name": "Map", "components": [{"type": "ArcadeManager",
            "secondScreen": "/Canvas/Screen", "democraticScreens": ["campaign_Democratic_1"]}]}]})");
    w.e().runFrames(2);
    // The screen still opens, without a picture, and the missing entry is logged.
    EXPECT_TRUE(w.shown("Screen"));
    EXPECT_EQ(w.picture("Screen"), "");
    EXPECT_GE(w.logged("democraticScreens has no entry 1"), 1);
}

TEST_F(CampaignMapTest, TheDumpShowsTheMapsFields) {
    campaign("Republican", 9, 3);
    w.open("ArcadeScene");
    const std::string dump = engine::dumpJson(w.e());
    // With three wins the next fight is the fourth. The first two entries check values, the others
    // just that the field appears in the dump.
    for (const char* field :
         {"\"fightnumber\": \"FightFour\"", "\"party\": \"Republican\"", "\"activeScreen\"",
          "\"finishCampaignSprites\"", "\"republicanScreens\"", "\"FighterChosen\""}) {
        EXPECT_NE(dump.find(field), std::string::npos) << field;
    }
}

// Needs no world, as portraitName works on the sprite's name alone. It removes one "_portrait"
// from the end, so a doubled ending keeps the first, and "portrait" without the underscore stays
// whole. A name that is nothing but the ending becomes empty, as does a null sprite.
TEST(PortraitNameTest, TheRosterNameIsThePictureNameWithoutItsEnding) {
    engine::Sprite portrait;
    const std::pair<const char*, const char*> cases[] = {
        {"Hobrin_portrait", "Hobrin"},
        {"Hobrin", "Hobrin"},
        {"_portrait", ""},
        {"Hobrin_portrait_portrait", "Hobrin_portrait"},
        {"portrait", "portrait"}};
    for (const auto& [name, roster] : cases) {
        portrait.name = name;
        EXPECT_EQ(ArcadeManager::portraitName(&portrait), roster) << name;
    }
    EXPECT_EQ(ArcadeManager::portraitName(nullptr), "");
}

} // namespace
