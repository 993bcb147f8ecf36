// The controls screen by keys: a key bound by pressing it, a taken key swapped, a pad button
// bound, Escape leaving a wait unchanged, reset; the fight playing the new key; stored values
// that are no key falling back to the default.
#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/ScriptRunner.h"
#include "engine/storage/Store.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"
#include "game/fight/CharacterMovement.h"
#include "game/fight/CharacterSounds.h"
#include "game/fight/GameManager.h"
#include "game/shell/ControlBindings.h"
#include "game/shell/PrefTable.h"
#include "support/LogCapture.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using game::ControlBindings;

// Every test starts from a new engine built on the real assets. The tests then work from outside:
// they queue input events, run frames, and look at the focus, the captions and the stored strings.
class ControlsScreenTest : public ::testing::Test {
  protected:
    // Components are registered before the engine is made, as in the other launches of the game.
    // The sound is off so that a fight begins without delay, which the frame count in the fight
    // test relies on.
    void SetUp() override {
        game::registerGameComponents();
        game = testing_support::makeEngine(testing_support::builtAssets());
        game->store().setString("SoundOFFON", "OFF");
    }
    void open(const std::string& scene) {
        std::string error;
        ASSERT_TRUE(game->loadSceneNow(scene, &error)) << error;
        game->runFrames(2);
    }
    // Key down and key up go into separate frames, so one press takes two frames and the game sees
    // the key held between them. Pad buttons go the same way, under names such as "pad_a".
    void press(const std::string& key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            game->input().queue({engine::InputEvent::Type::KeyDown, 0, {}, key});
            game->runFrames(1);
            game->input().queue({engine::InputEvent::Type::KeyUp, 0, {}, key});
            game->runFrames(1);
        }
    }
    // With no focus this gives "(none)", so a failed comparison prints something readable instead
    // of following a null pointer.
    std::string focused() const {
        const engine::Object* o = game->system<engine::UiSystem>()->focus().focused();
        return o ? o->path() : "(none)";
    }
    std::string stored(const char* key) { return game->store().getString(key); }
    // The path must exist and its object must carry a Text, since neither lookup is checked here.
    std::string caption(const std::string& path) {
        return game->world().findPath(path)->getComponent<engine::Text>()->text;
    }

    std::unique_ptr<engine::Engine> game;
};

TEST_F(ControlsScreenTest, KeysBindAKeyAndAPadButtonSwapATakenOneAndResetThemAll) {
    open("Settings");
    press("up"); // shows the focus on the sound switch
    // Looks for the button in at most three rounds of right then up, stopping as soon as it has
    // the focus. The assertion after the loop catches a search that ran out.
    for (int i = 0; i < 3 && focused() != "/Canvas/ControlsButton"; ++i) {
        press("right");
        press("up");
    }
    ASSERT_EQ(focused(), "/Canvas/ControlsButton");
    press("return");
    game->runFrames(1);
    ASSERT_EQ(game->activeSceneName(), "Controls");
    EXPECT_EQ(focused(), "/Canvas/Box/JumpRow/KeyCap");
    EXPECT_EQ(caption("/Canvas/Box/JumpRow/KeyCap/Label"), "UP");

    press("return");
    EXPECT_TRUE(game->world().findPath("/Canvas/Prompt")->activeInHierarchy());
    press("down"); // taken as the key, not as a move
    EXPECT_EQ(focused(), "/Canvas/Box/JumpRow/KeyCap");
    // The new key is in the store as soon as it is pressed; the screen has no separate save step.
    EXPECT_EQ(stored("BindJumpKey"), "down");
    EXPECT_EQ(caption("/Canvas/Box/JumpRow/KeyCap/Label"), "DOWN");
    EXPECT_FALSE(game->world().findPath("/Canvas/Prompt")->activeInHierarchy());

    // Attack takes "down" from jump, which gets attack's "j".
    press("down");
    ASSERT_EQ(focused(), "/Canvas/Box/AttackRow/KeyCap");
    press("return");
    press("escape"); // no change
    EXPECT_EQ(stored("BindAttackKey"), "j");
    EXPECT_EQ(game->activeSceneName(), "Controls") << "Escape ends the wait, not the screen";
    press("return");
    press("return"); // a menu key is not taken: still waiting
    press("down");
    EXPECT_EQ(stored("BindAttackKey"), "down");
    EXPECT_EQ(stored("BindJumpKey"), "j");

    // The pad button sits in the same row, to the right of the key.
    press("right");
    ASSERT_EQ(focused(), "/Canvas/Box/AttackRow/PadCap");
    // On a focused cap, pad_a starts the wait just as return does, so the next button, pad_y, is
    // the one bound. Special held pad_y and receives attack's pad_x in exchange.
    press("pad_a");
    press("pad_y");
    EXPECT_EQ(stored("BindAttackPad"), "pad_y");
    EXPECT_EQ(stored("BindSpecialPad"), "pad_x");
    EXPECT_EQ(caption("/Canvas/Box/SpecialRow/PadCap/Label"), "PAD X");

    std::string error;
    ASSERT_TRUE(engine::ScriptRunner(*game).runLine("tap ResetButton", error)) << error;
    game->runFrames(1);
    // Reading back through the store shows that the reset reached the stored values, while the
    // caption below shows that the screen was redrawn as well.
    const ControlBindings back = ControlBindings::read(game->store());
    const ControlBindings defaults = ControlBindings::defaults();
    EXPECT_EQ(back.keys, defaults.keys);
    EXPECT_EQ(back.pads, defaults.pads);
    EXPECT_EQ(caption("/Canvas/Box/AttackRow/KeyCap/Label"), "J");

    // No wait is open now, so the same key that only cancelled a wait earlier leaves the screen.
    press("escape");
    game->runFrames(1);
    EXPECT_EQ(game->activeSceneName(), "Settings");
}

