#include "engine/render/SceneDrawer.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

Uint8 byte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

/// Tints a texture for its next draw. The texture cache marks fully opaque pictures with user
/// data; drawn unfaded and upright, they need no blending, which the software renderer turns
/// into a plain copy (a full-screen arena costs less than half). Turned ones keep blending so
/// their edges stay smooth.
void tint(SDL_Texture* t, Color c, bool upright = true) {
    const Uint8 alpha = byte(c.a);
    SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(t, alpha);
    if (SDL_GetTextureUserData(t)) {
        const bool copy = alpha == 255 && upright;
        SDL_SetTextureBlendMode(t, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
}

Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void drawSprites(Engine& engine, TextureCache& cache, const Screen& screen, Camera& camera) {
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

/// The point where a ray from the rectangle's centre at `angle` (screen radians, y down)
/// leaves the rectangle.
SDL_FPoint edgePoint(const ScreenRect& rect, float angle) {
    const Vec2 c = rect.centre();
    const float dx = std::cos(angle);
    const float dy = std::sin(angle);
    const float tx = std::fabs(dx) > 1e-6f ? rect.width * 0.5f / std::fabs(dx) : 1e9f;
    const float ty = std::fabs(dy) > 1e-6f ? rect.height * 0.5f / std::fabs(dy) : 1e9f;
    const float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

void drawRadial(SDL_Renderer* r, SDL_Texture* texture, const ScreenRect& rect, float amount,
                int origin, Color color) {
    // Origins in screen angles (y down): bottom, right, top, left; the sweep runs clockwise.
    static const float starts[4] = {kPi / 2, 0.0f, -kPi / 2, kPi};
    const float start = starts[std::clamp(origin, 0, 3)];
    const int steps = std::max(1, static_cast<int>(std::ceil(64 * amount)));
    const SDL_Color col{byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
    auto vertex = [&](SDL_FPoint p) {
        SDL_Vertex v;
        v.position = p;
        v.color = col;
        v.tex_coord = {(p.x - rect.x) / rect.width, (p.y - rect.y) / rect.height};
        return v;
    };
    std::vector<SDL_Vertex> vertices;
    const Vec2 c = rect.centre();
    for (int i = 0; i < steps; ++i) {
        // Clockwise on the screen is a growing angle when y points down.
        const float a0 = start + 2 * kPi * amount * i / steps;
        const float a1 = start + 2 * kPi * amount * (i + 1) / steps;
        vertices.push_back(vertex({c.x, c.y}));
        vertices.push_back(vertex(edgePoint(rect, a0)));
        vertices.push_back(vertex(edgePoint(rect, a1)));
    }
    SDL_RenderGeometry(r, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

void drawImage(TextureCache& cache, Image& image, const ScreenRect& rect, Color color) {
    SDL_Renderer* r = cache.renderer();
    const float amount = image.fillAmount();
    SDL_Texture* texture = image.sprite ? cache.texture(*image.sprite) : nullptr;
    if (!texture) {
        if (image.sprite) {
            return;
        }
        // A plain coloured bar fills like a picture would, from its origin side.
        SDL_FRect dst{rect.x, rect.y, rect.width, rect.height};
        if (image.fill() == FillMethod::Horizontal) {
            dst.w = rect.width * amount;
            dst.x = image.fillOrigin == 1 ? rect.x + rect.width - dst.w : rect.x;
        } else if (image.fill() == FillMethod::Vertical) {
            dst.h = rect.height * amount;
            dst.y = image.fillOrigin == 1 ? rect.y : rect.y + rect.height - dst.h;
        }
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, byte(color.r), byte(color.g), byte(color.b), byte(color.a));
        SDL_RenderFillRectF(r, &dst);
        return;
    }
    // A radial fill is drawn as triangles, which keep blending like turned pictures.
    tint(texture, color, image.fill() != FillMethod::Radial);
    const float tw = static_cast<float>(image.sprite->width);
    const float th = static_cast<float>(image.sprite->height);
    SDL_FRect dst{rect.x, rect.y, rect.width, rect.height};
    SDL_Rect src{0, 0, image.sprite->width, image.sprite->height};
    switch (image.fill()) {
    case FillMethod::None:
        break;
    case FillMethod::Horizontal:
        dst.w = rect.width * amount;
        src.w = static_cast<int>(std::round(tw * amount));
        if (image.fillOrigin == 1) {
            dst.x = rect.x + rect.width - dst.w;
            src.x = image.sprite->width - src.w;
        }
        break;
    case FillMethod::Vertical:
        dst.h = rect.height * amount;
        src.h = static_cast<int>(std::round(th * amount));
        if (image.fillOrigin != 1) {
            // From the bottom: keep the lower part of the picture.
            dst.y = rect.y + rect.height - dst.h;
            src.y = image.sprite->height - src.h;
        }
        break;
    case FillMethod::Radial:
        if (amount > 0.0f) {
            drawRadial(r, texture, rect, amount, image.fillOrigin, color);
        }
        return;
    }
    if (dst.w > 0.0f && dst.h > 0.0f && src.w > 0 && src.h > 0) {
        SDL_RenderCopyF(r, texture, &src, &dst);
    }
}

void drawText(TextureCache& cache, Text& text, const ScreenRect& rect, float scale) {
    const int size = std::max(1, static_cast<int>(std::round(text.fontSize * scale)));
    std::vector<std::string> lines;
    std::istringstream in(text.text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    const float lineHeight = size * 1.2f;
    const float total = lineHeight * static_cast<float>(lines.size());
    float y = rect.y;
    if (text.vertical() == VerticalAlignment::Middle) {
        y = rect.y + (rect.height - total) * 0.5f;
    } else if (text.vertical() == VerticalAlignment::Lower) {
        y = rect.y + rect.height - total;
    }
    for (const std::string& line : lines) {
        int w = 0, h = 0;
        SDL_Texture* t = cache.text(line, size, text.bold, w, h);
        if (t) {
            float x = rect.x;
            if (text.horizontal() == HorizontalAlignment::Center) {
                x = rect.x + (rect.width - w) * 0.5f;
            } else if (text.horizontal() == HorizontalAlignment::Right) {
                x = rect.x + rect.width - w;
            }
            tint(t, text.color);
            const SDL_FRect dst{std::round(x), std::round(y + (lineHeight - h) * 0.5f),
                                static_cast<float>(w), static_cast<float>(h)};
            SDL_RenderCopyF(cache.renderer(), t, nullptr, &dst);
        }
        y += lineHeight;
    }
}

void drawUiTree(TextureCache& cache, Object& o, float scale, bool isRoot) {
    if (!o.activeInHierarchy() || (!isRoot && o.getComponent<Canvas>())) {
        return; // a nested canvas draws in its own turn
    }
    auto* rect = o.getComponent<RectTransform>();
    if (rect) {
        const ScreenRect area = rect->screenRect();
        Color buttonTint;
        if (auto* button = o.getComponent<Button>()) {
            buttonTint = button->tint();
        }
        for (const auto& c : o.components()) {
            if (auto* image = dynamic_cast<Image*>(c.get())) {
                drawImage(cache, *image, area, times(image->color, buttonTint));
            } else if (auto* text = dynamic_cast<Text*>(c.get())) {
                drawText(cache, *text, area, scale * std::fabs(o.worldScale().y));
            }
        }
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        drawUiTree(cache, *o.child(i), scale, false);
    }
}

void drawCanvases(Engine& engine, TextureCache& cache, const Screen& screen) {
    std::vector<Canvas*> canvases;
    for (Object* o : engine.world().allObjects()) {
        if (o->activeInHierarchy()) {
            if (auto* canvas = o->getComponent<Canvas>()) {
                canvases.push_back(canvas);
            }
        }
    }
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (Canvas* canvas : canvases) {
        drawUiTree(cache, canvas->object(), canvas->scaleFactor(screen), true);
    }
}

} // namespace

void drawScene(Engine& engine, TextureCache& cache, const Screen& screen) {
    SDL_Renderer* r = cache.renderer();
    Camera* camera = Camera::main(engine.world());
    const Color clear = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
    SDL_SetRenderDrawColor(r, byte(clear.r), byte(clear.g), byte(clear.b), 255);
    SDL_RenderClear(r);
    if (camera && camera->canProject(screen)) {
        drawSprites(engine, cache, screen, *camera);
    }
    drawCanvases(engine, cache, screen);
    cache.endFrame();
}

} // namespace engine
