/*
 * Runs a controller's state machine on one object: parameters go in, and poses and event calls
 * come out. Loading happens on first need, from a parameter call, play or the start step, while
 * the clips are bound only in start, and advance does nothing until that is done. Each advance
 * takes at most one transition, moves the state's clock, writes the pose and then fires the events
 * passed. States, clips and parameters are handled as indices into the loaded controller, with the
 * values and bindings kept in parallel lists. Event methods may call back into play, so the entry
 * counter and the pending-entry flag must stay correct across those calls.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/EventCheck.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

/// A looping clip passed more often than this in one frame only fires the last passes' events
/// (a huge speed must not turn one frame into thousands of calls).
constexpr long kMaxPassesPerFrame = 16;

/// One key per controller, clip and method, shared by the check at binding and the call, so a
/// fault is reported once.
std::string eventLogKey(const std::string& controller, const AnimationClip& clip,
                        const ClipEvent& event) {
    // Two events of one clip that call the same method share a key, so only the first one's
    // problem is logged.
    return "animation-event|" + controller + "|" + clip.name + "|" + event.method;
}

} // namespace

bool Animator::checkEvents(const Component& c, const Assets& assets, std::string& at,
                           std::string& what) {
    const auto& animator = static_cast<const Animator&>(c);
    if (animator.controller.empty()) {
        return true;
    }
    // A controller that yields no data passes here, so this check reports only event problems.
    const auto data = controllerForCheck(assets, animator.controller);
    if (!data) {
        return true;
    }
    what = firstUnreachableEvent(*data, controllerFile(assets, animator.controller),
                                 animator.object(), assets);
    at = "controller";
    return what.empty();
}

bool Animator::ensureLoaded() {
    if (data_) {
        return true;
    }
    World* world = object().world();
    // Without a world or engine the attempt is not marked as tried, so a later call can still
    // load. Once marked, a failure is final and is not retried every frame.
    if (loadTried_ || !world || !world->hasEngine()) {
        return false; // a template's dormant prototype does not animate
    }
    loadTried_ = true;
    if (controller.empty()) {
        logOnce("animator-no-controller|" + object().path(), LogLevel::Warning,
                "Animator on '" + object().path() + "' names no controller; it stays idle");
        return false;
    }
    auto* system = context().system<AnimationSystem>();
    if (!system) {
        logOnce("animator-no-system", LogLevel::Error,
                "no animation system is installed; animators stay idle");
        return false;
    }
    data_ = system->controllers().get(context().assets(), controller);
    if (!data_) {
        return false;
    }
    // One value per parameter, in the same order, so an index from findParameter fits both lists.
    // Triggers start unset whatever default the data gives, because only Bool parameters take
    // defaultBool.
    values_.clear();
    for (const AnimatorParameter& p : data_->parameters) {
        values_.push_back({p.defaultFloat, p.type == ParameterType::Bool && p.defaultBool});
    }
    return true;
}

void Animator::start() {
    // A state of 0 or more here means play was called before the start step; that choice and its
    // name are kept.
    if (state_ < 0) {
        stateName.clear(); // a copied object may carry its original's state name
    }
    // When a setter has already loaded the controller this returns at once, so values set before
    // start are not put back to their defaults.
    if (!ensureLoaded()) {
        return;
    }
    // One binding per clip, in clip order, because advance and callEvent index this list with the
    // controller's clip index.
    bindings_.assign(data_->clips.size(), ClipBinding());
    for (std::size_t i = 0; i < data_->clips.size(); ++i) {
        bindings_[i].bind(data_->clips[i], object(), context().assets(), controller);
    }
    bound_ = true;
    reportUnreachableEvents();
}

void Animator::reportUnreachableEvents() {
    const std::filesystem::path file = controllerFile(context().assets(), controller);
    for (const AnimationClip& clip : data_->clips) {
        for (const ClipEvent& event : clip.events) {
            std::string key;
            // The key receives the name of the event member at fault and completes the path in the
            // log line, as in "/clips/punch/events/0/method". Only a bad method means that the
            // event is ignored.
            const std::string problem = eventProblem(event, object(), key);
            if (!problem.empty()) {
                logOnce(eventLogKey(controller, clip, event), LogLevel::Warning,
                        file.string() + ": " + event.where + "/" + key + ": " + problem +
                            (key == "method" ? "; the event is ignored" : ""));
            }
        }
    }
}

int Animator::parameterIndex(const std::string& name, ParameterType type) {
    if (!ensureLoaded()) {
        return -1; // no controller: the reason was logged when it was looked for
    }
    const int index = data_->findParameter(name);
    if (index >= 0 && data_->parameters[static_cast<std::size_t>(index)].type == type) {
        return index;
    }
    const std::string problem =
        index < 0 ? std::string("has no parameter '") + name + "'"
                  : std::string("'") + name + "' is a " +
                        parameterTypeName(data_->parameters[static_cast<std::size_t>(index)].type) +
                        " parameter, not a " + parameterTypeName(type);
    logOnce("animator-parameter|" + controller + "|" + name, LogLevel::Warning,
            "animation controller '" + controller + "' " + problem + " (used by '" +
                object().path() + "'); ignored");
    return -1;
}

void Animator::setFloat(const std::string& name, float value) {
    const int i = parameterIndex(name, ParameterType::Float);
    if (i >= 0) {
        values_[static_cast<std::size_t>(i)].number = value;
    }
}

void Animator::setBool(const std::string& name, bool value) {
    const int i = parameterIndex(name, ParameterType::Bool);
    if (i >= 0) {
        values_[static_cast<std::size_t>(i)].flag = value;
    }
}

void Animator::setFloat(int id, float value) {
    // Only the range is checked, not the type: a number written to a Bool parameter's slot is not
    // read by its flag conditions.
    if (id >= 0 && static_cast<std::size_t>(id) < values_.size()) {
        values_[static_cast<std::size_t>(id)].number = value;
    }
}

void Animator::setBool(int id, bool value) {
    if (id >= 0 && static_cast<std::size_t>(id) < values_.size()) {
        values_[static_cast<std::size_t>(id)].flag = value;
    }
}

void Animator::setTrigger(const std::string& name) {
    const int i = parameterIndex(name, ParameterType::Trigger);
    if (i >= 0) {
        values_[static_cast<std::size_t>(i)].flag = true;
    }
}

void Animator::resetTrigger(const std::string& name) {
    const int i = parameterIndex(name, ParameterType::Trigger);
    if (i >= 0) {
        values_[static_cast<std::size_t>(i)].flag = false;
    }
}

float Animator::getFloat(const std::string& name) {
    const int i = parameterIndex(name, ParameterType::Float);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].number : 0.0f;
}

bool Animator::getBool(const std::string& name) {
    const int i = parameterIndex(name, ParameterType::Bool);
    return i >= 0 && values_[static_cast<std::size_t>(i)].flag;
}

bool Animator::isTriggerSet(const std::string& name) {
    const int i = parameterIndex(name, ParameterType::Trigger);
    return i >= 0 && values_[static_cast<std::size_t>(i)].flag;
}

const std::string& Animator::currentState() const {
    // The function returns a reference, so the empty result needs a string that outlives the call.
    static const std::string none;
    return state_ >= 0 ? data_->states[static_cast<std::size_t>(state_)].name : none;
}

void Animator::play(const std::string& state) {
    if (!ensureLoaded()) {
        return;
    }
    const int index = data_->findState(state);
    if (index < 0) {
        logOnce("animator-state|" + controller + "|" + state, LogLevel::Warning,
                "animation controller '" + controller + "' has no state '" + state +
                    "' to play (asked by '" + object().path() + "'); ignored");
        return;
    }
    enterState(index);
}

// Entering the state that is already playing restarts it and counts as an entry too. The index
// must be valid and the controller loaded.
void Animator::enterState(int index) {
    state_ = index;
    time_ = 0.0;
    entryPending_ = true;
    ++entries_;
    stateName = data_->states[static_cast<std::size_t>(index)].name;
}

double Animator::normalizedTime() const {
    const int clip = data_->states[static_cast<std::size_t>(state_)].clip;
    if (clip < 0) {
        return 1.0; // a state without a clip has nothing left to play
    }
    // Not wrapped for loops: 5 seconds into a 2 second clip gives 2.5, so an exit time of 0.9 is
    // met from 1.8 seconds on and stays met in later passes.
    return time_ / data_->clips[static_cast<std::size_t>(clip)].length;
}

// All conditions must hold together; a transition with neither conditions nor an exit time is
// ready at once.
bool Animator::transitionReady(const AnimatorTransition& transition) const {
    if (transition.hasExitTime && normalizedTime() < transition.exitTime) {
        return false;
    }
    for (const TransitionCondition& c : transition.conditions) {
        const ParameterValue& v = values_[static_cast<std::size_t>(c.parameter)];
        bool met = false;
        switch (c.kind) {
        case ConditionKind::Greater:
            met = v.number > c.threshold;
            break;
        case ConditionKind::Less:
            met = v.number < c.threshold;
            break;
        case ConditionKind::IsTrue:
        case ConditionKind::TriggerSet:
            met = v.flag;
            break;
        case ConditionKind::IsFalse:
            met = !v.flag;
            break;
        }
        if (!met) {
            return false;
        }
    }
    return true;
}

void Animator::evaluateTransitions() {
    const AnimatorTransition* taken = nullptr;
    // Any-state transitions come before the state's own, and within each list the first ready one
    // wins, so the order in the data is the priority. Without the self check, a lasting condition
    // such as a true Bool would restart its target state every frame.
    for (const AnimatorTransition& t : data_->anyStateTransitions) {
        if ((t.to != state_ || t.canTransitionToSelf) && transitionReady(t)) {
            taken = &t;
            break;
        }
    }
    if (!taken) {
        for (const AnimatorTransition& t :
             data_->stateTransitions[static_cast<std::size_t>(state_)]) {
            if (transitionReady(t)) {
                taken = &t;
                break;
            }
        }
    }
    if (!taken) {
        return;
    }
    // Only the triggers this transition tested are used up; others stay set for later.
    for (const TransitionCondition& c : taken->conditions) {
        if (c.kind == ConditionKind::TriggerSet) {
            values_[static_cast<std::size_t>(c.parameter)].flag = false;
        }
    }
    enterState(taken->to);
}

// For a 2 second clip at 5 seconds, a looping clip is sampled at 1 and any other at 2, where it
// holds its last pose.
float Animator::clipTime(const AnimationClip& clip) const {
    if (clip.loop) {
        return static_cast<float>(std::fmod(time_, static_cast<double>(clip.length)));
    }
    return static_cast<float>(std::min(time_, static_cast<double>(clip.length)));
}

void Animator::advance(float dt) {
    if (!bound_) {
        return;
    }
    if (state_ < 0) {
        enterState(data_->defaultState);
    }
    // Transitions are judged before the clock moves, so exit times see the time reached last
    // frame. The default state, entered just above, can therefore be left before it plays a frame.
    evaluateTransitions();
    const AnimatorState& state = data_->states[static_cast<std::size_t>(state_)];
    const double from = time_;
    time_ += static_cast<double>(dt) * std::max(0.0f, speed) * state.speed;
    const bool includeFrom = entryPending_;
    // Cleared before any event is called: an event that calls play sets it again, and that must
    // last until the next frame for the new state's time-0 events to fire.
    entryPending_ = false;
    if (state.clip < 0) {
        return;
    }
    const AnimationClip& clip = data_->clips[static_cast<std::size_t>(state.clip)];
    // The pose first, so the methods the events call see this frame's values (and can
    // override them).
    bindings_[static_cast<std::size_t>(state.clip)].apply(clipTime(clip));
    // The end time is passed by value, so an event that resets the clock through play does not
    // change the span being checked.
    fireEvents(static_cast<std::size_t>(state.clip), from, time_, includeFrom);
}

void Animator::fireEvents(std::size_t clipIndex, double from, double to, bool includeFrom) {
    const AnimationClip& clip = data_->clips[clipIndex];
    if (clip.events.empty()) {
        return;
    }
    // The start is left out because the previous frame already included it as its end; an event on
    // a frame boundary thus fires once. On entry no earlier frame covered the start, so it counts.
    auto crossed = [&](double at) {
        return (at > from || (includeFrom && at == from)) && at <= to;
    };
    const double length = clip.length;
    long firstPass = 0;
    long lastPass = 0;
    if (clip.loop) {
        // With a 1 second clip going from 0.9 to 1.2, passes 0 and 1 are walked: an event at 0.95
        // fires first, then one at 0.1, which falls at 1.1. Going from 0 to 100.5, the limit
        // raises the first pass from 0 to 85, leaving 16.
        firstPass = static_cast<long>(std::floor(from / length));
        lastPass = static_cast<long>(std::floor(to / length));
        firstPass = std::max(firstPass, lastPass - kMaxPassesPerFrame + 1);
    }
    for (long pass = firstPass; pass <= lastPass; ++pass) {
        const double base = static_cast<double>(pass) * length;
        for (std::size_t i = 0; i < clip.events.size(); ++i) {
            if (crossed(base + clip.events[i].time) && !callEvent(clipIndex, i)) {
                return;
            }
        }
    }
}

bool Animator::callEvent(std::size_t clipIndex, std::size_t index) {
    const AnimationClip& clip = data_->clips[clipIndex];
    const ClipEvent& event = clip.events[index];
    MethodArg arg;
    switch (event.argKind) {
    case ArgKind::None:
        break;
    case ArgKind::Int:
        arg = event.intArg;
        break;
    case ArgKind::Float:
        arg = event.floatArg;
        break;
    case ArgKind::String:
        arg = event.textArg;
        break;
    case ArgKind::Clip:
        arg = bindings_[clipIndex].eventClip(index);
        break;
    }
    // A called method may add components to this object: walk a copy of the list.
    std::vector<Link<Component>> receivers;
    // Links rather than plain pointers, because a method may also remove a component that is still
    // to be called; a link that gives null is skipped.
    for (const auto& c : object().components()) {
        receivers.emplace_back(c.get());
    }
    const unsigned entry = entries_;
    bool received = false;
    for (const Link<Component>& link : receivers) {
        if (Component* c = link.get()) {
            // The call stands left of the "or" so that it is made for every receiver; the other
            // way round, the first success would stop the rest from being called.
            received = TypeRegistry::invoke(*c, event.method, arg) || received;
        }
    }
    if (!received) {
        logOnce(eventLogKey(controller, clip, event), LogLevel::Warning,
                "animation event '" + event.method + "' of clip '" + clip.name + "' (controller '" +
                    controller + "'): no component on '" + object().path() + "' has that method");
    }
    // Comparing entry counts rather than state indices also catches a method that restarts the
    // same state. The remaining components still got this event; only the later events are
    // dropped.
    return entries_ == entry;
}

} // namespace engine
