#include "engine/render/Painter.h"

#include "engine/core/Assets.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Tint.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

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

} // namespace

std::uint8_t colourByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void tint(SDL_Texture* t, Color c, bool upright) {
    const Uint8 alpha = colourByte(c.a);
    SDL_SetTextureColorMod(t, colourByte(c.r), colourByte(c.g), colourByte(c.b));
    SDL_SetTextureAlphaMod(t, alpha);
    if (SDL_GetTextureUserData(t)) {
        const bool copy = alpha == 255 && upright;
        SDL_SetTextureBlendMode(t, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
}

bool Painter::canDraw(const Sprite& sprite) {
    return cache_.texture(sprite) != nullptr;
}

void Painter::fillRect(const ScreenRect& rect, Color color) {
    SDL_Renderer* r = cache_.renderer();
    const SDL_FRect dst{rect.x, rect.y, rect.width, rect.height};
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, colourByte(color.r), colourByte(color.g), colourByte(color.b),
                           colourByte(color.a));
    SDL_RenderFillRectF(r, &dst);
}

void Painter::picture(const Sprite& sprite, const PictureRect& source, const ScreenRect& rect,
                      Color color) {
    SDL_Texture* texture = cache_.texture(sprite);
    if (!texture) {
        return;
    }
    tint(texture, color);
    const SDL_FRect dst{rect.x, rect.y, rect.width, rect.height};
    const SDL_Rect src{source.x, source.y, source.width, source.height};
    if (dst.w > 0.0f && dst.h > 0.0f && src.w > 0 && src.h > 0) {
        SDL_RenderCopyF(cache_.renderer(), texture, &src, &dst);
    }
}

void Painter::radial(const Sprite& sprite, const ScreenRect& rect, float amount, int origin,
                     Color color) {
    SDL_Texture* texture = cache_.texture(sprite);
    if (!texture) {
        return;
    }
    // Drawn as triangles, which keep blending like turned pictures.
    tint(texture, color, false);
    if (amount <= 0.0f) {
        return;
    }
    // Origins in screen angles (y down): bottom, right, top, left; the sweep runs clockwise.
    static const float starts[4] = {kPi / 2, 0.0f, -kPi / 2, kPi};
    const float start = starts[std::clamp(origin, 0, 3)];
    const int steps = std::max(1, static_cast<int>(std::ceil(64 * amount)));
    const SDL_Color col{colourByte(color.r), colourByte(color.g), colourByte(color.b),
                        colourByte(color.a)};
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
    SDL_RenderGeometry(cache_.renderer(), texture, vertices.data(),
                       static_cast<int>(vertices.size()), nullptr, 0);
}

Vec2 Painter::textSize(const std::string& line, int pixelSize, bool bold) {
    int w = 0, h = 0;
    if (!cache_.text(line, pixelSize, bold, w, h)) {
        return {};
    }
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Painter::text(const std::string& line, int pixelSize, bool bold, Vec2 topLeft, Color color) {
    int w = 0, h = 0;
    SDL_Texture* t = cache_.text(line, pixelSize, bold, w, h);
    if (!t) {
        return;
    }
    tint(t, color);
    const SDL_FRect dst{topLeft.x, topLeft.y, static_cast<float>(w), static_cast<float>(h)};
    SDL_RenderCopyF(cache_.renderer(), t, nullptr, &dst);
}

} // namespace engine
