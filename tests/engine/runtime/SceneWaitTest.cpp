// A scene load held until its files arrive, where the platform fetches files while the game
// runs: the running scene goes on, the newest request wins, a failed fetch keeps the wait,
// and the likeliest scene a loaded scene leads to is asked for ahead, a load of it then waiting
// only for what has not come yet. Without a fetcher nothing waits.
#include "engine/core/Assets.h"
#include "engine/runtime/SceneFiles.h"
#include "support/FakeAssetFetcher.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>

namespace {

using Files = testing_support::FakeAssetFetcher::Files;
using Urgency = engine::AssetFetcher::Urgency;

// Every test starts with Menu running, art/menu.png present and the fight already asked for ahead.
// The planner answers from planned_ and the fake fetcher decides what has arrived, so a test
// drives a load by calling arrive() and running frames; no media file is needed on disk.
class SceneWaitTest : public ::testing::Test {
  protected:
    SceneWaitTest() : game_(testing_support::makeEngine(folder_.path())) {
        // Each scene names the one it leads to (any text naming a scene counts, as a button's
        // argument does).
        addScene("Menu", R"({"scene": "Menu", "comment": "Fight", "objects": []})");
        addScene("Fight", R"({"scene": "Fight", "comment": "Menu", "objects": []})");
        addScene("Other", R"({"scene": "Other", "objects": []})");
        // The number where a name belongs makes this scene fail to load, though its planned file
        // can arrive normally.
        addScene("Broken", R"({"scene": "Broken", "objects": [{"name": 5}]})");
        // The fight also lists the menu's picture, which is there from the start, so just two of
        // its three files are ever waited for.
        planned_ = {{"Menu", {"art/menu.png"}},
                    {"Fight", {"art/arena.png", "sound/fight.ogg", "art/menu.png"}},
                    {"Other", {"art/other.png"}},
                    {"Broken", {"art/broken.png"}}};
        // Each call is counted so that a test can tell whether the engine planned at all. A scene
        // without an entry gets an empty list, which means nothing to wait for.
        game_->setScenePlanner([this](const std::string& scene) {
            ++plans_;
            return planned_[scene];
        });
        fetcher_ = std::make_shared<testing_support::FakeAssetFetcher>(Files{"art/menu.png"});
        // The planner and the fetcher must both be in place before Menu loads, because that load
        // is what asks for the next scene's files ahead.
        game_->setService<engine::AssetFetcher>(fetcher_);
        EXPECT_TRUE(game_->loadSceneNow("Menu"));
    }

    void addScene(const std::string& name, const std::string& json) {
        const auto file = folder_.path() / (name + ".json");
        std::ofstream(file) << json;
        game_->assets().addSceneFile(name, file);
    }
    const std::string& scene() const { return game_->activeSceneName(); }
    const engine::SceneWait& wait() const { return game_->sceneWait(); }

