// Drawing the real fight: the fight scene on the built assets (both fighters, the arena, the
// heads-up display and the on-screen controls), a second and a half into the fighting.
//
// - BM_FightDraw: one frame of the fight drawn at 1280×720 into an offscreen target, through
//   the engine (its draw list built from the world, then handed to SDL) and, in the same
//   iterations, the very same list by plain SDL calls: the textures as decoded from the files,
//   the same rectangles, turns and tints, one SDL call each, no engine. `ratio` is the
//   engine's frame over the plain one; `build_ms` the engine's own part (the list alone).
//   Args: accelerated (0 is SDL's software renderer, what a machine without a graphics card
//   draws with; 1 the accelerated renderer, where SDL has one), linear filtering (0/1), and
//   shown_size: 1 draws as the game does (pictures copied once at their drawn size, opaque
//   ones in the screen's format), 0 leaves every stretch to SDL on every frame, as before.
// - BM_WindowFightFrame: a whole fight frame in a real window as its loop runs it (events,
//   the frame with its drawing, the present), with each frame's spare time handed to the
//   engine. Under Xvfb or SDL's offscreen driver that is the software renderer.
//
// SDL batches draw calls: every timed frame ends with SDL_RenderFlush, and on the accelerated
// renderer with a one-pixel read-back that waits until the GPU (or its emulation) is done.
#include "engine/core/Assets.h"
#include "engine/core/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/TextureCache.h"
#include "game/fight/GameManager.h"
#include "support/FightGame.h"
#include "support/WindowGame.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
/// Frames run after the fight has begun, so both fighters are moving and hitting.
constexpr int kFramesIntoFight = 90;

