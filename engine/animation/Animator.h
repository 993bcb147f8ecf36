// The animator: plays the states of a controller on its object. Game code sets parameters
// by name; every frame the animation system takes at most one transition, advances the
// state's clip, writes its curves and calls the methods of the events the clip passed.
#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Animator : public Component {
  public:
    /// The controller file's name under animations/ ("fighter" reads animations/fighter.json).
    std::string controller;
    /// Playback rate of every state (the state's own speed multiplies it); below 0 counts as 0.
    float speed = 1.0f;
    /// The state playing now, copied here for dumps; setting it does not change the state.
    std::string stateName;

    /// Binds the clips to this object's children and components.
    void start() override;

    void setFloat(const std::string& name, float value);
    void setBool(const std::string& name, bool value);
    /// A parameter's number for the setters below, for code that sets it every frame (a name
    /// is looked up by comparing it with each parameter's); -1, logged once, when the
    /// controller has no parameter of that name and type. It stays good for this animator:
    /// its controller is read once.
    int parameterId(const std::string& name, ParameterType type) {
        return parameterIndex(name, type);
    }
    /// Sets a parameter by its number from `parameterId`; -1 sets nothing.
    void setFloat(int id, float value);
    void setBool(int id, bool value);
    /// Sets a trigger; it stays set until a transition that tests it is taken.
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    float getFloat(const std::string& name);
    bool getBool(const std::string& name);
    /// Whether a trigger is set and waiting for a transition.
    bool isTriggerSet(const std::string& name);
    /// The state playing now; empty before the first frame or without a controller.
    const std::string& currentState() const;
    /// Switches to a state at once, from its start (an unknown name is logged once).
    void play(const std::string& state);
    /// Seconds the current state has played (times its speed), not wrapped for loops.
    double stateTime() const { return time_; }
    /// The controller in use; null if none is named, its file is bad, or it is not read yet.
    const AnimatorController* controllerData() const { return data_.get(); }

    /// One frame of `dt` seconds. Called by the animation system after the frame steps.
    void advance(float dt);

    static void reflect(TypeBuilder<Animator> t) {
        t.field("controller", &Animator::controller)
            .field("speed", &Animator::speed)
            .field("stateName", &Animator::stateName)
            .method("setTrigger", &Animator::setTrigger)
            .method("resetTrigger", &Animator::resetTrigger)
            .method("play", &Animator::play)
            .check(&Animator::checkEvents);
    }

    /// The load check of scene and template data: every event of the controller must name a
    /// method that a component of the animated object offers, with an argument it takes, and
    /// a sound clip it passes must exist. A controller file that cannot be read is left to
    /// the animator, which reports it when it runs.
    static bool checkEvents(const Component& animator, const Assets& assets, std::string& at,
                            std::string& what);

  private:
    struct ParameterValue {
        float number = 0.0f;
        bool flag = false; ///< bools, and triggers (set or not)
    };

    /// Reads the controller on first need (parameters may be set before the start step).
    bool ensureLoaded();
    /// The index of a parameter of `type`, or -1 with one log line per controller and name.
    int parameterIndex(const std::string& name, ParameterType type);
    void enterState(int index);
    void evaluateTransitions();
    bool transitionReady(const AnimatorTransition& transition) const;
    double normalizedTime() const;
    float clipTime(const AnimationClip& clip) const;
    /// Logs, once per controller, clip and method, the events no component of this object
    /// can take (an animator built by code was not checked at load).
    void reportUnreachableEvents();
    /// Calls the events of a clip whose times lie in (from, to], or [from, to] on entry.
    void fireEvents(std::size_t clipIndex, double from, double to, bool includeFrom);
    /// False when the call moved the animator to another state (the rest are dropped).
    bool callEvent(std::size_t clipIndex, std::size_t eventIndex);

    std::shared_ptr<const AnimatorController> data_;
    bool loadTried_ = false;
    bool bound_ = false;
    std::vector<ParameterValue> values_;
    std::vector<ClipBinding> bindings_; ///< per clip of the controller
    int state_ = -1;
    double time_ = 0.0;
    /// The state was entered and has not played a frame: its time-0 events are still due.
    bool entryPending_ = false;
    /// Counts state entries, so event calls can tell that one of them changed the state.
    unsigned entries_ = 0;
};

} // namespace engine
