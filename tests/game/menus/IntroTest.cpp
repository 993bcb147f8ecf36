// How the game opens: the intro film and its way to the main menu, the welcome back onto the
// intro screen with a campaign under way, and the intro screen's music keeper.
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/platform/PlatformSetup.h"
#include "engine/platform/sdl/FfmpegVideoPlayer.h"
#include "engine/platform/sdl/VideoDecoder.h"
#include "engine/services/HeadlessVideoPlayer.h"
#include "engine/services/VideoPlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/IntroScene.h"
#include "game/menus/IntroVideoCoding.h"
#include "tests/engine/platform/SdlTestDrivers.h"
#include "tests/game/menus/MenuWorld.h"

#include <algorithm>

namespace {

using menus_testing::MenuWorld;

// The cast is unchecked, so it holds only for a world whose registered video player is the
// headless one. The windowed test further down gets an FfmpegVideoPlayer and goes through
// dynamic_cast instead.
const engine::HeadlessVideoPlayer& films(MenuWorld& w) {
    return static_cast<const engine::HeadlessVideoPlayer&>(*w.e().service<engine::VideoPlayer>());
}

// Loading and running are kept apart here: loadSceneNow alone starts no film, the first frame
// requests it, and the second frame changes the scene. Helpers that load and run in one go would
// hide the first of these states.
TEST(IntroVideoTest, PlaysTheFilmThenOpensTheMenuAfterTwoFrameEnds) {
    MenuWorld world;
    std::string error;
    ASSERT_TRUE(world.e().loadSceneNow("IntroVideo", &error)) << error;
    EXPECT_TRUE(films(world).requests().empty()) << "nothing plays before the scene starts";

    world.e().runFrames(1);
    ASSERT_EQ(films(world).requests().size(), 1u);
    EXPECT_EQ(films(world).requests()[0].file, "video/introvideo.mp4");
    EXPECT_TRUE(films(world).requests()[0].found) << "the build ships the film";
    EXPECT_EQ(world.e().activeSceneName(), "IntroVideo") << "one frame end has passed";
    auto* coding = world.component<game::IntroVideoCoding>("/IntroVideo");
    ASSERT_NE(coding, nullptr);
    // The routine's step counter is compared exactly, so renumbering its steps breaks this line
    // even when the film and the menu still come at the same frames.
    EXPECT_EQ(coding->routine()->step, 2);

    world.e().runFrames(1);
    EXPECT_EQ(world.e().activeSceneName(), "FirstScene");
    EXPECT_EQ(films(world).requests().size(), 1u) << "played once";
}

TEST(IntroVideoTest, AFilmThatCannotBePlayedStillLeadsToTheMenu) {
    MenuWorld world;
    // The inline scene takes the place of the built one under the same name, so that the
    // component's movie field can point at a file that does not exist.
    testing_support::loadScene(
        world.e(),
        R"({"scene": "IntroVideo", "objects": [{"name": "IntroVideo", "components": [
            {"type": "IntroVideoCoding", "movie": "missing.mp4"}]}]})");
    // Two frames are enough here as well: a missing film costs no extra wait. The request is still
    // recorded, with found false, so the failure shows in the record and not as an absent request.
    world.e().runFrames(2);
    ASSERT_EQ(films(world).requests().size(), 1u);
    EXPECT_FALSE(films(world).requests()[0].found);
    EXPECT_EQ(world.e().activeSceneName(), "FirstScene");
}

TEST(IntroVideoTest, InAWindowWithoutFfmpegTheMenuOpensAsAfterTheFilm) {
    // This comes before createPlatform because SDL settles on its drivers when its subsystems are
    // initialised.
    testing_support::useHeadlessSdlDrivers();
    game::registerGameComponents();
    engine::EngineConfig config;
    config.assetDir = testing_support::builtAssets();
    config.headless = false;
    engine::Engine game(config);
    std::string error;
    auto platform = engine::createPlatform(game, error);
    ASSERT_TRUE(platform) << error;
    auto* player = dynamic_cast<engine::FfmpegVideoPlayer*>(game.service<engine::VideoPlayer>());
    ASSERT_NE(player, nullptr);
    // The machine's FFmpeg is hidden from the player: its first library is not there.
    engine::FfmpegLibraryNames names = engine::FfmpegLibraryNames::builtAgainst();
    // Only this one name is changed. It also serves as a marker: the count at the end of the test
    // looks for the same text in the log, so the two strings must stay identical.
    names.util = "libavutil.so.0-not-installed";
    // The lambda keeps its own copy of the names. It is installed before the scene runs, because
    // the film is requested during the first frames.
    player->setLibraryLoader(
        [names](std::string& why) { return engine::FfmpegLibrary::open(names, why); });
    std::vector<std::string> lines;
    engine::setLogSink(
        [&lines](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    ASSERT_TRUE(game.loadSceneNow("IntroVideo", &error)) << error;
    platform->run(game, 3);
    // The sink writes into the local vector by reference, so it is replaced before the lines are
    // examined and the vector goes away.
    engine::setLogSink({});

    EXPECT_EQ(game.activeSceneName(), "FirstScene");
    EXPECT_EQ(player->lastPlayback().file, "video/introvideo.mp4");
    EXPECT_FALSE(player->lastPlayback().opened);
    // Exactly one line may name the library: none would mean the failure passed silently, and more
    // would mean it was reported repeatedly over the three frames.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("libavutil.so.0-not-installed") !=
                                       std::string::npos;
                            }),
              1);
    // Ends the platform while the engine it was created on still exists. The player pointer is not
    // used after this.
    platform.reset();
}

