// Colours written as "#rrggbb" or "#rrggbbaa" in scene and animation files.
#include "engine/core/HexColour.h"

#include <gtest/gtest.h>

namespace {

// Checks that six digits give an opaque colour, that eight set alpha too, each byte being divided
// by 255 (80 hex is 128/255), and that a refused string leaves the caller's colour as it was.
TEST(HexColourTest, ReadsSixAndEightDigitsAndRefusesAnythingElse) {
    engine::Color c;
    ASSERT_TRUE(engine::parseHexColour("#ff8000", c));
    EXPECT_EQ(c, (engine::Color{1.0f, 128 / 255.0f, 0.0f, 1.0f}));
    ASSERT_TRUE(engine::parseHexColour("#00000080", c));
    EXPECT_FLOAT_EQ(c.a, 128 / 255.0f);
    for (const char* bad : {"ff8000", "#ff80", "#ff80001", "#gg0000", "#ff8000zz", ""}) {
        engine::Color untouched{0.1f, 0.2f, 0.3f, 0.4f};
        EXPECT_FALSE(engine::parseHexColour(bad, untouched)) << bad;
        EXPECT_EQ(untouched, (engine::Color{0.1f, 0.2f, 0.3f, 0.4f})) << bad;
    }
}

} // namespace
