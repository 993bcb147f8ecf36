// A button's calls as data: one list of {"target", "method", "argument"} or {"scene"} records
// per moment, checked when the scene loads, printed by the dump and carried over by a copy.
#include "UiFixture.h"
#include "engine/core/World.h"
#include "engine/runtime/Dump.h"
#include "engine/ui/Button.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using ui_testing::journal;
using ui_testing::uiScene;

// Takes a Button's call lists through loading, clicking, dumping and copying. buttonScene pastes a
// fragment of JSON into the Button on object B; a test loads the result, then compares the error
// text, the journal, the dump or the world with what it expects. The journal is reached through a
// free function and outlives a single test, so SetUp empties it before each one. SetUp also calls
// registerOnce before a test loads its first scene.
class ButtonDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui_testing::registerOnce();
        journal().clear();
    }
    /// A scene with one button under the canvas whose Button component has `fields`.
    static std::string buttonScene(const std::string& fields) {
        // The fragment follows a comma, so it must hold at least one field and no trailing comma,
        // or the JSON breaks. RectTransform comes first, which makes the Button component 1; the
        // error paths and the dump test count on that index.
        return uiScene(R"({"name": "B", "components": [{"type": "RectTransform"},
            {"type": "Button", )" +
                       fields + "}]}");
    }
    // Built with the fixture, before SetUp runs. GoogleTest makes a new fixture for each test, so
    // no world carries over.
    std::unique_ptr<engine::Engine> game = testing_support::makeEngine();
};

TEST_F(ButtonDataTest, ACallWithAMissingOrUnknownKeyOrAValueOfTheWrongKindFailsTheLoad) {
    // Indices count from 0: B is the canvas's first child and the Button its second component.
    const std::string at = "bad.json: /objects/1/children/0/components/1/";
    struct Case {
        const char* what;
        const char* fields;
        std::string expected;
    };
    // Each expected text is the path within the file followed by the message. A call's index is
    // part of the path, so a fault in the second onPress call reads onPress/1. The last case has
    // three unknown fields, and the error names onClickArgs, the first by alphabet though the last
    // in the text.
    const Case cases[] = {
        {"missing method", R"("onClick": [{"target": "/Log"}])",
         at + "onClick/0: missing key 'method' (or 'scene' instead); the keys are \"target\", "
              "\"method\", \"argument\", \"scene\""},
        {"missing target, second call",
         R"("onPress": [{"target": "/Log", "method": "poke"}, {"method": "poke"}])",
         at + "onPress/1: missing key 'target'"},
        {"unknown key", R"("onRelease": [{"target": "/Log", "method": "poke", "args": "1"}])",
         at + "onRelease/0/args: unknown key 'args'; the keys are \"target\", \"method\", "
              "\"argument\", \"scene\""},
        {"a call that is not an object", R"("onClick": ["poke"])",
         at + "onClick/0: expected an object with the keys \"target\", \"method\", "
              "\"argument\", \"scene\", found string"},
        {"a moment that is not a list", R"("onClick": {"target": "/Log", "method": "poke"})",
         at + "onClick: expected a list, found object"},
        {"method of the wrong kind", R"("onClick": [{"target": "/Log", "method": 3}])",
         at + "onClick/0/method: expected a string, found number"},
        {"argument of the wrong kind",
         R"("onClick": [{"target": "/Log", "method": "add", "argument": 3}])",
         at + "onClick/0/argument: expected a string, found number"},
        {"target to nothing", R"("onClick": [{"target": "/Nobody", "method": "poke"}])",
         at + "onClick/0/target: link to nothing: no object at '/Nobody'"},
        {"a scene nobody made", R"("onClick": [{"scene": "Credits"}])",
         at + "onClick/0/scene: no scene 'Credits'; the scenes are: none"},
        {"a scene and a method in one call",
         R"("onClick": [{"scene": "Credits", "target": "/Log", "method": "poke"}])",
         at + "onClick/0/scene: a call loads a scene or calls a method, not both"},
        {"the old parallel lists",
         R"("onClickTargets": ["/Log"], "onClickMethods": ["poke"], "onClickArgs": [""])",
         at + "onClickArgs: component 'Button' has no field 'onClickArgs'"},
    };
    // One engine serves all the cases, so a failed load must leave the world empty for the next
    // one too.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(game->loadSceneText(buttonScene(c.fields), "bad.json", &error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(game->world().rootCount(), 0u) << c.what << ": nothing of a bad file is built";
    }
}

