// Pictures decoded before they are shown: which pictures a scene names, decoding them at the
// scene's load, keeping shared ones across loads within the budget, remembering what a scene
// picked while it ran, and decoding other scenes' pictures in spare time.
#include "engine/core/Assets.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ScenePictures.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Image.h"
#include "support/FakeAssetFetcher.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using testing_support::TempFolder;

/// A software renderer on a surface, installed as the engine's render target.
class SurfaceTarget : public engine::RenderTarget {
  public:
    SurfaceTarget() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGB888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    ~SurfaceTarget() override {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    SDL_Renderer* renderer() override { return renderer_; }
    /// The colour of a pixel of what the frames drew so far.
    Uint32 pixel(int x, int y) {
        SDL_RenderFlush(renderer_);
        return static_cast<const Uint32*>(surface_->pixels)[y * (surface_->pitch / 4) + x] &
               0xFFFFFF;
    }
    int width() const override { return 1280; }
    int height() const override { return 720; }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

class PictureStagingTest : public ::testing::Test {
  protected:
    PictureStagingTest() : game_(testing_support::makeEngine(folder_.path())) {
        target_ = std::make_shared<SurfaceTarget>();
        game_->setService<engine::RenderTarget>(target_);
        for (const char* name : {"menu", "button", "panel", "portraitA", "portraitB", "arena"}) {
            addPicture(name);
        }
    }
    ~PictureStagingTest() override {
        game_->system<engine::RenderSystem>()->dropTextures();
        game_->setService<engine::RenderTarget>(nullptr);
    }

    /// A 16×16 opaque picture written as a PNG.
    void addPicture(const std::string& name, SDL_Color colour = {200, 100, 50, 255}) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, colour.r, colour.g, colour.b, 255));
        const auto file = folder_.path() / (name + ".png");
        IMG_SavePNG(s, file.string().c_str());
        SDL_FreeSurface(s);
        engine::Sprite sprite;
        sprite.name = name;
        sprite.file = file;
        sprite.width = 16;
        sprite.height = 16;
        game_->assets().addSprite(sprite);
    }

    void addScene(const std::string& name, const std::string& json) {
        const auto file = folder_.path() / (name + ".json");
        std::ofstream(file) << json;
        game_->assets().addSceneFile(name, file);
    }

    const engine::Sprite& sprite(const char* name) { return *game_->assets().sprite(name); }
    engine::TextureCache& cache() { return *game_->system<engine::RenderSystem>()->windowCache(); }

    /// A screen with a shown menu picture and button, and a hidden panel.
    static std::string menuScene(const std::string& name, const std::string& extra = "") {
        return R"({"scene": ")" + name + R"(", "objects": [
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "Back", "components": [{"type": "RectTransform"},
                 {"type": "Image", "sprite": "menu"}]},
              {"name": "Button", "components": [{"type": "RectTransform"},
                 {"type": "Image", "sprite": "button"}]},
              {"name": "Panel", "active": false, "components": [{"type": "RectTransform"},
                 {"type": "Image", "sprite": "panel"}]})" +
               extra + "]}]}";
    }

    TempFolder folder_;
    std::unique_ptr<engine::Engine> game_;
    std::shared_ptr<SurfaceTarget> target_;
};

TEST_F(PictureStagingTest, AScenesPicturesAreFoundShownHiddenAndFromItsFile) {
    addScene("Menu", menuScene("Menu") + "");
    addScene("Next", R"({"scene": "Next", "objects": [{"name": "Route",
        "comment": "names the menu and a list of portraits",
        "components": []}], "links": {"back": "Menu", "portraits": ["portraitA", "portraitB"],
        "arena": "arena"}})");
    ASSERT_TRUE(game_->loadSceneNow("Menu"));
    const engine::ScenePictures found = engine::scenePictures(game_->world());
    EXPECT_EQ(found.shown,
              (std::vector<const engine::Sprite*>{&sprite("menu"), &sprite("button")}));
    EXPECT_EQ(found.hidden, (std::vector<const engine::Sprite*>{&sprite("panel")}));

    const engine::ScenePlan plan = engine::readScenePlan(game_->assets(), "Next");
    EXPECT_EQ(plan.pictures, (std::vector<const engine::Sprite*>{&sprite("arena")}));
    EXPECT_EQ(plan.choices,
              (std::vector<const engine::Sprite*>{&sprite("portraitA"), &sprite("portraitB")}));
    EXPECT_EQ(plan.nextScenes, (std::vector<std::string>{"Menu"}));
    EXPECT_TRUE(engine::readScenePlan(game_->assets(), "Nowhere").pictures.empty());
    // From the file alone, what a scene shows at its start is what the built scene shows.
    const engine::ScenePlan menu = engine::readScenePlan(game_->assets(), "Menu");
    EXPECT_EQ(menu.pictures, (std::vector<const engine::Sprite*>{&sprite("menu"), &sprite("button"),
                                                                 &sprite("panel")}));
    EXPECT_EQ(menu.shown, found.shown);
}

