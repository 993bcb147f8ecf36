/*
 * Turns the state of the world into a list of draw commands in screen coordinates, then replays
 * that list in order through an SDL renderer. Sprites are sorted and placed by way of the main
 * camera, and the two overlay services add their commands after them, so later commands cover
 * earlier ones. On replay, an upright, unmirrored picture may be drawn from a copy already at its
 * output size; the rest go to SDL as stretched, turned or mirrored pictures, triangles, text or
 * fills. Commands hold pointers to sprites and textures, which must stay alive until the list has
 * been submitted.
 */
#include "engine/render/SceneDrawer.h"

#include "engine/core/Assets.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrontOverlay.h"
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

void addSprites(EngineContext& engine, TextureCache& cache, const Screen& screen, Camera& camera,
                DrawList& list) {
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
    // The sort has to be stable: sprites with equal sortingOrder keep the order in which the walk
    // over the world met them, so overlapping ones don't swap places.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.renderer->sortingOrder < b.renderer->sortingOrder;
    });
    const float screenPerUnit = camera.pixelsPerUnit(screen);
    for (const Item& item : items) {
        SpriteRenderer& sr = *item.renderer;
        // pixelsPerUnit is a divisor below, so zero or less is skipped. Asking for the texture
        // here also leaves out sprites whose picture can't be had, before a command is written for
        // them.
        if (sr.pixelsPerUnit <= 0.0f || !cache.texture(*sr.sprite)) {
            continue;
        }
        const Placement p = sr.object().placement();
        const Vec2 scale = p.scale();
        // Screen pixels per sprite pixel. With 108 screen pixels to a unit and a sprite of 100
        // pixels per unit, k is 1.08, so a sprite 200 pixels wide at scale 0.5 is drawn 108 wide.
        const float k = screenPerUnit / sr.pixelsPerUnit;
        const float w = sr.sprite->width * std::fabs(scale.x) * k;
        const float h = sr.sprite->height * std::fabs(scale.y) * k;
        // A negative scale mirrors as flipX does, and both together cancel out. The sizes use the
        // absolute scale, so the sign survives only in these flags.
        const bool flipH = (scale.x < 0.0f) != sr.flipX;
        const bool flipV = scale.y < 0.0f;
        const Vec2 pivot = sr.pivotPixels();
        float px = pivot.x * std::fabs(scale.x) * k;
        float py = pivot.y * std::fabs(scale.y) * k;
        // Mirroring moves the pivot to the other side of the picture: with w 100 and px 30 it
        // becomes 70. Without this a flipped sprite would jump sideways instead of turning about
        // its pivot.
        if (flipH) {
            px = w - px;
        }
        if (flipV) {
            py = h - py;
        }
        const Vec2 origin = camera.worldToScreen({p.tx, p.ty, p.z}, screen);
        DrawCommand& c = list.picture(*sr.sprite, {origin.x - px, origin.y - py, w, h}, sr.color);
        // The world turns counter-clockwise with y up; the screen clockwise with y down.
        c.angle = -p.angle() * 180.0f / kPi;
        // Relative to the rectangle's top left corner, as SDL expects the centre of rotation, so
        // the sprite turns about its pivot.
        c.centre = {px, py};
        c.flipX = flipH;
        c.flipY = flipV;
    }
}

SDL_FRect toSdl(const ScreenRect& r) {
    return {r.x, r.y, r.width, r.height};
}

void submitPicture(const DrawCommand& c, SDL_Renderer* r, SDL_Texture* texture) {
    const PictureRect s = c.source();
    const SDL_Rect src{s.x, s.y, s.width, s.height};
    const SDL_FRect dst = toSdl(c.shown);
    tint(texture, c.color, c.upright());
    if (c.upright() && !c.flipX && !c.flipY) {
        SDL_RenderCopyF(r, texture, &src, &dst);
        return;
    }
    const SDL_FPoint centre{c.centre.x, c.centre.y};
    const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(r, texture, &src, &dst, c.angle, &centre,
                      static_cast<SDL_RendererFlip>(flip));
}

/// A float that SDL's drawing maps back to the output pixel `pixel`: it scales a rectangle to
/// output pixels, then drops the fractions (towards zero).
float screenUnits(int pixel, float scale) {
    // The half pixel keeps rounding errors from dropping a pixel. For pixel 10 at scale 1.5 this
    // gives 7, which scales back to 10.5 and is cut to 10; a bare 10 / 1.5 could come back just
    // under 10 and land on 9. Negative pixels lean the other way because the cut is towards zero.
    return (static_cast<float>(pixel) + (pixel >= 0 ? 0.5f : -0.5f)) / scale;
}

