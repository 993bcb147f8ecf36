// Every selection screen shows what is picked: before a pick the confirming button is greyed
// and every portrait is lit; after one, only the picked portrait stays lit.
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/ScriptRunner.h"
#include "engine/storage/Store.h"
#include "engine/ui/Image.h"
#include "game/GameComponents.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace {

// Reads the red part of the image's tint: full red counts as lit, anything less as greyed or
// dimmed. The exact comparison works because 1.0 has an exact float value. The path must lead to
// an object with an Image, as neither pointer is checked.
bool lit(engine::Engine& e, const std::string& path) {
    return e.world().findPath(path)->getComponent<engine::Image>()->color.r == 1.0f;
}

TEST(PickMarkerTest, ThePickedPortraitStandsOutAndTheConfirmingButtonWaitsForIt) {
    struct Case {
        const char* scene;
        const char* picked;
        const char* other;
        const char* confirm;
    };
    for (const Case& c :
         {Case{"ChooseACharacter", "/Canvas/ButtonMurnessa", "/Canvas/ButtonQuaz",
               "/Canvas/NextButton"},
          Case{"ChooseOponent", "/Canvas/ButtonStavro", "/Canvas/ButtonQuaz", "/Canvas/NextButton"},
          Case{"ChooseCampaignFighter", "/Canvas/CandidateButton3", "/Canvas/CandidateButton0",
               "/Canvas/PlayButton"}}) {
        game::registerGameComponents();
        auto e = testing_support::makeEngine(testing_support::builtAssets());
        // Stored before the scene loads. In "Normal" mode with no fighter stored, the opponent
        // screen takes fighter 0, Zephrina, so Stavro and Quaz can both be picked there.
        e->store().setString("ArcadeOrNormal", "Normal");
        e->store().setString("Party", "Democratic");
        std::string error;
        ASSERT_TRUE(e->loadSceneNow(c.scene, &error)) << error;
        e->runFrames(2);
        EXPECT_FALSE(lit(*e, c.confirm)) << c.scene << ": greyed before a pick";
        // The other portrait is lit here, so finding it dark after the pick proves a change.
        EXPECT_TRUE(lit(*e, c.other)) << c.scene;
        engine::ScriptRunner runner(*e);
        ASSERT_TRUE(runner.runLine(std::string("tap ") + c.picked, error)) << error;
        // The first frame delivers the press; the second gives the confirming button time to wake
        // up.
        e->runFrames(2);
        EXPECT_TRUE(lit(*e, c.picked)) << c.scene;
        EXPECT_FALSE(lit(*e, c.other)) << c.scene << ": the others dimmed";
        EXPECT_TRUE(lit(*e, c.confirm)) << c.scene;
    }
}

} // namespace
