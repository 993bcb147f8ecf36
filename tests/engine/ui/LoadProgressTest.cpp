// The loading notice's progress bar: hidden unless a scene load waits for its files, then
// shown and filled with the share fetched, telling the platform it showed the wait.
#include "engine/core/Assets.h"
#include "engine/ui/Image.h"
#include "support/FakeAssetFetcher.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using Files = testing_support::FakeAssetFetcher::Files;

/// A notice with a bar (a frame and a fill, hidden in the data as the game's are).
std::string notice(const std::string& name, bool shown) {
    const std::string path = "/Canvas/" + name + "/Bar";
    return R"({"name": ")" + name + R"(", "active": )" + (shown ? "true" : "false") +
           R"(, "components": [{"type": "RectTransform"}], "children": [
             {"name": "Bar", "components": [{"type": "RectTransform"},
                {"type": "LoadProgress", "fill": ")" +
           path + R"(/Frame/Fill"}],
              "children": [
                {"name": "Frame", "active": false, "components": [{"type": "RectTransform"},
                   {"type": "Image"}], "children": [
                  {"name": "Fill", "components": [{"type": "RectTransform"},
                     {"type": "Image", "fillMethod": "horizontal", "fillAmount": 1}]}]}]}]})";
}

TEST(LoadProgressTest, TheBarShowsAndFillsOnlyWhileASceneWaits) {
    testing_support::TempFolder folder;
    auto game = testing_support::makeEngine(folder.path());
    auto addScene = [&](const std::string& name, const std::string& objects) {
        std::ofstream(folder.path() / (name + ".json"))
            << R"({"scene": ")" + name + R"(", "objects": [)" + objects + "]}";
        game->assets().addSceneFile(name, folder.path() / (name + ".json"));
    };
    addScene("Menu", R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
                         notice("Shown", true) + "," + notice("Hidden", false) + "]}");
    addScene("Broken", R"({"name": 5})");
    game->setScenePlanner([](const std::string& scene) {
        return scene == "Broken" ? Files{"art/a.png", "art/b.png"} : Files{};
    });
    auto fetcher = std::make_shared<testing_support::FakeAssetFetcher>();
    game->setService<engine::AssetFetcher>(fetcher);
    ASSERT_TRUE(game->loadSceneNow("Menu"));
    engine::World& world = game->world();
    engine::Object& frame = *world.findPath("/Canvas/Shown/Bar/Frame");
    auto& fill = *world.findPath("/Canvas/Shown/Bar/Frame/Fill")->getComponent<engine::Image>();

    game->runFrame();
    EXPECT_FALSE(frame.activeSelf()) << "nothing waits";

    game->loadScene("Broken");
    game->runFrame(); // the request's frame: the wait begins at its end
    game->runFrame();
    EXPECT_TRUE(frame.activeSelf());
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.0f);
    fetcher->arrive("art/a.png");
    game->runFrame();
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.5f);
    EXPECT_TRUE(game->sceneWait().shownInGame);
    EXPECT_FALSE(world.findPath("/Canvas/Hidden/Bar/Frame")->activeSelf())
        << "a bar under a hidden notice stays hidden";

    // With only hidden bars the wait is not shown in the game, and the page shows its own.
    world.findPath("/Canvas/Shown")->setActive(false);
    game->runFrame();
    EXPECT_FALSE(game->sceneWait().shownInGame);
    world.findPath("/Canvas/Shown")->setActive(true);

    // The scene's data is bad: the load fails once the files are in, the menu stays and its
    // bar goes away.
    fetcher->arrive("art/b.png");
    game->runFrames(2);
    ASSERT_EQ(game->activeSceneName(), "Menu");
    EXPECT_FALSE(frame.activeSelf());
}

} // namespace
