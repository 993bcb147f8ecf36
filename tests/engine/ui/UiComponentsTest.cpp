// The UI's data components: fill amounts stay within 0..1 however they are written, labels
// fall back safely on unknown alignments, and a label is laid out again only when it changes.
#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Checks Image and Text both as bare objects and as components read from scene JSON. The bare
// objects test the setters and the layout cache alone, while the scenes add parsing and
// reflection. Tests that load a scene call registerOnce first, because uiScene places a UiRecorder
// in it and the loader has to know that type.
TEST(ImageTest, FillAmountsAreClampedOnSetOnLoadAndOnEveryReflectedWrite) {
    engine::Image image;
    // NAN needs its own row because every ordered comparison with it is false, so a clamp made of
    // plain comparisons could let it through. The expected result is 0.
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
    // The reference aliases the component's own storage, so it can write past setFillAmount and
    // later show what the change hook wrote back. The cast must match the field's declared type.
    float& stored = *static_cast<float*>(field->address(bar));
    EXPECT_EQ(stored, 1.0f) << "clamped when loaded";

    // Written through the reflection, as an animation clip does: the field's change hook
    // clamps the stored value at once, with no system polling the images every frame.
    stored = -4.0f;
    // At this point -4 is still stored, so the getter must clamp by itself. Only notify brings the
    // stored value to 0.
    EXPECT_EQ(bar.fillAmount(), 0.0f) << "reads are clamped whatever is stored";
    field->notify(bar);
    EXPECT_EQ(stored, 0.0f);
    EXPECT_EQ(bar.fill(), engine::FillMethod::Horizontal);
}

TEST(TextTest, AlignmentsAreReadAndUnknownOnesFallBack) {
    ui_testing::registerOnce();
    // Declared before the engine, so it catches the warnings whether they are raised during
    // loading or on the first read.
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
    // A repeated read of the same bad value; the count below must still be 1.
    typo.horizontal();
    EXPECT_EQ(log.count("'centre'"), 1) << "reported once";
    EXPECT_EQ(log.count("'bottom'"), 1);
}

TEST(TextTest, ALabelIsSplitAndMeasuredAgainOnlyWhenItChanges) {
    engine::Text label;
    int measured = 0;
    bool fontReady = true;
    // Stands in for a font: 10 units per character, so "1:05.20" is 70 wide. A zero extent means
    // the font is not ready.
    const auto measure = [&](const std::string& line) {
        ++measured;
        return fontReady ? engine::Vec2{10.0f * static_cast<float>(line.size()), 12.0f}
                         : engine::Vec2{};
    };
    struct Step {
        const char* what;
        void (*change)(engine::Text&, bool& fontReady);
        int size;
        int measuredLines; ///< lines measured by this step
    };
    // The steps share one label, so their order matters. Two lines cost two measurements, and an
    // unchanged label costs none. "Pause" measured without a font gives a zero extent that must
    // not be kept, hence 1 and 1 again, then 1 with the font and finally 0.
    const Step steps[] = {
        {"the first draw", [](engine::Text& t, bool&) { t.text = "1:05.20\nRound 2"; }, 20, 2},
        {"the same again", [](engine::Text&, bool&) {}, 20, 0},
        {"another text", [](engine::Text& t, bool&) { t.text = "1:05.21\nRound 2"; }, 20, 2},
        {"another size", [](engine::Text&, bool&) {}, 24, 2},
        {"bold", [](engine::Text& t, bool&) { t.bold = true; }, 24, 2},
        {"no font yet", [](engine::Text& t, bool& ready) { t.text = "Pause", ready = false; }, 24,
         1},
        {"still no font: measured again", [](engine::Text&, bool&) {}, 24, 1},
        {"the font is there", [](engine::Text&, bool& ready) { ready = true; }, 24, 1},
        {"and kept", [](engine::Text&, bool&) {}, 24, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(label, fontReady);
        // Reset after the change and before the layout, so the count belongs to this step alone.
        measured = 0;
        const auto& lines = label.laidOut(step.size, measure);
        EXPECT_EQ(measured, step.measuredLines);
        ASSERT_FALSE(lines.empty());
        // "Pause" has no line break: find returns npos and substr then takes the whole text.
        EXPECT_EQ(lines[0].text, label.text.substr(0, label.text.find('\n')));
        EXPECT_EQ(lines[0].extent.x, fontReady ? 10.0f * lines[0].text.size() : 0.0f);
    }
}

} // namespace
