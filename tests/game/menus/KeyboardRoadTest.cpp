// The whole game by keyboard alone, through the real scenes and the script runner's keys (the
// same queue the window's key events feed): a fresh launch, the film, the menu, a new campaign
// walked with Enter only, the tutorial, a fight won, the end panel, the map, a volume turned
// down and a key bound anew on the controls screen, and back to the menu.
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
#include "game/fight/TutorialManager.h"
#include "game/shell/ControlBindings.h"
#include "support/TestEngine.h"

#include <memory>
#include <string>

namespace {

class KeyboardRoad : public ::testing::Test {
  protected:
    void SetUp() override {
        game::registerGameComponents();
        game = testing_support::makeEngine(testing_support::builtAssets());
        // Silent, so the fight begins without waiting for the opening voice lines.
        game->store().setString("SoundOFFON", "OFF");
        std::string error;
        ASSERT_TRUE(game->loadSceneNow("IntroVideo", &error)) << error;
    }

    void run(const std::string& script) {
        engine::ScriptRunner runner(*game);
        std::string error;
        ASSERT_TRUE(runner.runText(script, "keys", error)) << error;
    }

    /// A key pressed and let go, a frame each, as a quick player's finger would.
    void press(const std::string& key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            run("key " + key + " down\nframes 1\nkey " + key + " up\nframes 1");
        }
    }

    std::string focused() const {
        const engine::Object* o = game->system<engine::UiSystem>()->focus().focused();
        return o ? o->path() : "(none)";
    }

    std::string label(const std::string& path) const {
        const engine::Object* o = game->world().findPath(path);
        const auto* text = o ? o->getComponent<engine::Text>() : nullptr;
        return text ? text->text : "(no label)";
    }

    game::GameManager& match() {
        return *game->world().find("GameManager")->getComponent<game::GameManager>();
    }

    /// Knocks the computer's fighter out with a real weapon hit.
    void knockOutTheComputer() {
        game::CharacterMovement& ai = *match().ai->getComponent<game::CharacterMovement>();
        ai.health = 3.0f;
        ai.block = false;
        const char* kind = ai.wepname == "StavroWep(Clone)" ? "MurnessaWep" : "StavroWep";
        std::string error;
        engine::Object* proto = game->assets().prototype(kind, &error);
        ASSERT_NE(proto, nullptr) << error;
        engine::Vec3 at = ai.object().worldPosition();
        at.y += 2.0f;
        game->world().instantiate(*proto, at);
        game->runFrames(1);
        ASSERT_TRUE(game::GameManager::gameEnd);
        ASSERT_EQ(game::GameManager::winner, "player");
    }

    std::unique_ptr<engine::Engine> game;
};

