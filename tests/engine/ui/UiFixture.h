// Test helpers for the UI: a component that writes every pointer call and every call a button
// makes into one journal, a pad that takes pointers on its own, and short ways to build
// scenes of buttons and to move pointers.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/ScreenLocator.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/PointerReceiver.h"
#include "support/TestEngine.h"

#include <string>
#include <vector>

namespace ui_testing {

inline std::vector<std::string>& journal() {
    static std::vector<std::string> entries;
    return entries;
}

/// Journals pointer calls as "down:LABEL:ID" and named calls as their argument.
class UiRecorder : public engine::Component {
  public:
    std::string label;
    int total = 0;
    float lastNumber = 0.0f;

    void onPointerDown(const engine::PointerEvent& e) override { record("down", e); }
    void onDrag(const engine::PointerEvent& e) override { record("drag", e); }
    void onPointerUp(const engine::PointerEvent& e) override { record("up", e); }
    void note(std::string what) { journal().push_back(std::move(what)); }
    void add(int n) { total += n; }
    void setNumber(float f) { lastNumber = f; }
    void poke() { journal().push_back("poke:" + label); }
    /// Replaces the scene at once, as leaving a fight from its pause panel does.
    void loadNow() { engine().loadSceneText(nextScene(), "next"); }
    static std::string& nextScene() {
        static std::string text;
        return text;
    }

    static void reflect(engine::TypeBuilder<UiRecorder> t) {
        t.field("label", &UiRecorder::label)
            .method("note", &UiRecorder::note)
            .method("add", &UiRecorder::add)
            .method("setNumber", &UiRecorder::setNumber)
            .method("poke", &UiRecorder::poke)
            .method("loadNow", &UiRecorder::loadNow);
    }

  private:
    void record(const char* what, const engine::PointerEvent& e) {
        journal().push_back(std::string(what) + ":" + label + ":" + std::to_string(e.pointerId));
    }
};

/// Takes pointers by itself, with no image or button, as an on-screen stick does.
class TouchPad : public UiRecorder, public engine::PointerReceiver {
  public:
    static void reflect(engine::TypeBuilder<TouchPad> t) {
        t.inherit(*engine::TypeRegistry::instance().find("UiRecorder"));
    }
};

inline void registerOnce() {
    static bool done = false;
    if (!done) {
        done = true;
        auto& registry = engine::TypeRegistry::instance();
        UiRecorder::reflect(registry.add<UiRecorder>("UiRecorder"));
        TouchPad::reflect(registry.add<TouchPad>("TouchPad"));
    }
}

/// A 100 x 100 button whose centre is (x, y) canvas units from the screen's centre, with a
/// recorder labelled after it; every call it makes journals "click NAME", "press NAME",
/// "release NAME" through the /Log object. `extra` adds fields to the button.
inline std::string button(const std::string& name, float x, float y,
                          const std::string& extra = "") {
    auto calls = [&](const std::string& moment, const std::string& word) {
        return "\"" + moment +
               "\": [{\"target\": \"/Log\", \"method\": \"note\", \"argument\": \"" + word + " " +
               name + "\"}]";
    };
    return "{\"name\": \"" + name + "\", \"components\": [" +
           "{\"type\": \"RectTransform\", \"anchoredPosition\": [" + std::to_string(x) + ", " +
           std::to_string(y) + "]}, {\"type\": \"Image\"}, {\"type\": \"Button\", " +
           calls("onClick", "click") + ", " + calls("onPress", "press") + ", " +
           calls("onRelease", "release") + extra + "}, {\"type\": \"UiRecorder\", \"label\": \"" +
           name + "\"}]}";
}

/// A scene with the /Log object and one canvas of 1280 x 720 units (one unit per pixel on
/// the default screen) holding `children` (JSON objects, comma separated).
inline std::string uiScene(const std::string& children, const std::string& canvasFields = "") {
    return R"({"scene": "Ui", "objects": [
        {"name": "Log", "components": [{"type": "UiRecorder", "label": "log"}]},
        {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720])" +
           canvasFields + R"(}], "children": [)" + children + "]}]}";
}

/// The screen pixel at (x, y) canvas units from the centre of the default screen.
inline engine::Vec2 at(float x, float y) {
    return {640.0f + x, 360.0f - y};
}

inline void pointer(engine::Engine& e, engine::InputEvent::Type type, int id, engine::Vec2 p) {
    e.input().queue({type, id, p, {}});
}
inline void down(engine::Engine& e, int id, engine::Vec2 p) {
    pointer(e, engine::InputEvent::Type::PointerDown, id, p);
}
inline void move(engine::Engine& e, int id, engine::Vec2 p) {
    pointer(e, engine::InputEvent::Type::PointerMove, id, p);
}
inline void up(engine::Engine& e, int id, engine::Vec2 p) {
    pointer(e, engine::InputEvent::Type::PointerUp, id, p);
}

} // namespace ui_testing
