// The table of stored keys: one entry per key, the typed reads give the table's value while a
// key is missing, and a key named in scene data must be in the table with the kind its
// component reads, or the scene does not load.
#include "engine/storage/Store.h"
#include "game/GameComponents.h"
#include "game/shell/PrefKeys.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

TEST(PrefTableTest, EveryKeyIsListedOnceSoItsKindAndMissingValueAreOne) {
    std::set<std::string> seen;
    // insert returns false in `second` when the name is already in the set, so a second entry with
    // the same name fails and is named.
    for (const game::PrefEntry& e : game::kPrefTable) {
        EXPECT_TRUE(seen.insert(e.name).second) << e.name << " is listed twice";
    }
}

TEST(PrefTableTest, TypedReadsGiveTheTablesValueWhileMissingAndTheStoredValueOnceWritten) {
    auto store = engine::Store::inMemory();
    namespace keys = game::keys;
    // The store is new and empty, so these four values come from the table.
    EXPECT_EQ(game::prefs::get(*store, keys::kSound), "ON");
    EXPECT_EQ(game::prefs::get(*store, keys::kControlsSize), 1);
    EXPECT_FLOAT_EQ(game::prefs::get(*store, keys::kControlsOpacity), 0.6f);
    EXPECT_EQ(game::prefs::get(*store, keys::kArcadeChosen), 0);
    EXPECT_FALSE(game::prefs::has(*store, keys::kSound)) << "reading writes nothing";

    game::prefs::set(*store, keys::kSound, "OFF");
    // The table's value for this key is 1, so storing 0 is a real test: a read that took 0 for
    // "missing" would give 1 again.
    game::prefs::set(*store, keys::kControlsSize, 0);
    game::prefs::set(*store, keys::kControlsOpacity, 0.25f);
    // Reads past the typed layer under the literal name. This pins the name in the store, because
    // renaming the key would lose what players have already saved.
    EXPECT_EQ(store->getString("SoundOFFON"), "OFF");
    EXPECT_EQ(game::prefs::get(*store, keys::kControlsSize), 0) << "a stored 0 is not missing";
    EXPECT_FLOAT_EQ(game::prefs::get(*store, keys::kControlsOpacity), 0.25f);
}

TEST(PrefTableTest, AKeyInSceneDataMustBeInTheTableWithTheKindItsComponentReads) {
    game::registerGameComponents();
    auto game = testing_support::makeEngine();
    // Refusals begin with the file name and the JSON path of the component. Each scene below has
    // one object with one component, so both indexes are 0.
    const std::string at = "prefs.json: /objects/0/components/0/";
    struct Case {
        const char* component;
        std::string expected; ///< "" = loads
    };
    // Each component fixes the kind it reads: an integer for OptionSwitch and OptionChoice, a
    // number for OptionSlider. An existing key of another kind is refused like a misspelt one. An
    // empty key is an error for the slider, but WelcomeBackRoute accepts an empty campaignKey.
    const Case cases[] = {
        {R"({"type": "OptionSwitch", "key": "ReduceMotion"})", ""},
        {R"({"type": "OptionSwitch", "key": "ReduceMotoin"})",
         at + "key: no stored key 'ReduceMotoin'"},
        {R"({"type": "OptionSwitch", "key": "MusicVolume"})",
         at + "key: stored key 'MusicVolume' holds a number, not an integer"},
        {R"({"type": "OptionSlider", "key": "ControlsSize"})",
         at + "key: stored key 'ControlsSize' holds an integer, not a number"},
        {R"({"type": "OptionSlider", "key": ""})", at + "key: no stored key ''"},
        {R"({"type": "OptionChoice", "key": "SoundOFFON"})",
         at + "key: stored key 'SoundOFFON' holds a text, not an integer"},
        {R"({"type": "WelcomeBackRoute", "campaignKey": "ArcadeChossen"})",
         at + "campaignKey: no stored key 'ArcadeChossen'"},
        {R"({"type": "WelcomeBackRoute", "campaignKey": ""})", ""},
    };
    for (const Case& c : cases) {
        const std::string scene = std::string(R"({"scene": "Prefs", "objects": [{"name": "O",
            "components": [)") + c.component +
                                  "]}]}";
        std::string error;
        // One engine takes the cases in turn, and the last case must load after six refusals, so a
        // refused scene may not leave the engine unable to load the next.
        const bool loaded = game->loadSceneText(scene, "prefs.json", &error);
        if (c.expected.empty()) {
            EXPECT_TRUE(loaded) << c.component << ": " << error;
        } else {
            EXPECT_FALSE(loaded) << c.component;
            EXPECT_NE(error.find(c.expected), std::string::npos) << c.component << ": " << error;
        }
    }
}

} // namespace
