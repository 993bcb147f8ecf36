// Pointer routing: which UI object a press goes to, and what a button then calls.
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using ui_testing::at;
using ui_testing::button;
using ui_testing::journal;
using ui_testing::uiScene;
using Journal = std::vector<std::string>;

// Sends simulated fingers at small UI scenes and checks which object takes a pointer and which
// events and calls follow, in what order. A test loads a scene into the fixture's engine, sends
// down, move and up events, and runs a frame to have them handled. Results come from a journal
// written by the scene's recorders and the buttons' calls, from a button's pressed state, or from
// the UiSystem's holder of a pointer. The journal lives outside the engine, so swapping engines
// does not empty it.
class PointerRoutingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui_testing::registerOnce();
        journal().clear();
    }
    // Replaces the current scene, so references taken from object() or buttonOf() before this call
    // must not be used after it.
    void load(const std::string& children, const std::string& canvasFields = "") {
        testing_support::loadScene(*game, uiScene(children, canvasFields));
    }
    // The name has to exist in the loaded scene, because the result of find() is dereferenced
    // unchecked; tests that expect an object to be gone call find() themselves.
    engine::Object& object(const std::string& name) { return *game->world().find(name); }
    engine::Button& buttonOf(const std::string& name) {
        return *object(name).getComponent<engine::Button>();
    }
    std::unique_ptr<engine::Engine> game = testing_support::makeEngine();
};

// The pointer id ties a finger to the object it pressed. The second frame mixes both fingers'
// events, and the journal shows them handled in the order sent: finger 1's drag, then finger 2's
// release.
TEST_F(PointerRoutingTest, TwoTouchesAtOnceAreRoutedEachOnItsOwn) {
    load(button("Stick", -300, 0) + "," + button("Block", 300, 0));
    ui_testing::down(*game, 1, at(-300, 0));
    ui_testing::down(*game, 2, at(300, 0));
    game->runFrame();
    EXPECT_TRUE(buttonOf("Stick").pressed());
    EXPECT_TRUE(buttonOf("Block").pressed());

    ui_testing::move(*game, 1, at(-280, 30));
    ui_testing::up(*game, 2, at(300, 0));
    game->runFrame();
    EXPECT_TRUE(buttonOf("Stick").pressed()) << "the other finger's release is not this one's";
    EXPECT_FALSE(buttonOf("Block").pressed());

    ui_testing::up(*game, 1, at(-290, 0));
    game->runFrame();
    EXPECT_EQ(journal(), (Journal{"down:Stick:1", "press Stick", "down:Block:2", "press Block",
                                  "drag:Stick:1", "up:Block:2", "release Block", "click Block",
                                  "up:Stick:1", "release Stick", "click Stick"}));
}

// Both moves are sent before one frame and still arrive as two drags. The second delta counts from
// the first move, not from the press: 900 - 10 = 890 across, and 300 down because at() takes y
// upwards while screen y grows downwards.
TEST_F(PointerRoutingTest, DragsCarryTheMovementSinceThePreviousEvent) {
    load(R"({"name": "Pad", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]},
             {"type": "TouchPad", "label": "pad"}]})");
    struct Seen : engine::Component {
        std::vector<engine::PointerEvent> drags;
        void onDrag(const engine::PointerEvent& e) override { drags.push_back(e); }
    };
    auto& seen = object("Pad").addComponent<Seen>();
    ui_testing::down(*game, 4, at(0, 0));
    ui_testing::move(*game, 4, at(10, 0));
    ui_testing::move(*game, 4, at(900, -300)); // far outside: the pad keeps the pointer
    game->runFrame();
    // The press itself is no drag, so two moves give two entries; a wrong count stops the test
    // before the index below can run out of range.
    ASSERT_EQ(seen.drags.size(), 2u);
    EXPECT_EQ(seen.drags[1].pointerId, 4);
    EXPECT_EQ(seen.drags[1].screenPosition, at(900, -300));
    EXPECT_EQ(seen.drags[1].delta, (engine::Vec2{890, 300}));
}

