// The whole game on a game pad alone, in a real window (SDL's offscreen driver) with a pad
// plugged in as SDL's virtual joystick: its buttons and stick go through SDL's game controller
// layer and the window's event pump, exactly as a plugged-in pad's do. A fresh launch, the
// menu, a new campaign walked with A, the tutorial, the pause and the quit question, a fight
// won, the map, a volume turned down and a pad button bound anew on the controls screen, and
// back to the menu.
#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "engine/platform/PlatformSetup.h"
#include "engine/platform/sdl/SdlWindowPlatform.h"
#include "engine/runtime/Engine.h"
#include "engine/services/HeadlessVideoPlayer.h"
#include "engine/storage/Store.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"
#include "game/fight/CharacterMovement.h"
#include "game/fight/CharacterSounds.h"
#include "game/fight/GameManager.h"
#include "game/fight/TutorialManager.h"
#include "game/shell/ControlBindings.h"
#include "tests/support/PadWindowGame.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

class PadRoad : public ::testing::Test, protected testing_support::PadWindowGame {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(open());
        // The film is the video backend's own test; here it ends at once.
        game->setService<engine::VideoPlayer>(
            std::make_shared<engine::HeadlessVideoPlayer>(game->assets().root()));
        game->store().setString("SoundOFFON", "OFF");

        ASSERT_NO_FATAL_FAILURE(testing_support::plugVirtualPad(pad));
        std::string error;
        ASSERT_TRUE(game->loadSceneNow("IntroVideo", &error)) << error;
        frames(3);
    }

    void TearDown() override {
        testing_support::unplugVirtualPad(pad);
        close();
    }

    void waitSeconds(float s) { frames(static_cast<int>(s * 60.0f) + 1); }

    /// A button pressed and let go, a frame each.
    void press(SDL_GameControllerButton button, int times = 1) {
        for (int i = 0; i < times; ++i) {
            SDL_JoystickSetVirtualButton(pad, button, 1);
            frames(1);
            SDL_JoystickSetVirtualButton(pad, button, 0);
            frames(1);
        }
    }
    /// The left stick pushed down and let go.
    void stickDown() {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 30000);
        frames(1);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
        frames(1);
    }

    std::string focused() const {
        const engine::Object* o = game->system<engine::UiSystem>()->focus().focused();
        return o ? o->path() : "(none)";
    }
    std::string scene() const { return game->activeSceneName(); }
    std::string label(const std::string& path) const {
        const engine::Object* o = game->world().findPath(path);
        const auto* text = o ? o->getComponent<engine::Text>() : nullptr;
        return text ? text->text : "(no label)";
    }

    game::GameManager& match() {
        return *game->world().find("GameManager")->getComponent<game::GameManager>();
    }

    SDL_Joystick* pad = nullptr;
};

