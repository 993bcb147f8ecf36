// The executable end to end: a headless run with a dump, the prefs command, and a script
// error that stops the run with its line and a non-zero exit.
#include "support/TestEngine.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

struct RunResult {
    int exitCode = 0;
    std::string output;
};

RunResult runGame(const std::string& args, const std::filesystem::path& dataDir) {
    const auto outFile = dataDir / "output.txt";
    const std::string command = std::string("'") + BB_GAME_EXE + "' " + args + " --data-dir '" +
                                dataDir.string() + "' > '" + outFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(outFile);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

TEST(ExecutableTest, TheDemoSceneRunsHeadlessAndDumps) {
    testing_support::TempDir dir;
    const auto dump = dir.path() / "out.json";
    const RunResult run =
        runGame("--headless --scene Demo --frames 10 --dump '" + dump.string() + "'", dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(dump);
    const auto data = nlohmann::json::parse(in);
    EXPECT_EQ(data["scene"], "Demo");
    EXPECT_EQ(data["frame"], 10);
    EXPECT_EQ(data["objects"][0]["components"][0]["fields"]["frames"], 10);
}

TEST(ExecutableTest, PrefsSetGetListAndReset) {
    testing_support::TempDir dir;
    ASSERT_EQ(runGame("prefs set Party string Republican", dir.path()).exitCode, 0);
    ASSERT_EQ(runGame("prefs set FightOne float 61.5", dir.path()).exitCode, 0);
    EXPECT_EQ(runGame("prefs set FightOne int 1.5", dir.path()).exitCode, 2)
        << "a bad value is refused";
    EXPECT_EQ(runGame("prefs get Party", dir.path()).output, "Party\tstring\tRepublican\n");
    EXPECT_EQ(runGame("prefs list", dir.path()).output,
              "FightOne\tfloat\t61.5\nParty\tstring\tRepublican\n");
    EXPECT_NE(runGame("prefs reset < /dev/null", dir.path()).exitCode, 0)
        << "no answer: nothing wiped";
    EXPECT_EQ(runGame("prefs get Party", dir.path()).exitCode, 0);
    EXPECT_EQ(runGame("prefs reset --yes", dir.path()).exitCode, 0);
    EXPECT_EQ(runGame("prefs get Party", dir.path()).exitCode, 1);
}

TEST(ExecutableTest, AScriptErrorStopsTheRunWithItsLine) {
    testing_support::TempDir dir;
    const auto script = dir.path() / "s.txt";
    std::ofstream(script) << "frames 2\nexpect-scene Demo\nfly away\n";
    const RunResult run =
        runGame("--headless --scene Demo --script '" + script.string() + "'", dir.path());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("s.txt:3: unknown command 'fly'"), std::string::npos) << run.output;
}

TEST(ExecutableTest, AnUnknownSceneFailsToStart) {
    testing_support::TempDir dir;
    const RunResult run = runGame("--headless --scene Atlantis --frames 1", dir.path());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("no scene named 'Atlantis'"), std::string::npos) << run.output;
}

} // namespace
