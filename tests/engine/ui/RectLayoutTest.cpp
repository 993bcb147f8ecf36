// UI layout: canvas scaling, rectangles from anchors and pivots, and screen points in a
// rectangle's own units.
#include "UiFixture.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using engine::ScreenRect;
using engine::Vec2;

// Checks the layout arithmetic in both directions: from anchors, pivot, offset and scale to a
// rectangle in screen pixels, and from a screen point back to a rectangle's own units. Canvas
// scaling is tested on a bare Canvas; the other tests load small scenes and compare with values
// worked out by hand. Canvas units have y up and pixels have y down, so vertical positions are
// flipped on the way. Rectangles are compared within a thousandth of a pixel to allow for float
// rounding.
void expectRect(const ScreenRect& r, const ScreenRect& want, const std::string& what) {
    EXPECT_NEAR(r.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(r.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(r.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(r.height, want.height, 1e-3f) << what;
}

// The canvas keeps its default reference of 1920 x 1080. Halfway between the ratios 1440 / 1920 =
// 0.75 and 720 / 1080 = 0.667 the factor is the root of their product, about 0.7071, not their
// average of 0.7083.
TEST(CanvasTest, ScaleFactorMatchesWidthHeightOrABlend) {
    struct Case {
        int width, height;
        float match;
        float expected;
    };
    // The last case gives 0 although a match of 1 goes by the height, which is not 0 there.
    const Case cases[] = {
        {1280, 720, 1.0f, 720.0f / 1080.0f},
        {1280, 720, 0.0f, 1280.0f / 1920.0f},
        {1440, 720, 1.0f, 720.0f / 1080.0f},              // a wider phone: heights match
        {1440, 720, 0.0f, 1440.0f / 1920.0f},             // widths match
        {1440, 720, 0.5f, std::sqrt(0.75f * 720 / 1080)}, // halfway, geometrically
        {1440, 720, 7.0f, 720.0f / 1080.0f},              // clamped to 1
        {0, 720, 1.0f, 0.0f},                             // a screen without area
    };
    engine::Canvas canvas;
    for (const Case& c : cases) {
        canvas.match = c.match;
        EXPECT_NEAR(canvas.scaleFactor({c.width, c.height}), c.expected, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
    }
}

class RectLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override { ui_testing::registerOnce(); }

    /// Loads Canvas (1280 x 720 units on the 1280 x 720 screen) > Parent > Item, with the
    /// fields and local scales given as JSON.
    engine::RectTransform& build(const std::string& parentRect, const std::string& itemRect,
                                 const std::string& parentScale = "[1, 1, 1]",
                                 const std::string& itemScale = "[1, 1, 1]") {
        // Loading replaces the scene before it, so the returned reference is good until the next
        // build() or a new engine.
        testing_support::loadScene(*game, ui_testing::uiScene(
                                              R"({"name": "Parent", "scale": )" + parentScale +
                                              R"(, "components": [{"type": "RectTransform", )" +
                                              parentRect + R"(}], "children": [{"name": "Item",
                "scale": )" + itemScale + R"(, "components": [{"type": "RectTransform", )" +
                                              itemRect + "}]}]}"));
        return *game->world().find("Item")->getComponent<engine::RectTransform>();
    }

    std::unique_ptr<engine::Engine> game = testing_support::makeEngine();
};

// sizeDelta is added to the span between the anchors: with equal anchors it is the size itself,
// with stretched ones a negative value leaves a margin. The offset moves the pivot away from the
// anchor, and scale works about the pivot.
TEST_F(RectLayoutTest, ScreenRectFollowsAnchorsPivotsOffsetsAndScale) {
    const std::string fullScreen =
        R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])";
    struct Case {
        const char* what;
        std::string parent;
        std::string item;
        ScreenRect expected; ///< pixels, y down
        std::string parentScale = "[1, 1, 1]";
        std::string itemScale = "[1, 1, 1]";
    };
    // Bottom-left: the top edge is at 720 - 20 - 50 = 650. Mirrored: the pivot on the left edge
    // stays at 640 and the rectangle flips to 540 to 640, with its width still positive. Scaled
    // parent: it covers 100 to 200 units on both axes and the item in its top-right corner shrinks
    // to 25, so x is 200 - 25 = 175 and y is 720 - 200 = 520.
    const Case cases[] = {
        {"centred", fullScreen, R"("sizeDelta": [100, 50])", {590, 335, 100, 50}},
        {"pinned to the bottom-left corner",
         fullScreen,
         R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "anchoredPosition": [10, 20], "sizeDelta": [100, 50])",
         {10, 650, 100, 50}},
        {"pinned to the top-right corner",
         fullScreen,
         R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
            "anchoredPosition": [-10, -20], "sizeDelta": [100, 50])",
         {1170, 20, 100, 50}},
        {"stretched with a margin",
         fullScreen,
         R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -40])",
         {10, 20, 1260, 680}},
        {"stretched across, fixed height, moved up",
         fullScreen,
         R"("anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "anchoredPosition": [0, 100],
            "sizeDelta": [0, 100])",
         {0, 210, 1280, 100}},
        {"pivot at the bottom-right corner",
         fullScreen,
         R"("pivot": [1, 0], "sizeDelta": [100, 50])",
         {540, 310, 100, 50}},
        {"scaled about its pivot",
         fullScreen,
         R"("sizeDelta": [100, 50])",
         {540, 310, 200, 100},
         "[1, 1, 1]",
         "[2, 2, 1]"},
        {"mirrored by a negative scale",
         fullScreen,
         R"("pivot": [0, 0.5], "sizeDelta": [100, 50])",
         {540, 335, 100, 50},
         "[1, 1, 1]",
         "[-1, 1, 1]"},
        {"inside a small, scaled parent",
         R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "anchoredPosition": [100, 100], "sizeDelta": [200, 200])",
         R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [50, 50])",
         {175, 520, 25, 25},
         "[0.5, 0.5, 1]"},
        {"stretched inside a parent with an offset",
         R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "anchoredPosition": [100, 100], "sizeDelta": [200, 100])",
         R"("anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [10, 0],
            "sizeDelta": [-20, -20])",
         {120, 530, 180, 80}},
    };
    for (const Case& c : cases) {
        game = testing_support::makeEngine();
        const engine::RectTransform& item = build(c.parent, c.item, c.parentScale, c.itemScale);
        expectRect(item.screenRect(), c.expected, c.what);
    }
}