// What lies on top follows the scene tree: children over parents, later siblings over earlier
// ones. An element with neither a raycast target image nor a pointer component is passed over, and
// the element beneath gets the press.
TEST_F(PointerRoutingTest, TheTopMostElementThatTakesPointersGetsThePress) {
    // Two overlapping elements at the centre, "Under" first in the scene.
    const std::string under = button("Under", 0, 0);
    struct Case {
        const char* what;
        std::string children;
        std::string canvasFields;
        const char* holder; ///< null: nothing takes the press
    };
    // The label carries a UiRecorder, which logs the pointer events of its object but does not
    // make that object a target; a TouchPad does.
    const Case cases[] = {
        {"a later sibling lies on top", under + "," + button("Over", 20, 20), "", "Over"},
        {"a child lies on top of its parent",
         R"({"name": "Parent", "components": [{"type": "RectTransform"}, {"type": "Image"}],
             "children": [)" +
             button("Child", 10, 0) + "]}",
         "", "Child"},
        {"an image that is no raycast target lets the pointer through",
         under + R"(, {"name": "Glass", "components": [{"type": "RectTransform"},
             {"type": "Image", "raycastTarget": false}]})",
         "", "Under"},
        {"a label without a pointer component lets the pointer through",
         under + R"(, {"name": "Label", "components": [{"type": "RectTransform"},
             {"type": "Text", "text": "hi"}, {"type": "UiRecorder"}]})",
         "", "Under"},
        {"a pointer receiver takes presses without an image",
         under + R"(, {"name": "Pad", "components": [{"type": "RectTransform"},
             {"type": "TouchPad"}]})",
         "", "Pad"},
        {"a button that cannot be pressed still blocks",
         under + "," + button("Off", 0, 0, R"(, "interactable": false)"), "", "Off"},
        {"a hidden element is not there",
         under + R"(, {"name": "Gone", "active": false, "components": [
             {"type": "RectTransform"}, {"type": "Image"}]})",
         "", "Under"},
        {"outside every rectangle nothing is hit", button("Far", 400, 0), "", nullptr},
    };
    for (const Case& c : cases) {
        // Pointer 0 is still down when a case ends, so a new engine keeps that hold out of the
        // next case.
        game = testing_support::makeEngine();
        load(c.children, c.canvasFields);
        ui_testing::down(*game, 0, at(0, 0));
        game->runFrame();
        engine::Object* holder = game->system<engine::UiSystem>()->holder(0);
        if (c.holder) {
            ASSERT_NE(holder, nullptr) << c.what;
            EXPECT_EQ(holder->name(), c.holder) << c.what;
        } else {
            EXPECT_EQ(holder, nullptr) << c.what;
        }
    }
}

// Top comes first in the scene, so by scene order alone Bottom would cover it and Low would take
// the press. The sortingOrder of 5 against Bottom's default is what makes High win.
TEST_F(PointerRoutingTest, AHigherCanvasSortingOrderWinsOverSceneOrder) {
    const std::string scene = R"({"scene": "Ui", "objects": [
        {"name": "Log", "components": [{"type": "UiRecorder"}]},
        {"name": "Top", "components": [{"type": "Canvas", "referenceResolution": [1280, 720],
            "sortingOrder": 5}], "children": [)" +
                              button("High", 0, 0) + R"(]},
        {"name": "Bottom", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
            "children": [)" + button("Low", 0, 0) +
                              "]}]}";
    testing_support::loadScene(*game, scene);
    ui_testing::down(*game, 0, at(0, 0));
    game->runFrame();
    EXPECT_EQ(game->system<engine::UiSystem>()->holder(0)->name(), "High");
}

// A keeps the pointer it took until the release, so B hears nothing although the finger lifts over
// it. A still gets its up event and release call, but no click.
TEST_F(PointerRoutingTest, ReleasingOverAnotherButtonClicksNeither) {
    load(button("A", -100, 0) + "," + button("B", 100, 0));
    ui_testing::down(*game, 0, at(-100, 0));
    game->runFrame();
    ui_testing::move(*game, 0, at(100, 0));
    ui_testing::up(*game, 0, at(100, 0));
    game->runFrame();
    EXPECT_EQ(journal(), (Journal{"down:A:0", "press A", "drag:A:0", "up:A:0", "release A"}));
}

// Lifting inside the button's rectangle is not enough for a click: what lies on top at that point
// counts, and at x 20 that is Cover, centred at 40.
TEST_F(PointerRoutingTest, ReleasingWhereAnotherElementCoversTheButtonIsNoClick) {
    load(button("A", 0, 0) + R"(, {"name": "Cover", "components": [
             {"type": "RectTransform", "anchoredPosition": [40, 0]}, {"type": "Image"}]})");
    ui_testing::down(*game, 0, at(-40, 0)); // on A, left of the cover
    game->runFrame();
    ui_testing::up(*game, 0, at(20, 0)); // inside A's rectangle, but under the cover
    game->runFrame();
    EXPECT_EQ(journal(), (Journal{"down:A:0", "press A", "up:A:0", "release A"}));
}

