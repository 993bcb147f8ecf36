// Every operation that writes several keys, interrupted at each of its writes: the process
// killed there, or that write and every later one failing as a broken device's would. After
// each, the saved keys are those from before the operation or those from after it, never a
// mix; after an I/O error the game, once writes work again, saves the whole operation.
//
// The operations run in the real scenes through the calls their controls make.
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Modules.h"
#include "engine/storage/Store.h"
#include "game/GameComponents.h"
#include "game/menus/ArcadeManager.h"
#include "game/menus/CampaignFighterManager.h"
#include "game/menus/ControlsManager.h"
#include "game/menus/FirstSceneManager.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"
#include "tests/engine/storage/FailingVfs.h"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using engine::Store;
using engine::testing::FailingVfs;
using Fault = FailingVfs::Fault;

// One row of the test's table: `before` is written to a store file, the game starts in `scene` on
// that file, and the writes `run` then makes are counted and interrupted one by one.
struct Operation {
    const char* name;
    const char* scene;
    // The saved state the operation starts from: "key int 1", "key float 2.5", "key string x".
    std::vector<std::string> before;
    // Called with the scene loaded and one frame run. The rows that use find dereference its
    // result at once, so `scene` must contain the component they ask for.
    std::function<void(engine::Engine&)> run;
};

// Gives the first match in the world's object order, or null when no object carries a T.
template <class T> T* find(engine::Engine& e) {
    for (engine::Object* object : e.world().allObjects()) {
        if (T* component = object->getComponent<T>()) {
            return component;
        }
    }
    return nullptr;
}

// A won campaign with every screen seen: the reset has the most to undo.
std::vector<std::string> wonCampaign() {
    std::vector<std::string> prefs = {"ArcadeOrNormal string Normal",
                                      "Party string Democratic",
                                      "ArcadeChosen int 1",
                                      "ArcadeFighterChoose int 2",
                                      "ArcadeOponent int 10",
                                      "FightNumber string Complete",
                                      "campaigncomplete int 1",
                                      "FirstCampaignScreen int 1",
                                      "FirstScreen int 1",
                                      "SecondScreen int 1",
                                      "ThirdScreen int 1",
                                      "bestscore float 900",
                                      "tutorial int 1",
                                      "SoundOFFON string OFF"};
    const char* fights[] = {"FightOne", "FightTwo",   "FightThree", "FightFour", "FightFive",
                            "FightSix", "FightSeven", "FightEight", "FightNine"};
    // All nine fights get a time, which brings the list to 14 + 9 = 23 keys.
    for (const char* fight : fights) {
        prefs.push_back(std::string(fight) + " float 31.5");
    }
    return prefs;
}

const std::vector<Operation>& operations() {
    // Built on the first call and kept for the run, so the references the tests take into it stay
    // valid and the instantiation below can ask for its size at any time.
    static const std::vector<Operation> all = {
        {"the map's reset", "ArcadeScene", wonCampaign(),
         [](engine::Engine& e) { find<game::ArcadeManager>(e)->ResetYES(); }},
        {"the map's play",
         "ArcadeScene",
         {"ArcadeOrNormal string Normal", "Party string Democratic", "ArcadeChosen int 1",
          "ArcadeFighterChoose int 2", "FightNumber string FightThree", "FightOne float 20",
          "FightTwo float 25", "FightThree float 30", "FirstCampaignScreen int 1",
          "FirstScreen int 1", "SoundOFFON string OFF"},
         [](engine::Engine& e) { find<game::ArcadeManager>(e)->improvedPlayArcadeButton(); }},
        {"a new campaign's party",
         "FirstScene",
         {"ArcadeOrNormal string Normal", "Party string Democratic", "FirstCampaignScreen int 1",
          "SoundOFFON string OFF"},
         [](engine::Engine& e) { find<game::FirstSceneManager>(e)->chosenParty("Republican"); }},
        {"a new campaign's fighter",
         "ChooseCampaignFighter",
         {"ArcadeOrNormal string Arcade", "Party string Republican", "ArcadeChosen int 0",
          "ArcadeFighterChoose int 0", "FirstCampaignScreen int 1", "SoundOFFON string OFF"},
         [](engine::Engine& e) {
             auto* chooser = find<game::CampaignFighterManager>(e);
             // The pick and the play button count as one operation, so a file holding a state
             // between the two that matches neither end fails the test.
             chooser->onButtonClick(3);
             chooser->playBtn();
         }},
        {"the controls panel's reset",
         "Controls",
         {"BindJumpKey string w", "BindAttackKey string u", "BindAttackPad string pad_y",
          "BindSpecialPad string pad_x", "BindPauseKey string o", "SoundOFFON string OFF"},
         [](engine::Engine& e) { find<game::ControlsManager>(e)->ResetBtn(); }},
        {"prefs reset", "FirstScene", wonCampaign(),
         [](engine::Engine& e) {
             e.store().clear();
             e.store().saveNow();
         }},
    };
    return all;
}

