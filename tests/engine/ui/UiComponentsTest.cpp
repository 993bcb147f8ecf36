// The UI's data components: fill amounts stay within 0..1 however they are written, and
// labels fall back safely on unknown alignments.
#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(ImageTest, FillAmountsAreClampedOnSetOnLoadAndOnEveryReflectedWrite) {
    engine::Image image;
    const float cases[][2] = {{0.25f, 0.25f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {NAN, 0.0f}};
    for (const auto& c : cases) {
        image.setFillAmount(c[0]);
        EXPECT_EQ(image.fillAmount(), c[1]) << c[0];
    }

    ui_testing::registerOnce();
    auto game = testing_support::makeEngine();
    testing_support::loadScene(*game, ui_testing::uiScene(R"(
        {"name": "Bar", "components": [{"type": "RectTransform"},
         {"type": "Image", "fillAmount": 3, "fillMethod": "horizontal"}]})"));
    auto& bar = *game->world().find("Bar")->getComponent<engine::Image>();
    const engine::FieldInfo* field = bar.type()->findField("fillAmount");
    float& stored = *static_cast<float*>(field->address(bar));
    EXPECT_EQ(stored, 1.0f) << "clamped when loaded";

    // Written through the reflection, as an animation clip does: the field's change hook
    // clamps the stored value at once, with no system polling the images every frame.
    stored = -4.0f;
    EXPECT_EQ(bar.fillAmount(), 0.0f) << "reads are clamped whatever is stored";
    field->notify(bar);
    EXPECT_EQ(stored, 0.0f);
    EXPECT_EQ(bar.fill(), engine::FillMethod::Horizontal);
}

TEST(TextTest, AlignmentsAreReadAndUnknownOnesFallBack) {
    ui_testing::registerOnce();
    testing_support::LogCapture log;
    auto game = testing_support::makeEngine();
    testing_support::loadScene(*game, ui_testing::uiScene(R"(
        {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text",
         "text": "Round 1", "horizontalAlignment": "center", "verticalAlignment": "lower"}]},
        {"name": "Typo", "components": [{"type": "RectTransform"}, {"type": "Text",
         "horizontalAlignment": "centre", "verticalAlignment": "bottom"}]})"));
    const auto& title = *game->world().find("Title")->getComponent<engine::Text>();
    EXPECT_EQ(title.horizontal(), engine::HorizontalAlignment::Center);
    EXPECT_EQ(title.vertical(), engine::VerticalAlignment::Lower);
    const auto& typo = *game->world().find("Typo")->getComponent<engine::Text>();
    EXPECT_EQ(typo.horizontal(), engine::HorizontalAlignment::Left);
    EXPECT_EQ(typo.vertical(), engine::VerticalAlignment::Upper);
    typo.horizontal();
    EXPECT_EQ(log.count("'centre'"), 1) << "reported once";
    EXPECT_EQ(log.count("'bottom'"), 1);
}

} // namespace