TEST(IntroVideoTest, ACampaignUnderWayOpensTheIntroScreenInsteadOfTheFilm) {
    struct Case {
        const char* name;
        bool store;
        int arcadeChosen;
        const char* scene;
    };
    // The first two rows tell a missing key from a stored 0, which must behave alike. The last row
    // uses 3 to show that the choice depends on the flag being non-zero, not on its being 1.
    const Case cases[] = {{"fresh install", false, 0, "FirstScene"},
                          {"no campaign", true, 0, "FirstScene"},
                          {"campaign under way", true, 1, "IntroScene"},
                          {"any other flag", true, 3, "IntroScene"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld world;
        if (c.store) {
            world.store().setInt("ArcadeChosen", c.arcadeChosen);
        }
        ASSERT_TRUE(world.e().loadSceneNow("IntroVideo"));
        world.e().runFrames(3);
        EXPECT_EQ(world.e().activeSceneName(), c.scene);
        // The expected count follows from the scene: one request on the way to FirstScene, none
        // for IntroScene. A film that was started and then cut short by the intro screen would
        // fail here.
        EXPECT_EQ(films(world).requests().size(), std::string(c.scene) == "FirstScene" ? 1u : 0u);
    }
}

// GoogleTest builds a new fixture for each test, so every test starts with its own world. The
// helpers look objects up again on each call instead of keeping pointers, which would not survive
// a scene change that removes the object.
class IntroScreenTest : public ::testing::Test {
  protected:
    engine::AudioSource* music() { return world.component<engine::AudioSource>("/IntroMusic"); }
    // An empty result covers a missing object, a silent source and a source without a clip alike,
    // so a test that must tell these apart has to check music() itself.
    std::string playing() {
        engine::AudioSource* a = music();
        return a && a->isPlaying() && a->clip ? a->clip->name : "";
    }
    std::string picture() {
        auto* image = world.component<engine::Image>("/Canvas/Picture");
        return image && image->sprite ? image->sprite->name : "";
    }
    // An object whose removal has been requested can still be listed in the world, so it is left
    // out. Otherwise a duplicate already on its way out would count as a second keeper.
    int keepers() {
        int n = 0;
        for (engine::Object* o : world.e().world().allObjects()) {
            n += o->name() == "IntroMusic" && !o->removalRequested();
        }
        return n;
    }

    MenuWorld world;
};

TEST_F(IntroScreenTest, MusicAndPictureFollowTheSoundSettingAndTheCampaignFighter) {
    struct Case {
        const char* sound; // null: not stored
        int fighter;
        const char* music;
        const char* picture;
    };
    // Music and picture are decided separately. Fighter 14 gets the alternative picture in every
    // row, but the alternative clip only with a stored "ON"; with "OFF" the picture stays and the
    // clip name is empty.
    const Case cases[] = {
        {nullptr, 14, "music_intro", "intro_picture_alt"}, // no setting yet: always the plain music
        {"ON", 14, "music_intro_alt", "intro_picture_alt"},
        {"ON", 3, "music_intro", "intro_picture"},
        {"OFF", 14, "", "intro_picture_alt"},
        {"OFF", 0, "", "intro_picture"},
    };
    for (const Case& c : cases) {
        // The null check is needed because building a std::string from a null pointer is
        // undefined.
        SCOPED_TRACE(std::string(c.sound ? c.sound : "missing") + " " + std::to_string(c.fighter));
        MenuWorld fresh;
        if (c.sound) {
            fresh.store().setString("SoundOFFON", c.sound);
        }
        fresh.store().setInt("ArcadeFighterChoose", c.fighter);
        fresh.open("IntroScene");
        fresh.e().runFrames(30);
        auto* a = fresh.component<engine::AudioSource>("/IntroMusic");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->isPlaying() && a->clip ? a->clip->name : "", c.music);
        auto* image = fresh.component<engine::Image>("/Canvas/Picture");
        EXPECT_EQ(image->sprite ? image->sprite->name : "", c.picture);
    }
}

