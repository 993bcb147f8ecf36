// The autoplay bot on the real fight scene: it stays idle unless switched on, walks, stops,
// closes in, blocks, attacks and launches the special through the on-screen controls, as the
// computer's bands and clocks say; it waits out the pause and the opening, lets go when the
// fight is over, retries from the end panel only in a demo, and taps through the tutorial.
// Most tests stand the computer's fighter still (any side but "Player" or "Ai" is inert), so
// that what moves is the bot's doing.
#include "AutoplayWorld.h"
#include "game/fight/TutorialManager.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>

namespace {

using autoplay_testing::AutoplayWorld;
using autoplay_testing::FightChoice;
using game::AutoplayBot;
using game::GameManager;

/// Faces handed out in order, then `rest` for ever.
struct Faces {
    std::deque<int> next;
    int rest = 6;
    std::function<int(int, int)> roller() {
        return [this](int, int) {
            if (next.empty()) {
                return rest;
            }
            const int f = next.front();
            next.pop_front();
            return f;
        };
    }
};

class AutoplayBotTest : public ::testing::Test {
  protected:
    /// A free fight that has begun, the computer's fighter standing still `gap` away, the bot
    /// switched on from this frame with its clocks full.
    void begin(float gap, FightChoice choice = {}) {
        AutoplayBot::enabled = false; // kept off while the fighters fall to the floor
        w().choose(choice);
        w().open();
        ASSERT_FALSE(HasFatalFailure());
        w().untilBegun();
        ASSERT_FALSE(HasFatalFailure());
        w().ai().AiOrPlayer = "Standing";
        w().placeFighters(gap);
        w().e().runFrames(2);
        w().bot().roll = faces.roller();
        AutoplayBot::enabled = true;
    }
    void seconds(float s) { w().e().runFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    /// Runs frames until `done` holds, at most `limit` seconds; false if it never did.
    bool until(const std::function<bool()>& done, float limit) {
        for (int i = 0; i < static_cast<int>(limit * 60.0f) && !done(); ++i) {
            w().e().runFrames(1);
        }
        return done();
    }
    float stickX() { return game::JoyStick::instance->inputVector.x; }
    float playerX() { return w().playerObject().worldPosition().x; }
    /// Pointer events the bot sent that reached this frame's input.
    int botEventsThisFrame() {
        int n = 0;
        for (const auto& r : w().e().input().pointerEvents()) {
            n += r.pointerId >= AutoplayBot::kStickPointer &&
                         r.pointerId <= AutoplayBot::kSpecialPointer
                     ? 1
                     : 0;
        }
        return n;
    }

    AutoplayWorld& w() { return *world; }
    /// A new world for a second fight in one test; the old one goes first, since it switches
    /// the bot off and drops the log capture when it goes.
    void freshWorld() {
        world.reset();
        world = std::make_unique<AutoplayWorld>();
    }

    std::unique_ptr<AutoplayWorld> world = std::make_unique<AutoplayWorld>();
    Faces faces;
};

TEST_F(AutoplayBotTest, DoesNothingUntilSwitchedOnForAllOrForItself) {
    begin(17.0f);
    AutoplayBot::enabled = false;
    const float x = playerX();
    int events = 0;
    for (int i = 0; i < 60; ++i) {
        w().e().runFrames(1);
        events += botEventsThisFrame();
    }
    EXPECT_EQ(events, 0);
    EXPECT_EQ(playerX(), x);
    EXPECT_EQ(stickX(), 0.0f);

    w().bot().playing = true; // this bot alone, the class-wide switch still off
    seconds(0.2f);            // 0.9 of the 2 units to walk before range
    EXPECT_EQ(stickX(), 1.0f);
    EXPECT_GT(playerX(), x);
}

TEST_F(AutoplayBotTest, WalksInStopsAtRangeThenClosesInAndFightsUpClose) {
    // A six at range does nothing until the fifth decision, and never restarts the clock, so
    // the bot decides on five frames running and then closes in; up close a six kicks.
    begin(17.0f);
    seconds(0.2f); // 0.9 of the 2 units to walk before range
    EXPECT_EQ(stickX(), 1.0f) << "pushed straight right, from afar";
    ASSERT_TRUE(until([&] { return w().gap() < game::FightTactics::kWalkInGap; }, 3.0f));
    bool stoppedAtRange = false;
    ASSERT_TRUE(until(
        [&] {
            stoppedAtRange = stoppedAtRange || stickX() == 0.0f;
            return w().gap() < 12.0f;
        },
        3.0f))
        << "never closed in";
    EXPECT_TRUE(stoppedAtRange) << "the first ranged decision stops the walk";
    EXPECT_EQ(w().bot().decisionsSinceClosingIn, 0);
    ASSERT_TRUE(until([&] { return w().gap() < game::FightTactics::kCloseRangeGap; }, 4.0f));
    seconds(0.2f);
    EXPECT_EQ(stickX(), 0.0f) << "stands at close range";
    EXPECT_GE(w().gap(), 3.6f);
    EXPECT_TRUE(until([&] { return w().ai().health < 100.0f; }, 2.0f)) << "no blow landed";
}

TEST_F(AutoplayBotTest, HoldsTheBlockUntilTheNextDecisionThenAttacks) {
    faces.next = {4, 1}; // close range, free fight level 1: block, then punch
    faces.rest = 4;      // and blocks from then on
    begin(3.8f);
    seconds(0.15f);
    EXPECT_TRUE(w().button("/Canvas/BlockButton").pressed());
    EXPECT_TRUE(w().player().block);
    seconds(0.3f);
    EXPECT_TRUE(w().player().block) << "a block lasts until the next decision";
    ASSERT_TRUE(until([&] { return !w().player().block; }, 0.3f));
    EXPECT_FALSE(w().button("/Canvas/BlockButton").pressed());
    EXPECT_TRUE(until([&] { return w().ai().health < 100.0f; }, 1.0f))
        << "the attack after the block did not land";
}

TEST_F(AutoplayBotTest, LaunchesTheSpecialOnlyWhileItsButtonIsLit) {
    faces.next = {1, 1}; // at range, level 2: the special when ready, a block when not
    begin(8.0f);
    seconds(0.1f);
    EXPECT_FALSE(w().player().specialready) << "the special was launched";
    EXPECT_FALSE(w().button("/Canvas/SpecialButton").interactable);
    EXPECT_FALSE(w().player().block);
    seconds(2.1f);
    EXPECT_TRUE(w().player().block) << "with the button greyed the same roll blocks";
    EXPECT_FALSE(w().player().specialready);
}

TEST_F(AutoplayBotTest, WaitsOutThePauseAndLetsGoWhenTheFightIsOver) {
    begin(17.0f);
    GameManager::pause = true;
    int events = 0;
    for (int i = 0; i < 60; ++i) {
        w().e().runFrames(1);
        events += botEventsThisFrame();
    }
    EXPECT_EQ(events, 0) << "no decisions while paused";
    GameManager::pause = false;
    seconds(0.2f);
    EXPECT_EQ(stickX(), 1.0f);
    GameManager::gameEnd = true;
    seconds(0.1f);
    EXPECT_EQ(stickX(), 0.0f) << "the stick is let go once the fight is over";
}

TEST_F(AutoplayBotTest, RetriesFromTheEndPanelOnlyInADemo) {
    for (bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "demo" : "soak");
        freshWorld();
        faces = Faces{{}, 1}; // punch after punch
        begin(3.8f);
        AutoplayBot::keepPlaying = demo;
        w().ai().health = 1.0f;
        ASSERT_TRUE(until([&] { return w().manager().completefight; }, 5.0f));
        EXPECT_EQ(GameManager::winner, "player");
        const engine::Link<AutoplayBot> firstBot = &w().bot();
        seconds(w().bot().retryDelay + 0.5f);
        EXPECT_EQ(firstBot.get() == nullptr, demo) << "retry starts a new fight scene";
        if (demo) {
            EXPECT_EQ(w().player().health, 100.0f);
            EXPECT_FALSE(w().manager().completefight);
        }
    }
}

TEST_F(AutoplayBotTest, TapsThroughTheTutorialOfTheFirstCampaignFight) {
    FightChoice first;
    first.campaign = true;
    first.fightNumber = "FightOne";
    first.tutorialDone = false;
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "bot on" : "bot off");
        freshWorld();
        AutoplayBot::enabled = on;
        w().choose(first);
        w().open();
        seconds(8.0f);
        EXPECT_EQ(game::TutorialManager::tutorialCompleted, on);
        EXPECT_EQ(game::CharacterSounds::gamestarts, on);
        EXPECT_EQ(w().store().getInt(game::keys::kTutorial.name), on ? 1 : 0);
    }
}