TEST_F(ControlsScreenTest, TheFightPlaysTheBoundKey) {
    ControlBindings b = ControlBindings::defaults();
    ASSERT_TRUE(b.bindKey(ControlBindings::Attack, "h"));
    // The binding is written before the scene opens, so the fight has it in the store from its
    // first frame.
    b.write(game->store());
    game->store().setString("ArcadeOrNormal", "Normal");
    open("GameScene");
    game->runFrames(120);
    ASSERT_TRUE(game::CharacterSounds::gamestarts);
    auto& player = *game->world()
                        .find("GameManager")
                        ->getComponent<game::GameManager>()
                        ->player->getComponent<game::CharacterMovement>();
    game->runFrames(30);
    press("j");
    game->runFrames(1);
    EXPECT_GT(player.StartFistOrLeg, 0.0f) << "J attacks no more";
    // The press runs two frames, so the value is read just after H went down; a reading under 0.1
    // counts as the attack.
    press("h");
    EXPECT_LT(player.StartFistOrLeg, 0.1f) << "H attacks now";
}

// The defaults exist twice, in ControlBindings and in the textMissing column of kPrefTable.
// Changing a default in one place must be matched in the other, for keys and pads alike.
TEST_F(ControlsScreenTest, TheDefaultsAreTheStoredKeysTableOnes) {
    const ControlBindings defaults = ControlBindings::defaults();
    for (int i = 0; i < ControlBindings::kActionCount; ++i) {
        const ControlBindings::ActionInfo& info = ControlBindings::info(i);
        for (const game::PrefEntry& e : game::kPrefTable) {
            if (std::string(e.name) == info.keyKey) {
                EXPECT_EQ(e.textMissing, defaults.keys[static_cast<std::size_t>(i)]);
            }
            if (std::string(e.name) == info.padKey) {
                EXPECT_EQ(e.textMissing, defaults.pads[static_cast<std::size_t>(i)]);
            }
        }
    }
}

TEST_F(ControlsScreenTest, AStoredValueThatIsNoKeyPlaysTheDefaultWithOneLogLine) {
    struct Case {
        const char* key;
        const char* value;
    };
    // The cases differ in kind: an unknown name, a pad button stored as a key, a key stored as a
    // pad button, an unknown name with the pad prefix, and escape, which the screen keeps for
    // cancelling.
    const Case cases[] = {{"BindJumpKey", "warp"},
                          {"BindAttackKey", "pad_x"},
                          {"BindBlockPad", "l"},
                          {"BindPausePad", "pad_nothing"},
                          {"BindSpecialKey", "escape"}};
    testing_support::LogCapture log;
    for (const Case& c : cases) {
        game->store().setString(c.key, c.value);
    }
    // The second read meets the same bad values, yet the count below must still be one per stored
    // name: the complaint is not repeated on each read.
    for (int i = 0; i < 2; ++i) {
        const ControlBindings b = ControlBindings::read(game->store());
        const ControlBindings defaults = ControlBindings::defaults();
        EXPECT_EQ(b.keys, defaults.keys);
        EXPECT_EQ(b.pads, defaults.pads);
    }
    for (const Case& c : cases) {
        EXPECT_EQ(log.count(std::string("stored ") + c.key), 1) << c.key;
    }
}

TEST_F(ControlsScreenTest, TwoActionsStoredOnOneKeyLeaveNoKeyDoingTwoThings) {
    testing_support::LogCapture log;
    // Jump and attack both on F: attack, the later, plays its default J.
    game->store().setString("BindJumpKey", "f");
    game->store().setString("BindAttackKey", "f");
    // Jump and attack both on the left shoulder: attack plays its default X.
    game->store().setString("BindJumpPad", "pad_leftshoulder");
    game->store().setString("BindAttackPad", "pad_leftshoulder");
    ControlBindings b = ControlBindings::read(game->store());
    EXPECT_EQ(b.keys[ControlBindings::Jump], "f");
    EXPECT_EQ(b.keys[ControlBindings::Attack], "j");
    EXPECT_EQ(b.pads[ControlBindings::Jump], "pad_leftshoulder");
    EXPECT_EQ(b.pads[ControlBindings::Attack], "pad_x");
    // One line for the clash on F and one for the clash on the left shoulder.
    EXPECT_EQ(log.count("two actions"), 2);

    // Jump alone stored on J, attack's default: attack's fallback clashes too, so every key
    // plays its default and nothing does two things.
    game->store().setString("BindJumpKey", "j");
    game->store().setString("BindAttackKey", "j");
    // Jump keeps "j", attack falls back to its default, which is "j" again, so the whole key set
    // is dropped for the defaults and jump loses its stored key too.
    b = ControlBindings::read(game->store());
    EXPECT_EQ(b.keys, ControlBindings::defaults().keys);
    // The pads still hold their clash from the first half, but attack's fallback pad_x is free
    // there, so only the keys add this line.
    EXPECT_EQ(log.count("still clash"), 1);
}

} // namespace
