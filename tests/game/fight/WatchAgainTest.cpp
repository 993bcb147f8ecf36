// "Watch again" on the real fight scene, through the player's own paths: a fight played to its
// end panel (keys, touches and pad buttons from a script), its Watch again button tapped, the
// replay paused, sped up and left by the watcher's keys, touches and pad; at its end the scene
// is the player's again, at the end panel exactly as it was (the same dump byte for byte) and
// with their own store. A practice fight, which has no end, replays as a practice fight.
#include "engine/core/Screen.h"
#include "engine/runtime/Dump.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/ReplayDesk.h"
#include "engine/runtime/ScriptRunner.h"
#include "engine/storage/Store.h"
#include "game/GameComponents.h"
#include "game/fight/GameManager.h"
#include "game/fight/PracticeRoom.h"
#include "support/FightScript.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::InputEvent;
using engine::ReplayBar;

struct Stored {
    const char* key;
    const char* text; ///< a string value, or null for the number
    int number;
};

/// The store as text, to compare two of them.
std::string storeText(const engine::Store& store) {
    std::string text;
    for (const engine::Store::Entry& e : store.entries()) {
        text += e.key + "=" + std::to_string(e.intValue) + "/" + std::to_string(e.floatValue) +
                "/" + e.stringValue + "\n";
    }
    return text;
}

class WatchAgainTest : public ::testing::Test {
  protected:
    void open(const std::vector<Stored>& store, std::uint64_t seed) {
        game::registerGameComponents();
        game = testing_support::makeEngine(testing_support::builtAssets(), seed);
        for (const Stored& s : store) {
            if (s.text) {
                game->store().setString(s.key, s.text);
            } else {
                game->store().setInt(s.key, s.number);
            }
        }
        desk = engine::ReplayDesk::install(*game, {"GameScene"}, "test", {});
        std::string error;
        ASSERT_TRUE(game->loadSceneNow("GameScene", &error)) << error;
    }
    void TearDown() override {
        if (desk) {
            desk->uninstall(*game);
        }
    }
    void run(const std::string& script) {
        engine::ScriptRunner runner(*game);
        std::string error;
        ASSERT_TRUE(runner.runText(script, "script", error)) << error;
    }
    void key(const std::string& name) {
        game->input().queue({InputEvent::Type::KeyDown, 0, {}, name});
        game->runFrame();
        game->input().queue({InputEvent::Type::KeyUp, 0, {}, name});
        game->runFrame();
    }
    void touch(ReplayBar::Control control) {
        const engine::Vec2 at = ReplayBar::place(control, engine::screenOf(*game)).centre();
        game->input().queue({InputEvent::Type::PointerDown, 3, at, {}});
        game->input().queue({InputEvent::Type::PointerUp, 3, at, {}});
        game->runFrame();
    }
    /// Runs frames until the replay has handed the scene back (at most `most`).
    void watchToTheEnd(int most = 40000) {
        for (int n = 0; desk->watching() && n < most; ++n) {
            game->runFrame();
        }
        ASSERT_FALSE(desk->watching()) << "the replay never ended";
    }
    std::uint64_t frame() const { return game->time().frameCount; }

    std::unique_ptr<engine::Engine> game;
    std::shared_ptr<engine::ReplayDesk> desk;
};

const std::vector<Stored> kFree = {{"ArcadeOrNormal", "Normal", 0}, {"FighterChoose", nullptr, 3},
                                   {"FighterOponent", nullptr, 8},  {"Background", nullptr, 2},
                                   {"tutorial", nullptr, 1},        {"SoundOFFON", "OFF", 0}};
const std::vector<Stored> kCampaign = {
    {"ArcadeOrNormal", "Arcade", 0}, {"FightNumber", "FightOne", 0},
    {"ArcadeChosen", nullptr, 1},    {"ArcadeFighterChoose", nullptr, 5},
    {"ArcadeOponent", nullptr, 14},  {"Party", "Republican", 0},
    {"tutorial", nullptr, 1},        {"SoundOFFON", "OFF", 0}};

