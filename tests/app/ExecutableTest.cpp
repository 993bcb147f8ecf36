// The executable end to end: a headless run with a dump, the prefs command, a script error
// that stops the run with its line and a non-zero exit, where it finds its assets, and bad
// arguments or failed writes that end the run with an error.
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

// Each test starts the executable through a shell and judges it by its exit status, its output or
// the files it leaves. runGame builds the command around a data folder, sends the output into that
// folder and returns what came of it as a RunResult. Every test has a folder of its own, so no
// test sees another's stored values, while calls within one test share the folder and build on
// what the earlier ones stored. AssetFolderTest runs a copy of the executable, so that the place
// beside it can be filled or left empty.
struct RunResult {
    int exitCode = 0;
    std::string output;
};

/// Runs the executable (the built one unless `exe` names a copy); `environment` goes before the
/// command, as in "NAME=value".
RunResult runGame(const std::string& args, const std::filesystem::path& dataDir,
                  const std::string& environment = "",
                  const std::filesystem::path& exe = BB_GAME_EXE) {
    // The shell opens this file before the program starts, so the folder must already exist. Each
    // call overwrites the output of the one before.
    const auto outFile = dataDir / "output.txt";
    // The args go in unquoted, so the shell splits them and obeys a redirection among them; a
    // caller has to quote its own paths. The data folder comes last, after whatever the args say.
    const std::string command = environment + " '" + exe.string() + "' " + args + " --data-dir '" +
                                dataDir.string() + "' > '" + outFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(outFile);
    std::stringstream text;
    text << in.rdbuf();
    // std::system returns a wait status, not an exit code: on Linux an exit with 2 arrives as 512
    // and is unpacked to 2 here. -1 stands for a shell that could not be started or did not exit
    // normally.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

TEST(ExecutableTest, TheDemoSceneRunsHeadlessAndDumps) {
    testing_support::TempFolder dir;
    const auto dump = dir.path() / "out.json";
    const RunResult run =
        runGame("--headless --scene Demo --frames 10 --dump '" + dump.string() + "'", dir.path());
    // Fatal, because parsing a dump that was not written would throw and hide the run's own
    // output.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(dump);
    const auto data = nlohmann::json::parse(in);
    EXPECT_EQ(data["scene"], "Demo");
    EXPECT_EQ(data["frame"], 10);
    EXPECT_EQ(data["objects"][0]["components"][0]["fields"]["frames"], 10);
}

TEST(ExecutableTest, PrefsSetGetListAndReset) {
    testing_support::TempFolder dir;
    ASSERT_EQ(runGame("prefs set Party string Republican", dir.path()).exitCode, 0);
    ASSERT_EQ(runGame("prefs set FightOne float 61.5", dir.path()).exitCode, 0);
    // 1.5 is no int, and the status is 2. The list below still shows the float 61.5, so the
    // refused call changed neither the value nor its type.
    EXPECT_EQ(runGame("prefs set FightOne int 1.5", dir.path()).exitCode, 2)
        << "a bad value is refused";
    EXPECT_EQ(runGame("prefs get Party", dir.path()).output, "Party\tstring\tRepublican\n");
    // FightOne comes first although Party was set before it: the list does not follow the order of
    // setting.
    EXPECT_EQ(runGame("prefs list", dir.path()).output,
              "FightOne\tfloat\t61.5\nParty\tstring\tRepublican\n");
    // The question meets the end of input at once instead of waiting at a terminal.
    EXPECT_NE(runGame("prefs reset < /dev/null", dir.path()).exitCode, 0)
        << "no answer: nothing wiped";
    EXPECT_EQ(runGame("prefs get Party", dir.path()).exitCode, 0);
    EXPECT_EQ(runGame("prefs reset --yes", dir.path()).exitCode, 0);
    // A missing key gives 1, apart from the 2 of a bad value.
    EXPECT_EQ(runGame("prefs get Party", dir.path()).exitCode, 1);
}

TEST(ExecutableTest, AScriptErrorStopsTheRunWithItsLine) {
    testing_support::TempFolder dir;
    const auto script = dir.path() / "s.txt";
    std::ofstream(script) << "frames 2\nexpect-scene Demo\nfly away\n";
    const RunResult run =
        runGame("--headless --scene Demo --script '" + script.string() + "'", dir.path());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("s.txt:3: unknown command 'fly'"), std::string::npos) << run.output;
}

