// The prompts' key caps and pad buttons as data: an action, a key or a pad button that does not
// exist fails the scene's load with the name in its one line; a glyph of the menus' own keys
// shows its key cap after a key and its pad button after a pad, neither on touch.
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/ScriptRunner.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <string>

namespace {

/// A card with a glyph whose DeviceGlyph has `fields`, and a label with a BoundPrompt.
std::string card(const std::string& glyphFields, const std::string& promptKeys = "to continue") {
    // The same components serve both the key cap and the pad button. Both objects start inactive,
    // so one found active was switched on by DeviceGlyph. The caller's glyph fields are pasted in
    // as raw JSON members and must be valid without a trailing comma, while the prompt keys land
    // inside a quoted string.
    const std::string label = R"({"type": "RectTransform"}, {"type": "Text", "text": ""})";
    return R"({"scene": "Card", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [
          {"name": "Hint", "components": [{"type": "RectTransform"}, {"type": "Text", "text": ""},
            {"type": "BoundPrompt", "touch": "Tap to continue", "keys": ")" +
           promptKeys + R"(", "pad": "to continue"}]},
          {"name": "Glyph", "components": [{"type": "RectTransform"},
            {"type": "DeviceGlyph", "keyCap": "/Canvas/Glyph/KeyCap",
             "padButton": "/Canvas/Glyph/PadButton", )" +
           glyphFields + R"(}],
           "children": [{"name": "KeyCap", "active": false, "components": [)" +
           label +
           R"(]},
                        {"name": "PadButton", "active": false, "components": [)" +
           label + R"(]}]}]}]})";
}

class DeviceGlyphTest : public ::testing::Test {
  protected:
    // Runs after the engine below has been made, since members are initialised before SetUp. That
    // order works because the types are needed when a scene is loaded.
    void SetUp() override { game::registerGameComponents(); }

    // Plays the script to its end before returning, so the checks after a call see the state after
    // its last frame. The ASSERT leaves only this helper: on a script error the test is marked
    // failed but goes on.
    void run(const std::string& script) {
        engine::ScriptRunner runner(*game);
        std::string error;
        ASSERT_TRUE(runner.runText(script, "keys", error)) << error;
    }
    // False for a missing object as well as an inactive one, so a false result alone does not
    // prove that the path is right. The test below therefore also sees each glyph path shown once.
    bool shown(const std::string& path) const {
        const engine::Object* o = game->world().findPath(path);
        return o && o->activeInHierarchy();
    }
    // The fallback text differs from the empty text the card starts with, so a wrong path and an
    // unset label can be told apart in a failure.
    std::string label(const std::string& path) const {
        const engine::Object* o = game->world().findPath(path);
        const auto* text = o ? o->getComponent<engine::Text>() : nullptr;
        return text ? text->text : "(no label)";
    }

    std::unique_ptr<engine::Engine> game = testing_support::makeEngine();
};

TEST_F(DeviceGlyphTest, AnActionKeyOrPadButtonThatDoesNotExistFailsTheLoadNamingIt) {
    struct Case {
        const char* what;
        std::string scene;
        std::string named;
    };
    // In the last case the glyph itself is valid and the fault sits in the prompt's braces, so it
    // is BoundPrompt's check that must stop the load.
    const Case cases[] = {
        {"an action misspelt", card(R"("action": "jupm")"), "names no action: \"jupm\""},
        {"a key misspelt", card(R"("key": "retrun", "pad": "pad_a")"), "names no key: \"retrun\""},
        {"a pad button that is none", card(R"("key": "return", "pad": "pad_z")"),
         "names no pad button: \"pad_z\""},
        {"neither an action nor a key", card(R"("action": "")"), "names no action: \"\""},
        {"a prompt's action misspelt", card(R"("action": "jump")", "{jmup} to jump"),
         "names no action: {jmup}"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(game->loadSceneText(c.scene, "card.json", &error)) << c.what;
        EXPECT_NE(error.find(c.named), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": one line: " << error;
    }
}

TEST_F(DeviceGlyphTest, TheMenusKeyShowsAsEnterAfterAKeyAsAAfterAPadAndNotAtAllOnTouch) {
    testing_support::loadScene(*game, card(R"("key": "return", "pad": "pad_a")"));
    run("frames 1");
    // No input has arrived yet, and that counts as touch: neither picture is shown and the prompt
    // has its touch wording.
    EXPECT_FALSE(shown("/Canvas/Glyph/KeyCap"));
    EXPECT_FALSE(shown("/Canvas/Glyph/PadButton"));
    EXPECT_EQ(label("/Canvas/Hint"), "Tap to continue");

    // Presses and releases the key named "down". It is not the glyph's own key, which shows that
    // use of the keyboard switches the display, whichever key it was.
    run("key down down\nframes 1\nkey down up\nframes 1");
    EXPECT_TRUE(shown("/Canvas/Glyph/KeyCap"));
    EXPECT_FALSE(shown("/Canvas/Glyph/PadButton"));
    EXPECT_EQ(label("/Canvas/Glyph/KeyCap"), "ENTER") << "as the players call it";
    EXPECT_EQ(label("/Canvas/Hint"), "to continue");

    // The last device used decides: one pad press hides the key cap and shows the pad button.
    // Again the button pressed is not the one in the picture.
    run("key pad_dpdown down\nframes 1\nkey pad_dpdown up\nframes 1");
    EXPECT_FALSE(shown("/Canvas/Glyph/KeyCap"));
    EXPECT_TRUE(shown("/Canvas/Glyph/PadButton"));
    EXPECT_EQ(label("/Canvas/Glyph/PadButton"), "A") << "the picture is the pad's button";
}

} // namespace