TEST_F(PictureStagingTest, PicturesAreDecodedAtLoadAndKeptForTheNextScene) {
    addScene("Menu", menuScene("Menu"));
    addScene("Other", menuScene("Other", R"(, {"name": "Extra", "components": [
        {"type": "RectTransform"}, {"type": "Image", "sprite": "arena"}]})"));
    ASSERT_TRUE(game_->loadSceneNow("Menu"));
    // Decoded by the load itself: the shown pictures, not the hidden panel's.
    EXPECT_TRUE(cache().holds(sprite("menu")));
    EXPECT_TRUE(cache().holds(sprite("button")));
    EXPECT_FALSE(cache().holds(sprite("panel")));
    game_->runFrames(2);
    EXPECT_EQ(cache().decodesWhileDrawing(), 0u);

    ASSERT_TRUE(game_->loadSceneNow("Other"));
    game_->runFrames(2);
    EXPECT_EQ(cache().decodes(), 3u) << "the shared menu and button are not decoded again";
    EXPECT_EQ(cache().decodesWhileDrawing(), 0u);
}

TEST_F(PictureStagingTest, APicturePickedWhileTheSceneRunsIsPreparedOnItsNextVisit) {
    addScene("Pick", menuScene("Pick"));
    addScene("Menu", menuScene("Menu"));
    auto pick = [&] {
        ASSERT_TRUE(game_->loadSceneNow("Pick"));
        // What a selection screen does in its start step: one of its choices goes on show.
        game_->world().findPath("/Canvas/Back")->getComponent<engine::Image>()->sprite =
            &sprite("portraitB");
        game_->runFrames(1);
    };
    pick();
    EXPECT_EQ(cache().decodesWhileDrawing(), 1u) << "the first visit could not know";
    ASSERT_TRUE(game_->loadSceneNow("Menu"));
    pick();
    EXPECT_EQ(cache().decodesWhileDrawing(), 1u) << "the second visit prepared it at load";
}

TEST_F(PictureStagingTest, TrimDropsTheLeastRecentlyDrawnPicturesOverTheBudget) {
    SurfaceTarget target;
    // Room for two 16×16 pictures.
    engine::TextureCache small(target.renderer(), folder_.path(), 2 * 16 * 16 * 4);
    for (const char* name : {"menu", "button", "panel"}) {
        small.texture(sprite(name));
        small.endFrame();
    }
    EXPECT_EQ(small.pictureBytes(), 3u * 16 * 16 * 4);
    small.trim({&sprite("menu")});
    EXPECT_TRUE(small.holds(sprite("menu"))) << "kept: the next scene needs it";
    EXPECT_FALSE(small.holds(sprite("button"))) << "the oldest of the rest goes first";
    EXPECT_TRUE(small.holds(sprite("panel")));
    EXPECT_EQ(small.pictureBytes(), 2u * 16 * 16 * 4);
}

TEST_F(PictureStagingTest, SpareTimeDecodesHiddenAndOtherScenesPictures) {
    addScene("Menu", menuScene("Menu"));
    addScene("Fight", R"({"scene": "Fight", "objects": [], "arena": "arena",
        "fighters": ["portraitA", "portraitB"]})");
    ASSERT_TRUE(game_->loadSceneNow("Menu"));
    const std::size_t atLoad = cache().decodes();
    game_->idle(std::chrono::steady_clock::now() - std::chrono::milliseconds(1));
    EXPECT_EQ(cache().decodes(), atLoad) << "no spare time, no work";

    game_->idle(std::chrono::steady_clock::now() + std::chrono::seconds(5));
    for (const char* name : {"panel", "arena", "portraitA", "portraitB"}) {
        EXPECT_TRUE(cache().holds(sprite(name))) << name;
    }
    EXPECT_EQ(cache().decodesWhileDrawing(), 0u);
}

