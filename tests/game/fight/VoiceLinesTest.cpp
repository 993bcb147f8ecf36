// The voice lines file: the real one gives every fighter's three captions; values of the wrong
// kind fail with the file and the JSON path instead of ending the fight scene.
#include "game/fight/VoiceLines.h"

#include "support/ShippedRoster.h"
#include "support/TestEngine.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// Checks the parser from both sides: the built voicelines.json must parse into a map keyed by clip
// name, and small broken documents must be refused. Both tests judge the parser by the map it
// fills and the error text it writes.
TEST(VoiceLines, TheRealFileCaptionsEveryLineByItsClip) {
    std::ifstream in(testing_support::builtAssets() / "data" / "voicelines.json");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::map<std::string, game::VoiceLines::Line> lines;
    std::string error;
    ASSERT_TRUE(game::VoiceLines::parse(text, "voicelines.json", lines, error)) << error;
    // The map is keyed by clip, so two lines sharing a clip name would collapse into one entry and
    // miss the count of three per fighter.
    EXPECT_EQ(lines.size(), testing_support::shippedRoster().count() * 3);
    // Indexing adds an empty line for a missing key, so this comes after the size check, and an
    // absent clip fails the comparison.
    EXPECT_EQ(lines["Zephrina_lose"].speaker, "Zephrina");
    EXPECT_EQ(lines["Zephrina_lose"].text, "I demand a recount!");
}

TEST(VoiceLines, WrongKindsFailWithThePathAndLeaveNoCaptions) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"({"fighters": [{"name": 7, "lines": {}}]})",
         "v.json: /fighters/0/name: expected a string, found number"},
        {R"({"fighters": [{"name": "A", "lines": {"open": {"clip": "c", "text": ["x"]}}}]})",
         "v.json: /fighters/0/lines/open/text: expected a string, found array"},
        {R"({"fighters": [{"name": "A", "lines": {"open": {"clip": null, "text": "x"}}}]})",
         "/fighters/0/lines/open/clip: expected a string, found null"},
        {R"({"fighters": [{"name": "A", "lines": {"open": "hello"}}]})",
         "/fighters/0/lines/open: expected an object, found string"},
        {R"({"fighters": [{"name": "A", "lines": []}]})",
         "/fighters/0/lines: expected an object, found array"},
        {R"({"fighters": {"name": "A"}})", "v.json: /fighters: expected a list"},
        {R"({"fighters": [42]})", "/fighters/0: expected an object, found number"},
        {R"([])", "v.json: /: expected an object"},
        {R"({"fighters": [{"name": "A", "name": "B", "lines": {}}]})",
         "/fighters/0/name: the key 'name' appears twice"},
    };
    for (const auto& c : cases) {
        // The map starts with a leftover entry, so the emptiness check below proves that a failed
        // parse clears what was there before.
        std::map<std::string, game::VoiceLines::Line> lines{{"old", {}}};
        std::string error;
        EXPECT_FALSE(game::VoiceLines::parse(c.text, "v.json", lines, error)) << c.text;
        // A substring search, because some expected texts leave out the leading file name.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_TRUE(lines.empty());
    }
}

} // namespace
