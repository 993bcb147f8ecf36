// A fight played headless (keys, touches and pad buttons from a script, a different pattern
// for each seed) is recorded on its own; played back with --replay, in a data folder that
// holds the same choices, it ends in the same dump byte for byte. Watching stores nothing.
#include "support/FightScript.h"
#include "support/TempFolder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string exe() {
    return std::string("'") + BB_GAME_EXE + "'";
}

int run(const std::string& args, const fs::path& data) {
    const std::string command =
        exe() + " " + args + " --data-dir '" + data.string() + "' > /dev/null 2>&1";
    return std::system(command.c_str());
}

std::string prefsList(const fs::path& data) {
    const fs::path out = data / "prefs.txt";
    EXPECT_EQ(std::system((exe() + " prefs list --data-dir '" + data.string() + "' > '" +
                           out.string() + "' 2>&1")
                              .c_str()),
              0);
    return readAll(out);
}

void setPrefs(const fs::path& data, const std::vector<std::string>& prefs) {
    for (const std::string& pref : prefs) {
        ASSERT_EQ(run("prefs set " + pref, data), 0) << pref;
    }
}

struct Fight {
    const char* name;
    std::vector<std::string> prefs;
    /// The scene the run starts on, and the script's way from it into the fight.
    const char* scene;
    const char* intoTheFight;
    /// The scene the fight is fought in, and whether it ends (a practice fight never does).
    const char* fightScene;
    bool ends;
};

std::string fightScript(const Fight& fight, std::uint32_t seed, const fs::path& dump) {
    const bool versus = std::string(fight.scene) == "VersusFight";
    return fight.intoTheFight +
           (versus ? testing_support::versusFightScript(seed)
                   : testing_support::fightScript(seed)) +
           "dump " + dump.string() + "\n";
}

const std::vector<Fight>& fights() {
    static const std::vector<Fight> list = {
        {"campaign",
         {"ArcadeOrNormal string Arcade", "FightNumber string FightOne", "ArcadeChosen int 1",
          "ArcadeFighterChoose int 5", "ArcadeOponent int 14", "Party string Republican",
          "tutorial int 1", "SoundOFFON string OFF"},
         "GameScene",
         "",
         "GameScene",
         true},
        {"free",
         {"ArcadeOrNormal string Normal", "FighterChoose int 3", "FighterOponent int 8",
          "Background int 2", "tutorial int 1", "SoundOFFON string OFF"},
         "GameScene",
         "",
         "GameScene",
         true},
        // Two players on one device, over a campaign under way: keys, pads and touch of both.
        {"versus",
         {"ArcadeOrNormal string Arcade", "FightNumber string FightTwo", "VersusFighterOne int 6",
          "VersusFighterTwo int 6", "VersusArena int 9", "tutorial int 1", "SoundOFFON string OFF"},
         "VersusFight",
         "",
         "VersusFight",
         true},
        // Through the options screen's START, as a player asks for it: the request is no
        // stored value, the replay carries it.
        {"practice",
         {"ArcadeOrNormal string Normal", "FighterChoose int 6", "FighterOponent int 2",
          "tutorial int 1", "SoundOFFON string OFF", "PracticeDummy int 3", "PracticeLevel int 4"},
         "PracticeOptions",
         "frames 10\ntap StartButton\nframes 2\n",
         "GameScene",
         false},
    };
    return list;
}

class ReplayPlaybackTest : public ::testing::TestWithParam<std::tuple<Fight, std::uint32_t>> {};

TEST_P(ReplayPlaybackTest, ARecordedFightReplaysToTheSameEndDumpAndWatchingStoresNothing) {
    const auto& [fight, seed] = GetParam();
    testing_support::TempFolder played;
    setPrefs(played.path(), fight.prefs);
    const fs::path script = played.path() / "fight.txt";
    const fs::path playedDump = played.path() / "played.json";
    std::ofstream(script) << fightScript(fight, seed, playedDump);
    ASSERT_EQ(run(std::string("--headless --scene ") + fight.scene + " --seed " +
                      std::to_string(seed) + " --script '" + script.string() + "'",
                  played.path()),
              0);
    const fs::path kept = played.path() / "replays" / "replay-1.bbreplay";
    ASSERT_TRUE(fs::exists(kept)) << "the fight was not kept";

    // Watched where the same choices are stored, and nothing else.
    testing_support::TempFolder watched;
    setPrefs(watched.path(), fight.prefs);
    const std::string before = prefsList(watched.path());
    const fs::path watchedDump = watched.path() / "watched.json";
    ASSERT_EQ(
        run("--headless --replay '" + kept.string() + "' --dump '" + watchedDump.string() + "'",
            watched.path()),
        0);

    const std::string playedText = readAll(playedDump);
    const auto end = nlohmann::json::parse(playedText);
    EXPECT_EQ(end["scene"], fight.fightScene);
    EXPECT_EQ(end["classFields"]["GameManager.gameEnd"], fight.ends) << "the end differs";
    EXPECT_TRUE(playedText == readAll(watchedDump)) << "the watched fight differs";
    EXPECT_EQ(prefsList(watched.path()), before) << "watching stored something";
    EXPECT_FALSE(fs::exists(watched.path() / "replays")) << "watching recorded itself";
}

INSTANTIATE_TEST_SUITE_P(
    ManySeeds, ReplayPlaybackTest,
    ::testing::Combine(::testing::ValuesIn(fights()),
                       ::testing::Values(3u, 17u, 101u, 2024u, 40503u, 777777u)),
    [](const ::testing::TestParamInfo<std::tuple<Fight, std::uint32_t>>& info) {
        return std::string(std::get<0>(info.param).name) + "_seed" +
               std::to_string(std::get<1>(info.param));
    });

TEST(ReplayRefusalTest, AReplayThatCannotBePlayedIsRefusedWithItsReason) {
    testing_support::TempFolder dir;
    const fs::path file = dir.path() / "fight.bbreplay";
    std::ofstream(file, std::ios::binary) << "BBRP\x01\x05"
                                          << "0.0.1" << std::string(40, 'x');
    const fs::path said = dir.path() / "said.txt";
    const int code =
        std::system((exe() + " --headless --replay '" + file.string() + "' --data-dir '" +
                     dir.path().string() + "' > '" + said.string() + "' 2>&1")
                        .c_str());
    EXPECT_NE(code, 0);
    const std::string text = readAll(said);
    EXPECT_NE(text.find("cannot play the replay: " + file.string() + ": the replay is damaged"),
              std::string::npos)
        << text;
    EXPECT_EQ(prefsList(dir.path()), "") << "a refused replay stored something";
}

} // namespace