TEST_F(PictureStagingTest, AFrameIsHeldUntilThePicturesItShowsAreDecoded) {
    // With no time to decode in, the load decodes nothing and each frame one picture.
    auto* render = game_->system<engine::RenderSystem>();
    render->setDecodeSlices({}, {});
    addPicture("blueA", {40, 60, 220, 255});
    addPicture("blueB", {40, 60, 220, 255});
    auto fullScreen = [](const char* name, const char* picture) {
        return std::string(R"({"name": ")") + name +
               R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                 "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 {"type": "Image", "sprite": ")" +
               picture + R"("}]})";
    };
    auto scene = [&](const char* name, const char* first, const char* second) {
        return std::string(R"({"scene": ")") + name +
               R"(", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
                 "children": [)" +
               fullScreen("Back", first) + ", " + fullScreen("Front", second) + "]}]}";
    };
    addScene("Orange", scene("Orange", "menu", "button"));
    addScene("Blue", scene("Blue", "blueA", "blueB"));
    const Uint32 orange = 0xC86432;
    const Uint32 blue = 0x283CDC;

    // The first scene's first frame has no last frame to go on showing: it decodes all it
    // shows and is drawn whole.
    ASSERT_TRUE(game_->loadSceneNow("Orange"));
    game_->runFrames(1);
    EXPECT_EQ(render->heldFrames(), 0u);
    EXPECT_EQ(target_->pixel(640, 360), orange);

    // After it, each frame decodes one picture, past its (empty) slice, and is not drawn; the
    // frame after the last picture is.
    ASSERT_TRUE(game_->loadSceneNow("Blue"));
    EXPECT_FALSE(cache().holds(sprite("blueA")));
    game_->runFrames(1);
    EXPECT_TRUE(cache().holds(sprite("blueA")));
    EXPECT_FALSE(cache().holds(sprite("blueB")));
    game_->runFrames(1);
    EXPECT_TRUE(cache().holds(sprite("blueB")));
    EXPECT_EQ(render->heldFrames(), 2u);
    EXPECT_EQ(target_->pixel(640, 360), orange) << "the screen still shows the last frame drawn";
    game_->runFrames(1);
    EXPECT_EQ(render->heldFrames(), 2u);
    EXPECT_EQ(target_->pixel(640, 360), blue);
    EXPECT_EQ(cache().decodesWhileDrawing(), 0u);

    // Spare time between frames decodes what the next frame owes.
    addPicture("greenA", {40, 200, 60, 255});
    addPicture("greenB", {40, 200, 60, 255});
    addScene("Green", scene("Green", "greenA", "greenB"));
    ASSERT_TRUE(game_->loadSceneNow("Green"));
    game_->idle(std::chrono::steady_clock::now() + std::chrono::seconds(5));
    game_->runFrames(1);
    EXPECT_EQ(render->heldFrames(), 2u);
    EXPECT_EQ(target_->pixel(640, 360), Uint32{0x28C83C});
}

// A graphics card's renderer (the browser's) cannot leave a frame undrawn: a load leaves its
// pictures to the spare time before its first frame, and that frame decodes what is left
// before it draws, so it shows the whole scene.
TEST_F(PictureStagingTest, WithoutHeldFramesTheTimeBeforeTheFirstFrameDecodesAndItShowsAll) {
    addScene("Blank", R"({"scene": "Blank", "objects": []})");
    addScene("Menu", menuScene("Menu"));
    ASSERT_TRUE(game_->loadSceneNow("Blank"));
    cache().treatAsAccelerated();

    ASSERT_TRUE(game_->loadSceneNow("Menu"));
    EXPECT_FALSE(cache().holds(sprite("menu")));
    game_->idle(std::chrono::steady_clock::now() + std::chrono::seconds(5));
    EXPECT_TRUE(cache().holds(sprite("menu")));
    EXPECT_TRUE(cache().holds(sprite("button")));
    game_->runFrames(1);

    // No spare time at all (a scene and picture new to the decoding ahead): the first frame
    // decodes the picture before drawing it.
    addPicture("red", {220, 30, 30, 255});
    addScene("Red", R"({"scene": "Red", "objects": [{"name": "Canvas",
        "components": [{"type": "Canvas"}], "children": [{"name": "Back", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
           "sizeDelta": [0, 0]}, {"type": "Image", "sprite": "red"}]}]}]})");
    ASSERT_TRUE(game_->loadSceneNow("Red"));
    EXPECT_FALSE(cache().holds(sprite("red")));
    game_->runFrames(1);
    EXPECT_EQ(target_->pixel(640, 360), Uint32{0xDC1E1E});
    EXPECT_EQ(cache().decodesWhileDrawing(), 0u);
    EXPECT_EQ(game_->system<engine::RenderSystem>()->heldFrames(), 0u);
}