TEST_F(PadRoad, APadAloneGoesFromLaunchThroughAWonFightIntoTheSettingsAndBack) {
    ASSERT_EQ(scene(), "FirstScene");
    press(SDL_CONTROLLER_BUTTON_A); // the campaign
    EXPECT_EQ(focused(), "/Canvas/PartyPanel/Box/DemocraticButton");
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(focused(), "/Canvas/PartyPanel/Box/RepublicanButton");
    press(SDL_CONTROLLER_BUTTON_A);
    frames(1);
    ASSERT_EQ(scene(), "ChooseCampaignFighter");
    press(SDL_CONTROLLER_BUTTON_A);
    press(SDL_CONTROLLER_BUTTON_A);
    frames(1);
    ASSERT_EQ(scene(), "ArcadeScene");
    EXPECT_EQ(game->store().getString("Party"), "Republican");
    EXPECT_EQ(label("/OverlayCanvas/FirstScreen/FirstScreenHint"), "to continue");
    EXPECT_EQ(label("/OverlayCanvas/FirstScreen/FirstScreenGlyph/FirstScreenPadButton"), "A");
    press(SDL_CONTROLLER_BUTTON_A); // the campaign's first screen
    press(SDL_CONTROLLER_BUTTON_A); // play
    frames(1);
    ASSERT_EQ(scene(), "GameScene");
    frames(1);
    EXPECT_EQ(label("/TutorialCanvas/Screen1/Words"), "Stick to walk, PAD A to jump.");
    EXPECT_EQ(label("/TutorialCanvas/Screen1/Hint"), "PAD A to continue");
    EXPECT_EQ(label("/TutorialCanvas/Screen1/Glyph/PadButton"), "A");

    for (int i = 0; i < 4; ++i) {
        press(SDL_CONTROLLER_BUTTON_A);
        waitSeconds(0.4f);
    }
    ASSERT_TRUE(game::TutorialManager::tutorialCompleted);
    waitSeconds(1.5f);
    ASSERT_TRUE(game::CharacterSounds::gamestarts);

    // Start pauses; A asks the quit question, B says no, Start resumes.
    press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(game::GameManager::pause);
    EXPECT_EQ(focused(), "/Canvas/QuitButton");
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(focused(), "/Overlay/QuitPanel/Panel/NoButton");
    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(game::GameManager::pause) << "the question must be answered first";
    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(game::GameManager::pause);
    press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_FALSE(game::GameManager::pause);

    // The knock-out, then the end panel's "next" by A.
    game::CharacterMovement& ai = *match().ai->getComponent<game::CharacterMovement>();
    ai.health = 3.0f;
    ai.block = false;
    std::string error;
    const char* kind = ai.wepname == "StavroWep(Clone)" ? "MurnessaWep" : "StavroWep";
    engine::Object* proto = game->assets().prototype(kind, &error);
    ASSERT_NE(proto, nullptr) << error;
    engine::Vec3 at = ai.object().worldPosition();
    at.y += 2.0f;
    game->world().instantiate(*proto, at);
    frames(1);
    ASSERT_EQ(game::GameManager::winner, "player");
    waitSeconds(6.0f);
    EXPECT_EQ(focused(), "/Overlay/GameOverArcade/Panel/NextButton");
    press(SDL_CONTROLLER_BUTTON_A);
    frames(1);
    ASSERT_EQ(scene(), "ArcadeScene");

    // B back to the menu, the d-pad to the settings, a volume turned down.
    press(SDL_CONTROLLER_BUTTON_B);
    frames(1);
    ASSERT_EQ(scene(), "FirstScene");
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN, 2);
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    ASSERT_EQ(focused(), "/Canvas/SettingsButton");
    press(SDL_CONTROLLER_BUTTON_A);
    frames(1);
    ASSERT_EQ(scene(), "Settings");
    stickDown();
    stickDown();
    ASSERT_EQ(focused(), "/Canvas/SoundBox/MusicRow/MusicSlider");
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT, 2);
    EXPECT_NEAR(game->store().getFloat("MusicVolume"), 0.9f, 1e-3f);

    // Up to the switches, across and up to KEYS & PAD; jump's pad button becomes Y, and
    // special, which had Y, takes jump's old A.
    press(SDL_CONTROLLER_BUTTON_DPAD_UP, 2);
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    ASSERT_EQ(focused(), "/Canvas/ControlsButton");
    press(SDL_CONTROLLER_BUTTON_A);
    frames(1);
    ASSERT_EQ(scene(), "Controls");
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ASSERT_EQ(focused(), "/Canvas/Box/JumpRow/PadCap");
    press(SDL_CONTROLLER_BUTTON_A); // waits for the button
    press(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_EQ(game->store().getString("BindJumpPad"), "pad_y") << "stored at once";
    EXPECT_EQ(game->store().getString("BindSpecialPad"), "pad_a") << "the swap";
    const game::ControlBindings bound = game::ControlBindings::read(game->store());
    EXPECT_EQ(bound.pads[game::ControlBindings::Jump], "pad_y") << "and the fight plays it";
    EXPECT_EQ(label("/Canvas/Box/JumpRow/PadCap/Label"), "PAD Y");
    press(SDL_CONTROLLER_BUTTON_B);
    frames(1);
    ASSERT_EQ(scene(), "Settings");
    press(SDL_CONTROLLER_BUTTON_B);
    frames(1);
    EXPECT_EQ(scene(), "FirstScene");
}

} // namespace
