// The game service layer: sign-in when its scene starts, the achievement reports and score
// posts the campaign map makes, the views, and the identifiers as configuration.
#include "game/services/PlayServices.h"

#include "engine/services/GameServicesCatalogue.h"
#include "engine/services/HeadlessGameServices.h"
#include "game/GameComponents.h"
#include "game/services/GPGSIds.h"
#include "game/shell/Roster.h"
#include "support/LogCapture.h"
#include "support/ShippedRoster.h"
#include "support/TestEngine.h"

#include <cctype>
#include <climits>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using Call = engine::HeadlessGameServices::Call;
using game::GPGSIds;
using game::PlayServices;

// The scene holds one object with one component, so calls recorded while it loads and runs come
// from PlayServices alone. Later tests look the object up by this same name.
const char* kScene = R"({"scene": "Menu", "objects": [{"name": "PlayServices", "components": [
    {"type": "PlayServices"}]}]})";

// Reads a whole file from the source tree under BB_SOURCE_DIR, unlike the engine, which is given
// the built assets. A file that cannot be opened gives an empty string and no error here, so it is
// the parse that follows which fails.
std::string sourceFile(const std::string& relative) {
    std::ifstream in(std::string(BB_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// gtest makes a new fixture for each test, so each test has its own engine and starts with an
// empty call record and nobody signed in.
class PlayServicesTest : public ::testing::Test {
  protected:
    // The components are registered before a scene is loaded, because kScene names its component
    // type by a string that the loader has to resolve.
    void SetUp() override {
        game::registerGameComponents();
        game = testing_support::makeEngine(testing_support::builtAssets());
    }
    // The cast is unchecked: it relies on makeEngine having put the headless implementation behind
    // GameServices.
    engine::HeadlessGameServices& platform() {
        return static_cast<engine::HeadlessGameServices&>(*game->service<engine::GameServices>());
    }
    // The component does its start step in the one frame run here; loading alone is not enough. A
    // second call loads the scene anew, so component pointers taken before it must be looked up
    // again.
    void startScene() {
        testing_support::loadScene(*game, kScene);
        game->runFrames(1);
    }
    // Keeps the progress and score reports in the order they were made and leaves out the set-up,
    // sign-in and view calls, so the tests can count and index reports without allowing for the
    // start step. The list is a copy: a report made later shows up only in a new call.
    std::vector<engine::HeadlessGameServices::Record> reports() {
        std::vector<engine::HeadlessGameServices::Record> out;
        for (const auto& r : platform().calls()) {
            if (r.call == Call::ReportProgress || r.call == Call::ReportScore) {
                out.push_back(r);
            }
        }
        return out;
    }
    const GPGSIds& ids() { return GPGSIds::of(*game); }

    // The member has the same name as the namespace. `game::` still reaches the namespace inside
    // the class, since a name before `::` is looked up among namespaces and types, not variables.
    std::unique_ptr<engine::Engine> game;
};

TEST_F(PlayServicesTest, TheStartStepSetsThePlatformUpAndSignsInOnce) {
    startScene();
    const auto& calls = platform().calls();
    // The size is asserted, not just expected, because the lines below index the list and must not
    // run on a shorter one.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].call, Call::Initialize);
    EXPECT_EQ(calls[1].call, Call::Activate);
    EXPECT_EQ(calls[2].call, Call::SignIn);
    EXPECT_TRUE(platform().isSignedIn());

    startScene(); // the same scene loaded again
    // Set-up and activation are repeated by each start, while sign-in is skipped when the platform
    // already reports a signed-in player: two starts give 2, 2 and 1.
    EXPECT_EQ(platform().count(Call::Initialize), 2);
    EXPECT_EQ(platform().count(Call::Activate), 2);
    EXPECT_EQ(platform().count(Call::SignIn), 1) << "already signed in";
}

TEST_F(PlayServicesTest, ThePartyAchievementIsDemocraticOnlyForTheExactString) {
    startScene();
    // There is no refusal for an unknown party: whatever differs from "Democratic", even by case
    // or by being empty, counts as the republican side.
    const std::pair<const char*, bool> cases[] = {
        {"Democratic", true}, {"Republican", false}, {"democratic", false}, {"", false}};
    for (const auto& [party, democratic] : cases) {
        PlayServices::unlockCampaignAchivement(party);
        // Calling back() on an empty vector is undefined, so a missing report has to end the test
        // here.
        ASSERT_FALSE(reports().empty());
        EXPECT_EQ(reports().back().id, democratic ? ids().achievement_democrat_president
                                                  : ids().achievement_republican_president)
            << party;
        EXPECT_DOUBLE_EQ(reports().back().progress, 100.0);
    }
    // One report for each of the four cases, although three of them name the same achievement:
    // repeats are not filtered out.
    EXPECT_EQ(reports().size(), 4u);
}

TEST_F(PlayServicesTest, EveryCampaignFighterButKrastowHasAnAchievement) {
    startScene();
    for (const auto& fighter : testing_support::shippedRoster().all()) {
        // Counted afresh for each fighter, so the checks below see just what this one call added:
        // one report, or none for Krastow.
        const std::size_t before = reports().size();
        PlayServices::unlockCharacterAchivement(fighter.name);
        if (fighter.name == "Krastow") {
            EXPECT_EQ(reports().size(), before) << "roster index 5 earns no fighter achievement";
            continue;
        }
        ASSERT_EQ(reports().size(), before + 1) << fighter.name;
        // The expected id is built from the roster name instead of read from the ids file, which
        // ties the two together: a fighter named Quaz must report "achievement_fighter_quaz".
        // Renaming a fighter therefore needs its id changed as well.
        std::string lower = fighter.name;
        for (char& ch : lower) {
            // tolower is undefined for negative values other than EOF, and a plain char may be
            // negative, hence the step through unsigned char.
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
        EXPECT_EQ(reports().back().id, "achievement_fighter_" + lower);
    }
    const std::size_t before = reports().size();
    // Wrong case, no name and a trailing space: each must add no report, which shows that names
    // are neither trimmed nor case-folded.
    for (const char* name : {"varkus", "", "Varkus "}) {
        PlayServices::unlockCharacterAchivement(name);
    }
    EXPECT_EQ(reports().size(), before) << "names compare exactly";
}

TEST_F(PlayServicesTest, StageAchievementsAreReportedCompleteEveryTime) {
    startScene();
    PlayServices::unlockHouseOfRepresentative();
    PlayServices::unlockSenate();
    PlayServices::unlockPresident();
    PlayServices::unlockPresident();
    // One snapshot taken after the four calls, so the indexes below follow the call order, with
    // the president's stage at both 2 and 3.
    const auto r = reports();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].id, ids().achievement_house_of_representatives);
    EXPECT_EQ(r[1].id, ids().achievement_senate);
    EXPECT_EQ(r[2].id, ids().achievement_president);
    EXPECT_EQ(r[3].id, ids().achievement_president) << "no record of what was reported";
    for (const auto& one : r) {
        EXPECT_DOUBLE_EQ(one.progress, 100.0);
        EXPECT_TRUE(one.success);
    }
}

TEST_F(PlayServicesTest, ScoresArePostedUnchanged) {
    startScene();
    // INT_MAX shows that the largest int passes through without overflow or clamping. The 0 comes
    // after it to show that a score lower than the one before is still posted, and that zero is
    // not taken for "no score".
    for (int score : {1234567, INT_MAX, 0}) {
        PlayServices::putscore(ids().leaderboard_leaderboard_for_republican, score);
        ASSERT_FALSE(reports().empty());
        EXPECT_EQ(reports().back().call, Call::ReportScore);
        EXPECT_EQ(reports().back().id, "leaderboard_campaign_republican");
        EXPECT_EQ(reports().back().score, score);
    }
}

TEST_F(PlayServicesTest, SignedOutThereAreNoViewsAndNoScoresButAchievementsAreHandedOn) {
    // Must be set before startScene, because the start step is what tries to sign in.
    platform().signInSucceeds = false;
    startScene();
    ASSERT_FALSE(platform().isSignedIn());
    auto* services = game->world().find("PlayServices")->getComponent<PlayServices>();
    services->showleaderboard();
    services->showAchievements();
    // Signed out, the two kinds of report part ways: the score is dropped before it reaches the
    // platform, while the achievement below is still passed on, which gives the counts 0 and 1.
    PlayServices::putscore(ids().leaderboard_leaderboard_for_democratic, 5000);
    PlayServices::unlockSenate();
    EXPECT_EQ(platform().count(Call::ShowLeaderboards), 0);
    EXPECT_EQ(platform().count(Call::ShowAchievements), 0);
    EXPECT_EQ(platform().count(Call::ReportScore), 0) << "and nothing kept for later";
    EXPECT_EQ(platform().count(Call::ReportProgress), 1);
    EXPECT_EQ(platform().pendingView(), engine::GameServicesView::None);

    platform().signInSucceeds = true;
    startScene(); // a later start signs in
    // The scene was loaded again, so the pointer from the first load must not be used any more.
    services = game->world().find("PlayServices")->getComponent<PlayServices>();
    services->showAchievements();
    EXPECT_EQ(platform().pendingView(), engine::GameServicesView::Achievements);
    // The 5000 posted while signed out does not turn up after the later sign-in, so there is no
    // queue that is sent on.
    EXPECT_EQ(platform().count(Call::ReportScore), 0);
}

TEST_F(PlayServicesTest, ReportsReachTheMapAfterTheMenuSceneHasGone) {
    startScene();
    // This scene has no PlayServices object. The static reports must still arrive, because they go
    // through the engine remembered by the start step and not through the component.
    testing_support::loadScene(*game, R"({"scene": "ArcadeScene", "objects": []})");
    game->runFrames(1);
    PlayServices::unlockPresident();
    PlayServices::putscore(ids().leaderboard_leaderboard_for_democratic, 42);
    EXPECT_EQ(platform().count(Call::ReportProgress), 1);
    EXPECT_EQ(platform().count(Call::ReportScore), 1);
}

// Uses no fixture, because the test itself decides when each engine is created and destroyed.
TEST(PlayServicesSessionTest, ReportsWithoutAStartedComponentAreDroppedWithALogLine) {
    game::registerGameComponents();
    {
        auto gone = testing_support::makeEngine(testing_support::builtAssets());
        testing_support::loadScene(*gone, kScene);
        gone->runFrames(1);
        ASSERT_EQ(PlayServices::sessionEngine(), gone.get());
    }
    // The inner block has ended and destroyed its engine. The remembered pointer must be null by
    // now, or the static calls below would use a dead engine.
    EXPECT_EQ(PlayServices::sessionEngine(), nullptr) << "the session went with its engine";
    testing_support::LogCapture log;
    PlayServices::unlockSenate();
    PlayServices::putscore("leaderboard_campaign_democratic", 1);
    EXPECT_EQ(log.count("achievement_senate not reported"), 1);

    // Creating an engine does not make it the session's: that takes a PlayServices start step, and
    // no scene is loaded here. The report below is therefore dropped, and the new platform's
    // record stays empty.
    auto fresh = testing_support::makeEngine(testing_support::builtAssets());
    PlayServices::unlockPresident();
    auto& platform =
        static_cast<engine::HeadlessGameServices&>(*fresh->service<engine::GameServices>());
    EXPECT_TRUE(platform.calls().empty()) << "a new run reports nothing until a start step";
}

// Built on first use and then shared by the tests below. Being a function static, it outlives each
// of them, so the returned reference stays valid.
const engine::Assets& builtTables() {
    static const engine::Assets assets(testing_support::builtAssets());
    return assets;
}

// Two separate files must agree: the ids the game reports and the catalogue the local service
// knows. They are compared place by place, so a change of order in one of them fails as well as a
// changed id.
TEST(GPGSIdsTest, TheShippedIdsAreTheIdsOfTheLocalServicesCatalogue) {
    GPGSIds ids;
    std::string error;
    ASSERT_TRUE(GPGSIds::parse(sourceFile("assets/data/gpgsids.json"), builtTables(), ids, error))
        << error;
    engine::GameServicesCatalogue catalogue;
    ASSERT_TRUE(engine::GameServicesCatalogue::parse(sourceFile("assets/data/gameservices.json"),
                                                     catalogue, error, &builtTables()))
        << error;
    // Both follow the roster: the campaign's five, then a fighter's for each place.
    const auto achievements = ids.achievements();
    // The loop below indexes both lists by the same i, so their sizes must match before it runs.
    ASSERT_EQ(achievements.size(), catalogue.achievements.size());
    for (std::size_t i = 0; i < achievements.size(); ++i) {
        EXPECT_EQ(achievements[i].second, catalogue.achievements[i].id) << achievements[i].first;
    }
    // The design's table: Nerith's achievement stands in the place Krastow has none of.
    ASSERT_GE(achievements.size(), 23u);
    // The five campaign achievements take indexes 0 to 4, so the fighter entry for roster place n
    // sits at 5 + n. Index 5 is place 0, index 10 is place 5, which is Krastow's, and index 22 is
    // place 17; the size check above covers that last read.
    EXPECT_EQ(achievements[5].first, "achievement_president_zephrina");
    EXPECT_EQ(achievements[10].first, "achievement_president_nerith");
    EXPECT_EQ(achievements[22].first, "achievement_president_fessik");
    EXPECT_EQ(ids.fighterAchievement("Krastow"), nullptr);
    EXPECT_EQ(catalogue.achievements[10].title, "President Nerith");
    ASSERT_EQ(catalogue.leaderboards.size(), 2u);
    EXPECT_EQ(ids.leaderboard_leaderboard_for_democratic, catalogue.leaderboards[0].id);
    EXPECT_EQ(ids.leaderboard_leaderboard_for_republican, catalogue.leaderboards[1].id);
    for (const auto& board : catalogue.leaderboards) {
        EXPECT_FALSE(board.lowerIsBetter) << "the record is the longer total: it ranks first";
    }
}

TEST(GPGSIdsTest, ABadFileIsRefusedWithTheReason) {
    // The shipped file is the starting point, so each case differs from a valid file by its one
    // damage. A missing file would throw here, as empty text is not JSON.
    const auto good = nlohmann::json::parse(sourceFile("assets/data/gpgsids.json"));
    struct Case {
        const char* name;
        // Changes a copy of the valid data in place; `reason` is then searched for as a part of
        // the error, not compared with the whole of it.
        std::function<void(nlohmann::json&)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"missing constant", [](auto& j) { j["achievements"].erase("achievement_senate"); },
         "achievements.achievement_senate is missing"},
        {"empty id",
         [](auto& j) { j["leaderboards"]["leaderboard_leaderboard_for_democratic"] = ""; },
         "leaderboard_leaderboard_for_democratic is missing or empty"},
        {"unknown constant", [](auto& j) { j["achievements"]["achievement_sentae"] = "x"; },
         "achievement_sentae is not a constant"},
        {"repeated id",
         [](auto& j) { j["achievements"]["achievement_senate"] = "achievement_campaign_house"; },
         "repeats the id 'achievement_campaign_house'"},
        {"plain http", [](auto& j) { j["links"]["storePage"] = "http://example.com/"; },
         "links.storePage is not an https address"},
        {"script", [](auto& j) { j["links"]["termsAndConditions"] = "javascript:alert(1)"; },
         "links.termsAndConditions is not an https address"},
        {"bare scheme", [](auto& j) { j["links"]["storePage"] = "https://"; },
         "links.storePage is not an https address"},
        {"no links", [](auto& j) { j.erase("links"); }, "\"links\" is missing"},
        {"fighter twice",
         [](auto& j) {
             // The id "x" is new, so the repeated fighter is the one thing wrong with this entry.
             j["fighterAchievements"].push_back({{"fighter", "Quaz"}, {"id", "x"}});
         },
         "Quaz has a second achievement"},
        {"fighter id repeated",
         [](auto& j) {
             // Here the fighter is new and the id is taken from the campaign's achievements: ids
             // must be unique across both groups, not just within one.
             j["fighterAchievements"].push_back(
                 {{"fighter", "Nobody"}, {"id", "achievement_campaign_house"}});
         },
         "repeats the id 'achievement_campaign_house'"},
        {"no fighters", [](auto& j) { j.erase("fighterAchievements"); },
         "\"fighterAchievements\" is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = good;
        c.damage(data);
        GPGSIds ids;
        // A marker set before the parse. If values were written to the output as they were read, a
        // fault found late in the file would leave the marker overwritten.
        ids.achievement_senate = "untouched";
        std::string error;
        EXPECT_FALSE(GPGSIds::parse(data.dump(), builtTables(), ids, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(ids.achievement_senate, "untouched") << "nothing of a bad file is taken";
    }
    GPGSIds ids;
    std::string error;
    // Text that is valid JSON but not an object, and text that is not JSON at all, must both
    // return false and not throw.
    EXPECT_FALSE(GPGSIds::parse("[1, 2]", builtTables(), ids, error));
    EXPECT_FALSE(GPGSIds::parse("{not json", builtTables(), ids, error));
}

} // namespace