// The anchors span 640 x 720 of the parent, and the negative sizeDelta takes off 40 and 20.
TEST_F(RectLayoutTest, AStretchedRectangleReportsItsWorkedOutSize) {
    const engine::RectTransform& item =
        build(R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])",
              R"("anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [-40, -20])", "[1, 1, 1]",
              "[3, 3, 1]");
    EXPECT_EQ(item.size(), (Vec2{600, 700})) << "local units, before the scale";
}

// The offset of -60 and 90 units becomes 40 and 60 pixels from the bottom-right corner, which puts
// the pivot at 1240, 660. The size of 300 x 150 becomes 200 x 100.
TEST_F(RectLayoutTest, CanvasUnitsScaleToTheScreenAndTheLocatorReportsPixels) {
    // A layout made for 1920 x 1080 on the default 1280 x 720 screen: 2/3 pixel per unit.
    testing_support::loadScene(*game, R"({"scene": "S", "objects": [{"name": "Canvas",
        "components": [{"type": "Canvas"}], "children": [{"name": "Attack", "components": [
        {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
         "anchoredPosition": [-60, 90], "sizeDelta": [300, 150]}]}]}]})");
    engine::Object& attack = *game->world().find("Attack");
    expectRect(attack.getComponent<engine::RectTransform>()->screenRect(),
               {1240 - 200, 660 - 100, 200, 100}, "scaled");
    Vec2 centre, half;
    ASSERT_TRUE(game->service<engine::ScreenLocator>()->locate(attack, centre, half));
    EXPECT_NEAR(centre.x, 1140, 1e-3f);
    EXPECT_NEAR(centre.y, 610, 1e-3f);
    EXPECT_NEAR(half.x, 100, 1e-3f);
    EXPECT_NEAR(half.y, 50, 1e-3f);

    // A bigger screen rescales the same layout.
    *game->service<engine::Screen>() = {1920, 1080};
    // No frame runs and nothing is reloaded after the Screen changes, so screenRect() has to work
    // from its current size. The factor is now 1.
    expectRect(attack.getComponent<engine::RectTransform>()->screenRect(),
               {1920 - 60 - 300, 1080 - 90 - 150, 300, 150}, "unscaled");

    engine::Object& loose = game->world().createObject("Loose");
    loose.addComponent<engine::RectTransform>();
    EXPECT_FALSE(game->service<engine::ScreenLocator>()->locate(loose, centre, half))
        << "a rectangle outside every canvas is not on the screen";
}

