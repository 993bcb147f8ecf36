// A versus fight on two game pads, in a real window (SDL's offscreen driver) with two pads
// plugged in as SDL's virtual joysticks: each pad's buttons, stick and d-pad go through SDL's
// game controller layer and the window's event pump to its own player's controls, and a pad
// pulled out lets go of what its player held.
#include "engine/platform/PlatformSetup.h"
#include "engine/platform/sdl/SdlWindowPlatform.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "game/GameComponents.h"
#include "game/fight/CharacterMovement.h"
#include "game/fight/CharacterSounds.h"
#include "game/fight/GameManager.h"
#include "tests/support/PadWindowGame.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

class VersusPads : public ::testing::Test, protected testing_support::PadWindowGame {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(open());
        engine::Store& store = game->store();
        store.setString("SoundOFFON", "OFF");
        store.setString("ArcadeOrNormal", "Normal");
        store.setInt("tutorial", 1);
        store.setInt("VersusFighterOne", 3);
        store.setInt("VersusFighterTwo", 8);
        for (SDL_Joystick*& pad : pads) {
            ASSERT_NO_FATAL_FAILURE(testing_support::plugVirtualPad(pad));
            frames(2); // plugged in one after the other: the first is the first pad
        }
        std::string error;
        ASSERT_TRUE(game->loadSceneNow("VersusFight", &error)) << error;
        for (int i = 0; i < 600 && !game::CharacterSounds::gamestarts; ++i) {
            frames(1);
        }
        ASSERT_TRUE(game::CharacterSounds::gamestarts) << "the fight never began";
    }

    void TearDown() override {
        for (SDL_Joystick*& pad : pads) {
            testing_support::unplugVirtualPad(pad);
        }
        close();
    }

    game::GameManager& match() {
        return *game->world().find("GameManager")->getComponent<game::GameManager>();
    }
    game::CharacterMovement& fighter(int player) {
        engine::Object* o = player == 1 ? match().player.get() : match().ai.get();
        return *o->getComponent<game::CharacterMovement>();
    }
    float x(int player) { return fighter(player).object().worldPosition().x; }

    SDL_Joystick* pads[2] = {nullptr, nullptr};
};

TEST_F(VersusPads, EachPadPlaysItsOwnPlayersFighter) {
    // Attack on X: the pressing pad's fighter only.
    for (int player : {1, 2}) {
        SCOPED_TRACE(player);
        const int other = 3 - player;
        frames(20); // both attack clocks run out
        SDL_JoystickSetVirtualButton(pads[player - 1], SDL_CONTROLLER_BUTTON_X, 1);
        frames(3);
        SDL_JoystickSetVirtualButton(pads[player - 1], SDL_CONTROLLER_BUTTON_X, 0);
        frames(1);
        EXPECT_LT(fighter(player).StartFistOrLeg, fighter(player).AttackFistOrLegTime);
        EXPECT_GE(fighter(other).StartFistOrLeg, fighter(other).AttackFistOrLegTime);
    }

    // Walking: the first pad on its stick, the second on its d-pad, each towards the other.
    frames(30);
    const float one = x(1), two = x(2);
    SDL_JoystickSetVirtualAxis(pads[0], SDL_CONTROLLER_AXIS_LEFTX, -30000);
    frames(20);
    SDL_JoystickSetVirtualAxis(pads[0], SDL_CONTROLLER_AXIS_LEFTX, 0);
    frames(2);
    EXPECT_LT(x(1), one - 0.5f) << "the first pad's stick walks the left-hand fighter";
    EXPECT_FLOAT_EQ(x(2), two) << "and not the other";
    const float twoBefore = x(2), oneBefore = x(1);
    SDL_JoystickSetVirtualButton(pads[1], SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    frames(20);
    SDL_JoystickSetVirtualButton(pads[1], SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);
    frames(2);
    EXPECT_GT(x(2), twoBefore + 0.5f) << "the second pad's d-pad walks the right-hand fighter";
    EXPECT_FLOAT_EQ(x(1), oneBefore);

    // Block on the second pad's shoulder, held, then the pad pulled out: the block goes.
    SDL_JoystickSetVirtualButton(pads[1], SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
    frames(3);
    EXPECT_TRUE(fighter(2).block);
    EXPECT_FALSE(fighter(1).block);
    testing_support::unplugVirtualPad(pads[1]);
    frames(4);
    EXPECT_FALSE(fighter(2).block) << "a pulled pad lets go of its block";
}

} // namespace
