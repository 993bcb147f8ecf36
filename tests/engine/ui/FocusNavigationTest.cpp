// Keyboard and pad focus over a small screen: moves by place, presses as a tap, the back
// calls of the top-most scope, panels taking and giving back the focus, controls that cannot
// take it, a slider stepped by left and right, and the focus hiding under a finger.
#include "UiFixture.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusAdjustable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace {

using ui_testing::at;
using ui_testing::button;
using ui_testing::journal;

/// Counts left and right steps; refuses to go below 0, so the focus moves on instead.
class Dial : public engine::Component, public engine::FocusAdjustable {
  public:
    // Starting at 1 leaves room for one step left, to 0, before the next is refused.
    int value = 1;
    bool focusStep(int direction) override {
        // Tested before the change, so a refused step leaves the value alone: at 0 with direction
        // -1 the sum is -1, and the dial stays at 0.
        if (value + direction < 0) {
            return false;
        }
        value += direction;
        return true;
    }
    static void reflect(engine::TypeBuilder<Dial> t) { t.field("value", &Dial::value); }
};

/// A grid of three buttons (A B over C), a dial right of B, a hidden and a disabled button,
/// one that does not take the focus, and a panel with its own scope and two buttons.
std::string screen() {
    // Each scope's back call notes its own words, so the journal tells which scope answered.
    const std::string scope =
        R"({"type": "FocusScope", "first": "/Canvas/B",
            "back": [{"target": "/Log", "method": "note", "argument": "back screen"}]})";
    // Starts inactive, so the screen's own scope has the focus until a test opens the panel. Its
    // first control is No although Yes comes first among the children, which shows that the
    // scope's "first" decides and not the order.
    const std::string panel = R"({"name": "Panel", "active": false, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image"},
        {"type": "FocusScope", "first": "/Canvas/Panel/No",
         "back": [{"target": "/Log", "method": "note", "argument": "back panel"}]}],
        "children": [)" + button("Yes", -100, 0) +
                              "," + button("No", 100, 0) + "]}";
    const std::string dial = R"({"name": "Dial", "components": [
        {"type": "RectTransform", "anchoredPosition": [400, 200]}, {"type": "Dial"}]})";
    // Places are offsets with y pointing up. A (-200, 200), B (200, 200), the dial (400, 200) and
    // Fixed (600, 200) share the top row; Off (-200, 0) lies between A and C (-200, -200); Hidden
    // (200, -200) is straight below B. Moving any of them changes where the arrow tests land.
    return R"({"scene": "Ui", "objects": [
        {"name": "Log", "components": [{"type": "UiRecorder", "label": "log"}]},
        {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]},
        )" +
           scope + R"(], "children": [)" + button("A", -200, 200) + "," + button("B", 200, 200) +
           "," + button("C", -200, -200) + "," + dial + "," +
           button("Hidden", 200, -200, R"(, "focusNext": "/Canvas/A")") + "," +
           button("Off", -200, 0, R"(, "interactable": false)") + "," +
           button("Fixed", 600, 200, R"(, "focusable": false)") + "," + panel + "]}]}";
}

// Loads the screen for each test with Hidden switched off. Tests drive it through queued key
// events and read the outcome from the UiSystem's focus or the journal.
class FocusNavigationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui_testing::registerOnce();
        // The type registry is one shared instance while SetUp runs for every test, so the flag
        // keeps Dial from being added twice. Adding it must come before the load, as the scene
        // names the type.
        static bool registered = false;
        if (!registered) {
            registered = true;
            Dial::reflect(engine::TypeRegistry::instance().add<Dial>("Dial"));
        }
        journal().clear();
        testing_support::loadScene(*game, screen());
        game->world().findPath("/Canvas/Hidden")->setActive(false);
        game->runFrames(1);
    }

    // Key down and key up go into separate frames, so the engine sees the key held for one frame
    // and has handled the release when this returns.
    void press(const std::string& key) {
        game->input().queue({engine::InputEvent::Type::KeyDown, 0, {}, key});
        game->runFrames(1);
        game->input().queue({engine::InputEvent::Type::KeyUp, 0, {}, key});
        game->runFrames(1);
    }

    // Asks the engine anew on each call; "-" stands for no focused control.
    std::string focused() const {
        const engine::Object* o = game->system<engine::UiSystem>()->focus().focused();
        return o ? o->name() : "-";
    }

    std::unique_ptr<engine::Engine> game = testing_support::makeEngine();
};