TEST_F(PointerRoutingTest, AButtonThatCannotBePressedIgnoresPressesAndClicks) {
    load(button("Under", 0, 0) + "," + button("Off", 0, 0, R"(, "interactable": false)"));
    ui_testing::down(*game, 0, at(0, 0));
    game->runFrame();
    EXPECT_FALSE(buttonOf("Off").pressed());
    ui_testing::up(*game, 0, at(0, 0));
    game->runFrame();
    // The other components of the object still see the pointer; the button makes no call and
    // nothing underneath is reached.
    EXPECT_EQ(journal(), (Journal{"down:Off:0", "up:Off:0"}));
}

// The release call follows from the button having been pressed, so whatever the press started is
// also ended. The click additionally depends on interactable at the moment of the release.
TEST_F(PointerRoutingTest, TurnedOffWhileHeldTheButtonReleasesButDoesNotClick) {
    load(button("Special", 0, 0));
    ui_testing::down(*game, 0, at(0, 0));
    game->runFrame();
    buttonOf("Special").interactable = false;
    ui_testing::up(*game, 0, at(0, 0));
    game->runFrame();
    EXPECT_EQ(journal(),
              (Journal{"down:Special:0", "press Special", "up:Special:0", "release Special"}));
}

TEST_F(PointerRoutingTest, HiddenObjectsReceiveNothing) {
    load(button("A", 0, 0));
    object("A").setActive(false);
    ui_testing::down(*game, 0, at(0, 0));
    game->runFrame();
    ui_testing::up(*game, 0, at(0, 0));
    game->runFrame();
    EXPECT_TRUE(journal().empty());
}

// Hiding or destroying a held button ends the hold with a release call, but without an up event or
// a click. The finger's later move and up then find no holder and leave no entry.
TEST_F(PointerRoutingTest, AHoldEndsWithTheReleaseCallsWhenTheButtonIsHiddenOrRemoved) {
    for (bool remove : {false, true}) {
        // SetUp empties the journal once per test, so the second round has to drop the first
        // round's entries itself.
        journal().clear();
        game = testing_support::makeEngine();
        load(button("Block", 0, 0));
        ui_testing::down(*game, 0, at(0, 0));
        game->runFrame();
        if (remove) {
            game->world().destroy(object("Block"));
        } else {
            object("Block").setActive(false);
        }
        game->runFrame();
        ui_testing::move(*game, 0, at(5, 0));
        ui_testing::up(*game, 0, at(0, 0));
        game->runFrame();
        EXPECT_EQ(journal(), (Journal{"down:Block:0", "press Block", "release Block"}))
            << (remove ? "removed" : "hidden");
        EXPECT_EQ(game->system<engine::UiSystem>()->holder(0), nullptr);
    }
}

// Press is called when the first finger lands and release when the last one lifts. Clicks go by
// finger instead: the first up already gives a click while the button stays pressed, and the
// second up gives another.
TEST_F(PointerRoutingTest, TwoFingersOnOneButtonMakeOnePressAndOneRelease) {
    load(button("Block", 0, 0));
    ui_testing::down(*game, 0, at(-10, 0));
    ui_testing::down(*game, 1, at(10, 0));
    game->runFrame();
    ui_testing::up(*game, 0, at(-10, 0));
    game->runFrame();
    EXPECT_TRUE(buttonOf("Block").pressed()) << "still held by the second finger";
    ui_testing::up(*game, 1, at(10, 0));
    game->runFrame();
    EXPECT_EQ(journal(), (Journal{"down:Block:0", "press Block", "down:Block:1", "up:Block:0",
                                  "click Block", "up:Block:1", "release Block", "click Block"}));
}

// Unlike hiding or removing the button, a scene load drops the hold without a release call. Other
// lies at the same spot but did not take the press, so the finger's up gives it neither an event
// nor a click.
TEST_F(PointerRoutingTest, ASceneLoadLetsGoOfEveryPointerWithoutCalls) {
    load(button("Block", 0, 0));
    ui_testing::down(*game, 0, at(0, 0));
    game->runFrame();
    load(button("Other", 0, 0));
    ui_testing::up(*game, 0, at(0, 0));
    game->runFrame();
    EXPECT_EQ(journal(), (Journal{"down:Block:0", "press Block"}));
}