TEST(AutoplayInTheExecutable, PlaysFightAfterFightHeadlessWithTheFlag) {
    testing_support::TempFolder dir;
    const std::string exe = BB_GAME_EXE;
    const std::string data = " --data-dir " + dir.path().string();
    for (const char* pref :
         {"ArcadeOrNormal string Normal", "FighterChoose int 4", "FighterOponent int 12",
          "Background int 7", "SoundOFFON string OFF"}) {
        ASSERT_EQ(std::system((exe + " prefs set " + pref + data + " > /dev/null").c_str()), 0);
    }
    auto fightsStarted = [&](const std::string& flag) {
        const auto log = dir.path() / "log.txt";
        const std::string run = exe + " --headless --scene GameScene --frames 20000" + flag + data +
                                " > " + log.string() + " 2>&1";
        EXPECT_EQ(std::system(run.c_str()), 0);
        std::stringstream text;
        text << std::ifstream(log).rdbuf();
        const std::string s = text.str();
        EXPECT_EQ(s.find("] error:"), std::string::npos) << s;
        int n = 0;
        for (auto at = s.find("the bot plays"); at != std::string::npos;
             at = s.find("the bot plays", at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(fightsStarted(""), 0);
    // 20,000 frames are 333 s of game time: fights last 60 to 140 s.
    EXPECT_GE(fightsStarted(" --autoplay"), 2) << "the demo did not go on to a second fight";
}

} // namespace
