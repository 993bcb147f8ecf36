// The roster, the on/off settings, the play operations and the menu music.
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "game/GameComponents.h"
#include "game/shell/BackGroundMusic.h"
#include "game/shell/GameUtils.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/Roster.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace {

using game::Roster;

// Each fighter in the JSON is looked up by the index it carries, so the order of the list in the
// file doesn't matter. The size check and the null check are ASSERTs: a wrong count ends the test
// at once, and a missing entry ends it before its name and party are read through a null pointer.
TEST(RosterTest, AgreesWithTheRosterDataTheAssetToolsUse) {
    std::ifstream in(std::string(BB_SOURCE_DIR) + "/assets/data/roster.json");
    const auto data = nlohmann::json::parse(in);
    ASSERT_EQ(data["fighters"].size(), static_cast<std::size_t>(Roster::kCount));
    for (const auto& f : data["fighters"]) {
        const auto* entry = Roster::byIndex(f["index"].get<int>());
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->name, f["name"].get<std::string>());
        EXPECT_EQ(entry->party, f["party"].get<std::string>());
    }
    // The highest index in use is 18, so these two probe one step past either end and expect null.
    EXPECT_EQ(Roster::byIndex(19), nullptr);
    EXPECT_EQ(Roster::byIndex(-1), nullptr);
}

// Positions 0 to 8 map to indexes 0 to 8 for "Democratic" and 9 to 17 for "Republican". Position 9
// exists on the Democratic side alone and jumps to 18, because 9 already belongs to the other
// party.
TEST(RosterTest, CampaignPositionsAndLadderNames) {
    for (int p = 0; p <= 8; ++p) {
        EXPECT_EQ(Roster::campaignIndex("Democratic", p), p);
        EXPECT_EQ(Roster::campaignIndex("Republican", p), p + 9);
    }
    EXPECT_EQ(Roster::campaignIndex("Democratic", 9), 18);
    EXPECT_EQ(Roster::campaignIndex("Republican", 9), std::nullopt);
    EXPECT_EQ(Roster::campaignIndex("", 0), 9)
        << "any party but Democratic takes the Republican list";
    EXPECT_EQ(Roster::ladderIndexOfName("Hobrin"), 9);
    EXPECT_EQ(Roster::ladderIndexOfName("Nerith"), std::nullopt) << "index 18 is on no ladder";
    EXPECT_EQ(Roster::ladderIndexOfName("hobrin"), std::nullopt) << "names compare exactly";
}

// Two readers of the same key are held together here: readSwitch sorts the value into three cases,
// while soundSetting hands back the stored text unchanged, so "off" reads as Neither yet still
// comes back as "off". A missing key counts as "ON" in both.
TEST(SwitchTest, MissingOrOnIsOnOffIsOffAnythingElseIsNeither) {
    auto store = engine::Store::inMemory();
    EXPECT_EQ(game::readSwitch(*store, "SoundOFFON"), game::Switch::On);
    EXPECT_EQ(game::soundSetting(*store), "ON");
    const std::pair<const char*, game::Switch> cases[] = {{"ON", game::Switch::On},
                                                          {"OFF", game::Switch::Off},
                                                          {"off", game::Switch::Neither},
                                                          {"", game::Switch::Neither}};
    for (const auto& [value, expected] : cases) {
        store->setString("SoundOFFON", value);
        EXPECT_EQ(game::readSwitch(*store, "SoundOFFON"), expected) << value;
        EXPECT_EQ(game::soundSetting(*store), value);
    }
}

// Builds a small game in a temp folder: two menu scenes that each bring their own Music object,
// and a fight scene with none, so a Music object found there can only have come from an earlier
// scene.
class MenuMusicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The scenes below name BackGroundMusic as a component type, so it has to be registered
        // before one of them is loaded.
        game::registerGameComponents();
        const std::string music =
            R"({"name": "Music", "components": [{"type": "AudioSource"}, {"type": "BackGroundMusic", "menu": "menu_loop"}]})";
        write("FirstScene", "[" + music + "]");
        write("Settings", "[" + music + "]");
        write("GameScene", "[]");
        game = testing_support::makeEngine(dir.path());
        engine::AudioClip loop;
        // The name has to match the "menu" value in the scene text above, as no sound file is
        // written to the folder.
        loop.name = "menu_loop";
        loop.sampleRate = 100;
        loop.channels = 1;
        loop.frames = 1000; // ten seconds
        clip = &game->assets().addClip(loop);
    }
    // `objects` must be the text of a JSON array. The stream is a temporary, so the file is closed
    // and complete when the statement ends.
    void write(const std::string& scene, const std::string& objects) {
        std::filesystem::create_directories(dir.path() / "scenes");
        std::ofstream(dir.path() / "scenes" / (scene + ".json"))
            << R"({"scene": ")" + scene + R"(", "objects": )" + objects + "}";
    }
    // Looks the object up afresh on each call, since a scene change can remove or replace it and
    // leave a kept pointer dangling.
    engine::AudioSource* player() {
        engine::Object* o = game->world().find("Music");
        return o ? o->getComponent<engine::AudioSource>() : nullptr;
    }
    int musicObjects() {
        int n = 0;
        for (engine::Object* o : game->world().allObjects()) {
            // An object that has asked for removal can still be in the list, so it is left out of
            // the count.
            n += o->name() == "Music" && !o->removalRequested();
        }
        return n;
    }

    // Declared before the engine so that it is destroyed after it: the folder outlives the engine
    // that was given its path.
    testing_support::TempFolder dir;
    std::unique_ptr<engine::Engine> game;
    const engine::AudioClip* clip = nullptr;
};

TEST_F(MenuMusicTest, PlaysOnAFreshInstallSurvivesMenusAndEndsInTheFight) {
    ASSERT_TRUE(game->loadSceneNow("FirstScene"));
    game->runFrames(30);
    ASSERT_NE(player(), nullptr);
    EXPECT_TRUE(player()->isPlaying()) << "no sound key stored: the music plays";
    // Taken after 30 frames, so music restarted by the scene change would be far behind this value
    // two frames later.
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
    // Plays well past 0.05 seconds first; otherwise the last check couldn't tell a restart from a
    // resume.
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
    shortClip.frames = 50;
    const auto& blip = game->assets().addClip(shortClip);
    game::GameUtils::playSound(&blip, player());
    EXPECT_EQ(player()->clip, &blip);
    EXPECT_FALSE(player()->loop);
    // 50 samples at 100 a second last 0.5 seconds; 31 frames at sixty a second come to about 0.52,
    // just past the end.
    game->runFrames(31);
    EXPECT_FALSE(player()->isPlaying()) << "a one-shot ends after its half second";
}

} // namespace
