/*
 * Paints the active canvases from the lowest sorting order to the highest, then the focus or hover
 * frame over them all. Each canvas is walked depth-first with a parent painted before its
 * children, so children and later siblings cover what came earlier. Rectangles come from each
 * object's RectTransform; the canvas's scale factor is handed down the walk only to size text.
 */
#include "engine/ui/CanvasDrawer.h"

#include "engine/core/Assets.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/render/Painter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace engine {
namespace {

// Alpha is multiplied as well, so an image with alpha 0.8 under a button tint with alpha 0.5 is
// drawn at 0.4.
Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void drawImage(Painter& painter, Image& image, const ScreenRect& rect, Color color) {
    const float amount = image.fillAmount();
    if (!image.sprite) {
        // A plain coloured bar fills like a picture would, from its origin side.
        ScreenRect dst = rect;
        if (image.fill() == FillMethod::Horizontal) {
            dst.width = rect.width * amount;
            // With x 100, width 200 and amount 0.25 the bar is 50 wide: origin 1 puts it at 250,
            // against the right edge, any other origin at 100.
            dst.x = image.fillOrigin == 1 ? rect.x + rect.width - dst.width : rect.x;
        } else if (image.fill() == FillMethod::Vertical) {
            dst.height = rect.height * amount;
            // Here y grows downward, so origin 1 hangs the bar from the top and any other origin
            // stands it on the bottom: y 100, height 80 and amount 0.5 give a bar 40 high starting
            // at 140.
            dst.y = image.fillOrigin == 1 ? rect.y : rect.y + rect.height - dst.height;
        }
        painter.fillRect(dst, color);
        return;
    }
    const Sprite& sprite = *image.sprite;
    if (!painter.canDraw(sprite)) {
        return;
    }
    // A filled picture keeps its place and size; only the filled part of it shows.
    ScreenRect shown = rect;
    switch (image.fill()) {
    case FillMethod::None:
        break;
    case FillMethod::Horizontal:
        shown.width = rect.width * amount;
        if (image.fillOrigin == 1) {
            shown.x = rect.x + rect.width - shown.width;
        }
        break;
    case FillMethod::Vertical:
        shown.height = rect.height * amount;
        if (image.fillOrigin != 1) {
            // From the bottom: keep the lower part of the picture.
            shown.y = rect.y + rect.height - shown.height;
        }
        break;
    case FillMethod::Radial:
        // A radial part cannot be described by a smaller rectangle, so the painter gets the full
        // one with the amount, and the return skips the ordinary picture call below.
        painter.radial(sprite, rect, amount, image.fillOrigin, color);
        return;
    }
    painter.picture(sprite, rect, shown, color);
}

void drawText(Painter& painter, Text& text, const ScreenRect& rect, float scale) {
    // Font sizes are in canvas units and become whole pixels, at least 1: size 24 at scale 0.5
    // gives 12, and size 1 at scale 0.3 would round to 0 but stays 1.
    const int size = std::max(1, static_cast<int>(std::round(text.fontSize * scale)));
    // Lines are measured with the same size and weight they are painted with, so the extents used
    // for alignment below match what appears.
    const std::vector<Text::Line>& lines = text.laidOut(
        size, [&](const std::string& line) { return painter.textSize(line, size, text.bold); });
    const float lineHeight = size * 1.2f;
    const float total = lineHeight * static_cast<float>(lines.size());
    float y = rect.y;
    if (text.vertical() == VerticalAlignment::Middle) {
        // At size 20 a line takes 24 pixels and three take 72, so in a rectangle 100 high the text
        // starts 14 below the top. Text taller than the rectangle gets a negative offset and
        // spills out equally above and below.
        y = rect.y + (rect.height - total) * 0.5f;
    } else if (text.vertical() == VerticalAlignment::Lower) {
        y = rect.y + rect.height - total;
    }
    const HorizontalAlignment horizontal = text.horizontal();
    for (const Text::Line& line : lines) {
        const Vec2 extent = line.extent;
        // A line without extent paints nothing, but `y` still advances past it, so blank lines
        // keep their space.
        if (extent.x > 0.0f || extent.y > 0.0f) {
            float x = rect.x;
            if (horizontal == HorizontalAlignment::Center) {
                x = rect.x + (rect.width - extent.x) * 0.5f;
            } else if (horizontal == HorizontalAlignment::Right) {
                x = rect.x + rect.width - extent.x;
            }
            painter.text(line.text, size, text.bold,
                         {std::round(x), std::round(y + (lineHeight - extent.y) * 0.5f)},
                         text.color);
        }
        y += lineHeight;
    }
}

void drawTree(Painter& painter, Object& o, float scale, bool isRoot) {
    // `isRoot` lets the canvas being drawn past the test that stops nested ones; without it every
    // canvas would be skipped at its own root. An inactive object hides its whole subtree.
    if (!o.activeInHierarchy() || (!isRoot && o.getComponent<Canvas>())) {
        return; // a nested canvas draws in its own turn
    }
    if (auto* rect = o.getComponent<RectTransform>()) {
        const ScreenRect area = rect->screenRect();
        // One tint serves all images on this object; its texts and its children's images do not
        // receive it.
        Color buttonTint;
        if (auto* button = o.getComponent<Button>()) {
            buttonTint = button->tint();
        }
        for (const auto& c : o.components()) {
            if (auto* image = dynamic_cast<Image*>(c.get())) {
                drawImage(painter, *image, area, times(image->color, buttonTint));
            } else if (auto* text = dynamic_cast<Text*>(c.get())) {
                // A vertically mirrored object has a negative scale, and `fabs` keeps its font
                // size positive.
                drawText(painter, *text, area, scale * std::fabs(o.worldScale().y));
            }
        }
    }
    // Children are visited even when this object has no RectTransform and so drew nothing itself.
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        drawTree(painter, *o.child(i), scale, false);
    }
}

