// A text label in the UI, laid out inside its object's rectangle.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <string>

namespace engine {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Upper, Middle, Lower };

class Text : public Component {
  public:
    std::string text;
    /// Line height in canvas units.
    float fontSize = 36.0f;
    /// "left" | "center" | "right".
    std::string horizontalAlignment = "left";
    /// "upper" | "middle" | "lower".
    std::string verticalAlignment = "upper";
    Color color;
    bool bold = false;

    /// The horizontal alignment; an unknown name counts as "left" and is logged once.
    HorizontalAlignment horizontal() const;
    /// The vertical alignment; an unknown name counts as "upper" and is logged once.
    VerticalAlignment vertical() const;

    static void reflect(TypeBuilder<Text> t) {
        t.field("text", &Text::text)
            .field("fontSize", &Text::fontSize)
            .field("horizontalAlignment", &Text::horizontalAlignment)
            .field("verticalAlignment", &Text::verticalAlignment)
            .field("color", &Text::color)
            .field("bold", &Text::bold);
    }
};

} // namespace engine
