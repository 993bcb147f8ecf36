// The files a scene needs, from a small fixture library: pictures and clips named anywhere in
// component data (lists too), templates followed once with what they link, Animators' controllers
// followed to their picture swaps and sound events, a registered pick cutting a list to the
// chosen entry, no clip where the game plays none, and nothing for a scene that does not exist;
// and the likely next scenes.
#include "engine/runtime/SceneFiles.h"

#include "engine/core/Assets.h"
#include "engine/storage/Store.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Files = std::vector<fs::path>;

// Each test gets its own folder and engine. The picks and the clip rule are set through free
// functions that take no engine, so they do not belong to game_.
class SceneFilesTest : public ::testing::Test {
  protected:
    // Only names and paths are registered; no picture or sound file is ever created, so the
    // listing must work without opening them. No scene here names "unused", so its appearance in a
    // result would mean the whole library was listed.
    SceneFilesTest() : game_(testing_support::makeEngine(folder_.path())) {
        for (const char* name : {"menu", "portraitA", "portraitB", "portraitC", "axe", "head",
                                 "head_hurt", "spark", "unused"}) {
            engine::Sprite s;
            s.name = name;
            s.file = folder_.path() / "art" / (std::string(name) + ".png");
            game_->assets().addSprite(s);
        }
        for (const char* name : {"song", "thud", "swing"}) {
            engine::AudioClip c;
            c.name = name;
            c.file = folder_.path() / "sound" / (std::string(name) + ".ogg");
            game_->assets().addClip(c);
        }
    }

    // An ofstream does not create folders, so the parents are made first. The stream is a
    // temporary and closes with the statement, so the file is complete when the caller goes on.
    void write(const fs::path& relative, const std::string& text) {
        const fs::path file = folder_.path() / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    void addScene(const std::string& name, const std::string& json) {
        write("scenes/" + name + ".json", json);
        game_->assets().addSceneFile(name, folder_.path() / "scenes" / (name + ".json"));
    }
    void addTemplate(const std::string& name, const std::string& json) {
        write("templates/" + name + ".json", json);
        game_->assets().addTemplateFile(name, folder_.path() / "templates" / (name + ".json"));
    }
    // Paths were registered under folder_.path(), but the results are compared without that prefix
    // and in sorted order.
    Files files(const std::string& scene) { return engine::sceneFiles(*game_, scene); }

    // Must stay declared before game_: the constructor builds the engine from this path, and
    // members are destroyed in reverse, so the engine goes before its folder.
    testing_support::TempFolder folder_;
    std::unique_ptr<engine::Engine> game_;
};

// A string counts by matching a registered name, whatever its field is called: "head" is found in
// a label and "song" in a nested object. "/Back", the numbers and the plain text match nothing,
// and "menu", named twice, is listed once.
TEST_F(SceneFilesTest, NamesInFieldsAndListsCountOnceEachSortedAndRelative) {
    addScene("Menu", R"({"scene": "Menu", "objects": [
        {"name": "Back", "components": [{"type": "Image", "sprite": "menu"}],
         "children": [{"name": "Row", "components": [
            {"type": "Chooser", "pictures": ["portraitB", "portraitA", "menu"], "label": "head",
             "size": [3, 4], "target": "/Back", "nested": {"music": "song"}}]}]},
        {"name": "Note", "components": [{"type": "Text", "text": "not a picture"}]}]})");
    EXPECT_EQ(files("Menu"), (Files{"art/head.png", "art/menu.png", "art/portraitA.png",
                                    "art/portraitB.png", "sound/song.ogg"}));
}