/// The fight, headless, as it stands kFramesIntoFight frames after it began; null if the
/// scene does not load.
engine::Engine* fight() {
    static std::unique_ptr<engine::Engine> game = [] {
        auto e = bench_support::makeFightGame(1);
        if (!bench_support::startFight(*e)) {
            return std::unique_ptr<engine::Engine>();
        }
        for (int i = 0; i < kFramesIntoFight; ++i) {
            e->runFrame();
        }
        return e;
    }();
    return game.get();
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
    DrawTarget(const DrawTarget&) = delete;
    DrawTarget& operator=(const DrawTarget&) = delete;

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

Uint8 byteOf(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

/// A frame's draw list replayed the way a hand-written SDL game would draw it: every picture
/// loaded once as SDL_image decodes it, every place worked out once, one SDL call per
/// command. Lines of text use the engine's rendered lines, which SDL_ttf would make alike.
class DirectDrawer {
  public:
    DirectDrawer(SDL_Renderer* renderer, const engine::DrawList& list)
        : renderer_(renderer), clear_(list.clear) {
        for (const engine::DrawCommand& c : list.commands) {
            Call call;
            call.kind = c.kind;
            call.colour = {byteOf(c.color.r), byteOf(c.color.g), byteOf(c.color.b),
                           byteOf(c.color.a)};
            call.dst = {c.shown.x, c.shown.y, c.shown.width, c.shown.height};
            if (c.sprite) {
                call.texture = load(*c.sprite);
                call.blend = textures_[c.sprite].opaque && c.upright() && c.color.a >= 1.0f &&
                                     c.kind == engine::DrawCommand::Kind::Picture
                                 ? SDL_BLENDMODE_NONE
                                 : SDL_BLENDMODE_BLEND;
                const engine::PictureRect s = c.source();
                call.src = {s.x, s.y, s.width, s.height};
            } else {
                call.texture = c.texture;
                call.src = {0, 0, static_cast<int>(c.rect.width), static_cast<int>(c.rect.height)};
            }
            call.angle = c.angle;
            call.centre = {c.centre.x, c.centre.y};
            call.flip = static_cast<SDL_RendererFlip>((c.flipX ? SDL_FLIP_HORIZONTAL : 0) |
                                                      (c.flipY ? SDL_FLIP_VERTICAL : 0));
            for (std::uint32_t i = 0; i < c.vertexCount; ++i) {
                const engine::DrawVertex& v = list.vertices[c.firstVertex + i];
                call.vertices.push_back(
                    {{v.position.x, v.position.y}, call.colour, {v.uv.x, v.uv.y}});
            }
            calls_.push_back(std::move(call));
        }
    }
    ~DirectDrawer() {
        for (auto& [sprite, t] : textures_) {
            if (t.texture) {
                SDL_DestroyTexture(t.texture);
            }
        }
    }
    DirectDrawer(const DirectDrawer&) = delete;
    DirectDrawer& operator=(const DirectDrawer&) = delete;

    void draw() {
        SDL_SetRenderDrawColor(renderer_, byteOf(clear_.r), byteOf(clear_.g), byteOf(clear_.b),
                               255);
        SDL_RenderClear(renderer_);
        for (const Call& c : calls_) {
            using Kind = engine::DrawCommand::Kind;
            if (c.kind == Kind::Fill) {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
                SDL_RenderFillRectF(renderer_, &c.dst);
                continue;
            }
            if (!c.texture) {
                continue;
            }
            SDL_SetTextureColorMod(c.texture, c.colour.r, c.colour.g, c.colour.b);
            SDL_SetTextureAlphaMod(c.texture, c.colour.a);
            SDL_SetTextureBlendMode(c.texture, c.blend);
            if (c.kind == Kind::Triangles) {
                SDL_RenderGeometry(renderer_, c.texture, c.vertices.data(),
                                   static_cast<int>(c.vertices.size()), nullptr, 0);
            } else if (c.angle != 0.0 || c.flip != SDL_FLIP_NONE) {
                SDL_RenderCopyExF(renderer_, c.texture, &c.src, &c.dst, c.angle, &c.centre, c.flip);
            } else {
                SDL_RenderCopyF(renderer_, c.texture, &c.src, &c.dst);
            }
        }
    }

  private:
    struct Call {
        engine::DrawCommand::Kind kind{};
        SDL_Texture* texture = nullptr;
        SDL_Color colour{};
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Rect src{};
        SDL_FRect dst{};
        double angle = 0.0;
        SDL_FPoint centre{};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        std::vector<SDL_Vertex> vertices;
    };

    /// The picture as SDL_image decodes it; a fully opaque one is copied without blending
    /// when drawn upright and unfaded, as the engine does.
    SDL_Texture* load(const engine::Sprite& sprite) {
        auto it = textures_.find(&sprite);
        if (it != textures_.end()) {
            return it->second.texture;
        }
        Texture t;
        if (SDL_Surface* s = IMG_Load(sprite.file.string().c_str())) {
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            t.opaque = argb && allOpaque(*argb);
            t.texture = argb ? SDL_CreateTextureFromSurface(renderer_, argb) : nullptr;
            SDL_FreeSurface(argb);
            SDL_FreeSurface(s);
        }
        textures_.emplace(&sprite, t);
        return t.texture;
    }

    static bool allOpaque(const SDL_Surface& s) {
        for (int y = 0; y < s.h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(s.pixels) + static_cast<std::size_t>(y) * s.pitch);
            for (int x = 0; x < s.w; ++x) {
                if ((row[x] >> 24) != 0xFF) {
                    return false;
                }
            }
        }
        return true;
    }

    struct Texture {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
    };

    SDL_Renderer* renderer_;
    engine::Color clear_;
    std::map<const engine::Sprite*, Texture> textures_;
    std::vector<Call> calls_;
};

/// Percent of pixels where some channel differs by more than 8 of 255.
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

/// How many of the list's pictures are drawn upright at another size than their own, and how
/// many turned.
void countPictures(const engine::DrawList& list, int& scaled, int& turned) {
    scaled = 0;
    turned = 0;
    for (const engine::DrawCommand& c : list.commands) {
        if (c.kind != engine::DrawCommand::Kind::Picture) {
            continue;
        }
        const engine::PictureRect s = c.source();
        if (!c.upright()) {
            ++turned;
        } else if (std::lround(c.shown.width) != s.width ||
                   std::lround(c.shown.height) != s.height) {
            ++scaled;
        }
    }
}

void BM_FightDraw(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const bool accelerated = state.range(0) != 0;
    const bool linear = state.range(1) != 0;
    const bool shownSize = state.range(2) != 0;
    engine::Engine* game = fight();
    if (!game) {
        state.SkipWithError("the fight scene does not load");
        return;
    }
    DrawTarget target(accelerated);
    if (!target.renderer()) {
        state.SkipWithError(target.why().c_str());
        return;
    }
    // Filtering is a texture property, fixed when SDL makes the texture.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, linear ? "linear" : "nearest");
    engine::TextureCache cache(target.renderer(), game->assets().root() / "fonts");
    cache.setDrawAtShownSize(shownSize);
    engine::DrawList list;
    const engine::Screen screen;

    // One untimed frame of each loads every texture, and shows both draw the same picture.
    engine::drawScene(*game, cache, screen, list);
    target.finish();
    const auto enginePixels = target.pixels();
    DirectDrawer direct(target.renderer(), list);
    direct.draw();
    target.finish();
    const double differing = percentDiffering(enginePixels, target.pixels());
    int scaled = 0;
    int turned = 0;
    countPictures(list, scaled, turned);

    double buildSeconds = 0.0;
    double engineSeconds = 0.0;
    double directSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine::buildDrawList(*game, cache, screen, list);
        const auto t1 = Clock::now();
        engine::submitDrawList(list, cache);
        target.finish();
        const auto t2 = Clock::now();
        direct.draw();
        target.finish();
        const auto t3 = Clock::now();
        const double e = std::chrono::duration<double>(t2 - t0).count();
        buildSeconds += std::chrono::duration<double>(t1 - t0).count();
        engineSeconds += e;
        directSeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(e);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engineSeconds / n * 1e3;
    state.counters["build_ms"] = buildSeconds / n * 1e3;
    state.counters["direct_ms"] = directSeconds / n * 1e3;
    state.counters["ratio"] = directSeconds > 0.0 ? engineSeconds / directSeconds : 0.0;
    state.counters["differing_pct"] = differing;
    state.counters["commands"] = static_cast<double>(list.commands.size());
    state.counters["scaled"] = scaled;
    state.counters["turned"] = turned;
    state.counters["copies"] = static_cast<double>(cache.sizedCopies());
    state.SetLabel(target.name() + (linear ? ", linear" : ", nearest"));
}
BENCHMARK(BM_FightDraw)
    ->ArgNames({"accelerated", "linear", "shown_size"})
    ->Args({0, 0, 0})
    ->Args({0, 0, 1})
    ->Args({0, 1, 0})
    ->Args({0, 1, 1})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

bool fightOver(engine::Engine& e) {
    engine::Object* o = e.world().findPath("/GameManager");
    return !o || !o->getComponent<game::GameManager>() || game::GameManager::gameEnd;
}

void BM_WindowFightFrame(benchmark::State& state) {
    bench_support::WindowGame window;
    std::string error;
    if (!window.open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    bench_support::storeFightChoices(window.engine->store());
    auto begin = [&window] {
        window.engine->loadSceneNow("GameScene");
        for (int i = 0; i < 600 && !game::CharacterSounds::gamestarts; ++i) {
            window.show(1);
        }
        window.show(kFramesIntoFight);
        return game::CharacterSounds::gamestarts;
    };
    if (!begin()) {
        state.SkipWithError("the fight does not begin");
        return;
    }
    std::vector<double> millis;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double ms = window.frame();
        state.SetIterationTime(ms / 1e3);
        millis.push_back(ms);
        state.PauseTiming();
        window.engine->idle(start + std::chrono::microseconds(16667 - 2000));
        if (fightOver(*window.engine)) {
            begin();
        }
        state.ResumeTiming();
    }
    std::sort(millis.begin(), millis.end());
    if (!millis.empty()) {
        state.counters["median_ms"] = millis[millis.size() / 2];
        state.counters["p90_ms"] = millis[millis.size() * 9 / 10];
    }
}
BENCHMARK(BM_WindowFightFrame)->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);

} // namespace