void writePrefs(const std::filesystem::path& file, const std::vector<std::string>& prefs) {
    auto store = Store::open(file);
    // Declared after `store`, so the batch ends before the store is closed on return.
    const Store::Batch batch(*store);
    for (const std::string& pref : prefs) {
        std::istringstream words(pref);
        std::string key, kind, value;
        // Splits at white space, so a value must be a single word: "FightOne float 31.5" gives the
        // key FightOne, the kind float and the value 31.5. Any kind other than int or float is
        // stored as a string.
        words >> key >> kind >> value;
        if (kind == "int") {
            store->setInt(key, std::stoi(value));
        } else if (kind == "float") {
            store->setFloat(key, std::stof(value));
        } else {
            store->setString(key, value);
        }
    }
}

// States are compared as this text, so it has to show the kind as well as the value: a key x
// holding 1 reads x=1 as an integer, x=1f as a float and x="1" as a string.
std::string describe(const Store& store) {
    std::ostringstream text;
    for (const Store::Entry& entry : store.entries()) {
        text << entry.key << '=';
        switch (entry.kind) {
        case Store::Kind::Int:
            text << entry.intValue;
            break;
        case Store::Kind::Float:
            text << entry.floatValue << 'f';
            break;
        case Store::Kind::String:
            text << '"' << entry.stringValue << '"';
            break;
        }
        text << ' ';
    }
    return text.str();
}

// The game on the prepared file, in the operation's scene after its first frame.
std::unique_ptr<engine::Engine> startGame(const Operation& op, const std::filesystem::path& file) {
    engine::EngineConfig config;
    config.assetDir = testing_support::builtAssets();
    config.headless = true;
    // A fixed seed gives each start the same random sequence. Write numbers counted in the clean
    // run are used again in the interrupted runs, so the runs must not differ.
    config.seed = 1;
    auto game = std::make_unique<engine::Engine>(config, Store::open(file));
    engine::installEngineSystems(*game);
    if (!game->loadSceneNow(op.scene)) {
        return nullptr;
    }
    game->runFrames(1);
    return game;
}

struct Outcome {
    std::string before, after;
    int writes = 0;
};

// Runs the operation once with nothing failing: the two states it goes between, and how many
// writes it makes.
Outcome cleanRun(const Operation& op, const std::filesystem::path& file) {
    Outcome outcome;
    // Declared before the game, so it exists before the store opens its file and is destroyed only
    // after the game is gone.
    FailingVfs vfs;
    auto game = startGame(op, file);
    if (!game) {
        // The outcome still has 0 writes here, so a scene that fails to load stops the test at its
        // first assertion.
        return outcome;
    }
    outcome.before = describe(game->store());
    // Watching starts after the scene is up, so writes made while loading are not counted. The
    // interrupted runs arm their fault at the same moment, which makes write n here write n there.
    vfs.watch(file.parent_path());
    op.run(*game);
    outcome.writes = vfs.writesSeen();
    // Read from the running store, so this is the state the operation is meant to reach; the
    // interrupted runs compare it with what a reopened file holds.
    outcome.after = describe(game->store());
    return outcome;
}

class CrashPointTest : public ::testing::TestWithParam<std::size_t> {
  protected:
    static void SetUpTestSuite() { game::registerGameComponents(); }

    // A copy of the prepared file in a folder of its own.
    std::filesystem::path freshCopy(testing_support::TempFolder& folder) {
        // Only this one file is copied, so the store that prepared it must be closed by now.
        // writePrefs lets go of its store before it returns.
        const auto file = folder.path() / engine::kStoreFileName;
        std::filesystem::copy_file(prepared.path() / engine::kStoreFileName, file);
        return file;
    }

