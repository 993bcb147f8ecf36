// Every screen's keyboard focus from one table: where the focus starts (the screen's main way
// forward), where a few arrows take it, and what Escape does (the screen's back button, the
// exit question on the menu, the pause in a fight). Driven by keys on the real scenes.
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"
#include "game/fight/GameManager.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs one focus test per row of a table of scenes. A row's stored values go into a new engine's
// store before its scene loads, because a screen may depend on them. The test then presses the
// arrows in order, comparing the path of the focused object after each, and ends with Escape. The
// rows reach the test as parameters through the instantiation at the end, so a new screen is
// covered by adding a row.
struct Stored {
    const char* key;
    const char* text; ///< a string value, or null for the number
    int number;
};

struct SceneFocus {
    // Also becomes the test's name, so each scene can have only one row and its name must be made
    // of letters, digits or underscores.
    const char* scene;
    std::vector<Stored> store;
    const char* first; ///< "" where nothing takes the focus
    // Key pressed and the path focused afterwards. The moves build on each other: each starts
    // where the one before it landed.
    std::vector<std::pair<const char*, const char*>> moves;
    /// What Escape does: the scene it loads, or the object it shows ("/…").
    const char* back;
};

// The rows live in a function so that they are built on the first call, which comes while the
// tests are being registered, before main runs.
const std::vector<SceneFocus>& table() {
    static const std::vector<SceneFocus> rows = {
        {"FirstScene",
         {},
         "/Canvas/CampaignButton",
         {{"down", "/Canvas/OneVsOneButton"},
          {"down", "/Canvas/AboutButton"},
          {"left", "/Canvas/SettingsButton"},
          {"up", "/Canvas/OneVsOneButton"},
          {"right", "/Canvas/LeaderboardButton"},
          {"up", "/Canvas/ExitButton"}},
         "/Canvas/ExitPanel"},
        {"IntroScene",
         {},
         "/Canvas/PlayButton",
         {{"down", "/Canvas/MenuButton"}, {"up", "/Canvas/PlayButton"}},
         "FirstScene"},
        {"AboutUs",
         {},
         "/Canvas/BackButton",
         {{"right", "/Canvas/Box/TermsButton"}, {"down", "/Canvas/Box/RateButton"}},
         "FirstScene"},
        {"Settings",
         {},
         "/Canvas/SoundBox/SoundSwitchRow/SoundSwitch",
         {{"down", "/Canvas/SoundBox/VibrationSwitchRow/VibrationSwitch"},
          {"down", "/Canvas/SoundBox/MusicRow/MusicSlider"},
          {"up", "/Canvas/SoundBox/VibrationSwitchRow/VibrationSwitch"},
          {"right", "/Canvas/ControlsBox/SizeRow/SizeS"},
          {"up", "/Canvas/ControlsBox/LeftHandedRow/LeftHandedSwitch"}},
         "FirstScene"},
        {"Controls",
         {},
         "/Canvas/Box/JumpRow/KeyCap",
         {{"right", "/Canvas/Box/JumpRow/PadCap"},
          {"down", "/Canvas/Box/AttackRow/PadCap"},
          {"up", "/Canvas/Box/JumpRow/PadCap"},
          {"up", "/Canvas/ResetButton"}},
         "Settings"},
        {"ChooseACharacter",
         {{"ArcadeOrNormal", "Normal", 0}},
         "/Canvas/ButtonZephrina",
         {{"right", "/Canvas/ButtonTolvek"}, {"left", "/Canvas/ButtonZephrina"}},
         "FirstScene"},
        {"ChooseOponent",
         {{"ArcadeOrNormal", "Normal", 0}, {"FighterChoose", nullptr, 3}},
         "/Canvas/ButtonZephrina",
         {{"right", "/Canvas/ButtonTolvek"}},
         "ChooseACharacter"},
        {"ChooseBackground",
         {{"ArcadeOrNormal", "Normal", 0}},
         "/Canvas/FightButton",
         {{"right", "/Canvas/FightButton"}, {"up", "/Canvas/TopBand/BackButton"}},
         "ChooseOponent"},
        {"ChooseCampaignFighter",
         {{"Party", "Democratic", 0}},
         "/Canvas/CandidateButton0",
         {{"right", "/Canvas/CandidateButton1"}},
         "FirstScene"},
        {"ArcadeScene",
         {{"ArcadeOrNormal", "Arcade", 0},
          {"Party", "Democratic", 0},
          {"ArcadeChosen", nullptr, 1},
          {"FirstScreen", nullptr, 1}},
         "/Canvas/PlayerColumn/PlayButton",
         {{"down", "/Canvas/PlayerColumn/MenuButton"}},
         "FirstScene"},
        {"Replays", {}, "/Canvas/BackButton", {}, "FirstScene"},
        {"GameScene",
         {{"ArcadeOrNormal", "Normal", 0}, {"SoundOFFON", "OFF", 0}},
         "",
         {{"down", ""}},
         "/Canvas/PauseText"},
        {"VersusFighterOne",
         {},
         "/Canvas/ButtonZephrina",
         {{"right", "/Canvas/ButtonTolvek"}, {"left", "/Canvas/ButtonZephrina"}},
         "FirstScene"},
        {"VersusFighterTwo",
         {{"VersusFighterOne", nullptr, 3}},
         "/Canvas/ButtonZephrina",
         {{"right", "/Canvas/ButtonTolvek"}},
         "VersusFighterOne"},
        {"VersusArena",
         {{"VersusFighterOne", nullptr, 3}, {"VersusFighterTwo", nullptr, 3}},
         "/Canvas/FightButton",
         {{"right", "/Canvas/FightButton"}, {"up", "/Canvas/TopBand/BackButton"}},
         "VersusFighterTwo"},
        {"VersusControls",
         {},
         "/Canvas/Box/JumpRow/KeyCap",
         {{"right", "/Canvas/Box/JumpRow/PadCap"}, {"down", "/Canvas/Box/AttackRow/PadCap"}},
         "VersusFighterOne"},
        {"VersusFight",
         {{"VersusFighterOne", nullptr, 3},
          {"VersusFighterTwo", nullptr, 8},
          {"SoundOFFON", "OFF", 0}},
         "",
         {{"down", ""}},
         "/Canvas/PauseText"},
    };
    return rows;
}

