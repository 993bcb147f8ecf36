// The local game service: sign-in, achievements and leaderboards kept in the store's database.
#include "engine/services/LocalGameServices.h"

#include "engine/core/Assets.h"
#include "engine/runtime/Engine.h"
#include "engine/services/GameServicesCatalogue.h"
#include "engine/services/HeadlessGameServices.h"
#include "engine/storage/Database.h"
#include "engine/storage/Store.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <cmath>
#include <fstream>

using engine::GameServicesCatalogue;
using engine::GameServicesView;
using engine::LocalGameServices;

namespace {

// Ids come from data, so one carries a quote: it must reach the database as a value.
const char* kCatalogue = R"({
  "achievements": [
    {"id": "first_win", "title": "First win", "description": "Win a fight."},
    {"id": "it's_done", "title": "Done", "description": "Finish."}
  ],
  "leaderboards": [
    {"id": "fastest", "title": "Fastest", "order": "ascending", "unit": "milliseconds"},
    {"id": "highest", "title": "Highest"}
  ]
})";

// Runs the service against a real store file in a temporary folder, so a test can close everything
// and check what reached the disk. Every test starts with a service that is built but not
// initialised or activated; ready() does both. Time comes from the clock field, which moves only
// when a test changes it.
class LocalGameServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // A fatal failure here leaves SetUp before the store is opened, and the test body is then
        // skipped, so no test meets a null service.
        ASSERT_TRUE(GameServicesCatalogue::parse(kCatalogue, catalogue, error)) << error;
        reopen();
    }

    /// Closes the service and the store and opens both again, as a restart of the game would.
    LocalGameServices& reopen() {
        // The service was built on a reference to the store, so it goes first; the other way round
        // it would outlive what it refers to.
        service.reset();
        // Without this reset the old store would still be open while the line below opens the same
        // file a second time.
        store.reset();
        store = engine::Store::open(dir.path() / engine::kStoreFileName);
        // The lambda captures the fixture, not the value, so a later change to clock is seen by a
        // service that already exists.
        service = std::make_unique<LocalGameServices>(*store, catalogue, [this] { return clock; });
        return *service;
    }

    // Initialises before activating and does not sign in; a test that needs a player calls signIn
    // itself.
    LocalGameServices& ready() {
        service->initialize(LocalGameServices::buildDefaultConfig());
        service->activate();
        return *service;
    }

    /// Reports and returns what the completion said (-1: never called).
    int progress(const std::string& id, double percent) {
        int answer = -1;
        // The bool lands in an int, so 0 is a refusal, 1 a success and -1 no call. The lambda
        // refers to a local, so the completion has to run before this method returns.
        service->reportProgress(id, percent, [&answer](bool ok) { answer = ok; });
        return answer;
    }
    int score(const std::string& board, std::int64_t value) {
        int answer = -1;
        service->reportScore(board, value, [&answer](bool ok) { answer = ok; });
        return answer;
    }

    // Keeps the order it is given, so comparing the result with a list checks the ranking as well
    // as the values.
    static std::vector<std::int64_t> scoresOf(const std::vector<engine::ScoreEntry>& entries) {
        std::vector<std::int64_t> out;
        for (const auto& e : entries) {
            out.push_back(e.score);
        }
        return out;
    }

    // Returns a copy. An unknown id marks the test as failed but lets it go on with a default
    // status, since gtest's fatal assertions cannot be used in a method that returns a value.
    engine::AchievementStatus achievement(const std::string& id) {
        for (const auto& a : service->achievements()) {
            if (a.id == id) {
                return a;
            }
        }
        ADD_FAILURE() << "no achievement " << id;
        return {};
    }

    // Members are destroyed in reverse order: the service, then the store, then the catalogue, and
    // the folder last, once the database in it is closed.
    testing_support::TempFolder dir;
    GameServicesCatalogue catalogue;
    std::int64_t clock = 1700000000; // 2023-11-14T22:13:20Z
    std::unique_ptr<engine::Store> store;
    std::unique_ptr<LocalGameServices> service;
};

TEST_F(LocalGameServicesTest, SignInSucceedsOnceTheServiceIsSetUpAndCallsBackAtOnce) {
    testing_support::LogCapture log;
    int answer = -1;
    service->signIn([&answer](bool ok) { answer = ok; });
    EXPECT_EQ(answer, 0) << "not initialised and activated yet";
    EXPECT_FALSE(service->isSignedIn());
    EXPECT_EQ(log.count("sign-in"), 1);

    ready().signIn([&answer](bool ok) { answer = ok; });
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(service->isSignedIn());
}