TEST_F(FocusNavigationTest, ArrowsMoveByPlaceOverControlsThatCanTakeTheFocus) {
    EXPECT_EQ(focused(), "-") << "hidden until a key is pressed";
    press("down");
    EXPECT_EQ(focused(), "B") << "the first press shows the scope's first control";
    struct Step {
        const char* key;
        const char* lands;
    };
    // Down from A passes the disabled button by; right from B takes the nearer of two in
    // line; the dial takes right itself; nothing lies above the dial, nor right of it but a
    // button that does not take the focus.
    const Step steps[] = {{"left", "A"},        {"s", "C"},    {"pad_stickup", "A"},
                          {"pad_dpright", "B"}, {"d", "Dial"}, {"right", "Dial"},
                          {"up", "Dial"}};
    // Each step starts where the one before it landed, so their order matters. Arrow, letter and
    // pad names are mixed to show that they move the focus alike.
    for (const Step& s : steps) {
        press(s.key);
        EXPECT_EQ(focused(), s.lands) << "after " << s.key;
    }
    // The "d" press only landed on the dial; the "right" after it made 1 into 2.
    EXPECT_EQ(game->world().findPath("/Canvas/Dial")->getComponent<Dial>()->value, 2)
        << "right on the dial steps it instead of moving";
}

// The first press merely shows the focus on B, and the second moves it to the dial. One left takes
// the value from 1 to 0 and keeps the focus; the next would make it -1, so it is refused and the
// focus goes to B.
TEST_F(FocusNavigationTest, LeftOnADialThatRefusesMovesTheFocusOn) {
    press("up");
    press("right");
    ASSERT_EQ(focused(), "Dial");
    press("left");
    EXPECT_EQ(game->world().findPath("/Canvas/Dial")->getComponent<Dial>()->value, 0);
    EXPECT_EQ(focused(), "Dial");
    press("left");
    EXPECT_EQ(focused(), "B") << "at its end the dial lets the focus go";
}

TEST_F(FocusNavigationTest, EnterTapsThePanelTakesTheFocusAndBackClosesIt) {
    press("return");
    EXPECT_EQ(journal(), (std::vector<std::string>{"press B", "release B", "click B"}))
        << "Enter with the focus hidden shows it and presses at once";
    journal().clear();

    // No frame runs between opening the panel and the key, so the frame that handles the key must
    // already prefer the panel's scope.
    game->world().findPath("/Canvas/Panel")->setActive(true);
    press("space");
    EXPECT_EQ(journal(), (std::vector<std::string>{"press No", "release No", "click No"}))
        << "the open panel's first control, not the screen's under it";
    press("left");
    EXPECT_EQ(focused(), "Yes");
    journal().clear();
    // The journal is compared whole, so this also shows that the screen's scope under the panel
    // did not answer.
    press("escape");
    EXPECT_EQ(journal(), std::vector<std::string>{"back panel"});

    game->world().findPath("/Canvas/Panel")->setActive(false);
    game->runFrames(1);
    EXPECT_EQ(focused(), "B") << "the closed panel gives the focus back where it was";
    journal().clear();
    for (const char* key : {"backspace", "pad_b"}) {
        press(key);
    }
    EXPECT_EQ(journal(), (std::vector<std::string>{"back screen", "back screen"}));
}

TEST_F(FocusNavigationTest, AFocusThatGoesAwayMovesOnAndAPickMovesToTheWayOn) {
    // The first left only shows the focus on B; the second moves it to A.
    press("left");
    press("left");
    ASSERT_EQ(focused(), "A");
    game->world().findPath("/Canvas/A")->setActive(false);
    game->runFrames(1);
    EXPECT_EQ(focused(), "B") << "a hidden control hands the focus to the scope's first";

    game->world().findPath("/Canvas/Hidden")->setActive(true);
    game->world().findPath("/Canvas/A")->setActive(true);
    // From B, where the focus was handed, down reaches Hidden straight below, now that it is
    // active again.
    press("down");
    ASSERT_EQ(focused(), "Hidden");
    press("return");
    EXPECT_EQ(focused(), "A") << "its focusNext";
}

