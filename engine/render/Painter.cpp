/*
 * Turns drawing requests into commands appended to the frame's draw list, so the order of calls is
 * the drawing order. Requests that would show nothing leave no command behind. Text needs its
 * texture and size from the cache first, while pictures are recorded by sprite, and radial fills
 * also append their triangles to the list's shared vertex array.
 */
#include "engine/render/Painter.h"

#include "engine/core/Assets.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

/// The point where a ray from the rectangle's centre at `angle` (screen radians, y down)
/// leaves the rectangle.
Vec2 edgePoint(const ScreenRect& rect, float angle) {
    const Vec2 c = rect.centre();
    const float dx = std::cos(angle);
    const float dy = std::sin(angle);
    // A ray almost parallel to a pair of sides never meets them; the huge distance lets the other
    // pair win the minimum. For a 200x100 rectangle at angle 0, tx is 100 and ty 1e9, so the point
    // lies 100 pixels right of the centre.
    const float tx = std::fabs(dx) > 1e-6f ? rect.width * 0.5f / std::fabs(dx) : 1e9f;
    const float ty = std::fabs(dy) > 1e-6f ? rect.height * 0.5f / std::fabs(dy) : 1e9f;
    const float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

} // namespace

bool Painter::canDraw(const Sprite& sprite) {
    return cache_.texture(sprite) != nullptr;
}

void Painter::fillRect(const ScreenRect& rect, Color color) {
    DrawCommand& c = list_.commands.emplace_back();
    c.kind = DrawCommand::Kind::Fill;
    c.rect = rect;
    c.shown = rect;
    c.color = color;
}

void Painter::picture(const Sprite& sprite, const ScreenRect& rect, const ScreenRect& shown,
                      Color color) {
    // An empty `rect` must stop here, because source() would answer it with the whole picture.
    if (shown.width <= 0.0f || shown.height <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) {
        return;
    }
    DrawCommand& c = list_.picture(sprite, rect, color);
    c.shown = shown;
    // source() reads the command's sprite, rect and shown, so the command is added first and taken
    // back if nothing is left.
    if (c.source().width <= 0 || c.source().height <= 0) {
        list_.commands.pop_back(); // less than a pixel of the picture shows
    }
}

void Painter::radial(const Sprite& sprite, const ScreenRect& rect, float amount, int origin,
                     Color color) {
    if (amount <= 0.0f) {
        return;
    }
    // Origins in screen angles (y down): bottom, right, top, left; the sweep runs clockwise.
    static const float starts[4] = {kPi / 2, 0.0f, -kPi / 2, kPi};
    const float start = starts[std::clamp(origin, 0, 3)];
    // A full turn takes 64 triangles, a quarter 16, and the smallest positive share still one.
    const int steps = std::max(1, static_cast<int>(std::ceil(64 * amount)));
    DrawCommand& c = list_.commands.emplace_back();
    c.kind = DrawCommand::Kind::Triangles;
    c.sprite = &sprite;
    c.rect = rect;
    c.shown = rect;
    c.color = color;
    // Taken before the vertices are pushed, so it marks where this fan begins.
    c.firstVertex = static_cast<std::uint32_t>(list_.vertices.size());
    c.vertexCount = static_cast<std::uint32_t>(steps) * 3;
    auto vertex = [&](Vec2 p) {
        list_.vertices.push_back({p, {(p.x - rect.x) / rect.width, (p.y - rect.y) / rect.height}});
    };
    const Vec2 centre = rect.centre();
    for (int i = 0; i < steps; ++i) {
        // Clockwise on the screen is a growing angle when y points down.
        const float a0 = start + 2 * kPi * amount * i / steps;
        // The next step computes its a0 by the same formula, so neighbouring triangles share an
        // edge without a gap.
        const float a1 = start + 2 * kPi * amount * (i + 1) / steps;
        vertex(centre);
        vertex(edgePoint(rect, a0));
        vertex(edgePoint(rect, a1));
    }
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
    DrawCommand& c = list_.commands.emplace_back();
    c.kind = DrawCommand::Kind::Text;
    c.texture = t;
    c.rect = {topLeft.x, topLeft.y, static_cast<float>(w), static_cast<float>(h)};
    c.shown = c.rect;
    c.color = color;
}

} // namespace engine
