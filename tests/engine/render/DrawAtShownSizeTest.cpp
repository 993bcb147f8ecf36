// Pictures drawn at the size they are shown: with the software renderer the texture cache
// copies a picture once at its drawn size. A frame drawn from the copies must show what
// SDL's own stretching of the pictures showed, follow the window to a new size instead of
// drawing stale copies, and keep the copies inside the cache's budget.
#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

/// A software renderer on its own surface, with a texture cache of its own.
struct Canvas {
    Canvas(int width, int height, const std::filesystem::path& fonts, bool shownSize) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        cache = std::make_unique<engine::TextureCache>(renderer, fonts);
        cache->setDrawAtShownSize(shownSize);
    }
    ~Canvas() {
        cache.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void draw(engine::Engine& game) {
        engine::drawScene(game, *cache, engine::Screen{}, list);
        SDL_RenderFlush(renderer);
    }
    Uint32 pixel(int x, int y) const {
        return static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x] & 0xFFFFFF;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<engine::TextureCache> cache;
    engine::DrawList list;
};

/// Pixels where some colour channel differs by more than `tolerance`.
int differingPixels(const Canvas& a, const Canvas& b, int tolerance = 8) {
    int differing = 0;
    for (int y = 0; y < a.surface->h; ++y) {
        for (int x = 0; x < a.surface->w; ++x) {
            const Uint32 pa = a.pixel(x, y);
            const Uint32 pb = b.pixel(x, y);
            for (int shift = 0; shift < 24; shift += 8) {
                if (std::abs(static_cast<int>((pa >> shift) & 0xFF) -
                             static_cast<int>((pb >> shift) & 0xFF)) > tolerance) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return differing;
}

class DrawAtShownSizeTest : public ::testing::Test {
  protected:
    DrawAtShownSizeTest() : game_(testing_support::makeEngine(folder_.path())) {
        // Smooth ramps, so sampling one source pixel further along costs a step of a few
        // levels, while a picture at a wrong size or place shows as large differences.
        addPicture("arena", 640, 360, true);
        addPicture("portrait", 256, 256, false);
        addPicture("bar", 528, 56, true);
        testing_support::loadScene(*game_, R"({"scene": "Fight", "objects": [
            {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
             "components": [{"type": "Camera", "halfHeight": 3.6}]},
            {"name": "Arena", "scale": [2.5, 2.5, 1], "components": [
               {"type": "SpriteRenderer", "sprite": "arena", "pixelsPerUnit": 100}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "Portrait", "components": [
                 {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
                  "anchoredPosition": [140.4, -130.7], "sizeDelta": [170, 170]},
                 {"type": "Image", "sprite": "portrait"}]},
              {"name": "Bar", "components": [
                 {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
                  "anchoredPosition": [-400, -60], "sizeDelta": [560, 60]},
                 {"type": "Image", "sprite": "bar", "fillMethod": "horizontal",
                  "fillAmount": 0.6, "fillOrigin": 1}]},
              {"name": "Faded", "components": [
                 {"type": "RectTransform", "anchoredPosition": [0, -200],
                  "sizeDelta": [400, 400]},
                 {"type": "Image", "sprite": "portrait", "color": [1, 0.5, 0.5, 0.6]}]}]}]})");
        game_->runFrames(1);
    }

    void addPicture(const std::string& name, int w, int h, bool opaque) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        auto* pixels = static_cast<Uint32*>(s->pixels);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const auto r = static_cast<Uint8>(x * 255 / w);
                const auto g = static_cast<Uint8>(y * 255 / h);
                const auto a = static_cast<Uint8>(opaque ? 255 : 80 + (x + y) * 175 / (w + h));
                pixels[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, r, g, 160, a);
            }
        }
        const auto file = folder_.path() / (name + ".png");
        IMG_SavePNG(s, file.string().c_str());
        SDL_FreeSurface(s);
        engine::Sprite sprite;
        sprite.name = name;
        sprite.file = file;
        sprite.width = w;
        sprite.height = h;
        game_->assets().addSprite(sprite);
    }

    const engine::Sprite& sprite(const char* name) { return *game_->assets().sprite(name); }

    testing_support::TempFolder folder_;
    std::unique_ptr<engine::Engine> game_;
};

