// Where a sprite's picture lies around its object: the pivot, its default and flipping.
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Assets.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace {

TEST(SpriteRendererTest, ThePivotPixelSitsOnTheObjectsOrigin) {
    auto game = testing_support::makeEngine();
    engine::Sprite picture;
    picture.name = "crate";
    picture.width = 200;
    picture.height = 100;
    // The picture has a size but no file, since the bounds are worked out without decoding it.
    game->assets().addSprite(picture);
    struct Case {
        const char* what;
        const char* fields;
        engine::LocalBounds expected;
    };
    // Bounds are left, bottom, right, top in units with y upwards, while a pivot counts pixels
    // from the picture's top-left corner downwards. For the feet pivot, 100 pixels at 50 per unit
    // give 2 units left, right and above, and none below.
    const Case cases[] = {
        {"centred by default", "", {-1, -0.5f, 1, 0.5f}},
        {"top-left pivot", R"(, "pivot": [0, 0])", {0, -1, 2, 0}},
        {"feet pivot, 50 pixels per unit",
         R"(, "pivot": [100, 100], "pixelsPerUnit": 50)",
         {-2, 0, 2, 2}},
        {"middle across, top row", R"(, "pivot": [-1, 0])", {-1, -1, 1, 0}},
        {"flipped about the pivot", R"(, "pivot": [0, 0], "flipX": true)", {-2, -1, 0, 0}},
        {"no pixels per unit draws nothing", R"(, "pixelsPerUnit": 0)", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The extra fields follow the sprite's name directly, so each non-empty one starts with
        // its own comma.
        testing_support::loadScene(*game,
                                   std::string(R"({"scene": "S", "objects": [{"name": "Crate",
            "components": [{"type": "SpriteRenderer", "sprite": "crate")") +
                                       c.fields + "}]}]}");
        const engine::LocalBounds b =
            game->world().find("Crate")->getComponent<engine::SpriteRenderer>()->localBounds();
        // A wrong edge does not stop the test, so the other edges and cases still report.
        EXPECT_FLOAT_EQ(b.left, c.expected.left) << c.what;
        EXPECT_FLOAT_EQ(b.bottom, c.expected.bottom) << c.what;
        EXPECT_FLOAT_EQ(b.right, c.expected.right) << c.what;
        EXPECT_FLOAT_EQ(b.top, c.expected.top) << c.what;
    }
    // Made outside any scene, with no sprite set, it must still answer with an empty size.
    engine::SpriteRenderer empty;
    EXPECT_EQ(empty.localBounds().size(), (engine::Vec2{0, 0})) << "no picture";
}

} // namespace
