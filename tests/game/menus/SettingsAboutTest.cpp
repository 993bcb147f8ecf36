// The settings switches (and the menu music they stop and restart, on the real scenes), the
// language check, and the about screen's two outside pages.
#include "engine/audio/AudioSource.h"
#include "engine/services/HeadlessUrlOpener.h"
#include "engine/services/UrlOpener.h"
#include "engine/storage/Store.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/LanguageSettings.h"
#include "game/menus/SettingsManager.h"
#include "game/services/GPGSIds.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "tests/game/menus/MenuWorld.h"

#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>

namespace {

using menus_testing::MenuWorld;

constexpr const char* kSound = "/Canvas/SoundBox/SoundSwitchRow/SoundSwitch";
constexpr const char* kVibration = "/Canvas/SoundBox/VibrationSwitchRow/VibrationSwitch";

// Gives the name of the sprite shown at the path, or an empty string if the image or its sprite is
// missing, so a broken scene fails the comparison rather than dereferencing null.
std::string pictureOf(MenuWorld& w, const char* path) {
    auto* image = w.component<engine::Image>(path);
    return image && image->sprite ? image->sprite->name : "";
}

TEST(SettingsTest, EachSwitchFlipsBetweenOffAndOnFromAFreshInstall) {
    // The first pair fixes the element type, which lets the second be written as bare braces.
    for (const auto& [path, key] :
         {std::pair{kSound, "SoundOFFON"}, {kVibration, "VibrateOFFON"}}) {
        SCOPED_TRACE(key);
        // A new world for each switch gives each one a store without its key, which the first
        // check depends on.
        MenuWorld world;
        world.open("Settings");
        EXPECT_EQ(pictureOf(world, path), "switch_on") << "a missing key counts as on";
        world.tap(path);
        EXPECT_EQ(world.store().getString(key), "OFF");
        EXPECT_EQ(pictureOf(world, path), "switch_off");
        world.tap(path);
        EXPECT_EQ(world.store().getString(key), "ON");
        EXPECT_EQ(pictureOf(world, path), "switch_on");
    }
}

TEST(SettingsTest, TheStoredStateIsShownWhenTheScreenOpens) {
    MenuWorld world;
    // The values go into the store before the scene opens, because the test is about what the
    // screen reads as it starts, not about a later press.
    world.store().setString("SoundOFFON", "OFF");
    world.store().setString("VibrateOFFON", "ON");
    world.open("Settings");
    EXPECT_EQ(pictureOf(world, kSound), "switch_off");
    EXPECT_EQ(pictureOf(world, kVibration), "switch_on");
}

TEST(SettingsTest, APressTurnsAValueThatIsNeitherOnNorOffToOnWithOneLogLine) {
    // The fight plays any such value as off; a switch that did nothing would leave the player
    // no way back to sound (or vibration) from the game.
    const struct {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. It lets one
        // table mix string values with an integer, so the switch also meets a key that holds
        // another type.
        void (*store)(engine::Store&, const char*);
    } values[] = {
        {"a word", [](engine::Store& s, const char* key) { s.setString(key, "loud"); }},
        {"lower case", [](engine::Store& s, const char* key) { s.setString(key, "on"); }},
        {"empty", [](engine::Store& s, const char* key) { s.setString(key, ""); }},
        {"a number", [](engine::Store& s, const char* key) { s.setInt(key, 1); }},
    };
    for (const auto& [path, key] :
         {std::pair{kSound, "SoundOFFON"}, {kVibration, "VibrateOFFON"}}) {
        for (const auto& v : values) {
            SCOPED_TRACE(std::string(key) + ", " + v.what);
            MenuWorld world;
            v.store(world.store(), key);
            // Loading without running a frame leaves a gap before the start step, and the marker
            // sprite is put in during that gap. The single frame further down then runs the start
            // step.
            ASSERT_TRUE(world.e().loadSceneNow("Settings"));
            // A picture of its own, to see that the start step leaves it.
            const engine::Sprite* marker = world.e().assets().sprite("lock_icon");
            world.component<engine::Image>(path)->sprite = marker;
            world.e().runFrames(1);
            // For a value that is neither ON nor OFF the start step sets no picture, so the sprite
            // changes only with the first press.
            EXPECT_EQ(world.component<engine::Image>(path)->sprite, marker);

            // The capture begins after the scene has started, so the count below covers the press
            // and not the loading.
            testing_support::LogCapture log;
            world.tap(path);
            EXPECT_EQ(world.store().getString(key), "ON");
            EXPECT_EQ(pictureOf(world, path), "switch_on");
            // Both fragments are given to one count: the line has to name the key and also say
            // what is stored now.
            EXPECT_EQ(log.count({std::string("'") + key + "' held", "now stores ON"}), 1);
            world.tap(path);
            EXPECT_EQ(world.store().getString(key), "OFF") << "and from there it flips as ever";
            EXPECT_EQ(pictureOf(world, path), "switch_off");
        }
    }
}

TEST(SettingsTest, TheLanguageCheckCreatesTheSelectorOnceWithoutAStrayLogLine) {
    // The capture is created before the world so that lines logged while the engine and the scene
    // start are seen too.
    testing_support::LogCapture log;
    MenuWorld world;
    world.open("Settings");
    EXPECT_TRUE(world.store().hasKey("lang"));
    // Opening the screen is enough to create the key, with 0 as its first value.
    EXPECT_EQ(world.store().getInt("lang"), 0);
    EXPECT_EQ(log.count("info: 0"), 0) << "no bare number in the log";

    world.store().setInt("lang", 4); // never written by the game, but read back as it is
    // The check fills in a missing key but leaves an existing one alone: a stored 4 is returned
    // and is still 4 afterwards, not reset to 0.
    EXPECT_EQ(game::LanguageSettings::langCheck(world.store()), 4);
    EXPECT_EQ(world.store().getInt("lang"), 4);
}

TEST(SettingsTest, TheUnreadSwitchHandlersOnlyStoreTheirValue) {
    MenuWorld world;
    world.open("Settings");
    // The handlers are called on the component directly instead of through a button. The pointer
    // belongs to the Settings scene, so it must not be used once the back button has left that
    // scene.
    auto* settings = world.component<game::SettingsManager>("/SettingsManager");
    settings->unlockZorbatun();
    EXPECT_EQ(world.store().getString("Zorbatun"), "YES");
    settings->lockZorbatun();
    EXPECT_EQ(world.store().getString("Zorbatun"), "NO");
    // Neither handler may change the scene; it takes the back button to do that.
    EXPECT_EQ(world.e().activeSceneName(), "Settings");
    world.tap("BackButton");
    EXPECT_EQ(world.e().activeSceneName(), "FirstScene");
}

TEST(MenuMusicOnTheMenusTest, TheSoundSwitchStopsAndRestartsTheMenuMusicWithinAFrame) {
    MenuWorld world;
    world.open("FirstScene");
    world.e().runFrames(60);
    // The source is looked up again on every call, because scene changes can remove objects and a
    // pointer kept across them could dangle.
    auto music = [&world] { return world.component<engine::AudioSource>("/BackGroundMusic"); };
    ASSERT_TRUE(music() && music()->isPlaying()) << "a fresh install plays the menu music";
    EXPECT_EQ(music()->clip->name, "music_menu");

    world.tap("SettingsButton");
    ASSERT_EQ(world.e().activeSceneName(), "Settings");
    world.e().runFrames(30);
    // At 60 frames a second, the 60 frames on the menu and the 30 here make about 1.5 seconds of
    // play. A track begun anew by the Settings scene would stand near 0.5, so the limit of 1.0
    // tells the two apart.
    EXPECT_GT(music()->time(), 1.0f) << "the menu's music went on; the screen's copy left";

    world.tap(kSound);
    // No extra frame is run between the tap and this check, so a stop that came a frame later
    // would fail.
    EXPECT_FALSE(music()->isPlaying()) << "stopped in the frame of the press";
    world.e().runFrames(30);
    world.tap(kSound);
    EXPECT_TRUE(music()->isPlaying()) << "restarted in the frame of the press";
    // 0.05 seconds is three frames at 60 a second. Music that was paused and resumed would still
    // be past one second here.
    EXPECT_LT(music()->time(), 0.05f) << "from the beginning";

    world.tap("BackButton");
    // This frame gives the music object that arrives with the menu scene time to ask for its own
    // removal when one is already playing.
    world.e().runFrames(1);
    int playing = 0;
    for (engine::Object* o : world.e().world().allObjects()) {
        // An object that waits for removal may still be listed in the world, so it is left out;
        // each remaining one adds 1.
        playing += o->name() == "BackGroundMusic" && !o->removalRequested();
    }
    EXPECT_EQ(playing, 1) << "back on the menu the music is not doubled";
}

// Compares the pages the about screen asks to open with the configuration. The headless opener
// records addresses instead of starting a browser.
class AboutTest : public ::testing::Test {
  protected:
    /// The addresses of the game's configuration file, read here on their own.
    static nlohmann::json links() {
        std::ifstream in(std::string(BB_SOURCE_DIR) + "/assets/data/gpgsids.json");
        // The links are returned by value, which copies them out of the temporary document. If the
        // file cannot be read, the parser throws and the test fails.
        return nlohmann::json::parse(in)["links"];
    }
    const std::vector<std::string>& opened() {
        // The cast is unchecked, so it relies on the test world having registered the headless
        // opener. The result is a reference to the opener's own list, so it also shows addresses
        // opened later.
        return static_cast<engine::HeadlessUrlOpener*>(world.e().service<engine::UrlOpener>())
            ->opened();
    }
    MenuWorld world;
};

TEST_F(AboutTest, TheTwoButtonsOpenTheConfiguredPages) {
    world.open("AboutUs");
    // A stored value of the same name must never be where an address comes from.
    world.store().setString("termsAndConditions", "https://elsewhere.example/");
    world.tap("TermsButton");
    world.tap("RateButton");
    // The size is asserted first because the next checks index the list, which is in the order of
    // the presses.
    ASSERT_EQ(opened().size(), 2u);
    EXPECT_EQ(opened()[0], links()["termsAndConditions"].get<std::string>());
    EXPECT_EQ(opened()[1], links()["storePage"].get<std::string>());
    EXPECT_EQ(world.e().activeSceneName(), "AboutUs") << "the game does not wait for them";
    world.tap("BackButton");
    EXPECT_EQ(world.e().activeSceneName(), "FirstScene");
}

TEST_F(AboutTest, TheScreenShowsTheBuildsVersionAndTheLicence) {
    // The version the project gives in its CMakeLists.txt, read here on its own.
    std::ifstream in(std::string(BB_SOURCE_DIR) + "/CMakeLists.txt");
    // Stream buffer iterators keep the whitespace, which the pattern below needs to match. The
    // text must stay alive and unchanged while the match is in use, since std::smatch holds
    // iterators into it.
    const std::string build{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::smatch version;
    ASSERT_TRUE(
        std::regex_search(build, version, std::regex(R"(project\(\w+ VERSION (\d+\.\d+\.\d+))")));
    world.open("AboutUs");
    auto* label = world.component<engine::Text>("/Canvas/Box/VersionAndLicence");
    ASSERT_NE(label, nullptr);
    // The scene's text carries a placeholder that has to be replaced at run time, so a leftover
    // placeholder is a failure even if the rest of the label is right.
    EXPECT_EQ(label->text.find("{version}"), std::string::npos) << label->text;
    EXPECT_NE(label->text.find("Version " + version[1].str()), std::string::npos) << label->text;
    EXPECT_NE(label->text.find("MIT licence"), std::string::npos) << label->text;
}

TEST_F(AboutTest, AnAddressThatIsNotAnHttpsPageIsNeverOpened) {
    testing_support::TempFolder assets;
    std::filesystem::create_directories(assets.path() / "data");
    std::ifstream in(std::string(BB_SOURCE_DIR) + "/assets/data/gpgsids.json");
    auto data = nlohmann::json::parse(in);
    // Starting from the real configuration and changing one entry means that a refusal can only be
    // due to this address.
    data["links"]["termsAndConditions"] = "file:///etc/passwd";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the engine reads it.
    std::ofstream(assets.path() / "data" / "gpgsids.json") << data.dump();
    // The fighters' ids follow the roster.
    std::filesystem::copy_file(testing_support::builtAssets() / "data" / "roster.json",
                               assets.path() / "data" / "roster.json");

    testing_support::LogCapture log;
    auto game = testing_support::makeEngine(assets.path());
    // A scene with nothing but the manager is enough, because its handlers are invoked by name
    // below, without buttons.
    testing_support::loadScene(*game,
                               R"({"scene": "AboutUs", "objects": [{"name": "About", "components": [
            {"type": "AboutUsManager"}]}]})");
    auto* about = game->world().find("About");
    ASSERT_TRUE(engine::TypeRegistry::invoke(*about->components()[0], "termsBtn"));
    // The store page address was left as it was, yet it must not open either: one bad link makes
    // the whole file count as refused.
    ASSERT_TRUE(engine::TypeRegistry::invoke(*about->components()[0], "rateButton"));
    auto* opener = static_cast<engine::HeadlessUrlOpener*>(game->service<engine::UrlOpener>());
    EXPECT_TRUE(opener->opened().empty()) << "a refused file gives no addresses at all";
    // Two handlers ran, but the refusal is reported a single time.
    EXPECT_EQ(log.count("termsAndConditions is not an https address"), 1) << "logged once";
}

} // namespace