TEST_F(DrawAtShownSizeTest, CopiesAtTheDrawnSizeShowWhatStretchingShowed) {
    Canvas stretched(1280, 720, folder_.path(), false);
    Canvas copied(1280, 720, folder_.path(), true);
    ASSERT_TRUE(copied.cache->makesSizedCopies());
    ASSERT_FALSE(stretched.cache->makesSizedCopies());
    // The first frame at a size is scaled through the reused buffer, the next makes copies:
    // the arena (1600×900 from (-160, -90)), the portrait at two sizes and the bar. Only the
    // bar's cut edge may land a pixel over: at most a column of it.
    for (std::size_t copies : {0u, 4u}) {
        stretched.draw(*game_);
        copied.draw(*game_);
        EXPECT_EQ(copied.cache->sizedCopies(), copies);
        EXPECT_LE(differingPixels(stretched, copied), 40);
    }

    // The arena's copy holds only what the screen shows of it.
    const engine::TextureCache::SizedCopy* arena =
        copied.cache->sizedCopy(sprite("arena"), 1600, 900, {160, 90, 1280, 720});
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(arena->region, (engine::PixelRect{160, 90, 1280, 720}));

    // Drawn again, the copies are reused, and a bar that grows still shows right.
    game_->world().findPath("/Canvas/Bar")->getComponent<engine::Image>()->setFillAmount(0.85f);
    stretched.draw(*game_);
    copied.draw(*game_);
    EXPECT_EQ(copied.cache->sizedCopies(), 4u);
    EXPECT_LE(differingPixels(stretched, copied), 40);
}

TEST_F(DrawAtShownSizeTest, AWindowOfANewSizeGetsNewCopiesNotTheStaleOnes) {
    // The window's renderer scales the game's 1280×720 screen to its pixels; a window made
    // larger scales it by 1.5.
    Canvas stretched(1920, 1080, folder_.path(), false);
    Canvas copied(1920, 1080, folder_.path(), true);
    copied.cache->setCopyBudget(std::size_t{32} << 20); // the arena alone nearly fills 8 MB
    for (Canvas* c : {&stretched, &copied}) {
        SDL_RenderSetScale(c->renderer, 1.0f, 1.0f);
        c->draw(*game_);
        c->draw(*game_);
    }
    const std::size_t before = copied.cache->pictureBytes();
    for (Canvas* c : {&stretched, &copied}) {
        SDL_RenderSetLogicalSize(c->renderer, 1280, 720);
        c->draw(*game_);
        c->draw(*game_);
    }
    EXPECT_LE(differingPixels(stretched, copied), 60);
    EXPECT_EQ(copied.cache->sizedCopies(), 4u) << "the copies of the old size are gone";
    EXPECT_NE(copied.cache->sizedCopy(sprite("portrait"), 170, 170, {0, 0, 170, 170}), nullptr);
    EXPECT_GT(copied.cache->pictureBytes(), before) << "larger copies for a larger window";
}

TEST_F(DrawAtShownSizeTest, CopiesCountInTheBudgetAndGoFirst) {
    // A budget that holds the pictures alone.
    const std::size_t pictures = (640 * 360 + 256 * 256 + 528 * 56) * 4;
    Canvas copied(1280, 720, folder_.path(), true);
    engine::TextureCache tight(copied.renderer, folder_.path(), pictures);
    engine::DrawList list;
    engine::drawScene(*game_, tight, engine::Screen{}, list);
    engine::drawScene(*game_, tight, engine::Screen{}, list);
    EXPECT_EQ(tight.sizedCopies(), 4u) << "the running scene's copies are made over the budget";
    EXPECT_GT(tight.pictureBytes(), pictures);
    // The next load needs the same pictures: the copies go, the pictures stay.
    tight.trim({&sprite("arena"), &sprite("portrait"), &sprite("bar")});
    EXPECT_EQ(tight.sizedCopies(), 0u);
    EXPECT_EQ(tight.pictureBytes(), pictures);
    EXPECT_TRUE(tight.holds(sprite("arena")));
}

