// Text textures: a text that changes from one frame to the next (the fight's clock) is written
// into the texture its old text used instead of a new one. What shows must be the new text,
// and a texture still in use must never be taken.
#include "engine/render/TextureCache.h"

#include <SDL2/SDL.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr int kPixelSize = 48;

/// A software renderer on its own surface with a texture cache of the game's fonts.
struct TextCanvas {
    TextCanvas() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 80, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        cache = std::make_unique<engine::TextureCache>(
            renderer, std::filesystem::path(BB_TEST_ASSET_DIR) / "fonts");
    }
    ~TextCanvas() {
        cache.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    TextCanvas(const TextCanvas&) = delete;
    TextCanvas& operator=(const TextCanvas&) = delete;

    SDL_Texture* text(const std::string& s) {
        int w = 0;
        int h = 0;
        SDL_Texture* t = cache->text(s, kPixelSize, false, w, h);
        sizes.push_back({w, h});
        return t;
    }

    /// The canvas's pixels with the texture drawn at its own size on black.
    std::vector<Uint32> shown(SDL_Texture* t) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const SDL_Rect at{0, 0, sizes.back().first, sizes.back().second};
        SDL_RenderCopy(renderer, t, nullptr, &at);
        SDL_RenderFlush(renderer);
        const auto* p = static_cast<const Uint32*>(surface->pixels);
        return {p, p + surface->h * (surface->pitch / 4)};
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<engine::TextureCache> cache;
    std::vector<std::pair<int, int>> sizes;
};

TEST(TextTextureTest, ANewTextOfTheSameSizeIsWrittenIntoTheUnusedTexture) {
    // A clock: each frame shows another text; the one two frames back is no longer shown.
    TextCanvas clock;
    SDL_Texture* before = clock.text("12");
    clock.cache->endFrame();
    clock.text("20");
    clock.cache->endFrame();
    SDL_Texture* after = clock.text("21");
    ASSERT_EQ(clock.sizes[0], clock.sizes[2]) << "digits of one font are equally wide";
    EXPECT_EQ(after, before);

    // It shows the new text exactly as a texture made for it alone does, not the old one.
    TextCanvas fresh;
    TextCanvas old;
    const std::vector<Uint32> shown = clock.shown(after);
    EXPECT_EQ(shown, fresh.shown(fresh.text("21")));
    EXPECT_NE(shown, old.shown(old.text("12")));
}

TEST(TextTextureTest, ATextureStillShownOrOfAnotherSizeIsNotTaken) {
    TextCanvas canvas;
    SDL_Texture* kept = canvas.text("12");
    SDL_Texture* wide = canvas.text("1234");
    canvas.cache->endFrame();
    // "12" is shown in every frame, so its texture stays its own; the spare one ("1234", not
    // shown in the last frame) is wider than "21".
    EXPECT_EQ(canvas.text("12"), kept);
    canvas.cache->endFrame();
    EXPECT_EQ(canvas.text("12"), kept);
    SDL_Texture* other = canvas.text("21");
    EXPECT_NE(other, kept);
    EXPECT_NE(other, wide);
    TextCanvas fresh;
    EXPECT_EQ(canvas.shown(other), fresh.shown(fresh.text("21")));
}

} // namespace
