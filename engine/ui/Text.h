// A text label in the UI, laid out inside its object's rectangle.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <sstream>
#include <string>
#include <vector>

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

    /// One line of the text as drawn, with its size in pixels.
    struct Line {
        std::string text;
        Vec2 extent;
    };
    /// The text split into lines and each line measured at `pixelSize` by `measure`
    /// (Vec2(const std::string&)); worked out again only when the text, the size or the
    /// boldness has changed since the last call, so a label that stays the same is not split
    /// and measured again every frame.
    template <class Measure> const std::vector<Line>& laidOut(int pixelSize, Measure&& measure) {
        if (laidOut_ && laidText_ == text && laidSize_ == pixelSize && laidBold_ == bold) {
            return lines_;
        }
        lines_.clear();
        // A line that could not be measured (no font yet) is measured again next time.
        bool measured = true;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            const Vec2 extent = measure(line);
            measured = measured && (line.empty() || extent.x > 0.0f || extent.y > 0.0f);
            lines_.push_back({std::move(line), extent});
        }
        laidText_ = text;
        laidSize_ = pixelSize;
        laidBold_ = bold;
        laidOut_ = measured;
        return lines_;
    }

    static void reflect(TypeBuilder<Text> t) {
        t.field("text", &Text::text)
            .field("fontSize", &Text::fontSize)
            .field("horizontalAlignment", &Text::horizontalAlignment)
            .field("verticalAlignment", &Text::verticalAlignment)
            .field("color", &Text::color)
            .field("bold", &Text::bold);
    }

  private:
    // What laidOut() last worked out, and from what.
    std::vector<Line> lines_;
    std::string laidText_;
    int laidSize_ = 0;
    bool laidBold_ = false;
    bool laidOut_ = false;
};

} // namespace engine
