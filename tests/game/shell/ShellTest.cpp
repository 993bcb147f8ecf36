// The roster, the on/off settings, the play operations and the menu music.
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "game/GameComponents.h"
#include "game/shell/BackGroundMusic.h"
#include "game/shell/GameUtils.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/Roster.h"
#include "support/ShippedRoster.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace {

using game::Roster;

// Four entries give each rule a hit and a miss: the Democratic list is 0 and 2, the Republican 1
// and 3, only Bo holds a weapon and only Cy is campaign-only. Each index equals the entry's place
// in the array, as the parser demands.
const char* kSmallRoster = R"({"fighters": [
    {"index": 0, "name": "Ada", "party": "Democratic"},
    {"index": 1, "name": "Bo", "party": "Republican", "heldWeapon": true},
    {"index": 2, "name": "Cy", "party": "Democratic", "campaignOnly": true},
    {"index": 3, "name": "Di", "party": "Republican"}
]})";

TEST(RosterTest, PartyListsLadderNamesAndHeldWeaponsFollowTheEntries) {
    Roster roster;
    std::string error;
    ASSERT_TRUE(Roster::parse(kSmallRoster, roster, error)) << error;
    // Fatal on purpose: the next check dereferences byIndex(3), which would be null in a shorter
    // roster.
    ASSERT_EQ(roster.count(), 4u);
    EXPECT_EQ(roster.byIndex(3)->name, "Di");
    EXPECT_EQ(roster.byIndex(4), nullptr);
    EXPECT_EQ(roster.byIndex(-1), nullptr);
    // A party's campaign list is its fighters in roster order, campaign-only ones included.
    EXPECT_EQ(roster.campaignIndex("Democratic", 0), 0);
    // The position counts within the party, the result within the whole roster: Democratic
    // position 1 is Cy, index 2. The list ends there, so position 2 has no answer.
    EXPECT_EQ(roster.campaignIndex("Democratic", 1), 2);
    EXPECT_EQ(roster.campaignIndex("Democratic", 2), std::nullopt);
    EXPECT_EQ(roster.campaignIndex("Republican", 1), 3);
    EXPECT_EQ(roster.campaignIndex("", 0), 1)
        << "any party but Democratic takes the Republican list";
    EXPECT_EQ(roster.campaignIndex("democratic", 1), 3) << "parties compare exactly";
    EXPECT_EQ(roster.campaignIndex("Republican", -1), std::nullopt);
    EXPECT_EQ(roster.ladderIndexOfName("Di"), 3);
    EXPECT_EQ(roster.ladderIndexOfName("Cy"), std::nullopt)
        << "a campaign-only fighter is on no ladder";
    EXPECT_EQ(roster.ladderIndexOfName("di"), std::nullopt) << "names compare exactly";
    EXPECT_TRUE(roster.isHeldWeaponFighter("Bo(Clone)"));
    EXPECT_FALSE(roster.isHeldWeaponFighter("Bo"))
        << "the rule is keyed by the fighter object's name";
    EXPECT_FALSE(roster.isHeldWeaponFighter("Ada(Clone)"));
    EXPECT_TRUE(roster.isHeldWeapon("BoWep"));
    EXPECT_FALSE(roster.isHeldWeapon("AdaWep")) << "a thrower's weapon is not held";
}

TEST(RosterTest, ADamagedRosterIsRefusedWithThePlaceOfTheFault) {
    // Each text breaks one rule and is paired with the place its error must name: an index that
    // differs from the array position, a repeated name (blamed on the second entry), an empty
    // name, a missing party, a number where a boolean belongs, and an object where the list
    // belongs.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"fighters": [{"index": 1, "name": "A", "party": "P"}]})", "/fighters/0/index"},
        {R"({"fighters": [{"index": 0, "name": "A", "party": "P"},
                          {"index": 1, "name": "A", "party": "P"}]})",
         "/fighters/1/name"},
        {R"({"fighters": [{"index": 0, "name": "", "party": "P"}]})", "/fighters/0/name"},
        {R"({"fighters": [{"index": 0, "name": "A"}]})", "/fighters/0/party"},
        {R"({"fighters": [{"index": 0, "name": "A", "party": "P", "heldWeapon": 1}]})",
         "/fighters/0/heldWeapon"},
        {R"({"fighters": {}})", "fighters"},
    };
    for (const auto& [text, where] : cases) {
        Roster roster;
        std::string error;
        EXPECT_FALSE(Roster::parse(text, roster, error)) << text;
        // Only the place is looked for, so the wording around it can change freely.
        EXPECT_NE(error.find(where), std::string::npos) << error;
    }
}

TEST(RosterTest, TheShippedRosterKeepsTheCampaignPositionsOfItsFirstNineteen) {
    const Roster& roster = testing_support::shippedRoster();
    // Stops the test before byIndex(18) is dereferenced below.
    ASSERT_GE(roster.count(), 19u);
    // The ladders and the achievement table name fighters 0 to 18; fighters added later
    // follow them, so these places never move.
    for (int p = 0; p <= 8; ++p) {
        // Democrats hold 0 to 8 and Republicans 9 to 17, so Republican position 3 is fighter 12.
        // Fighter 18 is the tenth Democrat, hence position 9 below.
        EXPECT_EQ(roster.campaignIndex("Democratic", p), p);
        EXPECT_EQ(roster.campaignIndex("Republican", p), p + 9);
    }
    EXPECT_EQ(roster.campaignIndex("Democratic", 9), 18);
    EXPECT_EQ(roster.byIndex(18)->campaignOnly, true);
    for (const char* party : {"Democratic", "Republican"}) {
        for (const game::RosterEntry* e : roster.campaignList(party)) {
            EXPECT_EQ(e->party, party) << e->name;
        }
    }
}

