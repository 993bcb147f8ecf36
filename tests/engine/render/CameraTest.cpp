// The camera's screen and world conversions and how the main camera is chosen.
#include "engine/render/Camera.h"

#include "engine/core/Screen.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using engine::Vec3;

TEST(CameraTest, ScreenAndWorldPointsConvertBothWays) {
    auto game = testing_support::makeEngine();
    // The camera sits off the origin on all three axes, so a conversion that forgets its position,
    // or lets its z of -10 through, shows up.
    testing_support::loadScene(*game, R"({"scene": "S", "objects": [{"name": "Eye",
        "position": [2, 1, -10], "components": [{"type": "Camera", "halfHeight": 5}]}]})");
    const engine::Camera& camera = *game->world().find("Eye")->getComponent<engine::Camera>();
    // 720 pixels show 10 world units: 72 pixels per unit; the view is 1280 / 72 units wide.
    struct Case {
        Vec2 pixel;
        Vec3 world;
    };
    const Case cases[] = {
        {{640, 360}, {2, 1, 0}},                   // the centre shows the camera's position
        {{712, 288}, {3, 2, 0}},                   // right and up: world y points up
        {{0, 0}, {2 - 640.0f / 72.0f, 6, 0}},      // top-left corner
        {{1280, 720}, {2 + 640.0f / 72.0f, -4, 0}} // bottom-right corner
    };
    for (const Case& c : cases) {
        // For pixel (712, 288): (712 - 640) / 72 = 1 to the right of x 2 gives 3, and (360 - 288)
        // / 72 = 1 above y 1 gives 2.
        const Vec3 w = camera.screenToWorld(c.pixel);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
        EXPECT_EQ(w.z, 0.0f);
        // The z of 7 must not matter: the same pixel comes back as for a point at z 0.
        const Vec2 back = camera.worldToScreen({c.world.x, c.world.y, 7.0f});
        EXPECT_NEAR(back.x, c.pixel.x, 1e-3f);
        EXPECT_NEAR(back.y, c.pixel.y, 1e-3f);
    }
    EXPECT_NEAR(camera.halfWidth(screenOf(*game)), 5.0f * 1280 / 720, 1e-5f);

    // A taller screen keeps the half height and narrows the view.
    *game->service<engine::Screen>() = {720, 1280};
    // The screen was changed in place through the service, and the camera follows without being
    // told. The half width is now 5 * 720 / 1280 = 2.8125, so the right edge lies at 4.8125.
    const Vec3 corner = camera.screenToWorld({720, 0});
    EXPECT_NEAR(corner.x, 2 + 5.0f * 720 / 1280, 1e-4f);
    EXPECT_NEAR(corner.y, 6, 1e-4f);
}

TEST(CameraTest, ACameraWithoutAViewMapsEverythingToItsCentre) {
    auto game = testing_support::makeEngine();
    engine::Object& eye = game->world().createObject("Eye");
    eye.setLocalPosition({3, 4, 0});
    auto& camera = eye.addComponent<engine::Camera>();
    // A view of no height has no pixels per unit to divide by; the conversions must still return
    // finite points.
    camera.halfHeight = 0.0f;
    EXPECT_FALSE(camera.canProject(screenOf(*game)));
    EXPECT_EQ(camera.screenToWorld({10, 10}), (Vec3{3, 4, 0}));
    // The way back gives the middle of the 1280×720 screen, whatever the world point.
    EXPECT_EQ(camera.worldToScreen({100, 100, 0}), (Vec2{640, 360}));
}

TEST(CameraTest, TheMainCameraIsTheFirstShownTaggedOneElseTheFirstShown) {
    auto game = testing_support::makeEngine();
    testing_support::loadScene(*game, R"({"scene": "S", "objects": [
        {"name": "Hidden", "active": false, "components": [{"type": "Camera"}]},
        {"name": "Plain", "components": [{"type": "Camera"}]},
        {"name": "TaggedHidden", "tag": "MainCamera", "active": false,
         "components": [{"type": "Camera"}]},
        {"name": "Tagged", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "AlsoTagged", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})");
    // Looks the camera up afresh on each call, so every setActive below counts at once; null
    // becomes "none".
    auto mainName = [&] {
        engine::Camera* c = engine::Camera::main(game->world());
        return c ? c->object().name() : std::string("none");
    };
    // Plain comes earlier in the scene but has no tag, and TaggedHidden is passed over because it
    // is inactive.
    EXPECT_EQ(mainName(), "Tagged");
    game->world().find("Tagged")->setActive(false);
    EXPECT_EQ(mainName(), "AlsoTagged");
    game->world().find("AlsoTagged")->setActive(false);
    EXPECT_EQ(mainName(), "Plain");
    game->world().find("Plain")->setActive(false);
    // Hidden still has a camera, but an inactive one is no fallback.
    EXPECT_EQ(mainName(), "none");
}

} // namespace