// The scene is replaced from inside a button's call, at a different moment in each round. Down and
// up are sent before the same frame, so with onPress the up still has to be handled after Quit is
// gone.
TEST_F(PointerRoutingTest, ACallThatReplacesTheSceneAtOnceEndsTheRoutingSafely) {
    ui_testing::UiRecorder::nextScene() = uiScene(button("Fresh", 0, 0));
    for (const char* moment : {"onPress", "onRelease", "onClick"}) {
        game = testing_support::makeEngine();
        load(
            R"({"name": "Quit", "components": [{"type": "RectTransform"}, {"type": "Image"},
            {"type": "Button", ")" +
            std::string(moment) +
            R"(": [{"target": "/Log", "method": "loadNow"}]}, {"type": "UiRecorder", "label": "Quit"}]})");
        journal().clear();
        ui_testing::down(*game, 0, at(0, 0));
        ui_testing::up(*game, 0, at(0, 0));
        game->runFrame();
        ASSERT_NE(game->world().find("Fresh"), nullptr) << moment;
        EXPECT_EQ(game->world().find("Quit"), nullptr) << moment;
        // The new scene's button takes the next press.
        ui_testing::down(*game, 1, at(0, 0));
        game->runFrame();
        EXPECT_EQ(game->system<engine::UiSystem>()->holder(1), game->world().find("Fresh"));
    }
}

// Arguments are text in the scene and are converted to the number that add or setNumber takes. One
// click adds 3 + 4 = 7, so two make 14. The object has no Image; its Button is enough to take the
// press.
TEST_F(PointerRoutingTest, CallArgumentsAreConvertedToWhatTheMethodTakes) {
    load(R"({"name": "Calls", "components": [{"type": "RectTransform"}, {"type": "Button",
        "onClick": [{"target": "/Log", "method": "add", "argument": "3"},
                    {"target": "/Log", "method": "add", "argument": "4"},
                    {"target": "/Log", "method": "setNumber", "argument": "2.5"},
                    {"target": "/Log", "method": "poke", "argument": ""},
                    {"target": null, "method": "poke"}]}]})");
    testing_support::LogCapture log;
    // The second click shows that the missing target is reported once and not per click, while the
    // calls with a target run both times.
    for (int i = 0; i < 2; ++i) {
        ui_testing::down(*game, 0, at(0, 0));
        ui_testing::up(*game, 0, at(0, 0));
        game->runFrame();
    }
    const auto& recorder = *object("Log").getComponent<ui_testing::UiRecorder>();
    EXPECT_EQ(recorder.total, 14);
    EXPECT_FLOAT_EQ(recorder.lastNumber, 2.5f);
    EXPECT_EQ(journal(), (Journal{"poke:log", "poke:log"}));
    EXPECT_EQ(log.count("has no target"), 1) << "a call without a target is reported once";
}

// Method names, arguments and fixed words are checked during the load, so a typo shows up there
// and not at the first click. Path indices count from 0: objects/1 is the canvas after Log,
// components/1 the Button after the RectTransform.
TEST_F(PointerRoutingTest, MisspeltCallsAndWordsFailTheLoadNamingFilePathAndTheAllowedNames) {
    struct Case {
        const char* what;
        const char* fields; ///< the Button's (or Image's) fields of the one UI object
        const char* expected;
    };
    // In the second case index 0 has a null target, yet the error names index 1: a missing target
    // does not fail the load, an unknown method does.
    const Case cases[] = {
        {"unknown method", R"("onClick": [{"target": "/Log", "method": "pokee"}])",
         "bad.json: /objects/1/children/0/components/1/onClick/0/method: no component of '/Log' "
         "has a method 'pokee'; its methods are: note, add, setNumber, poke, loadNow"},
        {"unknown method on release",
         R"("onRelease": [{"target": null, "method": "poke"}, {"target": "/Log", "method": "ad"}])",
         "/components/1/onRelease/1/method: no component of '/Log' has a method 'ad'"},
        {"argument of the wrong kind",
         R"("onPress": [{"target": "/Log", "method": "add", "argument": "three"}])",
         "/components/1/onPress/0/argument: 'add' takes a number, not 'three'"},
    };
    for (const Case& c : cases) {
        const std::string scene = uiScene(std::string(R"({"name": "B", "components": [
            {"type": "RectTransform"}, {"type": "Button", )") +
                                          c.fields + "}]}");
        std::string error;
        EXPECT_FALSE(game->loadSceneText(scene, "bad.json", &error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(game->loadSceneText(uiScene(R"({"name": "Bar", "components": [
        {"type": "RectTransform"}, {"type": "Image", "fillMethod": "horizontall"}]})"),
                                     "bad.json", &error));
    EXPECT_NE(error.find("/objects/1/children/0/components/1/fillMethod: expected one of "
                         "\"none\", \"horizontal\", \"vertical\", \"radial\", found "
                         "\"horizontall\""),
              std::string::npos)
        << error;
}

} // namespace
