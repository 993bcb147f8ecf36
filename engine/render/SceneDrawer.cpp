#include "engine/render/SceneDrawer.h"

#include "engine/core/Assets.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/SceneOverlay.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Tint.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

void drawSprites(EngineContext& engine, TextureCache& cache, const Screen& screen, Camera& camera) {
    struct Item {
        SpriteRenderer* renderer;
        std::size_t order;
    };
    std::vector<Item> items;
    std::size_t order = 0;
    for (Object* o : engine.world().allObjects()) {
        if (!o->activeInHierarchy()) {
            continue;
        }
        for (const auto& c : o->components()) {
            if (auto* sr = dynamic_cast<SpriteRenderer*>(c.get()); sr && sr->sprite) {
                items.push_back({sr, order++});
            }
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.renderer->sortingOrder < b.renderer->sortingOrder;
    });
    const float screenPerUnit = camera.pixelsPerUnit(screen);
    SDL_Renderer* r = cache.renderer();
    for (const Item& item : items) {
        SpriteRenderer& sr = *item.renderer;
        if (sr.pixelsPerUnit <= 0.0f) {
            continue;
        }
        SDL_Texture* texture = cache.texture(*sr.sprite);
        if (!texture) {
            continue;
        }
        const Placement p = sr.object().placement();
        const Vec2 scale = p.scale();
        const float k = screenPerUnit / sr.pixelsPerUnit;
        const float w = sr.sprite->width * std::fabs(scale.x) * k;
        const float h = sr.sprite->height * std::fabs(scale.y) * k;
        const bool flipH = (scale.x < 0.0f) != sr.flipX;
        const bool flipV = scale.y < 0.0f;
        const Vec2 pivot = sr.pivotPixels();
        float px = pivot.x * std::fabs(scale.x) * k;
        float py = pivot.y * std::fabs(scale.y) * k;
        if (flipH) {
            px = w - px;
        }
        if (flipV) {
            py = h - py;
        }
        const Vec2 origin = camera.worldToScreen({p.tx, p.ty, p.z}, screen);
        const SDL_FRect dst{origin.x - px, origin.y - py, w, h};
        const SDL_FPoint centre{px, py};
        const int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
        // The world turns counter-clockwise with y up; the screen clockwise with y down.
        const float degrees = -p.angle() * 180.0f / kPi;
        tint(texture, sr.color, std::fabs(std::remainder(degrees, 360.0f)) < 1e-4f);
        SDL_RenderCopyExF(r, texture, nullptr, &dst, degrees, &centre,
                          static_cast<SDL_RendererFlip>(flip));
    }
}

} // namespace

void drawScene(EngineContext& engine, TextureCache& cache, const Screen& screen) {
    SDL_Renderer* r = cache.renderer();
    Camera* camera = Camera::main(engine.world());
    const Color clear = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
    SDL_SetRenderDrawColor(r, colourByte(clear.r), colourByte(clear.g), colourByte(clear.b), 255);
    SDL_RenderClear(r);
    if (camera && camera->canProject(screen)) {
        drawSprites(engine, cache, screen, *camera);
    }
    if (auto* overlay = engine.service<SceneOverlay>()) {
        Painter painter(cache);
        overlay->draw(engine, painter, screen);
    }
    cache.endFrame();
}

} // namespace engine