TEST_F(IntroScreenTest, TurningTheSoundOnStartsTheChosenClipFromTheBeginning) {
    world.store().setString("SoundOFFON", "OFF");
    world.store().setInt("ArcadeFighterChoose", 14);
    world.open("IntroScene");
    world.e().runFrames(10);
    EXPECT_EQ(playing(), "");
    // The setting is changed in the store alone, with no call to the screen, so the music can only
    // react by reading the store again while frames run.
    world.store().setString("SoundOFFON", "ON");
    world.e().runFrames(1);
    EXPECT_EQ(playing(), "music_intro_alt");
    // A clip that had been running unheard during the ten frames before would already be further
    // along. At 60 frames a second those frames alone come to about 0.17 seconds.
    EXPECT_LT(music()->time(), 0.05f);
    world.store().setString("SoundOFFON", "OFF");
    world.e().runFrames(1);
    EXPECT_EQ(playing(), "") << "stopped within a frame";
}

TEST_F(IntroScreenTest, TheButtonOpensTheMapAndTheMusicPlaysOnUntilTheMenu) {
    // Starting from "Normal" makes the later check meaningful: "Arcade" can only be there because
    // the screen wrote it.
    world.store().setString("ArcadeOrNormal", "Normal"); // the last run ended on a free fight
    world.open("IntroScene");
    world.e().runFrames(30);
    world.tap("PlayButton");
    EXPECT_EQ(world.e().activeSceneName(), "ArcadeScene");
    EXPECT_EQ(world.store().getInt("ArcadeChosen"), 1);
    EXPECT_EQ(world.store().getInt("FirstCampaignScreen"), 1);
    EXPECT_EQ(world.store().getString("ArcadeOrNormal"), "Arcade")
        << "the map's fights are the campaign's";
    world.e().runFrames(60);
    EXPECT_EQ(playing(), "music_intro") << "the keeper plays on over the campaign map";
    EXPECT_GT(music()->time(), 1.0f) << "not restarted by the change of scene";
    ASSERT_TRUE(game::IntroScene::instance);
}

TEST_F(IntroScreenTest, ASecondButtonLeadsAReturningPlayerToTheMainMenu) {
    world.store().setInt("ArcadeChosen", 1);
    world.open("IntroScene");
    ASSERT_TRUE(world.shown("/Canvas/MenuButton"));
    EXPECT_EQ(world.component<engine::Text>("/Canvas/MenuButton/Label")->text, "MAIN MENU");
    world.tap("MenuButton");
    EXPECT_EQ(world.e().activeSceneName(), "FirstScene");
    // The keeper goes during the menu's first frame, not at the moment the scene changes, so one
    // more frame runs before it is looked up.
    world.e().runFrames(1);
    EXPECT_EQ(world.at("/IntroMusic"), nullptr) << "the intro music ends with the menu";
    EXPECT_EQ(world.store().getInt("ArcadeChosen"), 1) << "the campaign stays under way";
    // PlayButton stores this key, as the test above checks. Its absence shows that leaving by the
    // menu button does not take the same path.
    EXPECT_FALSE(world.store().hasKey("FirstCampaignScreen"));
}

TEST(IntroKeeperTest, EndsInTheFirstFrameOfTheMenuOrAFight) {
    for (const char* ending : {"FirstScene", "GameScene"}) {
        SCOPED_TRACE(ending);
        MenuWorld world;
        world.open("IntroScene");
        // Going through the map first means the keeper has already survived one scene change, so
        // its end below is due to the scene being opened and not to scene changes in general.
        world.tap("PlayButton");
        world.e().runFrames(5);
        ASSERT_TRUE(game::IntroScene::instance);
        world.open(ending); // the scene and its first frame
        EXPECT_EQ(world.at("/IntroMusic"), nullptr) << "the keeper went with the first frame";
        // The instance is static and carries over from one pass of the loop to the next, so it has
        // to be cleared for the second ending to start afresh.
        EXPECT_FALSE(game::IntroScene::instance) << "the next intro screen becomes the keeper";
    }
}

TEST_F(IntroScreenTest, AnIntroScreenLoadedAgainLeavesTheOlderMusicUndisturbed) {
    world.open("IntroScene");
    world.e().runFrames(60);
    // The play id identifies one start of the clip. Comparing it after the reload catches a
    // restart that the clip's name alone would not show.
    const std::uint64_t run = music()->playId();
    world.open("IntroScene");
    world.e().runFrames(1);
    EXPECT_EQ(keepers(), 1);
    EXPECT_EQ(music()->playId(), run) << "the older keeper was not restarted";
    EXPECT_GT(music()->time(), 1.0f);
}

} // namespace