class SceneFocusTest : public ::testing::TestWithParam<SceneFocus> {
  protected:
    // Down and up go into separate frames, so the game sees the key held for one frame; each press
    // therefore advances the game by two frames.
    void press(const std::string& key) {
        game->input().queue({engine::InputEvent::Type::KeyDown, 0, {}, key});
        game->runFrames(1);
        game->input().queue({engine::InputEvent::Type::KeyUp, 0, {}, key});
        game->runFrames(1);
    }
    std::string focused() const {
        const engine::Object* o = game->system<engine::UiSystem>()->focus().focused();
        // No focus gives an empty path, which is what the two fight rows expect before and after
        // their arrow.
        return o ? o->path() : "";
    }
    std::unique_ptr<engine::Engine> game;
};

// The engine is made here and not in SetUp, so each row starts with its own engine and store. The
// order matters: components registered, engine made, values stored, scene loaded.
TEST_P(SceneFocusTest, StartsOnTheWayForwardMovesByPlaceAndGoesBack) {
    const SceneFocus& row = GetParam();
    game::registerGameComponents();
    game = testing_support::makeEngine(testing_support::builtAssets());
    for (const Stored& s : row.store) {
        // A null text marks a number: {"FighterChoose", nullptr, 3} is stored as the integer 3,
        // while {"ArcadeOrNormal", "Normal", 0} is stored as a string and its 0 is ignored.
        if (s.text) {
            game->store().setString(s.key, s.text);
        } else {
            game->store().setInt(s.key, s.number);
        }
    }
    std::string error;
    ASSERT_TRUE(game->loadSceneNow(row.scene, &error)) << error;
    // Lets the new scene run before the first key arrives.
    game->runFrames(2);

    press("up"); // the first arrow only shows the focus
    EXPECT_EQ(focused(), row.first);
    for (const auto& [key, lands] : row.moves) {
        press(key);
        // The row is named in the message because the path alone may not tell the screen: several
        // scenes have a /Canvas/BackButton or a /Canvas/ButtonZephrina.
        EXPECT_EQ(focused(), lands) << row.scene << " after " << key;
    }
    press("escape");
    // A third frame after the key went down, on top of the two that press runs, so that a scene
    // change asked for by Escape can take place.
    game->runFrames(1);
    const std::string back = row.back;
    // A leading slash means an object path, as no scene name starts with one. "/Canvas/ExitPanel"
    // must appear while FirstScene stays loaded; "FirstScene" must instead become the active
    // scene.
    if (back[0] == '/') {
        EXPECT_EQ(game->activeSceneName(), row.scene);
        engine::Object* shown = game->world().findPath(back);
        // Stops here if the path names no object, since the next line dereferences it.
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->activeInHierarchy()) << row.scene << ": Escape shows " << back;
    } else {
        EXPECT_EQ(game->activeSceneName(), back) << row.scene << ": Escape leads back";
    }
}

// ValuesIn copies the rows. Without this instantiation the parameterised test above would have no
// cases to run.
INSTANTIATE_TEST_SUITE_P(EveryScene, SceneFocusTest, ::testing::ValuesIn(table()),
                         [](const ::testing::TestParamInfo<SceneFocus>& info) {
                             // Gives names such as
                             // EveryScene/SceneFocusTest.StartsOnTheWayForwardMovesByPlaceAndGoesBack/Settings,
                             // so a single screen can be picked with a test filter.
                             return std::string(info.param.scene);
                         });

} // namespace
