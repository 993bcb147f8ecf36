// Colours written as text in data files: "#rrggbb" or "#rrggbbaa".
#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine {

/// Reads "#rrggbb" or "#rrggbbaa"; false (and `out` untouched) for anything else.
bool parseHexColour(const std::string& text, Color& out);

} // namespace engine