    testing_support::TempFolder folder_;
    std::unique_ptr<engine::Engine> game_;
    std::map<std::string, Files> planned_;
    int plans_ = 0;
    std::shared_ptr<testing_support::FakeAssetFetcher> fetcher_;
};

// Traces one wait from request to load. The request alone changes nothing: the frame starts the
// wait, and the scene is replaced only in a frame that finds every file there.
TEST_F(SceneWaitTest, TheRunningSceneGoesOnUntilTheLastFileArrivesAndLoadsInTheFrameAfter) {
    game_->loadScene("Fight");
    game_->runFrame();
    EXPECT_EQ(scene(), "Menu");
    EXPECT_EQ(fetcher_->asked(Urgency::Now), (Files{"art/arena.png", "sound/fight.ogg"}))
        << "only the missing files, urgently";
    EXPECT_EQ(wait().scene, "Fight");
    // The fraction runs over the files that were missing when the wait began: 0 of 2 here and 1 of
    // 2 after the arena. Counting the menu's picture too would make it 1 of 3 already.
    EXPECT_FLOAT_EQ(wait().fraction, 0.0f);

    fetcher_->arrive("art/arena.png");
    // Several frames pass with one file still out, to show that time alone does not end the wait.
    game_->runFrames(3);
    EXPECT_EQ(scene(), "Menu");
    EXPECT_FLOAT_EQ(wait().fraction, 0.5f);
    EXPECT_FALSE(wait().failed);

    fetcher_->arrive("sound/fight.ogg");
    game_->runFrame();
    EXPECT_EQ(scene(), "Fight");
    EXPECT_FALSE(wait().waiting());
}

TEST_F(SceneWaitTest, ANewerRequestReplacesTheWaitingOne) {
    game_->loadScene("Fight");
    game_->runFrame();
    // The fight is already being waited for at this point; a single wait is held, so Other takes
    // its place.
    game_->loadScene("Other");
    game_->runFrame();
    EXPECT_EQ(wait().scene, "Other");
    for (const char* file : {"art/arena.png", "sound/fight.ogg"}) {
        fetcher_->arrive(file);
    }
    game_->runFrames(2);
    EXPECT_EQ(scene(), "Menu") << "the replaced fight does not load when its files come";
    // The only file Other needs, so the next frame loads it.
    fetcher_->arrive("art/other.png");
    game_->runFrame();
    EXPECT_EQ(scene(), "Other");

    // A request whose files are all there loads at once and ends any wait.
    game_->loadScene("Fight");
    // The fight's two files arrived above and the menu's picture was there from the start, so
    // neither this load nor the next has anything to wait for.
    game_->runFrame();
    game_->loadScene("Menu");
    game_->runFrame();
    EXPECT_EQ(scene(), "Menu");
    EXPECT_FALSE(wait().waiting());
}

TEST_F(SceneWaitTest, AFailedFetchKeepsTheWaitAndALaterSuccessLoads) {
    game_->loadScene("Fight");
    fetcher_->failed = true;
    // The failure shows as a flag on the wait and does not end it, however many frames go by.
    game_->runFrames(4);
    EXPECT_TRUE(wait().failed);
    EXPECT_EQ(scene(), "Menu");

    fetcher_->failed = false; // the player asked to try again and it got through
    // No new loadScene is made: the wait still holds the request for the fight, so the arrivals
    // are enough to finish it.
    fetcher_->arrive("art/arena.png");
    fetcher_->arrive("sound/fight.ogg");
    game_->runFrame();
    EXPECT_EQ(scene(), "Fight");
}

TEST_F(SceneWaitTest, ASceneThatFailsToLoadOnceItsFilesCameStaysAFailedLoad) {
    testing_support::LogCapture log;
    game_->loadScene("Broken");
    // This frame starts the wait; the next one, with the file there, tries the load and fails. The
    // wait must end all the same, or the broken scene would be tried again each frame, and Menu
    // stays active.
    game_->runFrame();
    fetcher_->arrive("art/broken.png");
    game_->runFrame();
    EXPECT_EQ(scene(), "Menu");
    EXPECT_FALSE(wait().waiting());
    EXPECT_EQ(log.count("scene load failed"), 1);
}

TEST_F(SceneWaitTest, WithoutAFetcherOrWithEveryFileThereTheLoadComesAtTheFrameEnd) {
    // The file arrives before the load is requested, so there is nothing to fetch urgently and no
    // wait begins.
    fetcher_->arrive("art/other.png");
    game_->loadScene("Other");
    game_->runFrame();
    EXPECT_EQ(scene(), "Other");
    EXPECT_TRUE(fetcher_->asked(Urgency::Now).empty());

    game_->setService<engine::AssetFetcher>(nullptr);
    // The fixture's own load and the one above have already planned, so the count starts again
    // from zero.
    plans_ = 0;
    // The fight's files have not arrived, yet with the fetcher removed it loads in the same frame.
    game_->loadScene("Fight");
    game_->runFrame();
    EXPECT_EQ(scene(), "Fight");
    EXPECT_EQ(plans_, 0) << "no fetcher, nothing planned";
}

// The request was made while the constructor loaded Menu, before any frame ran. A request ahead
// passes the whole planned list, including the menu's picture that is already there, whereas an
// urgent one names only what is missing.
TEST_F(SceneWaitTest, AnInstalledScenesNextScenesAreAskedForAhead) {
    // The fixture's menu leads to the fight.
    EXPECT_EQ(fetcher_->asked(Urgency::Ahead),
              (Files{"art/arena.png", "sound/fight.ogg", "art/menu.png"}));
    EXPECT_TRUE(fetcher_->asked(Urgency::Now).empty());
}

TEST_F(SceneWaitTest, OnlyTheLikeliestNextSceneIsFetchedAhead) {
    // The hub leads to Other, Fight and Menu in that order, two listed and one named in its data.
    // Only the first is fetched ahead.
    addScene("Hub", R"({"scene": "Hub", "nextScenes": ["Other", "Fight"], "comment": "Menu",
        "objects": []})");
    // Drops the fixture's request for the fight, which would otherwise be part of the answer
    // below.
    fetcher_->requests.clear();
    ASSERT_TRUE(game_->loadSceneNow("Hub"));
    EXPECT_EQ(fetcher_->asked(Urgency::Ahead), (Files{"art/other.png"}));
}