/// Draws an upright, unmirrored picture from its copy at the drawn size, placed on the very
/// pixels SDL would stretch it over; false when it is to be drawn as it is (at its own size
/// already, or no copy can be had).
bool submitSized(const DrawCommand& c, TextureCache& cache, SDL_Renderer* r) {
    if (!c.upright() || c.flipX || c.flipY) {
        return false;
    }
    const TextureCache::Output& out = cache.output();
    const float sx = out.scaleX;
    const float sy = out.scaleY;
    // The casts cut towards zero just as SDL does, so the copy covers the same pixels as the
    // stretched picture would.
    const int x0 = static_cast<int>(c.rect.x * sx);
    const int y0 = static_cast<int>(c.rect.y * sy);
    const int w = static_cast<int>(c.rect.width * sx);
    const int h = static_cast<int>(c.rect.height * sy);
    if (w <= 0 || h <= 0 || (w == c.sprite->width && h == c.sprite->height)) {
        return false;
    }
    // In the scaled picture's pixels: what the screen shows of it, and of that what shows
    // this frame (a bar filled part of the way).
    const PixelRect onScreen{out.visible.x - x0, out.visible.y - y0, out.visible.width,
                             out.visible.height};
    // Taken from the whole rectangle, not from the part shown, so a bar that fills up asks for the
    // same region each frame.
    const PixelRect needed = PixelRect{0, 0, w, h}.intersect(onScreen);
    const PixelRect shown{
        static_cast<int>(c.shown.x * sx) - x0, static_cast<int>(c.shown.y * sy) - y0,
        static_cast<int>(c.shown.width * sx), static_cast<int>(c.shown.height * sy)};
    const PixelRect part = shown.intersect(needed);
    // True tells the caller that the picture is dealt with; false would send it on to be drawn
    // stretched.
    if (part.empty()) {
        return true; // none of it shows
    }
    const TextureCache::SizedCopy* copy = cache.sizedCopy(*c.sprite, w, h, needed);
    if (!copy) {
        return false;
    }
    // The copy may hold just a region of the scaled picture, so the source is counted from that
    // region's corner: part.x 120 in a region starting at 100 reads from 20.
    const SDL_Rect src{part.x - copy->region.x, part.y - copy->region.y, part.width, part.height};
    const SDL_FRect dst{screenUnits(x0 + part.x, sx), screenUnits(y0 + part.y, sy),
                        screenUnits(part.width, sx), screenUnits(part.height, sy)};
    tint(copy->texture, c.color);
    SDL_RenderCopyF(r, copy->texture, &src, &dst);
    return true;
}

void submitTriangles(const DrawList& list, const DrawCommand& c, SDL_Renderer* r,
                     SDL_Texture* texture, std::vector<SDL_Vertex>& scratch) {
    // Drawn as triangles, which keep blending like turned pictures.
    tint(texture, c.color, false);
    const SDL_Color colour{colourByte(c.color.r), colourByte(c.color.g), colourByte(c.color.b),
                           colourByte(c.color.a)};
    scratch.clear();
    for (std::uint32_t i = 0; i < c.vertexCount; ++i) {
        const DrawVertex& v = list.vertices[c.firstVertex + i];
        scratch.push_back({{v.position.x, v.position.y}, colour, {v.uv.x, v.uv.y}});
    }
    // Without indices SDL takes the vertices three at a time, in order, as separate triangles.
    SDL_RenderGeometry(r, texture, scratch.data(), static_cast<int>(scratch.size()), nullptr, 0);
}

} // namespace

void buildDrawList(EngineContext& engine, TextureCache& cache, const Screen& screen,
                   DrawList& list) {
    list.reset();
    Camera* camera = Camera::main(engine.world());
    // Without a main camera the screen is cleared to black and no sprites are added, but the
    // overlays below are still drawn.
    list.clear = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
    if (camera && camera->canProject(screen)) {
        addSprites(engine, cache, screen, *camera, list);
    }
    if (auto* overlay = engine.service<SceneOverlay>()) {
        Painter painter(cache, list);
        overlay->draw(engine, painter, screen);
    }
    if (auto* front = engine.service<FrontOverlay>()) {
        Painter painter(cache, list);
        front->draw(engine, painter, screen);
    }
}

void submitDrawList(const DrawList& list, TextureCache& cache) {
    SDL_Renderer* r = cache.renderer();
    const bool sized = cache.makesSizedCopies();
    cache.beginFrame();
    const Color clear = list.clear;
    SDL_SetRenderDrawColor(r, colourByte(clear.r), colourByte(clear.g), colourByte(clear.b), 255);
    SDL_RenderClear(r);
    // Kept between calls, so its storage is reused once it has grown.
    static thread_local std::vector<SDL_Vertex> scratch;
    for (const DrawCommand& c : list.commands) {
        switch (c.kind) {
        case DrawCommand::Kind::Picture:
            // The full texture is fetched first even if a sized copy ends up being drawn, since it
            // is the fallback when submitSized returns false. A picture without a texture is
            // skipped.
            if (SDL_Texture* t = cache.texture(*c.sprite);
                t && !(sized && submitSized(c, cache, r))) {
                submitPicture(c, r, t);
            }
            break;
        case DrawCommand::Kind::Triangles:
            if (SDL_Texture* t = cache.texture(*c.sprite)) {
                submitTriangles(list, c, r, t, scratch);
            }
            break;
        case DrawCommand::Kind::Text: {
            tint(c.texture, c.color);
            const SDL_FRect dst = toSdl(c.rect);
            SDL_RenderCopyF(r, c.texture, nullptr, &dst);
            break;
        }
        case DrawCommand::Kind::Fill: {
            const SDL_FRect dst = toSdl(c.rect);
            // SDL fills ignore alpha unless the renderer's own blend mode is set; without this a
            // half transparent fill would come out solid.
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r, colourByte(c.color.r), colourByte(c.color.g),
                                   colourByte(c.color.b), colourByte(c.color.a));
            SDL_RenderFillRectF(r, &dst);
            break;
        }
        }
    }
    cache.endFrame();
}

void drawScene(EngineContext& engine, TextureCache& cache, const Screen& screen, DrawList& list) {
    buildDrawList(engine, cache, screen, list);
    submitDrawList(list, cache);
}

} // namespace engine