TEST_F(PictureStagingTest, ALargePictureIsDecodedAPieceAFrameAndDrawnOnceWhole) {
    // A full-screen arena as built: with no time to decode in, each held frame decodes one
    // piece of it, and the frame after the last piece shows it.
    auto* render = game_->system<engine::RenderSystem>();
    render->setDecodeSlices({}, {});
    engine::Sprite arena;
    arena.name = "builtArena";
    arena.file = testing_support::builtAssets() / "art" / "arenas" / "arena_07.webp";
    arena.width = 1280;
    arena.height = 720;
    game_->assets().addSprite(arena);
    addScene("Menu", menuScene("Menu"));
    addScene("Arena", R"({"scene": "Arena", "objects": [{"name": "Canvas",
        "components": [{"type": "Canvas"}], "children": [{"name": "Back", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
           "sizeDelta": [0, 0]}, {"type": "Image", "sprite": "builtArena"}]}]}]})");
    ASSERT_TRUE(game_->loadSceneNow("Menu"));
    game_->runFrames(1);
    const Uint32 menu = target_->pixel(640, 360);
    ASSERT_TRUE(game_->loadSceneNow("Arena"));
    int frames = 0;
    while (!cache().holds(sprite("builtArena")) && frames < 1000) {
        game_->runFrames(1);
        ++frames;
        EXPECT_EQ(target_->pixel(640, 360), menu) << "frame " << frames << " is held";
    }
    EXPECT_GT(frames, 2);
    EXPECT_EQ(render->heldFrames(), static_cast<std::uint64_t>(frames));
    game_->runFrames(1);
    EXPECT_EQ(render->heldFrames(), static_cast<std::uint64_t>(frames));
    std::string why;
    SDL_Surface* whole = engine::loadPicture(arena.file, why);
    ASSERT_NE(whole, nullptr) << why;
    const Uint32 shown = static_cast<const Uint32*>(whole->pixels)[360 * whole->pitch / 4 + 640];
    SDL_FreeSurface(whole);
    EXPECT_EQ(target_->pixel(640, 360), shown & 0xFFFFFF);
}

TEST_F(PictureStagingTest, APictureTooLargeForTheSpareTimeDoesNotHoldUpTheOthers) {
    // Said to be 20000×20000: its decoding is expected to take far longer than a frame spares.
    engine::Sprite huge = sprite("arena");
    huge.name = "huge";
    huge.width = 20000;
    huge.height = 20000;
    game_->assets().addSprite(huge);
    addScene("Menu", menuScene("Menu"));
    addScene("Next", R"({"scene": "Next", "objects": [], "back": "huge", "next": "portraitA"})");
    ASSERT_TRUE(game_->loadSceneNow("Menu"));
    game_->idle(std::chrono::steady_clock::now() + std::chrono::milliseconds(200));
    EXPECT_FALSE(cache().holds(sprite("huge")));
    EXPECT_TRUE(cache().holds(sprite("portraitA"))) << "decoded past the one that did not fit";
}

TEST_F(PictureStagingTest, PicturesWhoseFilesHaveNotArrivedAreNotTriedAhead) {
    addScene("Menu", menuScene("Menu"));
    addScene("Fight", R"({"scene": "Fight", "objects": [], "arena": "arena",
        "fighters": ["portraitA", "portraitB"]})");
    // The menu's first visit picks a portrait, which is remembered for its next visit.
    ASSERT_TRUE(game_->loadSceneNow("Menu"));
    game_->world().findPath("/Canvas/Back")->getComponent<engine::Image>()->sprite =
        &sprite("portraitB");
    game_->runFrames(1);
    game_->system<engine::RenderSystem>()->dropTextures();

    // Now in a build that fetches its files: only the menu's own have arrived.
    auto fetcher = std::make_shared<testing_support::FakeAssetFetcher>(
        testing_support::FakeAssetFetcher::Files{"menu.png", "button.png", "panel.png"});
    game_->setService<engine::AssetFetcher>(fetcher);
    const auto aside = folder_.path() / "aside";
    std::filesystem::create_directory(aside);
    for (const char* file : {"arena.png", "portraitA.png", "portraitB.png"}) {
        std::filesystem::rename(folder_.path() / file, aside / file);
    }
    testing_support::LogCapture log;
    ASSERT_TRUE(game_->loadSceneNow("Menu"));
    game_->idle(std::chrono::steady_clock::now() + std::chrono::seconds(5));
    EXPECT_TRUE(cache().holds(sprite("panel")));
    for (const char* name : {"arena", "portraitA", "portraitB"}) {
        EXPECT_FALSE(cache().holds(sprite(name))) << name;
    }
    EXPECT_TRUE(log.lines(engine::LogLevel::Error).empty())
        << log.lines(engine::LogLevel::Error).front();

    std::filesystem::rename(aside / "arena.png", folder_.path() / "arena.png");
    fetcher->arrive("arena.png");
    ASSERT_TRUE(game_->loadSceneNow("Menu"));
    game_->idle(std::chrono::steady_clock::now() + std::chrono::seconds(5));
    EXPECT_TRUE(cache().holds(sprite("arena"))) << "decoded ahead once it came";
}

} // namespace
