// Shared pieces of the animation tests: a component whose methods animation events call and
// whose fields curves drive, a fixture that writes controller files into a temporary asset
// folder and builds a small scene around them, and a log capture.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Engine.h"
#include "support/TempFolder.h"
#include "tests/support/TestEngine.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace animation_testing {

/// Records every method call it receives as "name(arg)@frame".
class AnimProbe : public engine::Component {
  public:
    float glow = 0.0f;
    bool lit = false;
    engine::Color tint;
    const engine::Sprite* picture = nullptr;
    /// Set a trigger on the object's animator in the next frame step / physics step.
    std::string triggerInUpdate;
    std::string triggerInFixed;
    std::vector<std::string> calls;

    void hit() { record("hit", ""); }
    void hitWith(int n) { record("hitWith", std::to_string(n)); }
    void takeFloat(float f) { record("takeFloat", std::to_string(f)); }
    void takeText(const std::string& s) { record("takeText", s); }
    void takeSound(const engine::AudioClip* c) { record("takeSound", c ? c->name : "null"); }
    void doorMoving(const std::string& how) { record("doorMoving", how); }
    void doorOpened() { record("doorOpened", ""); }
    void doorClosed() { record("doorClosed", ""); }
    /// Moves its own animator to another state from inside an event.
    void jumpTo(const std::string& state) {
        record("jumpTo", state);
        object().getComponent<engine::Animator>()->play(state);
    }

    void update() override { fire(triggerInUpdate); }
    void fixedUpdate() override { fire(triggerInFixed); }

    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& c : calls) {
            n += c.rfind(prefix, 0) == 0;
        }
        return n;
    }

    static void reflect(engine::TypeBuilder<AnimProbe> t) {
        t.field("glow", &AnimProbe::glow)
            .field("lit", &AnimProbe::lit)
            .field("tint", &AnimProbe::tint)
            .field("picture", &AnimProbe::picture)
            .field("triggerInUpdate", &AnimProbe::triggerInUpdate)
            .field("triggerInFixed", &AnimProbe::triggerInFixed)
            .method("hit", &AnimProbe::hit)
            .method("hitWith", &AnimProbe::hitWith)
            .method("takeFloat", &AnimProbe::takeFloat)
            .method("takeText", &AnimProbe::takeText)
            .method("takeSound", &AnimProbe::takeSound)
            .method("jumpTo", &AnimProbe::jumpTo)
            .method("doorMoving", &AnimProbe::doorMoving)
            .method("doorOpened", &AnimProbe::doorOpened)
            .method("doorClosed", &AnimProbe::doorClosed);
    }
    static void registerOnce() {
        static bool done = false;
        if (!done) {
            done = true;
            reflect(engine::TypeRegistry::instance().add<AnimProbe>("AnimProbe"));
        }
    }

  private:
    void record(const std::string& name, const std::string& arg) {
        calls.push_back(name + "(" + arg + ")@" + std::to_string(engine().time().frameCount));
    }
    void fire(std::string& trigger) {
        if (!trigger.empty()) {
            object().getComponent<engine::Animator>()->setTrigger(trigger);
            trigger.clear();
        }
    }
};

/// A temporary asset folder with controller files, and a scene around an object "Door"
/// carrying an Animator and an AnimProbe, with children "Panel/Hinge".
class AnimationFixture : public ::testing::Test {
  protected:
    void SetUp() override { AnimProbe::registerOnce(); }

    void writeController(const std::string& name, const std::string& json) {
        std::filesystem::create_directories(assets_.path() / "animations");
        std::ofstream(assets_.path() / "animations" / (name + ".json")) << json;
    }

    /// A headless engine on the temporary asset folder (pictures and sounds can be added to
    /// its library before the scene starts).
    engine::Engine& makeEngine() {
        engine_ = testing_support::makeEngine(assets_.path());
        return *engine_;
    }

    /// Loads the Door scene with an animator on `controller`.
    void loadDoor(const std::string& controller) {
        if (!engine_) {
            makeEngine();
        }
        testing_support::loadScene(*engine_, R"({"scene": "anim", "objects": [
            {"name": "Door", "components": [
                {"type": "Animator", "controller": ")" +
                                                 controller + R"("},
                {"type": "AnimProbe"}],
             "children": [{"name": "Panel", "children": [{"name": "Hinge"}]}]}]})");
    }

    engine::Engine& eng() { return *engine_; }
    engine::Object& door() { return *engine_->world().findPath("/Door"); }
    engine::Object& hinge() { return *engine_->world().findPath("/Door/Panel/Hinge"); }
    engine::Animator& animator() { return *door().getComponent<engine::Animator>(); }
    AnimProbe& probe() { return *door().getComponent<AnimProbe>(); }

    testing_support::TempFolder assets_;
    std::unique_ptr<engine::Engine> engine_;
};

} // namespace animation_testing
