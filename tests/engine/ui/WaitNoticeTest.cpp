// The loading notice any screen carries: hidden while nothing waits and for the first moment of
// a wait, then shown with its bar until the wait ends; never while a bar of the screen's own
// notice already shows the wait.
#include "engine/core/Assets.h"
#include "support/FakeAssetFetcher.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using Files = testing_support::FakeAssetFetcher::Files;

/// A notice with a bar under `path` (its frame hidden in the data, as the game's are).
std::string notice(const std::string& name, const std::string& path, bool shown) {
    return R"({"name": ")" + name + R"(", "active": )" + (shown ? "true" : "false") +
           R"(, "components": [{"type": "RectTransform"}], "children": [
             {"name": "Bar", "components": [{"type": "RectTransform"},
                {"type": "LoadProgress", "fill": ")" +
           path + R"(/Bar/Frame"}], "children": [
                {"name": "Frame", "active": false, "components": [{"type": "RectTransform"},
                   {"type": "Image", "fillMethod": "horizontal"}]}]}]})";
}

class WaitNoticeTest : public ::testing::Test {
  protected:
    WaitNoticeTest() : game_(testing_support::makeEngine(folder_.path())) {
        game_->setScenePlanner([](const std::string& scene) {
            return scene == "Far" ? Files{"art/far.png"} : Files{};
        });
        game_->setService<engine::AssetFetcher>(fetcher_);
        addScene("Far", "");
    }

    /// A screen with the wait notice and, when `ownShown`, a notice of its own already up.
    void openScreen(bool ownShown) {
        addScene("Screen",
                 R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
                     notice("Own", "/Canvas/Own", ownShown) + R"(]},
                    {"name": "WaitNotice", "components": [{"type": "Canvas"},
                       {"type": "WaitNotice", "after": 0.5, "panel": "/WaitNotice/Panel"}],
                     "children": [)" +
                     notice("Panel", "/WaitNotice/Panel", false) + "]}");
        ASSERT_TRUE(game_->loadSceneNow("Screen"));
    }
    void addScene(const std::string& name, const std::string& objects) {
        std::ofstream(folder_.path() / (name + ".json"))
            << R"({"scene": ")" + name + R"(", "objects": [)" + objects + "]}";
        game_->assets().addSceneFile(name, folder_.path() / (name + ".json"));
    }
    bool noticeShown() { return game_->world().findPath("/WaitNotice/Panel")->activeSelf(); }

    testing_support::TempFolder folder_;
    std::unique_ptr<engine::Engine> game_;
    std::shared_ptr<testing_support::FakeAssetFetcher> fetcher_ =
        std::make_shared<testing_support::FakeAssetFetcher>();
};

TEST_F(WaitNoticeTest, AWaitShowsTheNoticeAfterAMomentWithItsBarUntilTheSceneLoads) {
    openScreen(false);
    game_->runFrames(60);
    EXPECT_FALSE(noticeShown()) << "nothing waits";

    game_->loadScene("Far");
    game_->runFrames(25); // under half a second of frames
    EXPECT_FALSE(noticeShown()) << "a short wait shows nothing";
    game_->runFrames(10);
    EXPECT_TRUE(noticeShown());
    game_->runFrame();
    EXPECT_TRUE(game_->world().findPath("/WaitNotice/Panel/Bar/Frame")->activeSelf());
    EXPECT_TRUE(game_->sceneWait().shownInGame) << "the page need not show a strip of its own";

    fetcher_->arrive("art/far.png");
    game_->runFrames(2);
    EXPECT_EQ(game_->activeSceneName(), "Far");
}

TEST_F(WaitNoticeTest, TheScreensOwnNoticeShowingTheWaitKeepsItHidden) {
    openScreen(true);
    game_->loadScene("Far");
    game_->runFrames(120);
    EXPECT_FALSE(noticeShown());
    EXPECT_TRUE(game_->sceneWait().shownInGame);
    // The screen's notice goes (a back tap, say) while the wait goes on: this one takes over.
    game_->world().findPath("/Canvas/Own")->setActive(false);
    game_->runFrames(2);
    EXPECT_TRUE(noticeShown());
}

} // namespace
