// Mapping lines for pads SDL does not know: good lines kept around bad ones, each bad line
// logged once, other platforms' lines passed over, and the player's file and the environment
// winning over the installed file.
#include "engine/platform/sdl/PadMappings.h"

#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "tests/engine/platform/SdlTestDrivers.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

// SDL counts the starts of a subsystem, so the quit in TearDown must match the init in SetUp. The
// variable is cleared there too, even after a failed assertion, so that it can't reach a later
// test.
class PadMappingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::useHeadlessSdlDrivers();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    void TearDown() override {
        unsetenv("SDL_GAMECONTROLLERCONFIG");
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    /// The name SDL now maps a GUID to, or "" when it has no mapping for it.
    static std::string nameFor(const char* guid) {
        // SDL allocates this string for the caller, who must give it back with SDL_free.
        char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
        if (!mapping) {
            return "";
        }
        std::string text = mapping;
        SDL_free(mapping);
        // A mapping reads GUID, name, bindings, so the name lies between the first two commas:
        // "0300…,First Pad,a:b0" gives "First Pad".
        const auto first = text.find(',');
        return text.substr(first + 1, text.find(',', first + 1) - first - 1);
    }

    // Names the running platform, so the line counts as ours wherever the test runs.
    static std::string line(const char* guid, const char* name) {
        return std::string(guid) + "," + name + ",a:b0,b:b1,x:b2,y:b3,start:b7,leftx:a0,lefty:a1," +
               "platform:" + SDL_GetPlatform() + ",";
    }
};

constexpr const char* kOne = "03000000f00d00000100000000000000";
constexpr const char* kTwo = "03000000f00d00000200000000000000";
constexpr const char* kElsewhere = "03000000f00d00000300000000000000";

TEST_F(PadMappingsTest, GoodLinesAroundBadOnesAreKeptAndEachBadLineIsLoggedOnce) {
    const std::string text = "# a comment\n\n" + line(kOne, "First Pad") + "\nnot a mapping\n" +
                             kTwo + ",Half a line\n" + line(kTwo, "Second Pad") + "\n" +
                             kElsewhere + ",Other Pad,a:b0,platform:Nowhere OS,\n";
    testing_support::LogCapture log;
    // The second pass reads the same text again: the counts must come out the same, while the log
    // must not grow.
    for (int run = 0; run < 2; ++run) {
        const engine::PadMappingCount count = engine::addPadMappings(text, "pads.txt");
        EXPECT_EQ(count.added, 2);
        EXPECT_EQ(count.bad, 2);
    }
    EXPECT_EQ(nameFor(kOne), "First Pad");
    EXPECT_EQ(nameFor(kTwo), "Second Pad");
    EXPECT_EQ(nameFor(kElsewhere), "") << "another platform's line is not ours";
    EXPECT_EQ(log.count("pads.txt:4"), 1);
    EXPECT_EQ(log.count("pads.txt:5"), 1);
    EXPECT_EQ(log.count({"pad mappings: pads.txt:"}), 2) << "once each, however often read";
}

TEST_F(PadMappingsTest, ThePlayersFileWinsOverTheInstalledOneAndTheEnvironmentOverBoth) {
    testing_support::TempFolder assets, data;
    std::filesystem::create_directories(assets.path() / "data");
    std::ofstream(assets.path() / "data" / "gamecontrollerdb.txt")
        << line(kOne, "Installed One") << "\n"
        << line(kTwo, "Installed Two") << "\n";
    std::ofstream(data.path() / "gamecontrollerdb.txt") << line(kTwo, "Players Two") << "\n";
    // Set after SetUp has started the controller subsystem, so SDL did not see it then.
    setenv("SDL_GAMECONTROLLERCONFIG", (line(kOne, "Environment One") + "\n").c_str(), 1);

    const engine::PadMappingCount count = engine::loadPadMappings(assets.path(), data.path());
    // Two installed lines, one of the player's and one from the environment: a line that replaces
    // an earlier mapping counts as well.
    EXPECT_EQ(count.added, 4);
    EXPECT_EQ(nameFor(kOne), "Environment One");
    EXPECT_EQ(nameFor(kTwo), "Players Two");

    // Left set, the environment's line would still be there to count below.
    unsetenv("SDL_GAMECONTROLLERCONFIG");
    const testing_support::TempFolder nothing;
    EXPECT_EQ(engine::loadPadMappings(nothing.path(), {}).added, 0) << "missing files are fine";
}

} // namespace