TEST_F(SceneFilesTest, TemplatesAreFollowedOnceWithWhatTheyLink) {
    // The fighter links its weapon twice, its base and an effect that links the fighter back.
    addTemplate("Body", R"({"template": "Body", "root": {"components": [
        {"type": "SpriteRenderer", "sprite": "head"}]}})");
    // "head" can only come in through the base, and the weapon and effect only through links
    // inside "set", so both parts of a derived template must be followed.
    addTemplate("Fighter", R"({"template": "Fighter", "base": "Body", "set": {
        "": {"components": {"Mover": {"weapon": "@Axe", "spare": "@Axe", "hit": "@Spark"}}}}})");
    addTemplate("Axe", R"({"template": "Axe", "root": {"components": [
        {"type": "SpriteRenderer", "sprite": "axe"}, {"type": "AudioSource", "clip": "swing"}]}})");
    addTemplate("Spark", R"({"template": "Spark", "root": {"components": [
        {"type": "SpriteRenderer", "sprite": "spark"}, {"type": "Back", "owner": "@Fighter"}]}})");
    // Templates are reached in two ways here, by an "@" link in a list and by an object's
    // "template" key. Spark links back to Fighter, so the walk ends only if templates already
    // visited are skipped.
    addScene("Fight", R"({"scene": "Fight", "objects": [
        {"name": "Spawner", "components": [{"type": "Spawner", "fighters": ["@Fighter"]}]},
        {"template": "Spark", "name": "OneSpark"}]})");
    EXPECT_EQ(files("Fight"),
              (Files{"art/axe.png", "art/head.png", "art/spark.png", "sound/swing.ogg"}));
}

TEST_F(SceneFilesTest, AnAnimatorsControllerAddsItsPictureSwapsAndSoundEvents) {
    // The controller's name "face" leads to animations/face.json. "head_hurt" appears only as a
    // key of the curve and "thud" only in an event. The animation clip "calm" is no registered
    // sound and adds nothing.
    write("animations/face.json", R"(// a comment, as the game's controllers have
        {"defaultState": "calm", "states": [{"name": "calm", "clip": "calm"}],
         "clips": {"calm": {"length": 1,
            "curves": [{"path": "Head", "component": "SpriteRenderer", "field": "sprite",
                        "keys": [[0, "head"], [0.5, "head_hurt"]]}],
            "events": [{"time": 0.2, "method": "PlaySound", "clip": "thud"}]}}})");
    // Two objects share one controller, whose files still count once. The controller "missing" has
    // no file and must not keep the others from being listed.
    addScene("Face", R"({"scene": "Face", "objects": [
        {"name": "A", "components": [{"type": "Animator", "controller": "face"}]},
        {"name": "B", "components": [{"type": "Animator", "controller": "face"},
                                     {"type": "Animator", "controller": "missing"}]}]})");
    EXPECT_EQ(files("Face"), (Files{"art/head.png", "art/head_hurt.png", "sound/thud.ogg"}));
}

TEST_F(SceneFilesTest, ARegisteredPickCountsOnlyTheChosenEntries) {
    // The pick is registered for a component type and returns a changed copy of its data. Indexing
    // const JSON requires the key to exist, so every PortraitPicker below has "portraits" with an
    // entry at the chosen index.
    engine::registerComponentDataPick(
        "PortraitPicker",
        [](const nlohmann::json& data, const engine::Store& store, const engine::Assets&) {
            nlohmann::json out = data;
            out["portraits"] = nlohmann::json::array({data["portraits"][store.getInt("chosen")]});
            return out;
        });
    // at() throws when the key is absent, which makes this pick fail on any data without that
    // field.
    engine::registerComponentDataPick(
        "Broken", [](const nlohmann::json& data, const engine::Store&, const engine::Assets&) {
            return nlohmann::json(data.at("no such field"));
        });
    // With "chosen" at 1 the picker leaves only portraitB and its frame, so portraitA and
    // portraitC in the result come from the Gallery, a type without a pick.
    addScene("Pick", R"({"scene": "Pick", "objects": [{"name": "P", "components": [
        {"type": "PortraitPicker", "portraits": ["portraitA", "portraitB", "portraitC"],
         "frame": "menu"},
        {"type": "Gallery", "portraits": ["portraitA", "portraitC"]}]}]})");
    game_->store().setInt("chosen", 1);
    // The picker's frame stays, only its list is cut; another type's list is all shown.
    EXPECT_EQ(files("Pick"), (Files{"art/menu.png", "art/portraitA.png", "art/portraitB.png",
                                    "art/portraitC.png"}));
    addScene("Solo", R"({"scene": "Solo", "objects": [{"name": "P", "components": [
        {"type": "PortraitPicker", "portraits": ["portraitA", "portraitB", "portraitC"]}]}]})");
    EXPECT_EQ(files("Solo"), (Files{"art/portraitB.png"}));
    // The same scene is asked again after the store changed, so the answer must follow the current
    // value and not one remembered from the first call.
    game_->store().setInt("chosen", 2);
    EXPECT_EQ(files("Solo"), (Files{"art/portraitC.png"}));

    // A pick that fails on unexpected data leaves every entry in, with one warning.
    testing_support::LogCapture log;
    addScene("Odd", R"({"scene": "Odd", "objects": [{"name": "P", "components": [
        {"type": "Broken", "portraits": ["portraitA", "portraitB"]}]}]})");
    EXPECT_EQ(files("Odd"), (Files{"art/portraitA.png", "art/portraitB.png"}));
    EXPECT_EQ(log.count("the pick of Broken failed"), 1);
}