TEST_F(SceneWaitTest, ALoadAskedForDuringItsFetchAheadWaitsOnlyForTheRest) {
    // The menu asked for the fight's files ahead; the arena came before the player tapped.
    fetcher_->arrive("art/arena.png");
    // Of the fight's three files the menu's picture and the arena are now there, so one file
    // decides when the load happens.
    game_->loadScene("Fight");
    game_->runFrame();
    EXPECT_EQ(fetcher_->asked(Urgency::Now), (Files{"sound/fight.ogg"}))
        << "the file still on its way is asked for again, urgently, so it goes first";
    EXPECT_EQ(scene(), "Menu");
    fetcher_->arrive("sound/fight.ogg");
    game_->runFrame();
    EXPECT_EQ(scene(), "Fight");
}

TEST(SceneWaitStartTest, TheFirstSceneWaitsForItsFilesToo) {
    testing_support::TempFolder folder;
    auto game = testing_support::makeEngine(folder.path());
    std::ofstream(folder.path() / "Menu.json") << R"({"scene": "Menu", "objects": []})";
    game->assets().addSceneFile("Menu", folder.path() / "Menu.json");
    // The planner gives the same file for any name, so the failure for "Nowhere" below comes from
    // the scene being unknown and not from its plan.
    game->setScenePlanner([](const std::string&) { return Files{"art/menu.png"}; });
    auto fetcher = std::make_shared<testing_support::FakeAssetFetcher>();
    game->setService<engine::AssetFetcher>(fetcher);

    std::string error;
    EXPECT_FALSE(game->loadFirstScene("Nowhere", &error)) << "an unknown scene still fails";
    EXPECT_NE(error.find("no scene named 'Nowhere'"), std::string::npos) << error;
    // True means the request was accepted, not that the scene is running: until the file arrives
    // the active scene's name stays empty, as there is no earlier scene to go on with.
    ASSERT_TRUE(game->loadFirstScene("Menu", &error));
    EXPECT_EQ(game->sceneWait().scene, "Menu");
    game->runFrames(2);
    EXPECT_EQ(game->activeSceneName(), "");
    fetcher->arrive("art/menu.png");
    game->runFrame();
    EXPECT_EQ(game->activeSceneName(), "Menu");
}

// With no planner set, the engine falls back to sceneFiles, so the urgent request must equal that
// list, order included. The fake fetcher starts with no files, so none is left out.
TEST(SceneWaitStartTest, TheScenesOwnFilesAreWaitedForUnlessAPlannerIsSet) {
    auto game = testing_support::makeEngine(testing_support::builtAssets());
    auto fetcher = std::make_shared<testing_support::FakeAssetFetcher>();
    game->setService<engine::AssetFetcher>(fetcher);
    ASSERT_TRUE(game->loadFirstScene("Settings"));
    const Files planned = engine::sceneFiles(*game, "Settings");
    // Two empty lists would also compare equal, so this makes sure the comparison below proves
    // something.
    ASSERT_FALSE(planned.empty());
    EXPECT_EQ(fetcher->asked(Urgency::Now), planned);
}

} // namespace