TEST_F(ButtonDataTest, ASceneCallLoadsItsSceneAtTheEndOfTheFrameAfterTheCallsBeforeIt) {
    testing_support::TempFolder assets;
    std::filesystem::create_directories(assets.path() / "scenes");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the engine below is made.
    std::ofstream(assets.path() / "scenes" / "Credits.json")
        << R"({"scene": "Credits", "objects": [{"name": "Thanks"}]})";
    // Replaces the fixture's engine with one whose assets lie in the folder. This must come before
    // the load, because a call to a scene the engine does not know fails it.
    game = testing_support::makeEngine(assets.path());
    testing_support::loadScene(*game, buttonScene(R"("onClick": [
        {"target": "/Log", "method": "poke"}, {"scene": "Credits"},
        {"target": "/Log", "method": "note", "argument": "after"}])"));
    game->world().findPath("Canvas/B")->getComponent<engine::Button>()->click();
    EXPECT_EQ(journal(), (std::vector<std::string>{"poke:log", "after"}))
        << "the load waits for the frame's end, so the later calls still reach this scene";
    // No frame has run since the click, so the old scene must still stand; the single frame below
    // is enough to swap it.
    EXPECT_NE(game->world().find("Log"), nullptr);
    game->runFrame();
    EXPECT_EQ(game->activeSceneName(), "Credits");
    EXPECT_NE(game->world().find("Thanks"), nullptr);
    EXPECT_EQ(game->world().find("Log"), nullptr);
}

TEST_F(ButtonDataTest, TheDumpPrintsEveryCallWithAllItsKeys) {
    testing_support::loadScene(*game, buttonScene(R"("onClick": [
        {"target": "/Log", "method": "add", "argument": "3"},
        {"comment": "a template's open end", "target": null, "method": "poke"}])"));
    const auto dump = nlohmann::json::parse(engine::dumpJson(*game));
    nlohmann::json fields;
    // If no object matches, fields stays null and the comparisons below fail instead of crashing.
    for (const auto& o : dump["objects"]) {
        if (o["path"] == "/Canvas/B") {
            fields = o["components"][1]["fields"];
        }
    }
    // The second call was loaded with a comment and no argument; it is printed without the comment
    // and with an empty argument. Key order does not matter, since parsed JSON is compared.
    EXPECT_EQ(fields["onClick"], nlohmann::json::parse(R"([
        {"target": "/Log", "method": "add", "argument": "3"},
        {"target": null, "method": "poke", "argument": ""}])"));
    // A moment with no calls is printed as an empty list, not left out.
    EXPECT_EQ(fields["onPress"], nlohmann::json::array());
}

TEST_F(ButtonDataTest, ACopiedButtonCallsIntoItsOwnCopyAndKeepsItsCallsOutsideIt) {
    // A panel whose button calls the panel itself and the /Log object beside it.
    testing_support::loadScene(
        *game, uiScene(R"({"name": "Panel", "components": [{"type": "RectTransform"},
            {"type": "UiRecorder", "label": "panel"}],
          "children": [{"name": "Ok", "components": [{"type": "RectTransform"},
            {"type": "Button", "onClick": [{"target": "..", "method": "poke"},
                                           {"target": "/Log", "method": "poke"}]}]}]})"));
    engine::Object& panel = *game->world().find("Panel");
    engine::Object& copy = game->world().instantiate(panel, {0, 0, 0});
    auto& copyRecorder = *copy.getComponent<ui_testing::UiRecorder>();
    // The copy starts with the label "panel" as well; a new one lets the journal show which of the
    // two was poked.
    copyRecorder.label = "copy";
    auto& button = *copy.findPath("Ok")->getComponent<engine::Button>();
    // Stops the test here if a call was lost, before the list is indexed.
    ASSERT_EQ(button.onClick.size(), 2u);
    EXPECT_EQ(button.onClick[0].target.get(), &copy) << "a call inside the copy moves with it";
    EXPECT_EQ(button.onClick[1].target.get(), game->world().find("Log"));
    button.click();
    EXPECT_EQ(journal(), (std::vector<std::string>{"poke:copy", "poke:log"}));
}

} // namespace