TEST_F(WatchAgainTest, TheFightPlaysAgainWithPauseAndSpeedAndEndsAtTheEndPanelAsItWas) {
    struct Case {
        const char* name;
        const std::vector<Stored>& store;
        const char* panel;
    };
    for (const Case& c : {Case{"free", kFree, "/Overlay/GameOverNormal"},
                          Case{"campaign", kCampaign, "/Overlay/GameOverArcade"}}) {
        SCOPED_TRACE(c.name);
        open(c.store, 7);
        run(testing_support::fightScript(7));
        ASSERT_TRUE(game::GameManager::gameEnd) << "the fight did not end";
        ASSERT_TRUE(game->world().findPath(c.panel)->activeInHierarchy());
        const std::string end = engine::dumpJson(*game);
        const std::string stored = storeText(game->store());

        run("tap WatchButton\nframes 2");
        ASSERT_TRUE(desk->watching());
        EXPECT_FALSE(game::GameManager::gameEnd) << "the replay starts at the fight's start";
        game->runFrames(120);

        // Paused with the pad's start button: nothing moves, not even the clock.
        key("pad_start");
        ASSERT_TRUE(desk->paused());
        const std::uint64_t held = frame();
        const std::string heldDump = engine::dumpJson(*game);
        game->runFrames(30);
        EXPECT_EQ(frame(), held);
        EXPECT_EQ(engine::dumpJson(*game), heldDump);
        // Played on by a touch, then twice as fast through the keys' focus: two frames each.
        touch(ReplayBar::Control::PlayPause);
        EXPECT_FALSE(desk->paused());
        key("right"); // shows the focus, on the first control
        key("right");
        key("return");
        EXPECT_EQ(desk->speed(), 2);
        const std::uint64_t before = frame();
        game->runFrame();
        EXPECT_EQ(frame(), before + 2);

        watchToTheEnd();
        EXPECT_TRUE(engine::dumpJson(*game) == end) << "the end panel is not as it was";
        EXPECT_EQ(storeText(game->store()), stored) << "watching changed the store";
        EXPECT_TRUE(desk->canWatchAgain());

        // Again, and left at once with Escape: the rest runs unseen to the same end.
        run("tap WatchButton\nframes 30");
        ASSERT_TRUE(desk->watching());
        key("escape");
        watchToTheEnd(2000);
        EXPECT_TRUE(engine::dumpJson(*game) == end) << "back did not return to the end panel";
        desk->uninstall(*game);
        desk.reset();
    }
}

TEST_F(WatchAgainTest, APracticeFightReplaysAsAPracticeFight) {
    open({{"ArcadeOrNormal", "Normal", 0},
          {"FighterChoose", nullptr, 3},
          {"FighterOponent", nullptr, 7},
          {"tutorial", nullptr, 1},
          {"SoundOFFON", "OFF", 0},
          {"PracticeDummy", nullptr, 3},
          {"PracticeLevel", nullptr, 2}},
         5);
    // The options screen's request reaches the scene loaded after it: reloaded, it is taken.
    game::PracticeRoom::requested = true;
    std::string error;
    ASSERT_TRUE(game->loadSceneNow("GameScene", &error)) << error;
    run(testing_support::fightScript(5));
    ASSERT_TRUE(game->world().findPath("/Canvas/Practice")->activeInHierarchy());
    const std::string played = engine::dumpJson(*game);

    // Left for the menu: the recording ends without the frame that asked to leave.
    game->loadScene("FirstScene");
    game->runFrame();
    ASSERT_TRUE(desk->last().has_value());
    EXPECT_EQ(desk->last()->mode, "practice");
    EXPECT_FALSE(game::PracticeRoom::requested);

    ASSERT_TRUE(desk->watchNow(*game, *desk->last(), "FirstScene", error)) << error;
    while (!desk->atEnd()) {
        game->runFrame();
    }
    EXPECT_TRUE(game->world().findPath("/Canvas/Practice")->activeInHierarchy());
    EXPECT_TRUE(engine::dumpJson(*game) == played) << "the practice fight played otherwise";
    // Its end holds until the watcher goes back, to the scene it was opened from.
    game->runFrames(5);
    EXPECT_TRUE(desk->atEnd());
    key("pad_b");
    EXPECT_FALSE(desk->watching());
    EXPECT_EQ(game->activeSceneName(), "FirstScene");
}

} // namespace
