// Faults during play, on the real game: a kill right after a campaign win, and a disk that
// fills up while the player changes settings. Nothing committed is lost and the game runs on.
#include "engine/runtime/Engine.h"
#include "engine/runtime/Modules.h"
#include "engine/runtime/ScriptRunner.h"
#include "engine/storage/Database.h"
#include "engine/storage/Store.h"
#include "game/GameComponents.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"
#include "tests/engine/storage/FailingVfs.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The tests disturb a running game and then check what it left behind: a kill once a win is
// committed, a disk that refuses writes, and stop signals. Two of them fork the built executable
// and watch its store file from the parent process. SettingsOnAFillingDisk runs the engine inside
// the test process instead, where its FailingVfs can make the writes fail. Saved values are read
// back through a separate connection or a newly opened store, so that the check sees the file and
// not the game's memory.
const std::vector<std::string> kCampaignFight = {"ArcadeOrNormal string Arcade",
                                                 "FightNumber string FightOne",
                                                 "ArcadeFighterChoose int 2",
                                                 "ArcadeOponent int 11",
                                                 "Party string Democratic",
                                                 "ArcadeChosen int 1",
                                                 "tutorial int 1",
                                                 "SoundOFFON string OFF",
                                                 "FightTwo float 0"};

// Each entry is a key, a type and a value, left unquoted so that the shell splits it into three
// arguments; a value with a space in it would not fit.
void setPrefs(const std::filesystem::path& dataDir, const std::vector<std::string>& prefs) {
    for (const std::string& pref : prefs) {
        const std::string command = std::string("'") + BB_GAME_EXE + "' prefs set " + pref +
                                    " --data-dir '" + dataDir.string() + "' > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
}

// The committed fight time of the first campaign fight, or 0 while it has none.
double committedFightTime(engine::Database& reader) {
    std::string time;
    // The number arrives as text and is converted here; when the query yields nothing, the result
    // is 0, which callers read as no win yet.
    return reader.queryText("SELECT real_value FROM preferences WHERE key = 'FightOne'", time)
               ? std::atof(time.c_str())
               : 0.0;
}

TEST(FaultInjectionTest, AKillRightAfterACampaignWinLosesNoCommittedValue) {
    testing_support::TempFolder dir;
    setPrefs(dir.path(), kCampaignFight);
    const auto file = dir.path() / engine::kStoreFileName;

    // Forked rather than run through std::system, so that the pid is the game's own and the kill
    // hits it and not a shell.
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        // The seed's fight is a win for the bot; the frames go on long past it.
        execl(BB_GAME_EXE, BB_GAME_EXE, "--headless", "--scene", "GameScene", "--autoplay",
              "--seed", "3", "--frames", "10000000", "--data-dir", dir.path().c_str(),
              static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit keeps the child from running the destructors and exit
        // handlers it copied from the parent.
        _exit(127);
    }
    engine::Database reader;
    // Opened read-only, so that watching cannot change what the game commits.
    ASSERT_TRUE(reader.open(file, engine::Database::ReadOnly));
    double seen = 0.0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // FightOne is not among the preferences set above, so a value above 0 can only come from the
    // fight. The loop does not sleep, which puts the kill as close to the commit as possible.
    while ((seen = committedFightTime(reader)) <= 0.0 &&
           std::chrono::steady_clock::now() < giveUp) {
    }
    // SIGKILL cannot be caught, so no closing code of the game runs. It is sent before any check
    // of the result, so that a failed check leaves no game running.
    kill(game, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    // Closed first, so that the store opened below meets the file as the killed game left it.
    reader.close();
    // A game that ended before the kill shows up here as a normal exit, and such a run would prove
    // nothing about a kill.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself, status " << status;
    ASSERT_GT(seen, 0.0) << "no win was committed within a minute";

    // Capturing starts before the store is opened, so that any complaint about the file left
    // behind is caught.
    testing_support::LogCapture log;
    auto store = engine::Store::open(file);
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    // The two values come by different ways, one as text through atof and one through getFloat,
    // hence the small tolerance.
    EXPECT_NEAR(store->getFloat("FightOne"), seen, 1e-3);
    EXPECT_EQ(store->getString("FightNumber"), "FightOne");
    EXPECT_EQ(store->getInt("ArcadeFighterChoose"), 2);
    EXPECT_EQ(store->getInt("ArcadeOponent"), 11);
    EXPECT_EQ(store->getString("Party"), "Democratic");
    EXPECT_EQ(store->getInt("tutorial"), 1);
    // Its stored value is 0, so only hasKey is asked: it tells a kept zero from a lost key.
    EXPECT_TRUE(store->hasKey("FightTwo"));
}

class SettingsOnAFillingDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        // Kept out of startGame, which a test may call again to restart the game in the same
        // process.
        game::registerGameComponents();
        startGame();
    }
    // Each call opens the same store file, so a second engine finds what the first one saved.
    void startGame() {
        engine::EngineConfig config;
        config.assetDir = testing_support::builtAssets();
        config.storeFile = file;
        game = std::make_unique<engine::Engine>(config);
        engine::installEngineSystems(*game);
    }
    // The runner is new for each call, but the game is not: scene and settings carry over from one
    // script to the next.
    void run(const std::string& script) {
        engine::ScriptRunner runner(*game);
        std::string error;
        ASSERT_TRUE(runner.runText(script, "fault script", error)) << error;
    }

    testing_support::TempFolder dir;
    std::filesystem::path file = dir.path() / engine::kStoreFileName;
    engine::testing::FailingVfs disk;
    // Declared last and so destroyed first, while the disk and the folder it uses still exist.
    std::unique_ptr<engine::Engine> game;
};

