// The default bindings file: the shipped one reads, and each way a hand-edited one can go
// wrong is refused with its place and the name at fault, leaving the defaults played before.
#include "game/shell/BindingDefaults.h"

#include "game/shell/ControlBindings.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

using game::BindingDefaults;
using nlohmann::json;

// Parses the built copy of the file afresh on each call, so a test can damage what it gets without
// touching the next one's. If the file is missing the text is empty and json::parse throws.
json shippedFile() {
    std::ifstream in(testing_support::builtAssets() / "data" / "bindings.json");
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

TEST(BindingDefaultsTest, TheShippedFileReads) {
    BindingDefaults d;
    std::string error;
    ASSERT_TRUE(BindingDefaults::parse(shippedFile().dump(), d, error)) << error;
    // The key lists are indexed by the action constants of ControlBindings. One key from each of
    // two sections is enough to show that they are read into separate lists.
    EXPECT_EQ(d.playerKeys[game::ControlBindings::Attack], "j");
    EXPECT_EQ(d.versusTwoKeys[game::ControlBindings::Pause], "p");
}

TEST(BindingDefaultsTest, ABadFileIsRefusedNamingTheFault) {
    struct Case {
        const char* pointer; ///< what is changed ("" removes the whole file's content)
        json value;          ///< null removes the entry
        const char* error;   ///< what the refusal must name
    };
    // The path in the error is not always the path that was changed. Putting "j" into the reserved
    // keys is reported at /Player/keys/attack, because the attack key "j" is what then breaks the
    // rule.
    const Case cases[] = {
        {"/Player/keys/jump", "warp", "/Player/keys/jump: \"warp\" is no known name"},
        {"/Player/pads/block", "pad_nothing", "/Player/pads/block: \"pad_nothing\""},
        {"/Player/pads/block", "l", "/Player/pads/block: \"l\""},
        {"/VersusOne/keys/pause", 7, "/VersusOne/keys/pause: 7"},
        {"/reservedPads/0", "pad_z", "/reservedPads/0: \"pad_z\""},
        {"/reservedKeys/0", "j", "/Player/keys/attack: 'j' is kept"},
        // One key or button for two actions of one side.
        {"/VersusTwo/keys/attack", "up", "/VersusTwo/keys/attack: 'up' is jump's already"},
        {"/Player/pads/pause", "pad_a", "/Player/pads/pause: 'pad_a' is jump's already"},
        // Every action named once, and no other.
        {"/Player/keys/kick", "h", "/Player/keys/kick: no action"},
        {"/VersusOne/keys/special", nullptr, "/VersusOne/keys/special: missing"},
        {"/VersusTwo", nullptr, "/VersusTwo/keys: expected"},
        {"/reservedKeys", "escape", "/reservedKeys: expected a list"},
    };
    for (const Case& c : cases) {
        json file = shippedFile();
        const json::json_pointer at(c.pointer);
        if (c.value.is_null()) {
            // A JSON pointer cannot erase its own target, so the entry is removed through its
            // parent: for /VersusOne/keys/special that is erasing "special" from /VersusOne/keys.
            file[at.parent_pointer()].erase(at.back());
        } else {
            // Assigning through a pointer also creates a key that is not there, which is how
            // /Player/keys/kick gets into the file.
            file[at] = c.value;
        }
        BindingDefaults d;
        std::string error;
        EXPECT_FALSE(BindingDefaults::parse(file.dump(), d, error)) << c.pointer;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.pointer << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    BindingDefaults d;
    std::string error;
    // JSON cut off in the middle must come back as false with a message, not as an exception.
    EXPECT_FALSE(BindingDefaults::parse(R"({"Player": )", d, error));
    EXPECT_FALSE(error.empty());
}

TEST(BindingDefaultsTest, ARefusedFileLeavesTheDefaultsPlayedBefore) {
    testing_support::TempFolder folder;
    // The folder has to exist first, since ofstream creates files but not directories.
    std::filesystem::create_directories(folder.path() / "data");
    json file = shippedFile();
    file["Player"]["keys"]["attack"] = "warp";
    // The stream is a temporary, so it is flushed and closed at the end of this statement and
    // install below reads the complete file.
    std::ofstream(folder.path() / "data" / "bindings.json") << file.dump();
    std::string error;
    EXPECT_FALSE(BindingDefaults::install(folder.path(), error));
    EXPECT_NE(error.find("bindings.json: /Player/keys/attack"), std::string::npos) << error;
    // The defaults are shared by the whole process, so this reads what a game would play with:
    // still "j", and not the refused "warp".
    EXPECT_EQ(game::ControlBindings::defaults().keys[game::ControlBindings::Attack], "j");

    // A folder without the file is refused like a bad file and changes nothing either.
    EXPECT_FALSE(BindingDefaults::install(folder.path() / "nowhere", error));
    EXPECT_EQ(game::ControlBindings::defaults().keys[game::ControlBindings::Attack], "j");
}

} // namespace
