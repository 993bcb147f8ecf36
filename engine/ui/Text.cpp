/*
 * Maps the alignment strings to enum values by exact comparison, anew on each call, so a changed
 * string takes effect without any cache to refresh.
 */
#include "engine/ui/Text.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {
namespace {

// The value is part of the log key, so labels sharing a wrong value also share a key, on either
// axis.
void warnUnknown(const Text& text, const std::string& value, const char* fallback) {
    logOnce("text-align:" + value, LogLevel::Warning,
            "text on '" + text.object().name() + "' has unknown alignment '" + value + "'; using " +
                fallback);
}

} // namespace

HorizontalAlignment Text::horizontal() const {
    if (horizontalAlignment == "left") {
        return HorizontalAlignment::Left;
    }
    if (horizontalAlignment == "center") {
        return HorizontalAlignment::Center;
    }
    if (horizontalAlignment == "right") {
        return HorizontalAlignment::Right;
    }
    // Reached by an empty string and by other letter case too: "Right" does not match "right" and
    // gives Left.
    warnUnknown(*this, horizontalAlignment, "left");
    return HorizontalAlignment::Left;
}

VerticalAlignment Text::vertical() const {
    if (verticalAlignment == "upper") {
        return VerticalAlignment::Upper;
    }
    if (verticalAlignment == "middle") {
        return VerticalAlignment::Middle;
    }
    if (verticalAlignment == "lower") {
        return VerticalAlignment::Lower;
    }
    warnUnknown(*this, verticalAlignment, "upper");
    return VerticalAlignment::Upper;
}

} // namespace engine
