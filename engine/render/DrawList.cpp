#include "engine/render/DrawList.h"

#include "engine/core/Assets.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

/// The picture pixel (0..size) at the share `share` of its width or height.
int pixelAt(float share, int size) {
    return std::clamp(static_cast<int>(std::lround(share * static_cast<float>(size))), 0, size);
}

} // namespace

bool DrawCommand::upright() const {
    return std::fabs(std::remainder(angle, 360.0f)) < 1e-4f;
}

PictureRect DrawCommand::source() const {
    if (!sprite) {
        return {};
    }
    const int w = sprite->width;
    const int h = sprite->height;
    if (rect.width <= 0.0f || rect.height <= 0.0f) {
        return {0, 0, w, h};
    }
    // Edges are mapped one by one, so a part that reaches the picture's edge keeps it.
    const int left = pixelAt((shown.x - rect.x) / rect.width, w);
    const int right = pixelAt((shown.x + shown.width - rect.x) / rect.width, w);
    const int top = pixelAt((shown.y - rect.y) / rect.height, h);
    const int bottom = pixelAt((shown.y + shown.height - rect.y) / rect.height, h);
    return {left, top, right - left, bottom - top};
}

void DrawList::reset() {
    commands.clear();
    vertices.clear();
    clear = Color{0, 0, 0, 1};
}

DrawCommand& DrawList::picture(const Sprite& sprite, const ScreenRect& rect, Color color) {
    DrawCommand& c = commands.emplace_back();
    c.kind = DrawCommand::Kind::Picture;
    c.sprite = &sprite;
    c.rect = rect;
    c.shown = rect;
    c.color = color;
    return c;
}

} // namespace engine