TEST(SwitchTest, MissingOrOnIsOnOffIsOffAnythingElseIsNeither) {
    auto store = engine::Store::inMemory();
    // Has to come before the loop: the store is still empty here, and this is the only check of a
    // missing key.
    EXPECT_EQ(game::readSwitch(*store, game::keys::kSound), game::Switch::On);
    EXPECT_EQ(game::soundSetting(*store), "ON");
    const std::pair<const char*, game::Switch> cases[] = {{"ON", game::Switch::On},
                                                          {"OFF", game::Switch::Off},
                                                          {"off", game::Switch::Neither},
                                                          {"", game::Switch::Neither}};
    for (const auto& [value, expected] : cases) {
        // The key is spelled out rather than taken from kSound, which pins the stored name. Were
        // the constant to change, "OFF" would go unseen and the switch would still read On.
        store->setString("SoundOFFON", value);
        EXPECT_EQ(game::readSwitch(*store, game::keys::kSound), expected) << value;
        // The setting comes back as stored, even when the switch counts it as Neither; only a
        // missing key is turned into "ON".
        EXPECT_EQ(game::soundSetting(*store), value);
    }
}

class MenuMusicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game::registerGameComponents();
        const std::string music =
            R"({"name": "Music", "components": [{"type": "AudioSource"}, {"type": "BackGroundMusic", "menu": "menu_loop"}]})";
        // Both menus carry the same music object, so going from one to the other brings in a
        // second; the fight scene has none.
        write("FirstScene", "[" + music + "]");
        write("Settings", "[" + music + "]");
        write("GameScene", "[]");
        game = testing_support::makeEngine(dir.path());
        engine::AudioClip loop;
        loop.name = "menu_loop";
        loop.sampleRate = 100;
        loop.channels = 1;
        // Longer than any test plays it, so the clip never wraps and a later time means it simply
        // went on.
        loop.frames = 1000; // ten seconds
        clip = &game->assets().addClip(loop);
    }
    // `objects` is the text of a JSON array. The stream is a temporary, so the file is closed by
    // the end of the statement, before a scene is loaded from it.
    void write(const std::string& scene, const std::string& objects) {
        std::filesystem::create_directories(dir.path() / "scenes");
        std::ofstream(dir.path() / "scenes" / (scene + ".json"))
            << R"({"scene": ")" + scene + R"(", "objects": )" + objects + "}";
    }
    // Looked up afresh on each call, as a scene change can remove the object; null when the object
    // or its audio source is missing.
    engine::AudioSource* player() {
        engine::Object* o = game->world().find("Music");
        return o ? o->getComponent<engine::AudioSource>() : nullptr;
    }
    int musicObjects() {
        int n = 0;
        for (engine::Object* o : game->world().allObjects()) {
            // An object already told to go may still be listed, so it is not counted.
            n += o->name() == "Music" && !o->removalRequested();
        }
        return n;
    }

    // Declared before the engine and therefore destroyed after it: the folder outlasts the engine
    // that reads from it.
    testing_support::TempFolder dir;
    std::unique_ptr<engine::Engine> game;
    const engine::AudioClip* clip = nullptr;
};

TEST_F(MenuMusicTest, PlaysOnAFreshInstallSurvivesMenusAndEndsInTheFight) {
    ASSERT_TRUE(game->loadSceneNow("FirstScene"));
    game->runFrames(30);
    ASSERT_NE(player(), nullptr);
    EXPECT_TRUE(player()->isPlaying()) << "no sound key stored: the music plays";
    // About half a second in at sixty frames a second. Music restarted by the scene change would
    // stand near 0.03 s two frames later and fail the comparison.
    const float position = player()->time();

    game->loadScene("Settings");
    game->runFrames(2);
    EXPECT_EQ(musicObjects(), 1) << "the music object that came with the scene removed itself";
    EXPECT_GT(player()->time(), position) << "the music went on, not restarted";

    game->loadScene("GameScene");
    game->runFrames(2);
    EXPECT_EQ(musicObjects(), 0) << "ends in the first frame of the fight";
}

TEST_F(MenuMusicTest, FollowsTheSoundSettingWithinAFrame) {
    ASSERT_TRUE(game->loadSceneNow("Settings"));
    // A full second of play, so that music merely resumed after the pause would stand near 1 s,
    // far above the 0.05 s limit below; one frame after a restart is about 0.017 s.
    game->runFrames(60);
    game->store().setString("SoundOFFON", "OFF");
    game->runFrame();
    EXPECT_FALSE(player()->isPlaying());
    game->store().setString("SoundOFFON", "ON");
    game->runFrame();
    EXPECT_TRUE(player()->isPlaying());
    EXPECT_LT(player()->time(), 0.05f) << "restarted from the beginning";
}

TEST_F(MenuMusicTest, StartingAClipCutsOffTheOneThatWasPlaying) {
    ASSERT_TRUE(game->loadSceneNow("FirstScene"));
    game->runFrames(30);
    engine::AudioClip shortClip;
    shortClip.name = "short";
    shortClip.sampleRate = 100;
    shortClip.channels = 1;
    // 50 frames at 100 a second last 0.5 s, or 30 engine frames at sixty a second; the 31 run
    // below go just past the end.
    shortClip.frames = 50;
    const auto& blip = game->assets().addClip(shortClip);
    game::GameUtils::playSound(&blip, player());
    // Compared by address: the source must point at the clip held by the assets, not at the local
    // shortClip.
    EXPECT_EQ(player()->clip, &blip);
    // Looping has to be off, or the clip would start over and still be playing at the last check.
    EXPECT_FALSE(player()->loop);
    game->runFrames(31);
    EXPECT_FALSE(player()->isPlaying()) << "a one-shot ends after its half second";
}

} // namespace