TEST_F(SettingsOnAFillingDisk, TheGameRunsOnAndSavesOnceThereIsRoomAgain) {
    const std::string sound = "SoundSwitch";
    ASSERT_TRUE(game->loadSceneNow("FirstScene"));
    run("frames 2\ntap SettingsButton\nframes 2\nexpect-scene Settings\n");

    testing_support::LogCapture log;
    disk.fillDisk(dir.path());
    run("tap " + sound + "\nframes 2\n");
    // The change holds in memory although it could not be written; persistent() is what reports
    // the difference.
    EXPECT_EQ(game->store().getString("SoundOFFON"), "OFF");
    EXPECT_FALSE(game->store().persistent());
    // Two more taps go to ON and back to OFF, so the setting changes again while nothing can be
    // saved.
    run("tap " + sound + "\nframes 2\ntap " + sound + "\nframes 2\n");
    // Out and back in: two scene loads that find the disk still full.
    run("tap BackButton\nframes 2\nexpect-scene FirstScene\ntap SettingsButton\nframes 2\n"
        "expect-scene Settings\n");
    // Shows that the fault really struck; without it the test could pass on a disk that had room.
    EXPECT_GT(disk.failedWrites(), 0);
    EXPECT_EQ(game->store().getString("SoundOFFON"), "OFF");
    int storeLines = 0;
    for (const std::string& line : log.lines()) {
        storeLines += line.find("prefs:") != std::string::npos;
    }
    EXPECT_EQ(storeLines, 1) << "one line for the failure, none for the retries";

    disk.freeDisk();
    // No switch is tapped here, so the saving has to come from the scene load and not from a new
    // change.
    run("tap BackButton\nframes 2\nexpect-scene FirstScene\n");
    EXPECT_TRUE(game->store().persistent());
    {
        // Asks the file itself, since the game's store answered OFF even while nothing could be
        // written. The block closes the reader before the game goes on.
        engine::Database reader;
        std::string saved;
        ASSERT_TRUE(reader.open(file, engine::Database::ReadOnly));
        ASSERT_TRUE(
            reader.queryText("SELECT text_value FROM preferences WHERE key = 'SoundOFFON'", saved));
        EXPECT_EQ(saved, "OFF") << "the scene load saved what was set while the disk was full";
    }
    run("tap SettingsButton\nframes 2\ntap " + sound + "\nframes 2\n");
    EXPECT_EQ(game->store().getString("SoundOFFON"), "ON");

    // The old engine must be gone before the new one starts. Assigning over it in startGame would
    // build the second while the first still had the file open.
    game.reset();
    startGame();
    EXPECT_EQ(game->store().getString("SoundOFFON"), "ON");
    EXPECT_TRUE(game->store().persistent());
}

} // namespace

// Ended from outside (Ctrl+C, `kill`, a closed terminal), the game quits as from its own exit
// control: exit status 0, and the store closed, which removes its log and index.
TEST(FaultInjectionTest, AStopSignalEndsTheRunCleanlyInAWindowAndHeadless) {
    for (const bool headless : {true, false}) {
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(std::string(headless ? "headless" : "window") + ", signal " +
                         std::to_string(signal));
            testing_support::TempFolder dir;
            const auto file = dir.path() / engine::kStoreFileName;
            const pid_t game = fork();
            ASSERT_GE(game, 0);
            if (game == 0) {
                // The arguments point into strings that live until execv replaces the process, and
                // the list must end with a null pointer.
                std::vector<const char*> args = {BB_GAME_EXE, "--scene", "FirstScene", "--data-dir",
                                                 dir.path().c_str()};
                if (headless) {
                    args.push_back("--headless");
                }
                args.push_back(nullptr);
                execv(BB_GAME_EXE, const_cast<char* const*>(args.data()));
                _exit(127);
            }
            // Signalled once the store is open and a few frames have run.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            // If the index file never appears, the wait ends after 30 seconds and the signal is
            // sent all the same, so a stuck start is not left waiting unsignalled.
            while (!std::filesystem::exists(file.string() + "-shm") &&
                   std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            kill(game, signal);
            int status = 0;
            ASSERT_EQ(waitpid(game, &status, 0), game);
            // A game without a handler would be ended by the signal itself; WIFEXITED is then
            // false and the check fails, although the process is gone.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
            EXPECT_TRUE(std::filesystem::exists(file));
            EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal"));
            EXPECT_FALSE(std::filesystem::exists(file.string() + "-shm"));
        }
    }
}
