// A whole campaign fight, played headless by the autoplay bot from a script, ends in the same
// dump byte for byte whenever the seed and the script are the same; another seed plays
// another fight.
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

namespace {

std::string runCampaignFight(const std::string& seed) {
    testing_support::TempFolder dir;
    const std::string exe = std::string("'") + BB_GAME_EXE + "'";
    const std::string data = " --data-dir '" + dir.path().string() + "'";
    for (const char* pref :
         {"ArcadeOrNormal string Arcade", "FightNumber string FightOne", "ArcadeChosen int 1",
          "ArcadeFighterChoose int 5", "ArcadeOponent int 14", "Party string Republican",
          "tutorial int 1", "SoundOFFON string OFF"}) {
        EXPECT_EQ(std::system((exe + " prefs set " + pref + data + " > /dev/null").c_str()), 0);
    }
    const auto script = dir.path() / "fight.txt";
    const auto dump = dir.path() / "end.json";
    // Long enough for any fight to reach its end panel (fights last 60 to 140 s).
    std::ofstream(script) << "frames 60\nwait 170\ndump " << dump.string() << "\n";
    const std::string run = exe + " --headless --scene GameScene --autoplay --seed " + seed +
                            " --script '" + script.string() + "'" + data + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(run.c_str()), 0) << run;
    std::ifstream in(dump, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DeterminismTest, TheSameSeedAndScriptGiveTheSameDumpOverACampaignFight) {
    const std::string first = runCampaignFight("11");
    const std::string second = runCampaignFight("11");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second) << "the two runs' dumps differ";

    const auto end = nlohmann::json::parse(first);
    EXPECT_EQ(end["classFields"]["GameManager.gameEnd"], true) << "the fight had not ended";
    bool timeStored = false;
    for (const auto& entry : end["store"]) {
        timeStored = timeStored || entry["key"] == "FightOne";
    }
    EXPECT_TRUE(timeStored) << "the campaign fight stored no result";

    EXPECT_NE(runCampaignFight("12"), first) << "the dump does not show the fight";
}

} // namespace