TEST_F(KeyboardRoad, EnterAloneLeadsFromLaunchIntoTheFirstFightAndTheRestIsPlayedByKeys) {
    run("frames 3\nexpect-scene FirstScene");
    EXPECT_EQ(focused(), "(none)") << "nobody has pressed a key yet";

    // Enter alone: the campaign button, the first party, the first fighter, "fight", the
    // campaign's first screen, the map's "play".
    press("return");
    EXPECT_EQ(focused(), "/Canvas/PartyPanel/Box/DemocraticButton") << "the panel took it";
    press("return");
    run("expect-scene ChooseCampaignFighter");
    EXPECT_EQ(focused(), "/Canvas/CandidateButton0");
    press("return");
    EXPECT_EQ(focused(), "/Canvas/PlayButton") << "after the pick, the way on";
    press("return");
    run("frames 1\nexpect-scene ArcadeScene");
    EXPECT_EQ(focused(), "/OverlayCanvas/FirstScreen");
    EXPECT_EQ(label("/OverlayCanvas/FirstScreen/FirstScreenHint"), "to continue");
    EXPECT_EQ(label("/OverlayCanvas/FirstScreen/FirstScreenGlyph/FirstScreenKeyCap"), "ENTER");
    press("return");
    EXPECT_EQ(focused(), "/Canvas/PlayerColumn/PlayButton");
    press("return");
    run("frames 1\nexpect-scene GameScene");
    EXPECT_EQ(game->store().getString("Party"), "Democratic");

    // The tutorial's four screens, Enter for each.
    for (int i = 0; i < 4; ++i) {
        press("return");
        run("wait 0.4");
    }
    ASSERT_TRUE(game::TutorialManager::tutorialCompleted);
    run("wait 1.5");
    ASSERT_TRUE(game::CharacterSounds::gamestarts);

    // The fight: Escape pauses and resumes, the quit question is answered by keys.
    EXPECT_EQ(focused(), "(none)") << "nothing to point at while the keys play";
    press("escape");
    ASSERT_TRUE(game::GameManager::pause);
    EXPECT_EQ(focused(), "/Canvas/QuitButton");
    press("return");
    EXPECT_EQ(focused(), "/Overlay/QuitPanel/Panel/NoButton") << "the safe answer first";
    press("escape");
    EXPECT_TRUE(game::GameManager::pause) << "no: the question closes, the pause stays";
    EXPECT_EQ(focused(), "/Canvas/QuitButton");
    press("escape");
    ASSERT_FALSE(game::GameManager::pause);

    // Walking and punching by keys, then the knock-out.
    run("key right down\nwait 0.3\nkey right up\nframes 2");
    press("j");
    knockOutTheComputer();
    run("wait 6");
    ASSERT_TRUE(game->world().findPath("/Overlay/GameOverArcade")->activeInHierarchy());
    EXPECT_EQ(focused(), "/Overlay/GameOverArcade/Panel/NextButton");
    press("return");
    run("frames 1\nexpect-scene ArcadeScene");
    EXPECT_GT(game->store().getFloat("FightOne"), 0.0f) << "the win is stored";

    // Back from the map to the menu, down to the settings.
    press("escape");
    run("frames 1\nexpect-scene FirstScene");
    EXPECT_EQ(focused(), "/Canvas/CampaignButton") << "a new screen starts on its first";
    press("down");
    EXPECT_EQ(focused(), "/Canvas/OneVsOneButton");
    press("down");
    EXPECT_EQ(focused(), "/Canvas/AboutButton");
    press("left");
    ASSERT_EQ(focused(), "/Canvas/SettingsButton");
    press("return");
    run("frames 1\nexpect-scene Settings");
    EXPECT_EQ(focused(), "/Canvas/SoundBox/SoundSwitchRow/SoundSwitch");
    press("return");
    EXPECT_EQ(game->store().getString("SoundOFFON"), "ON");
    for (int i = 0; i < 4 && focused() != "/Canvas/SoundBox/MusicRow/MusicSlider"; ++i) {
        press("down");
    }
    ASSERT_EQ(focused(), "/Canvas/SoundBox/MusicRow/MusicSlider");
    const float before =
        game->store().hasKey("MusicVolume") ? game->store().getFloat("MusicVolume") : 1.0f;
    press("left", 3);
    EXPECT_NEAR(game->store().getFloat("MusicVolume"), before - 0.15f, 1e-3f);
    EXPECT_EQ(focused(), "/Canvas/SoundBox/MusicRow/MusicSlider") << "left steps, not moves";

    // Up to the switches, across to the controls' column and up to KEYS & PAD.
    press("up", 2);
    press("right");
    press("up");
    ASSERT_EQ(focused(), "/Canvas/ControlsButton");
    press("return");
    run("frames 1\nexpect-scene Controls");
    EXPECT_EQ(focused(), "/Canvas/Box/JumpRow/KeyCap");
    press("down");
    ASSERT_EQ(focused(), "/Canvas/Box/AttackRow/KeyCap");
    press("return"); // waits for the key
    press("f");
    EXPECT_EQ(game->store().getString("BindAttackKey"), "f") << "stored at once";
    EXPECT_EQ(game::ControlBindings::read(game->store()).keys[game::ControlBindings::Attack], "f")
        << "and the fight plays it";
    EXPECT_EQ(label("/Canvas/Box/AttackRow/KeyCap/Label"), "F");
    press("escape");
    run("frames 1\nexpect-scene Settings");
    press("backspace");
    run("frames 1\nexpect-scene FirstScene");
}

} // namespace
