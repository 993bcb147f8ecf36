// Drawing one frame of a fight-like scene at 1280×720, through the engine's drawer and, in
// the same iteration, the same pictures by plain SDL calls: the engine's own cost is the
// difference. Run with the software renderer (SDL_CreateSoftwareRenderer on a surface, what a
// machine without a graphics card draws with) and with the accelerated renderer where SDL has
// one, each with nearest and linear filtering of scaled and turned pictures.
//
// SDL batches draw calls: every timed frame ends with SDL_RenderFlush, and on the accelerated
// renderer with a one-pixel read-back that waits until the GPU (or its emulation) is done.
#include "bench/engine/render/FightSceneFixture.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/TextureCache.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <map>

namespace {

using bench_render::FightSceneFixture;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

FightSceneFixture& fightScene() {
    static FightSceneFixture scene;
    return scene;
}

/// What the frames are drawn into.
class DrawTarget {
  public:
    explicit DrawTarget(bool accelerated) : accelerated_(accelerated) {
        if (!accelerated) {
            surface_ =
                SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
            renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
            return;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why_ = SDL_GetError();
            return;
        }
        window_ = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!renderer_) {
            why_ = std::string("no accelerated renderer: ") + SDL_GetError();
            return;
        }
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                     kWidth, kHeight);
        SDL_SetRenderTarget(renderer_, texture_);
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer_, &info);
        name_ = info.name;
    }
    ~DrawTarget() {
        if (texture_) {
            SDL_DestroyTexture(texture_);
        }
        if (renderer_) {
            SDL_DestroyRenderer(renderer_);
        }
        if (window_) {
            SDL_DestroyWindow(window_);
        }
        if (surface_) {
            SDL_FreeSurface(surface_);
        }
    }
    SDL_Renderer* renderer() const { return renderer_; }
    const std::string& why() const { return why_; }
    const std::string& name() const { return name_; }

    /// Makes sure the frame is really drawn before the clock stops.
    void finish() const {
        SDL_RenderFlush(renderer_);
        if (accelerated_) {
            Uint32 pixel = 0;
            const SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        }
    }

    std::vector<Uint32> pixels() const {
        std::vector<Uint32> out(static_cast<std::size_t>(kWidth) * kHeight);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), kWidth * 4);
        return out;
    }

  private:
    bool accelerated_;
    SDL_Surface* surface_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::string why_;
    std::string name_ = "software";
};

/// The scene's pictures drawn the way a hand-written SDL game would: textures loaded once,
/// places worked out once, one SDL call per picture.
class DirectDrawer {
  public:
    DirectDrawer(SDL_Renderer* renderer, const FightSceneFixture& scene) : renderer_(renderer) {
        for (const engine::Sprite* sprite : scene.sprites()) {
            SDL_Texture* t = IMG_LoadTexture(renderer, sprite->file.string().c_str());
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            textures_[sprite] = t;
        }
        if (!TTF_WasInit()) {
            TTF_Init();
        }
        for (const auto& text : scene.texts()) {
            const auto file =
                bench_render::fontFolder() / (text.bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
            TTF_Font* font = TTF_OpenFont(file.string().c_str(), text.size);
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.text.c_str(), {255, 255, 255, 255});
            Label label;
            label.texture = SDL_CreateTextureFromSurface(renderer, s);
            label.dst = {std::round(text.centre.x - s->w / 2.0f),
                         std::round(text.centre.y - s->h / 2.0f), static_cast<float>(s->w),
                         static_cast<float>(s->h)};
            labels_.push_back(label);
            SDL_FreeSurface(s);
            TTF_CloseFont(font);
        }
        draws_ = scene.draws();
    }
    ~DirectDrawer() {
        for (auto& [sprite, t] : textures_) {
            SDL_DestroyTexture(t);
        }
        for (auto& label : labels_) {
            SDL_DestroyTexture(label.texture);
        }
    }

    void draw() {
        SDL_SetRenderDrawColor(renderer_, 25, 25, 31, 255);
        SDL_RenderClear(renderer_);
        for (const auto& d : draws_) {
            SDL_Texture* t = textures_[d.sprite];
            if (d.rotated || d.flip != SDL_FLIP_NONE) {
                SDL_RenderCopyExF(renderer_, t, &d.src, &d.dst, d.angle, &d.centre, d.flip);
            } else {
                SDL_RenderCopyF(renderer_, t, &d.src, &d.dst);
            }
        }
        for (const auto& label : labels_) {
            SDL_RenderCopyF(renderer_, label.texture, nullptr, &label.dst);
        }
    }

  private:
    struct Label {
        SDL_Texture* texture = nullptr;
        SDL_FRect dst{};
    };
    SDL_Renderer* renderer_;
    std::map<const engine::Sprite*, SDL_Texture*> textures_;
    std::vector<bench_render::DirectDraw> draws_;
    std::vector<Label> labels_;
};

double percentDiffering(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int ca = static_cast<int>((a[i] >> shift) & 0xFF);
            const int cb = static_cast<int>((b[i] >> shift) & 0xFF);
            if (std::abs(ca - cb) > 8) {
                ++differing;
                break;
            }
        }
    }
    return 100.0 * static_cast<double>(differing) / static_cast<double>(a.size());
}

/// Args: accelerated (0/1), linear filtering (0/1). Time is the engine's frame; the counters
/// give both frames and their ratio, measured alternately in the same iterations.
void BM_FightFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const bool accelerated = state.range(0) != 0;
    const bool linear = state.range(1) != 0;
    FightSceneFixture& scene = fightScene();
    DrawTarget target(accelerated);
    if (!target.renderer()) {
        state.SkipWithError(target.why().c_str());
        return;
    }
    // Filtering is a texture property, fixed when SDL makes the texture.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, linear ? "linear" : "nearest");
    engine::TextureCache cache(target.renderer(), bench_render::fontFolder());
    DirectDrawer direct(target.renderer(), scene);
    const engine::Screen screen;

    // One untimed frame of each loads every texture, and shows both draw the same picture.
    engine::drawScene(scene.engine(), cache, screen);
    target.finish();
    const auto enginePixels = target.pixels();
    direct.draw();
    target.finish();
    const double differing = percentDiffering(enginePixels, target.pixels());

    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0.0;
    double directSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine::drawScene(scene.engine(), cache, screen);
        target.finish();
        const auto t1 = Clock::now();
        direct.draw();
        target.finish();
        const auto t2 = Clock::now();
        const double e = std::chrono::duration<double>(t1 - t0).count();
        engineSeconds += e;
        directSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(e);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engineSeconds / n * 1e3;
    state.counters["direct_ms"] = directSeconds / n * 1e3;
    state.counters["ratio"] = directSeconds > 0.0 ? engineSeconds / directSeconds : 0.0;
    state.counters["differing_pct"] = differing;
    state.counters["rotated_parts"] = scene.rotatedParts();
    state.SetLabel(target.name() + (linear ? ", linear" : ", nearest"));
}
BENCHMARK(BM_FightFrame)
    ->ArgNames({"accelerated", "linear"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