    // The test framework makes a new fixture for each parameter, so each operation prepares its
    // file in a folder of its own.
    testing_support::TempFolder prepared;
    testing_support::LogCapture log;
};

// A clean run first gives the two allowed states and the number of writes. Each write is then
// interrupted twice, once by a kill and once by an I/O error, each time on a fresh copy of the
// prepared file, so no attempt sees what an earlier one left.
TEST_P(CrashPointTest, EachWriteInterruptedLeavesTheOperationWhollyDoneOrNotAtAll) {
    const Operation& op = operations()[GetParam()];
    SCOPED_TRACE(op.name);
    writePrefs(prepared.path() / engine::kStoreFileName, op.before);
    Outcome clean;
    {
        testing_support::TempFolder folder;
        clean = cleanRun(op, freshCopy(folder));
    }
    ASSERT_GT(clean.writes, 0) << "the operation saved nothing";
    // With equal states, the checks below could not tell an operation that was done from one that
    // was not.
    ASSERT_NE(clean.before, clean.after) << "the operation changed nothing";
    int halfDone = 0;
    // `point` is the number of writes let through before the fault: 0 stops the first write, and
    // with 3 writes the last value, 2, stops the third.
    for (int point = 0; point < clean.writes; ++point) {
        SCOPED_TRACE("interrupted at write " + std::to_string(point + 1) + " of " +
                     std::to_string(clean.writes));
        {
            SCOPED_TRACE("killed");
            testing_support::TempFolder folder;
            const auto file = freshCopy(folder);
            // The kill ends a whole process, so the operation runs in a child and the test
            // survives to inspect the file.
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // Made after the fork, so the open store belongs to the child alone.
                FailingVfs vfs;
                auto game = startGame(op, file);
                if (!game) {
                    // _exit leaves without running the parent's exit handlers or test reporting in
                    // the child. Code 2 means the game did not start and 3 that the operation
                    // finished; on Linux the raw status printed below shows them as 512 and 768.
                    _exit(2);
                }
                vfs.failAfter(folder.path(), point, Fault::Kill);
                op.run(*game);
                _exit(3); // The write that kills was never reached.
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            // Only death by SIGKILL counts; a normal exit or another signal means the intended
            // write was not what stopped the child.
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
            const std::string found = describe(*Store::open(file));
            // The comparison adds 1 for a mixed state, so the summary can report a total even
            // after a failed expectation.
            halfDone += found != clean.before && found != clean.after;
            EXPECT_TRUE(found == clean.before || found == clean.after) << found;
        }
        {
            SCOPED_TRACE("I/O error");
            testing_support::TempFolder folder;
            const auto file = freshCopy(folder);
            FailingVfs vfs;
            auto game = startGame(op, file);
            ASSERT_TRUE(game);
            vfs.failAfter(folder.path(), point, Fault::IoError);
            // Unlike the killed child, the game lives on after the failure and still holds the
            // operation's values to save later.
            op.run(*game);
            // What a restart would find now, and what is saved once writes work again and
            // the next scene load tries.
            const std::string found = describe(*Store::open(file));
            halfDone += found != clean.before && found != clean.after;
            EXPECT_TRUE(found == clean.before || found == clean.after) << found;
            vfs.freeDisk();
            game->store().checkpoint();
            EXPECT_EQ(game->store().unsavedCount(), 0u);
            // The file is opened a second time while the game still runs, so a match shows that
            // the values reached the file and not just the game's memory.
            EXPECT_EQ(describe(*Store::open(file)), clean.after);
        }
    }
    // Each write is interrupted in two ways, hence twice the count: 3 writes make 6 crash points.
    std::cout << "[ crash points ] " << op.name << ": " << clean.writes << " write(s), "
              << 2 * clean.writes << " crash point(s), " << halfDone << " left half-done\n";
}

// The parameter is an index into operations(), so a new row there becomes a test without a change
// here.
INSTANTIATE_TEST_SUITE_P(MultiKeyOperations, CrashPointTest,
                         ::testing::Range<std::size_t>(0, operations().size()));

} // namespace
