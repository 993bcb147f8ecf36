// The main menu's in-game views of the game service: every achievement, locked or unlocked,
// and both campaign leaderboards with their totals as times.
#include "game/menus/ServicesPanel.h"

#include "engine/core/Assets.h"
#include "engine/services/GameServicesCatalogue.h"
#include "engine/services/LocalGameServices.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/GPGSIds.h"
#include "support/TestEngine.h"
#include "tests/game/menus/MenuWorld.h"

#include <nlohmann/json.hpp>

namespace {

using menus_testing::MenuWorld;

// The achievements view and the leaderboards view both fill this one list object, so a single path
// serves the tests of either.
constexpr const char* kList = "/Canvas/ServicesView/Box/List";

// What one list entry shows. An empty string stands for a missing child object or, for the icon,
// an image without a sprite, so such a row fails a comparison instead of crashing the test.
struct Row {
    std::string text;
    std::string icon;
};

/// The rows the panel shows now, in order (rows on their way out are skipped).
std::vector<Row> rows(MenuWorld& w) {
    std::vector<Row> out;
    engine::Object* list = w.at(kList);
    // A null list gives an empty result, which the callers then see as a wrong row count.
    for (std::size_t i = 0; list && i < list->childCount(); ++i) {
        engine::Object* row = list->child(i);
        // A row whose removal was requested can still be among the children, so counting it would
        // mix the rows of a closed view with those of the next one.
        if (!row->activeSelf() || row->removalRequested()) {
            continue;
        }
        Row r;
        if (auto* label = row->findChild("Label")) {
            r.text = label->getComponent<engine::Text>()->text;
        }
        if (auto* icon = row->findChild("Icon")) {
            const engine::Sprite* s = icon->getComponent<engine::Image>()->sprite;
            r.icon = s ? s->name : "";
        }
        out.push_back(r);
    }
    return out;
}

/// The achievement titles of the service's data file as the game reads it (the fighters'
/// from the roster), in its order.
std::vector<std::string> catalogueTitles() {
    // The file is loaded here apart from the menu world, so the expected titles do not come from
    // the panel under test. The check is an EXPECT because gtest's ASSERT macros cannot be used in
    // a function that returns a value; after a failed load the function still returns whatever
    // titles the catalogue holds.
    const engine::Assets assets(testing_support::builtAssets());
    engine::GameServicesCatalogue catalogue;
    std::string error;
    EXPECT_TRUE(engine::GameServicesCatalogue::load(assets.dataFile("data/gameservices.json"),
                                                    catalogue, error, &assets))
        << error;
    std::vector<std::string> titles;
    for (const auto& a : catalogue.achievements) {
        titles.push_back(a.title);
    }
    return titles;
}

TEST(ServicesPanelTest, TimesShowAsWholeSecondsInHoursMinutesAndSeconds) {
    // The input is in milliseconds and is cut, not rounded: 59900 stays at 59 seconds. 3723000 ms
    // is 3723 s, which is 1 h, 2 min and 3 s. A negative time shows as zero, and the hours neither
    // wrap at a day nor stop at two digits, so 360000000 ms reads 100:00:00.
    const std::pair<std::int64_t, const char*> cases[] = {
        {59900, "00:00:59"},    {0, "00:00:00"},         {999, "00:00:00"},
        {60000, "00:01:00"},    {3723000, "01:02:03"},   {-5000, "00:00:00"},
        {86399000, "23:59:59"}, {360000000, "100:00:00"}};
    for (const auto& [ms, text] : cases) {
        EXPECT_EQ(game::ServicesPanel::timeText(ms), text) << ms;
    }
}

TEST(ServicesPanelTest, ListsEveryAchievementLockedWithTheTitlesOfTheDataFile) {
    MenuWorld world;
    world.open("FirstScene");
    world.tap("LeaderboardButton");
    world.tap("AchievementsButton");
    ASSERT_TRUE(world.shown("/Canvas/ServicesView"));
    EXPECT_EQ(world.gameServices().pendingView(), engine::GameServicesView::None)
        << "the panel took the request";
    EXPECT_EQ(world.component<engine::Text>("/Canvas/ServicesView/Box/Heading")->text,
              "ACHIEVEMENTS");
    const auto shown = rows(world);
    const auto titles = catalogueTitles();
    // This has to stop the test on a mismatch, since the loop below indexes the titles by the
    // number of rows shown.
    ASSERT_EQ(shown.size(), titles.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].text, titles[i]);
        EXPECT_EQ(shown[i].icon, "lock_icon") << "the recording service unlocks nothing";
    }
    world.tap("/Canvas/ServicesView/Box/CloseButton");
    EXPECT_FALSE(world.shown("/Canvas/ServicesView"));
}