TEST(ExecutableTest, BadArgumentsAndFailedWritesEndTheRunWithAnErrorNotASuccess) {
    testing_support::TempFolder dir;
    const std::string demo = "--headless --scene Demo --frames 1 ";
    // 4294967306 is 2^32 + 10 and would wrap to a harmless 10 in 32 bits; 18446744073709551616 is
    // 2^64, one more than 64 bits hold. The empty --data-dir is followed by the valid one from
    // runGame, so it must be refused even though a later one is given. /dev/full opens normally
    // and fails only when written to.
    const struct {
        std::string args;
        const char* message;
    } cases[] = {
        {"--data-dir '' " + demo, "--data-dir needs a folder"},
        {"--headless --frames 1 --scene ''", "--scene needs a value, not an empty one"},
        {demo + "--script ''", "--script needs a value, not an empty one"},
        {demo + "--script /proc/self/mem", "/proc/self/mem: cannot be read: "},
        {"--headless --scene Demo --frames 4294967306", "--frames needs a whole number from 0"},
        {"--headless --scene Demo --frames -1", "--frames needs a whole number"},
        {"--seed 18446744073709551616 " + demo, "--seed needs a whole number"},
        {demo + "--script '" + dir.path().string() + "'", "a folder, not a file"},
        {demo + "--script /dev/zero", "/dev/zero: not a regular file"},
        {demo + "--screenshot /dev/full", "cannot write /dev/full: No space left on device"},
        {demo + "--dump /dev/full", "cannot write /dev/full: No space left on device"},
    };
    for (const auto& c : cases) {
        const RunResult run = runGame(c.args, dir.path());
        EXPECT_NE(run.exitCode, 0) << c.args;
        // The message is checked as well as the status, since a run could also fail for some other
        // reason.
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << ": " << run.output;
    }
}

TEST(ExecutableTest, AnUnknownSceneFailsToStart) {
    testing_support::TempFolder dir;
    const RunResult run = runGame("--headless --scene Atlantis --frames 1", dir.path());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("no scene named 'Atlantis'"), std::string::npos) << run.output;
}

/// A copy of the executable in <tmp>/bin, as `cmake --install` lays it out, with or without the
/// installed asset folder beside it in <tmp>/share/ballotbrawl.
class AssetFolderTest : public testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "bin");
        // The bin folder has to exist first, as copy_file creates no folders.
        std::filesystem::copy_file(BB_GAME_EXE, exe);
    }
    void installAssets() {
        std::filesystem::create_directories(dir.path() / "share");
        // A link stands in for the installed folder, which saves copying the assets. Only its
        // parent is created beforehand, because the link itself must not exist yet.
        std::filesystem::create_directory_symlink(BB_TEST_ASSET_DIR, installedAssets);
    }

    testing_support::TempFolder dir;
    // Built from dir, so it has to stay declared after it: members are initialised in order of
    // declaration.
    std::filesystem::path exe = dir.path() / "bin" / "ballotbrawl";
    std::filesystem::path installedAssets = dir.path() / "share" / "ballotbrawl";
    const std::string demo = "--headless --scene Demo --frames 1";
};

TEST_F(AssetFolderTest, AnInstalledCopyFindsTheAssetsBesideItself) {
    installAssets();
    // The empty assignment hides any value of the variable inherited from the environment of the
    // test run.
    const RunResult run = runGame(demo, dir.path(), "BALLOTBRAWL_ASSETS=", exe);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(AssetFolderTest, NoAssetsAnywhereNamesEveryPlaceLookedIn) {
    const RunResult run = runGame(demo, dir.path(), "BALLOTBRAWL_ASSETS=", exe);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("cannot find the game's assets"), std::string::npos) << run.output;
    // The installed place first, then the build folder's (where depends on the build).
    EXPECT_NE(run.output.find("looked in:\n  " + installedAssets.string() + "\n  /"),
              std::string::npos)
        << run.output;
}

TEST_F(AssetFolderTest, TheVariableAndTheOptionNameTheOnlyPlaceTried) {
    // With working assets installed, a silent fallback to them would exit with 0 and so be noticed
    // in the cases that expect 1.
    installAssets();
    const std::string missing = (dir.path() / "elsewhere").string();
    const struct {
        std::string environment;
        std::string args;
        int exitCode;
    } cases[] = {
        // A wrong folder is reported, never replaced silently by the installed one.
        {"BALLOTBRAWL_ASSETS='" + missing + "'", demo, 1},
        {"", demo + " --assets '" + missing + "'", 1},
        // The option wins over the variable, either way round.
        {"BALLOTBRAWL_ASSETS='" + std::string(BB_TEST_ASSET_DIR) + "'",
         demo + " --assets '" + missing + "'", 1},
        {"BALLOTBRAWL_ASSETS='" + missing + "'", demo + " --assets '" + BB_TEST_ASSET_DIR + "'", 0},
    };
    for (const auto& c : cases) {
        const RunResult run = runGame(c.args, dir.path(), c.environment, exe);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.environment << ' ' << c.args << '\n' << run.output;
        if (c.exitCode != 0) {
            // The text after the missing folder must follow directly on the next line, so a second
            // place in the list would break the match.
            EXPECT_NE(run.output.find("looked in:\n  " + missing + "\nset "), std::string::npos)
                << run.output;
        }
    }
}

} // namespace