TEST_F(LocalGameServicesTest, FullProgressUnlocksAndSurvivesARestart) {
    ready();
    EXPECT_EQ(progress("it's_done", 40.0), 1);
    // A lower report still answers success, although the stored 40 stays.
    EXPECT_EQ(progress("it's_done", 20.0), 1);
    EXPECT_EQ(achievement("it's_done").progress, 40.0) << "progress never goes back";
    EXPECT_FALSE(achievement("it's_done").unlocked);
    EXPECT_EQ(progress("it's_done", 100.0), 1);
    // An hour later, a second unlock would be stamped 23:13:20, so the date check below can tell
    // whether the first one was overwritten.
    clock += 3600;
    EXPECT_EQ(progress("it's_done", 100.0), 1) << "reporting again is fine";

    // Nothing is initialised or activated after this, so the checks below also show that saved
    // progress can be read before either call.
    reopen();
    const auto done = achievement("it's_done");
    EXPECT_TRUE(done.unlocked);
    EXPECT_EQ(done.progress, 100.0);
    EXPECT_EQ(done.title, "Done");
    EXPECT_EQ(done.unlockedAt, "2023-11-14T22:13:20Z") << "the first unlock's date stays";
    const auto other = achievement("first_win");
    EXPECT_FALSE(other.unlocked);
    EXPECT_EQ(other.progress, 0.0);
    EXPECT_EQ(other.unlockedAt, "");
    EXPECT_EQ(service->achievements().size(), 2u);
}

TEST_F(LocalGameServicesTest, EachLeaderboardKeepsItsBestEntriesInItsOwnOrder) {
    ready();
    // The repeated 3000 is there for the tie. With the clock moving one second a round, the two
    // are posted at +1 and +3 seconds.
    for (std::int64_t value : {5000, 3000, 4000, 3000}) {
        EXPECT_EQ(score("fastest", value), 1);
        EXPECT_EQ(score("highest", value), 1);
        ++clock;
    }
    EXPECT_EQ(scoresOf(service->leaderboard("fastest")),
              (std::vector<std::int64_t>{3000, 3000, 4000, 5000}))
        << "lower times rank first";
    EXPECT_EQ(scoresOf(service->leaderboard("highest")),
              (std::vector<std::int64_t>{5000, 4000, 3000, 3000}));
    const auto fastest = service->leaderboard("fastest");
    EXPECT_LT(fastest[0].postedAt, fastest[1].postedAt) << "an equal score ranks after the first";

    // Only the best entries are kept, on disk too.
    for (int i = 0; i < 20; ++i) {
        // The board now holds 3000, 3000, 4000, 5000 and 6000 to 6005, which makes ten; the later
        // values rank too low to stay.
        score("fastest", 6000 + i);
    }
    // The best time arrives last, at a full board, and pushes out 6005. That leaves 6004 as the
    // tenth entry.
    score("fastest", 1000);
    reopen();
    const auto kept = scoresOf(service->leaderboard("fastest"));
    ASSERT_EQ(kept.size(), LocalGameServices::kKeptScores);
    EXPECT_EQ(kept.front(), 1000);
    EXPECT_EQ(kept.back(), 6004);
    std::string rows;
    // Counts the rows directly, because a service that only trimmed its list on reading would pass
    // the checks above.
    ASSERT_TRUE(store->database()->queryText(
        "SELECT count(*) FROM gameservice_scores WHERE leaderboard = 'fastest'", rows));
    EXPECT_EQ(rows, "10");
    const auto boards = service->leaderboards();
    ASSERT_EQ(boards.size(), 2u);
    EXPECT_TRUE(boards[0].lowerIsBetter);
    EXPECT_FALSE(boards[1].lowerIsBetter);
    EXPECT_EQ(boards[0].unit, "milliseconds");
    EXPECT_EQ(boards[1].best.front().score, 5000);
}

TEST_F(LocalGameServicesTest, ReportsForUnknownIdsFailWithOneLogLineEach) {
    // Set up before the capture starts, so that only lines from the reports are counted.
    ready();
    testing_support::LogCapture log;
    EXPECT_EQ(progress("no_such_achievement", 100.0), 0);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("no_such_achievement"), 1);
    EXPECT_EQ(score("no_such_board", 1), 0);
    EXPECT_EQ(log.count("no_such_board"), 1);
    // The id is known here, so the refusal is about the value. NaN compares false with everything,
    // so a plain range test could let it through.
    EXPECT_EQ(progress("first_win", std::nan("")), 0);
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(achievement("first_win").progress, 0.0);
}