// Runs the panel against the local game services, which keep unlocked achievements and scores that
// the views can then show.
class LocalProfilePanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The service is installed before the scene opens, so the menu starts with it in place,
        // and the pointers below are fetched after that. A failed ASSERT in SetUp makes gtest skip
        // the test body, so no test runs with the pointers still null.
        ASSERT_TRUE(engine::installLocalGameServices(world.e(), world.e().store()));
        world.open("FirstScene");
        services = world.e().service<engine::GameServices>();
        ids = &game::GPGSIds::of(world.e());
    }
    // Progress is a percentage, and 100.0 unlocks the achievement. Both helpers pass an empty last
    // argument and look at no outcome, so a failed report shows up only in the rows.
    void report(const std::string& id) { services->reportProgress(id, 100.0, {}); }
    void score(const std::string& id, std::int64_t ms) { services->reportScore(id, ms, {}); }

    MenuWorld world;
    engine::GameServices* services = nullptr;
    const game::GPGSIds* ids = nullptr;
};

TEST_F(LocalProfilePanelTest, UnlockedAchievementsShowTheirMedal) {
    report(ids->achievement_senate);
    // A fighter without an achievement gives null, and the next line dereferences the result.
    ASSERT_NE(ids->fighterAchievement("Brukk"), nullptr);
    report(*ids->fighterAchievement("Brukk"));
    world.tap("LeaderboardButton");
    world.tap("AchievementsButton");
    const auto shown = rows(world);
    ASSERT_EQ(shown.size(), catalogueTitles().size());
    int unlocked = 0;
    for (const Row& r : shown) {
        const bool medal = r.icon == "achievement_icon";
        unlocked += medal;
        // The comparison works both ways: a medal on any other title fails, and so does one of
        // these two titles without a medal.
        EXPECT_EQ(medal, r.text == "A Seat in the Senate" || r.text == "President Brukk") << r.text;
    }
    // The loop alone would pass if one of the two titles were missing from the list, so the medals
    // are counted as well.
    EXPECT_EQ(unlocked, 2);
}

TEST_F(LocalProfilePanelTest, BothLeaderboardsShowTheRecordTotalsLongestFirst) {
    // The campaign keeps the longer total and posts only a new record, so each score posted is
    // longer than the last: the record is the latest, and it heads the board.
    score(ids->leaderboard_leaderboard_for_democratic, 59900);
    score(ids->leaderboard_leaderboard_for_democratic, 3723000);
    world.tap("LeaderboardButton");
    world.tap("LeaderboardsButton");
    EXPECT_EQ(world.component<engine::Text>("/Canvas/ServicesView/Box/Heading")->text,
              "LEADERBOARDS");
    std::vector<std::string> texts;
    for (const Row& r : rows(world)) {
        texts.push_back(r.text);
    }
    // Each board gives a heading row followed by its ranked times, or by one placeholder row when
    // it has no score. The later score, 3723000 ms, takes rank 1, and 59900 ms stays on the board
    // below it.
    const std::vector<std::string> expected = {"Longest Democratic campaign", "1.   01:02:03",
                                               "2.   00:00:59", "Longest Republican campaign",
                                               "No campaign won yet"};
    EXPECT_EQ(texts, expected);

    // A second view replaces the rows of the first.
    world.tap("/Canvas/ServicesView/Box/CloseButton");
    world.tap("AchievementsButton");
    // If the five leaderboard rows were still live, the count here would be five too high.
    EXPECT_EQ(rows(world).size(), catalogueTitles().size());
}

} // namespace
