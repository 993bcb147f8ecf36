// The vertical list layout: rows one under the other from the top of the list's rectangle,
// each keeping its height and stretched between the side paddings; skipped and hidden
// children keep their own places and take no room.
#include "engine/ui/VerticalLayout.h"

#include "UiFixture.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

class VerticalLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override { ui_testing::registerOnce(); }

    engine::ScreenRect rectOf(const std::string& path) {
        return game->world().findPath(path)->getComponent<engine::RectTransform>()->screenRect();
    }

    std::unique_ptr<engine::Engine> game = testing_support::makeEngine();
};

TEST_F(VerticalLayoutTest, RowsStackFromTheTopWithPaddingAndSpacing) {
    // A 400 x 600 list whose top-left corner is at pixel (100, 50) (1 unit = 1 pixel here).
    testing_support::loadScene(*game, ui_testing::uiScene(R"({"name": "List", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
         "anchoredPosition": [100, -50], "sizeDelta": [400, 600]},
        {"type": "VerticalLayout", "skipFirst": 1, "paddingTop": 40, "spacing": 10,
         "paddingLeft": 20, "paddingRight": 30}],
      "children": [
        {"name": "Title", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1],
         "anchorMax": [0.5, 1], "pivot": [0.5, 1], "anchoredPosition": [0, -5],
         "sizeDelta": [300, 30]}]},
        {"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [0, 100]}]},
        {"name": "Hidden", "active": false,
         "components": [{"type": "RectTransform", "sizeDelta": [0, 500]}]},
        {"name": "Note", "comment": "no rectangle: not a row"},
        {"name": "B", "components": [{"type": "RectTransform",
         "anchorMin": [0.2, 0.5], "anchorMax": [0.7, 0.5], "anchoredPosition": [77, 88],
         "sizeDelta": [5, 60]}]},
        {"name": "C", "components": [{"type": "RectTransform", "sizeDelta": [0, 120]}]}]})"));
    struct Case {
        const char* path;
        engine::ScreenRect expected; ///< pixels, y down
    };
    const Case cases[] = {
        {"Canvas/List/Title", {150, 55, 300, 30}}, // skipped: where its own data puts it
        {"Canvas/List/A", {120, 90, 350, 100}},
        {"Canvas/List/B", {120, 200, 350, 60}}, // its own anchors and offsets give way
        {"Canvas/List/C", {120, 270, 350, 120}},
    };
    for (const Case& c : cases) {
        const engine::ScreenRect r = rectOf(c.path);
        EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.path;
        EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.path;
        EXPECT_FLOAT_EQ(r.width, c.expected.width) << c.path;
        EXPECT_FLOAT_EQ(r.height, c.expected.height) << c.path;
    }

    // Shown later and arranged again, the hidden row takes its place and pushes the rest down.
    game->world().findPath("Canvas/List/Hidden")->setActive(true);
    game->world().findPath("Canvas/List")->getComponent<engine::VerticalLayout>()->arrange();
    EXPECT_FLOAT_EQ(rectOf("Canvas/List/Hidden").y, 200.0f);
    EXPECT_FLOAT_EQ(rectOf("Canvas/List/C").y, 200.0f + 500 + 10 + 60 + 10);
}

} // namespace