TEST_F(FocusNavigationTest, AFingerOrTheMouseHidesTheFocusAndTheMouseHovers) {
    press("down");
    ASSERT_EQ(focused(), "B");
    // On the 1280 by 720 canvas this is close to a corner, away from every control, so the touch
    // hides the focus without pressing anything.
    ui_testing::down(*game, 0, at(-600, -340));
    ui_testing::up(*game, 0, at(-600, -340));
    game->runFrames(1);
    EXPECT_EQ(focused(), "-");

    auto& focus = game->system<engine::UiSystem>()->focus();
    game->input().queue(
        {engine::InputEvent::Type::Hover, 0, at(-200, 200), {}, engine::InputDevice::Mouse});
    game->runFrames(1);
    ASSERT_NE(focus.hovered(), nullptr);
    EXPECT_EQ(focus.hovered()->name(), "A");
    EXPECT_EQ(game->input().lastDevice(), engine::InputDevice::Mouse);
    // This is the place of Off, the disabled button; moving there from A must also clear the
    // earlier hover.
    game->input().queue(
        {engine::InputEvent::Type::Hover, 0, at(-200, 0), {}, engine::InputDevice::Mouse});
    game->runFrames(1);
    EXPECT_EQ(focus.hovered(), nullptr) << "a disabled button has no hover";

    // The game's own pretend pointers (keys pressing on-screen controls) hide nothing.
    press("down");
    // The last value, true, marks the event as the game's own pointer. Without it, this would
    // count as a real touch, hiding the focus and changing the last device.
    game->input().queue({engine::InputEvent::Type::PointerDown,
                         9,
                         at(-600, -340),
                         {},
                         engine::InputDevice::Touch,
                         true});
    game->runFrames(1);
    EXPECT_EQ(focused(), "B");
    EXPECT_EQ(game->input().lastDevice(), engine::InputDevice::Keys);
}

TEST_F(FocusNavigationTest, AScopeNamingABadFirstOrBackFailsTheLoad) {
    struct Case {
        const char* scope;
        const char* expected;
    };
    // In the first two cases /Log exists, so it is not a missing object that fails the load but
    // what the object lacks. The third shows that an argument is checked against the method's
    // parameter at load, before any call is made.
    const Case cases[] = {
        {R"({"type": "FocusScope", "first": "/Log"})", "first: '/Log' has no Button"},
        {R"({"type": "FocusScope", "back": [{"target": "/Log", "method": "nothing"}]})",
         "back/0/method: no component of '/Log' has a method 'nothing'"},
        {R"({"type": "FocusSteps", "onLeft": [{"target": "/Log", "method": "add",
             "argument": "x"}]})",
         "onLeft/0/argument: 'add' takes a number, not 'x'"},
    };
    for (const Case& c : cases) {
        // The component under test sits on the canvas itself, beside a button and a recorder that
        // are in order.
        const std::string scene =
            R"({"scene": "Bad", "objects": [
                {"name": "Log", "components": [{"type": "UiRecorder", "label": "log"}]},
                {"name": "Canvas", "components": [{"type": "Canvas"}, )" +
            std::string(c.scope) + R"(], "children": [)" + button("A", 0, 0) + "]}]}";
        std::string error;
        EXPECT_FALSE(game->loadSceneText(scene, "bad.json", &error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

} // namespace

namespace {

TEST(DevicePromptTest, ThePromptSpeaksOfTheDeviceUsedLast) {
    ui_testing::registerOnce();
    auto game = testing_support::makeEngine();
    testing_support::loadScene(*game, ui_testing::uiScene(R"({"name": "Hint", "components": [
        {"type": "RectTransform"}, {"type": "Text", "text": "as laid out"},
        {"type": "DevicePrompt", "touch": "Tap", "keys": "Press Enter", "pad": "Press A"}]})"));
    game->runFrames(1);
    // Looks the object up on each call and returns a copy of the text, so no reference is held
    // across frames.
    const auto text = [&] {
        return game->world().findPath("/Canvas/Hint")->getComponent<engine::Text>()->text;
    };
    EXPECT_EQ(text(), "Tap") << "before anyone plays, a touch screen's words";
    using T = engine::InputEvent::Type;
    struct Step {
        engine::InputEvent event;
        const char* shows;
    };
    // The steps build on each other. The prompt has no words for a mouse, so a hover shows the
    // touch words; the pretend pointer leaves the keyboard's words standing, while the plain one
    // after it brings "Tap" back.
    const Step steps[] = {
        {{T::KeyDown, 0, {}, "j"}, "Press Enter"},
        {{T::KeyDown, 0, {}, "pad_x"}, "Press A"},
        {{T::Hover, 0, {10, 10}, {}, engine::InputDevice::Mouse}, "Tap"},
        {{T::KeyDown, 0, {}, "k"}, "Press Enter"},
        {{T::PointerDown, 3, {10, 10}, {}, engine::InputDevice::Touch, true}, "Press Enter"},
        {{T::PointerDown, 4, {10, 10}, {}}, "Tap"},
    };
    for (const Step& s : steps) {
        game->input().queue(s.event);
        game->runFrames(1);
        EXPECT_EQ(text(), s.shows) << s.event.key;
    }
}

} // namespace