TEST_F(SceneFilesTest, WithNoClipHeardNoClipCountsAndPicturesStill) {
    addTemplate("Axe", R"({"template": "Axe", "root": {"components": [
        {"type": "SpriteRenderer", "sprite": "axe"}, {"type": "AudioSource", "clip": "swing"}]}})");
    // "song" is named in the scene itself and "swing" only through the Axe template, so the rule
    // about clips has to reach linked templates too.
    addScene("Loud", R"({"scene": "Loud", "objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "song"}]},
        {"name": "Back", "components": [{"type": "Image", "sprite": "menu"}]},
        {"name": "Spawner", "components": [{"type": "Spawner", "weapon": "@Axe"}]}]})");
    // The rule reads the store it is handed, so changing "sound" between the calls below is enough
    // to change the result without setting it again.
    engine::setSceneClipsHeard(
        [](const engine::Store& store) { return store.getInt("sound") == 1; });
    game_->store().setInt("sound", 1);
    EXPECT_EQ(files("Loud"),
              (Files{"art/axe.png", "art/menu.png", "sound/song.ogg", "sound/swing.ogg"}));
    game_->store().setInt("sound", 0);
    EXPECT_EQ(files("Loud"), (Files{"art/axe.png", "art/menu.png"}));
    // Takes the rule away again, so it cannot reach a later test in the same process. "sound" is
    // still 0, yet all four files return: without a rule, clips count.
    engine::setSceneClipsHeard(nullptr);
    EXPECT_EQ(files("Loud").size(), 4u);
}

TEST_F(SceneFilesTest, NextScenesAreTheListedOnesInOrderThenTheOthersTheDataNamesEachOnce) {
    for (const char* name : {"Fight", "Settings", "Credits"}) {
        addScene(name, R"({"objects": []})");
    }
    // The listed Settings and Fight come first in their given order. Of the names found in the
    // objects only Credits is added, since Fight is already there and Menu is the scene itself.
    addScene("Menu", R"({"scene": "Menu", "nextScenes": ["Settings", "Fight"], "objects": [
        {"name": "A", "comment": "Credits"}, {"name": "B", "comment": "Fight"},
        {"name": "C", "comment": "Menu"}]})");
    EXPECT_EQ(engine::nextScenes(*game_, "Menu"),
              (std::vector<std::string>{"Settings", "Fight", "Credits"}));
    // The scene must also load normally with the extra "nextScenes" key in its data.
    std::string error;
    EXPECT_TRUE(game_->loadSceneNow("Menu", &error)) << error;
}

TEST_F(SceneFilesTest, AnUnknownOrDamagedSceneNeedsNothing) {
    EXPECT_TRUE(files("Nowhere").empty());
    // The text breaks off after "menu" with its lists still open. The name could be read before
    // the break, yet the result must be empty and not a partial list.
    addScene("Damaged", R"({"scene": "Damaged", "objects": [{"name": "A", "components": [
        {"type": "Image", "sprite": "menu"})");
    EXPECT_TRUE(files("Damaged").empty());
}

} // namespace