TEST_F(LocalGameServicesTest, ViewsAreRequestedOnlyForASignedInPlayer) {
    ready();
    service->showAchievements();
    EXPECT_EQ(service->pendingView(), GameServicesView::None);
    // An empty completion is accepted when the caller does not need the answer.
    service->signIn({});
    service->showAchievements();
    EXPECT_EQ(service->pendingView(), GameServicesView::Achievements);
    service->showLeaderboards();
    EXPECT_EQ(service->pendingView(), GameServicesView::Leaderboards) << "the latest request wins";
    service->clearPendingView();
    EXPECT_EQ(service->pendingView(), GameServicesView::None);
}

TEST_F(LocalGameServicesTest, AnInMemoryStoreKeepsProgressForTheRunOnly) {
    auto memory = engine::Store::inMemory();
    // No clock is passed, so the unlock time is not known in advance and is only checked for not
    // being empty.
    LocalGameServices local(*memory, catalogue);
    local.initialize({});
    local.activate();
    bool ok = false;
    local.reportProgress("first_win", 100.0, [&ok](bool success) { ok = success; });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(local.achievements()[0].unlocked);
    EXPECT_FALSE(local.achievements()[0].unlockedAt.empty());
    // A second service on the same store starts locked, so the progress lived in the first service
    // object and not in the store.
    LocalGameServices again(*memory, catalogue);
    EXPECT_FALSE(again.achievements()[0].unlocked);
}

TEST(GameServicesCatalogueTest, BadCataloguesAreRefusedWithAReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // Each text is valid JSON, so the refusals come from the catalogue's own checks and not from a
    // syntax error. The reason is only a fragment of the expected message.
    const Case cases[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"achievements": [{"title": "no id"}]})", "has no id"},
        {R"({"achievements": [{"id": "a"}, {"id": "a"}]})", "repeats the id 'a'"},
        {R"({"leaderboards": [{"id": "b", "order": "sideways"}]})", "unknown order 'sideways'"},
        {R"({"leaderboards": {"id": "b"}})", "must be lists"},
    };
    for (const Case& c : cases) {
        GameServicesCatalogue out;
        std::string error;
        EXPECT_FALSE(GameServicesCatalogue::parse(c.text, out, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(GameServicesCatalogueTest, TheGamesCatalogueListsItsAchievementsAndTimeBoards) {
    GameServicesCatalogue shipped;
    std::string error;
    // Its fighters' achievements are a rule over the roster, expanded from the asset folder.
    const engine::Assets tables(testing_support::builtAssets());
    ASSERT_TRUE(GameServicesCatalogue::load(std::filesystem::path(BB_SOURCE_DIR) /
                                                "assets/data/gameservices.json",
                                            shipped, error, &tables))
        << error;
    // Five entries alone would not pass, so this fails if the roster rule is not expanded.
    EXPECT_GT(shipped.achievements.size(), 5u) << "the campaign's five and the fighters'";
    for (const auto& a : shipped.achievements) {
        EXPECT_FALSE(a.title.empty()) << a.id;
    }
    ASSERT_EQ(shipped.leaderboards.size(), 2u);
    for (const auto& l : shipped.leaderboards) {
        // The campaign keeps the longer total as its record, so a longer one ranks first.
        EXPECT_FALSE(l.lowerIsBetter) << l.id << ": campaign records, longer is better";
    }
}

TEST(GameServicesCatalogueTest, InstallingTheLocalServiceNeedsTheCatalogueFile) {
    testing_support::TempFolder assets;
    // The asset folder is still empty, so the first install has no catalogue to read.
    auto game = testing_support::makeEngine(assets.path());
    {
        testing_support::LogCapture log;
        EXPECT_FALSE(engine::installLocalGameServices(*game, game->store()));
        EXPECT_EQ(log.count("gameservices.json"), 1);
    }
    // The engine hands out the interface, so the cast is what tells which implementation is
    // installed.
    EXPECT_NE(dynamic_cast<engine::HeadlessGameServices*>(game->service<engine::GameServices>()),
              nullptr)
        << "the stand-in stays";
    std::filesystem::create_directories(assets.path() / "data");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next install reads it.
    std::ofstream(assets.path() / "data" / "gameservices.json") << kCatalogue;
    EXPECT_TRUE(engine::installLocalGameServices(*game, game->store()));
    auto* local = dynamic_cast<LocalGameServices*>(game->service<engine::GameServices>());
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->achievements().size(), 2u);
}

} // namespace
