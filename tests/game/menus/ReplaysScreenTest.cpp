// The replays screen on its real scene: the kept fights newest first, then the saved ones; a
// kept fight saved under its own name into the saved folder; a replay watched from a row and
// left with its BACK, which comes back to the screen; a damaged file and another version's
// replay listed with the reason, and no way to play them.
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/ReplayDesk.h"
#include "engine/runtime/ReplayShelf.h"
#include "engine/runtime/ScriptRunner.h"
#include "engine/storage/Store.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Runs a real engine whose recorded fights pass from the replay desk to a shelf in a temporary
// folder, then checks the replays screen by its labels and by which of its objects are active.
// SetUp builds engine, shelf and desk in that order, since the desk is installed on the engine and
// its callback writes to the shelf. The first test fills the shelf by playing a fight, the second
// by writing files into the folder before the screen loads. Both then drive the screen by scripted
// taps and keys.
class ReplaysScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game::registerGameComponents();
        game = testing_support::makeEngine(testing_support::builtAssets(), 4);
        shelf = std::make_shared<engine::ReplayShelf>(folder.path() / "replays", 5);
        // "test" is the game version this desk plays for; the refusal text in the second test
        // quotes it back. The callback captures the fixture, and an ASSERT inside it leaves only
        // the callback, not the test.
        desk = engine::ReplayDesk::install(*game, {"GameScene"}, "test", [this](const auto& r) {
            std::string error;
            ASSERT_TRUE(shelf->keep(r, error)) << error;
        });
        desk->setShelf(shelf);
        for (auto [key, value] : {std::pair{"ArcadeOrNormal", "Normal"}, {"SoundOFFON", "OFF"}}) {
            game->store().setString(key, value);
        }
        game->store().setInt("tutorial", 1);
        game->store().setInt("FighterChoose", 3);
        game->store().setInt("FighterOponent", 8);
    }
    // Taken off while engine, shelf and fixture still exist, because the desk's callback reaches
    // into the fixture.
    void TearDown() override { desk->uninstall(*game); }

    /// Plays a short free fight scene and leaves it for the replays screen.
    void fightThenOpenTheScreen() {
        std::string error;
        ASSERT_TRUE(game->loadSceneNow("GameScene", &error)) << error;
        // The fight is left unfinished: 200 frames, j held for 2, then 100 more, about 302 in all,
        // which the 2000-frame limit of the watching loop easily covers.
        run("frames 200\nkey j down\nframes 2\nkey j up\nframes 100");
        game->loadScene("Replays");
        game->runFrames(3);
        ASSERT_EQ(game->activeSceneName(), "Replays");
    }
    void run(const std::string& script) {
        engine::ScriptRunner runner(*game);
        std::string error;
        ASSERT_TRUE(runner.runText(script, "script", error)) << error;
    }
    std::string label(const std::string& path) {
        engine::Object* o = game->world().findPath(path);
        auto* text = o ? o->getComponent<engine::Text>() : nullptr;
        // Tells a missing object or Text apart from a label that is merely empty.
        return text ? text->text : "<none>";
    }
    bool shown(const std::string& path) {
        engine::Object* o = game->world().findPath(path);
        // A missing object counts as not shown, just like an inactive one.
        return o && o->activeInHierarchy();
    }

    // Declared first so that it is destroyed last, after the engine, shelf and desk that work with
    // its path.
    testing_support::TempFolder folder;
    std::unique_ptr<engine::Engine> game;
    std::shared_ptr<engine::ReplayShelf> shelf;
    std::shared_ptr<engine::ReplayDesk> desk;
};

TEST_F(ReplaysScreenTest, AKeptFightIsListedSavedAndWatchedAndBackLeadsToTheScreen) {
    fightThenOpenTheScreen();
    // rfind with position 0 can match only at the very start, so this tests the prefix and leaves
    // the rest of the label open.
    EXPECT_EQ(label("/Canvas/Box/Row1/Label").rfind("Free fight  -  ", 0), 0u)
        << label("/Canvas/Box/Row1/Label");
    EXPECT_TRUE(shown("/Canvas/Box/Row1/WatchButton"));
    EXPECT_FALSE(shown("/Canvas/Box/Row2"));
    EXPECT_FALSE(shown("/Canvas/Box/Empty"));

    run("tap /Canvas/Box/Row1/KeepButton\nframes 1");
    const auto saved = shelf->saved(10);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(label("/Canvas/Box/Message"), "Saved as " + saved[0].filename().string());
    EXPECT_TRUE(shown("/Canvas/Box/Row2")) << "the saved replay is listed after the kept one";
    EXPECT_FALSE(shown("/Canvas/Box/Row2/KeepButton")) << "a saved replay is saved already";

    // Watched from its saved file: its BACK (the pad's B) comes back to the screen.
    const std::string before = game->store().getString("ArcadeOrNormal");
    run("tap /Canvas/Box/Row2/WatchButton\nframes 2");
    ASSERT_TRUE(desk->watching());
    EXPECT_EQ(game->activeSceneName(), "GameScene");
    // The bound turns a replay that never reaches its end into a failed assertion below instead of
    // a test that hangs.
    for (int n = 0; n < 2000 && !desk->atEnd(); ++n) {
        game->runFrame();
    }
    ASSERT_TRUE(desk->atEnd());
    run("key pad_b down\nframes 1\nkey pad_b up\nframes 2");
    EXPECT_FALSE(desk->watching());
    EXPECT_EQ(game->activeSceneName(), "Replays");
    // Watching must leave the player's own stored mode as it was.
    EXPECT_EQ(game->store().getString("ArcadeOrNormal"), before);
}

TEST_F(ReplaysScreenTest, ADamagedOrForeignReplayIsListedWithItsReasonAndCannotBePlayed) {
    fs::create_directories(folder.path() / "replays" / "saved");
    // The space after \x02 ends the hex escape. The stream is a temporary, so the file is closed
    // at the end of this statement, before the screen reads the folder.
    std::ofstream(folder.path() / "replays" / "saved" / "broken.bbreplay", std::ios::binary)
        << "BBRP\x02 not a replay at all";
    // Written by the real writer, so the file itself is well formed and only its version, 0.0.1
    // against the desk's "test", stands in the way.
    engine::Replay foreign;
    foreign.rules = "0.0.1";
    foreign.scene = "GameScene";
    foreign.frames.resize(3);
    std::string error;
    // Place 1 of the kept fights, which the screen lists in row 1, ahead of the saved file in row
    // 2.
    ASSERT_TRUE(engine::writeReplayFile(shelf->file(1), foreign, error)) << error;
    game->loadSceneNow("Replays", &error);
    game->runFrames(2);

    EXPECT_EQ(label("/Canvas/Box/Row1/Label"),
              "Cannot be played: the replay was made with version 0.0.1 of the game, not test: "
              "its fight would not play the same");
    EXPECT_EQ(label("/Canvas/Box/Row2/Label"), "Saved  -  Cannot be played: the replay is damaged");
    for (const char* row : {"/Canvas/Box/Row1", "/Canvas/Box/Row2"}) {
        EXPECT_FALSE(shown(std::string(row) + "/WatchButton")) << row;
        EXPECT_FALSE(shown(std::string(row) + "/KeepButton")) << row;
    }
    // Escape leaves for the menu.
    run("key escape down\nframes 1\nkey escape up\nframes 2");
    EXPECT_EQ(game->activeSceneName(), "FirstScene");
}

} // namespace