TEST_F(DrawAtShownSizeTest, APictureWhoseSizeKeepsChangingIsCopiedOnlyOnceItHolds) {
    // The camera pushes in over six frames, then holds: the arena is drawn larger each frame.
    Canvas stretched(1280, 720, folder_.path(), false);
    Canvas copied(1280, 720, folder_.path(), true);
    auto* camera = game_->world().findPath("/Camera")->getComponent<engine::Camera>();
    for (int frame = 0; frame < 8; ++frame) {
        camera->halfHeight = 3.6f - 0.1f * static_cast<float>(std::min(frame, 6));
        stretched.draw(*game_);
        copied.draw(*game_);
        EXPECT_LE(differingPixels(stretched, copied), 40) << "frame " << frame;
        // The pictures on the canvas keep their size; the arena's first copy waits for the
        // push-in to end.
        const std::size_t arenaCopies = frame >= 7 ? 1 : 0;
        EXPECT_EQ(copied.cache->sizedCopies(), (frame >= 1 ? 3u : 0u) + arenaCopies)
            << "frame " << frame;
    }
}

TEST_F(DrawAtShownSizeTest, CopiesKeepToTheirBudgetAndTheRestAreScaledAsDrawn) {
    Canvas stretched(1280, 720, folder_.path(), false);
    Canvas copied(1280, 720, folder_.path(), true);
    // Room for the two portraits and the bar, not the arena's 1280×720.
    copied.cache->setCopyBudget((170 * 170 + 400 * 400 + 560 * 60) * 4 + 1000);
    for (int frame = 0; frame < 3; ++frame) {
        stretched.draw(*game_);
        copied.draw(*game_);
    }
    EXPECT_EQ(copied.cache->sizedCopies(), 3u);
    EXPECT_LE(copied.cache->sizedCopyBytes(), (170 * 170 + 400 * 400 + 560 * 60) * 4 + 1000u);
    EXPECT_LE(differingPixels(stretched, copied), 40);

    // A smaller budget drops the least recently drawn copy for a new one: the faded portrait
    // hidden, the bar's copy made at a new size stays within the budget.
    copied.cache->setCopyBudget((170 * 170 + 560 * 60) * 4 + 1000);
    game_->world().findPath("/Canvas/Faded")->setActive(false);
    game_->world().findPath("/Canvas/Bar")->getComponent<engine::RectTransform>()->sizeDelta = {540,
                                                                                                60};
    for (int frame = 0; frame < 3; ++frame) {
        stretched.draw(*game_);
        copied.draw(*game_);
    }
    EXPECT_LE(copied.cache->sizedCopyBytes(), (170 * 170 + 560 * 60) * 4 + 1000u);
    EXPECT_EQ(copied.cache->sizedCopies(), 2u) << "the small portrait and the resized bar";
    EXPECT_LE(differingPixels(stretched, copied), 40);

    // Room for the arena's crop alone: once the camera moves, the whole arena it now needs
    // does not fit, and the crop that no longer holds enough gives way to the reused buffer.
    copied.cache->setCopyBudget(std::size_t{1280} * 720 * 4 + 1000);
    for (int frame = 0; frame < 5; ++frame) {
        if (frame == 2) {
            game_->world().findPath("/Camera")->transform().position.x = 0.4f;
        }
        stretched.draw(*game_);
        copied.draw(*game_);
        EXPECT_LE(differingPixels(stretched, copied), 40) << "frame " << frame;
    }
    EXPECT_LE(copied.cache->sizedCopyBytes(), std::size_t{1280} * 720 * 4 + 1000);
}

} // namespace