// The conversion takes the distance from the pivot in pixels, flips y and divides by the scale.
// With one pixel per unit and a scale of 2, 1000 right and 600 down become 500 and -300.
TEST_F(RectLayoutTest, ScreenPointsBecomePointsAroundThePivotInLocalUnits) {
    engine::RectTransform& item = build(
        R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])",
        R"("anchoredPosition": [-300, -100], "sizeDelta": [200, 100])", "[1, 1, 1]", "[2, 2, 1]");
    engine::Object& cameraObject = game->world().createObject("Camera");
    cameraObject.setLocalPosition({40, -7, -10}); // where the camera stands does not matter
    auto& camera = cameraObject.addComponent<engine::Camera>();
    const Vec2 pivot = ui_testing::at(-300, -100);
    struct Case {
        Vec2 screen;
        Vec2 local;
    };
    const Case cases[] = {
        {pivot, {0, 0}},
        {pivot + Vec2{200, 0}, {100, 0}},
        {pivot + Vec2{-100, -50}, {-50, 25}},   // screen y down is local y up
        {pivot + Vec2{1000, 600}, {500, -300}}, // far outside the rectangle still converts
    };
    // The result must be the same with and without a camera. The cast gives both list entries one
    // type, which the loop needs to deduce its list.
    for (const engine::Camera* seenBy : {static_cast<engine::Camera*>(nullptr), &camera}) {
        for (const Case& c : cases) {
            // Starts away from the expected values, so a conversion that wrote nothing could not
            // pass for the pivot's 0, 0.
            Vec2 local{-1, -1};
            ASSERT_TRUE(engine::RectTransformUtility::screenPointToLocalPointInRectangle(
                item, c.screen, seenBy, local));
            EXPECT_NEAR(local.x, c.local.x, 1e-3f);
            EXPECT_NEAR(local.y, c.local.y, 1e-3f);
        }
    }
}

TEST_F(RectLayoutTest, APointThatCannotReachTheRectangleIsRefused) {
    const std::string full = R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])";
    const Vec2 unchanged{123, 456};
    // For refusals only: a conversion that succeeded would write to local and fail the check
    // inside.
    auto convert = [&](const engine::RectTransform& rect, const engine::Camera* camera) {
        Vec2 local = unchanged;
        const bool ok = engine::RectTransformUtility::screenPointToLocalPointInRectangle(
            rect, {700, 300}, camera, local);
        EXPECT_EQ(local, unchanged) << "left as it was on failure";
        return ok;
    };

    // With a y scale of 0 all local heights fall on one screen line, so no local y can be worked
    // back from a point.
    engine::RectTransform& flat = build(full, R"("sizeDelta": [100, 100])", "[1, 0, 1]");
    EXPECT_FALSE(convert(flat, nullptr)) << "a parent squashed to nothing";

    // This load replaces the scene that flat belongs to, so flat must not be used from here on.
    // The item stays valid, as the later steps only add objects.
    engine::RectTransform& item = build(full, R"("sizeDelta": [100, 100])");
    auto& camera = game->world().createObject("Camera").addComponent<engine::Camera>();
    camera.halfHeight = 0.0f;
    EXPECT_FALSE(convert(item, &camera)) << "a camera with no view";

    engine::RectTransform& loose =
        game->world().createObject("Loose").addComponent<engine::RectTransform>();
    EXPECT_FALSE(convert(loose, nullptr)) << "no canvas above";

    *game->service<engine::Screen>() = {0, 0};
    // Comes last because a screen without area would also refuse the cases above, and passes no
    // camera so that the one without a view cannot be the cause.
    EXPECT_FALSE(convert(item, nullptr)) << "a screen without area";
}

} // namespace
