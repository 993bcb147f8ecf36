// A returning player's road on every real scene: a campaign started, a free fight played, the
// game closed and launched again on the same store, the intro screen, the map and the campaign
// fight, whose win must be stored under its fight key.
#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/ScriptRunner.h"
#include "engine/storage/Store.h"
#include "game/GameComponents.h"
#include "game/fight/CharacterMovement.h"
#include "game/fight/CharacterSounds.h"
#include "game/fight/GameManager.h"
#include "game/fight/TutorialManager.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <memory>
#include <string>

namespace {

/// One run of the game on a store file that outlives it, as a relaunch finds it.
class Launch {
  public:
    explicit Launch(const std::filesystem::path& storeFile) {
        game::registerGameComponents();
        engine::EngineConfig config;
        config.assetDir = testing_support::builtAssets();
        config.storeFile = storeFile;
        game = std::make_unique<engine::Engine>(config);
        engine::installEngineSystems(*game);
        std::string error;
        EXPECT_TRUE(game->loadSceneNow("IntroVideo", &error)) << error; // the start-up scene
    }

    /// Script lines ("tap X", "frames 2", "expect-scene Y"); the test fails at the first one
    /// that fails.
    void run(const std::string& script) {
        engine::ScriptRunner runner(*game);
        std::string error;
        ASSERT_TRUE(runner.runText(script, "road", error)) << error;
    }

    game::GameManager& match() {
        return *game->world().find("GameManager")->getComponent<game::GameManager>();
    }

    /// Knocks the computer's fighter out with a real weapon hit, the player standing.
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

TEST(CampaignRoad, AReturningPlayersCampaignFightIsPlayedAndStoredAsTheCampaigns) {
    testing_support::TempFolder data;
    const auto storeFile = data.path() / "prefs.db";
    {
        Launch first(storeFile);
        // Silent, so each fight begins at once; a record from an earlier campaign opens the
        // free fight.
        first.game->store().setString("SoundOFFON", "OFF");
        first.game->store().setFloat("bestscore", 900.0f);
        first.run(R"(
frames 3
expect-scene FirstScene
tap CampaignButton
frames 1
tap DemocraticButton
frames 1
expect-scene ChooseCampaignFighter
tap CandidateButton9
frames 1
tap PlayButton
frames 2
expect-scene ArcadeScene
tap FirstScreen
frames 1
tap MenuButton
frames 1
expect-scene FirstScene
tap OneVsOneButton
frames 1
expect-scene ChooseACharacter
tap ButtonIlvessa
frames 1
tap NextButton
frames 2
expect-scene ChooseOponent
tap ButtonQuaz
frames 1
tap NextButton
frames 2
expect-scene ChooseBackground
tap FightButton
frames 2
expect-scene GameScene
)");
        ASSERT_EQ(first.match().ArcadeOrNormal, "Normal");
        first.knockOutTheComputer();
        first.run("frames 1\ntap /Overlay/GameOverNormal/Panel/MenuButton\nframes 2\n"
                  "expect-scene FirstScene");
        EXPECT_EQ(first.game->store().getString("ArcadeOrNormal"), "Normal");
    }

    Launch again(storeFile);
    again.run(R"(
frames 1
expect-scene IntroScene
tap PlayButton
frames 1
expect-scene ArcadeScene
tap PlayButton
frames 2
expect-scene GameScene
)");
    game::GameManager& match = again.match();
    EXPECT_EQ(match.ArcadeOrNormal, "Arcade");
    EXPECT_EQ(match.player->name(), "Nerith(Clone)") << "the campaign fighter";
    EXPECT_EQ(match.ai->name(), "Pimmolt(Clone)") << "fight one's opponent";
    // The first campaign fight teaches first: four taps.
    for (int i = 0; i < 4; ++i) {
        again.run("tap AttackButton\nwait 0.4");
    }
    ASSERT_TRUE(game::TutorialManager::tutorialCompleted);
    again.run("frames 2\nwait 1.5");
    ASSERT_TRUE(game::CharacterSounds::gamestarts);
    again.knockOutTheComputer();
    EXPECT_GT(again.game->store().getFloat("FightOne"), 1.0f) << "the win is stored";
    EXPECT_FLOAT_EQ(again.game->store().getFloat("FightOne"), match.t);
    again.run("frames 1");
    EXPECT_TRUE(again.game->world().findPath("/Overlay/GameOverArcade")->activeInHierarchy())
        << "the campaign's end panel";
}

} // namespace