/// A frame around a control, `thickness` pixels wide, `margin` pixels outside its rectangle.
void ring(Painter& painter, const ScreenRect& r, float thickness, float margin, Color color) {
    const float x = r.x - margin, y = r.y - margin;
    const float w = r.width + 2.0f * margin, h = r.height + 2.0f * margin;
    painter.fillRect({x, y, w, thickness}, color);
    painter.fillRect({x, y + h - thickness, w, thickness}, color);
    // The side strips stop short of the top and bottom ones, so no corner is painted twice; with a
    // translucent colour the overlap would show as darker or brighter squares.
    painter.fillRect({x, y + thickness, thickness, h - 2.0f * thickness}, color);
    painter.fillRect({x + w - thickness, y + thickness, thickness, h - 2.0f * thickness}, color);
}

/// The keyboard and pad focus in the titles' gold, over everything, so it shows on any art;
/// the mouse's hover as a thin light frame.
void drawFocus(EngineContext& engine, Painter& painter, const Screen& screen) {
    const auto* ui = engine.system<UiSystem>();
    if (!ui) {
        return;
    }
    // The frame grows with the screen in whole pixels: height 720 gives a unit of 2, 1080 gives 3,
    // and small screens never go below 1.
    const float unit = std::max(1.0f, std::round(screen.height / 360.0f));
    if (const Object* focused = ui->focus().focused()) {
        if (const auto* rect = focused->getComponent<RectTransform>()) {
            const ScreenRect r = rect->screenRect();
            // The dark ring goes first as a backing for the gold one. At unit 2 it covers 0 to 6
            // pixels outside the control and the gold covers 1 to 5, leaving a dark pixel on
            // either side.
            ring(painter, r, 3.0f * unit, 3.0f * unit, {0.0f, 0.0f, 0.0f, 0.55f});
            ring(painter, r, 2.0f * unit, 2.5f * unit, {1.0f, 0.83f, 0.35f, 1.0f});
        }
    } else if (const Object* hovered = ui->focus().hovered()) {
        if (const auto* rect = hovered->getComponent<RectTransform>()) {
            ring(painter, rect->screenRect(), unit, unit, {1.0f, 1.0f, 1.0f, 0.7f});
        }
    }
}

} // namespace

void CanvasDrawer::draw(EngineContext& engine, Painter& painter, const Screen& screen) {
    std::vector<Canvas*> canvases;
    for (Object* o : engine.world().allObjects()) {
        if (o->activeInHierarchy()) {
            // Nested canvases are collected here too, which is how the ones `drawTree` passes over
            // get painted.
            if (auto* canvas = o->getComponent<Canvas>()) {
                canvases.push_back(canvas);
            }
        }
    }
    // The stable sort keeps canvases of equal order in the sequence they were collected, so their
    // overlap does not change between frames.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (Canvas* canvas : canvases) {
        drawTree(painter, canvas->object(), canvas->scaleFactor(screen), true);
    }
    drawFocus(engine, painter, screen);
}

} // namespace engine
