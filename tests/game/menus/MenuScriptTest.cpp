// The menus end to end through the game's executable and automation scripts, on an asset
// folder made of the built art, sound and data, the menu scenes, and empty stand-ins for the
// screens beyond the menus.
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class MenuScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path built = testing_support::builtAssets();
        assets = root.path() / "assets";
        data = root.path() / "data";
        fs::create_directories(assets / "scenes");
        fs::create_directories(data);
        for (const char* folder : {"art", "sound", "voice", "video", "fonts", "data"}) {
            fs::create_directory_symlink(built / folder, assets / folder);
        }
        for (const char* scene :
             {"IntroVideo", "IntroScene", "FirstScene", "Settings", "AboutUs"}) {
            const std::string file = std::string(scene) + ".json";
            fs::create_symlink(built / "scenes" / file, assets / "scenes" / file);
        }
        for (const char* scene : {"ChooseCampaignFighter", "ArcadeScene", "ChooseACharacter",
                                  "PracticeOptions", "VersusFighterOne", "Replays"}) {
            std::ofstream(assets / "scenes" / (std::string(scene) + ".json"))
                << R"({"scene": ")" << scene << R"(", "objects": []})";
        }
    }

    /// Runs the game from its start-up scene with a script; the exit code and the output.
    std::pair<int, std::string> run(const std::string& script, const std::string& extra = "") {
        const fs::path file = root.path() / "script.txt";
        std::ofstream(file) << script;
        const fs::path out = root.path() / "out.txt";
        const std::string command = std::string("'") + BB_GAME_EXE + "' --headless --assets '" +
                                    assets.string() + "' --data-dir '" + data.string() +
                                    "' --script '" + file.string() + "' " + extra + " > '" +
                                    out.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
    }

    /// The stored preferences of the last run's dump, by key.
    nlohmann::json stored() {
        std::ifstream in(root.path() / "dump.json");
        const auto dump = nlohmann::json::parse(in);
        nlohmann::json byKey;
        for (const auto& e : dump["store"]) {
            byKey[e["key"].get<std::string>()] = e["value"];
        }
        return byKey;
    }

    std::string dumpOption() { return "--dump '" + (root.path() / "dump.json").string() + "'"; }

    testing_support::TempFolder root;
    fs::path assets;
    fs::path data;
};

TEST_F(MenuScriptTest, AFreshInstallWatchesTheFilmAndStartsACampaign) {
    const auto [code, output] = run(R"(
frames 1
expect-scene IntroVideo
frames 1
expect-scene FirstScene
tap CampaignButton
frames 1
tap RepublicanButton
frames 1
expect-scene ChooseCampaignFighter
)",
                                    dumpOption());
    ASSERT_EQ(code, 0) << output;
    const auto store = stored();
    EXPECT_EQ(store["Party"], "Republican");
    EXPECT_EQ(store["ArcadeOrNormal"], "Arcade");
    EXPECT_EQ(store["FirstCampaignScreen"], 0);
}

TEST_F(MenuScriptTest, ACampaignUnderWayIsWelcomedBackOnTheIntroScreen) {
    ASSERT_EQ(run("frames 3\nexpect-scene FirstScene\n").first, 0);
    // What the campaign fighter selection leaves behind once a fighter is chosen.
    const std::string prefs = std::string("'") + BB_GAME_EXE + "' prefs --data-dir '" +
                              data.string() + "' set ArcadeChosen int 1 > /dev/null";
    ASSERT_EQ(std::system(prefs.c_str()), 0);

    const auto [code, output] = run(R"(
frames 1
expect-scene IntroScene
tap PlayButton
frames 1
expect-scene ArcadeScene
)",
                                    dumpOption());
    ASSERT_EQ(code, 0) << output;
    EXPECT_NE(output.find("a campaign is under way"), std::string::npos) << output;
    EXPECT_EQ(stored()["FirstCampaignScreen"], 1);

    // The main menu's campaign button now leads straight to the map too.
    const auto direct = run("frames 1\ntap CampaignButton\nframes 1\nexpect-scene ArcadeScene\n",
                            "--scene FirstScene");
    EXPECT_EQ(direct.first, 0) << direct.second;
}

TEST_F(MenuScriptTest, TheFreeFightOpensOnceACampaignHasBeenWon) {
    ASSERT_EQ(run("frames 3\ntap OneVsOneButton\nframes 1\nexpect-scene FirstScene\n").first, 0);
    const std::string prefs = std::string("'") + BB_GAME_EXE + "' prefs --data-dir '" +
                              data.string() + "' set bestscore float 612.4 > /dev/null";
    ASSERT_EQ(std::system(prefs.c_str()), 0);
    const auto [code, output] = run(
        "frames 3\ntap OneVsOneButton\nframes 1\nexpect-scene ChooseACharacter\n", dumpOption());
    ASSERT_EQ(code, 0) << output;
    EXPECT_EQ(stored()["ArcadeOrNormal"], "Normal");
}

TEST_F(MenuScriptTest, LeavingTheGameEndsTheRun) {
    const auto [code, output] = run(R"(
frames 3
tap ExitButton
frames 1
tap YesButton
frames 1
frames 100
expect-scene Nowhere
)");
    // The run stops at the quit, so the impossible expectation after it is never reached.
    EXPECT_EQ(code, 0) << output;
}

} // namespace
