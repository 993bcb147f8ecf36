/*
 * Turns controller JSON into an AnimatorController in which names have become indices, and gives
 * up on the whole file at the first fault. parseFile() loads the text and parseText() runs the
 * four readers on one shared controller. Their order matters: states look up clips, and
 * transitions look up states and parameters, so each reader relies on the lists filled before it.
 * A reader reports a fault through fail(), and parseText() turns the resulting exception into the
 * error string and a null result.
 */
#include "engine/animation/ControllerParser.h"

#include "engine/animation/AnimationJson.h"
#include "engine/core/DataJson.h"
#include "engine/core/FileRead.h"

#include <fstream>
#include <sstream>

namespace engine {
namespace {

using namespace animation_json;

/// Spelled out in files instead of a state name: transitions checked from every state.
const std::string kAnyStateName = "any state";

// Builds the path used in error messages, counting from zero: at("/states", 2) gives "/states/2",
// the third state.
std::string at(const std::string& where, std::size_t index) {
    return where + "/" + std::to_string(index);
}

// A file without clips is accepted, but then any state that names a clip fails in readStates(). A
// clip's name is its key in the object, and its position in the list is the index that states
// store.
void readClips(const json& data, AnimatorController& c) {
    if (!data.contains("clips")) {
        return;
    }
    const json& clips = data.at("clips");
    if (!clips.is_object()) {
        fail("/clips", "expected an object of clips by name");
    }
    for (const auto& item : clips.items()) {
        c.clips.push_back(parseClip(item.value(), item.key(), "/clips/" + item.key()));
    }
}

void readParameters(const json& data, AnimatorController& c) {
    if (!data.contains("parameters")) {
        return;
    }
    const json& list = data.at("parameters");
    if (!list.is_array()) {
        fail("/parameters", "expected a list of parameters");
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = at("/parameters", i);
        const json& p = list[i];
        expectObject(p, where, {"name", "type", "default"});
        AnimatorParameter param;
        param.name = readText(required(p, "name", where), where + "/name");
        // Checked before the parameter is added, so it is compared only with earlier ones. Names
        // must be unique because conditions find their parameter by name.
        if (c.findParameter(param.name) >= 0) {
            fail(where + "/name", "a second parameter named '" + param.name + "'");
        }
        const std::string type = readText(required(p, "type", where), where + "/type");
        if (type == "float") {
            param.type = ParameterType::Float;
            if (p.contains("default")) {
                param.defaultFloat = readNumber(p.at("default"), where + "/default");
            }
        } else if (type == "bool") {
            param.type = ParameterType::Bool;
            if (p.contains("default")) {
                param.defaultBool = readFlag(p.at("default"), where + "/default");
            }
        } else if (type == "trigger") {
            param.type = ParameterType::Trigger;
            // Even a default of false is refused, since the value would have no effect.
            if (p.contains("default")) {
                fail(where + "/default", "a trigger always starts clear");
            }
        } else {
            fail(where + "/type", "expected \"float\", \"bool\" or \"trigger\"");
        }
        c.parameters.push_back(std::move(param));
    }
}

void readStates(const json& data, AnimatorController& c) {
    // At least one state is required because defaultState starts at 0 and must be a valid index.
    const json& list = required(data, "states", "");
    if (!list.is_array() || list.empty()) {
        fail("/states", "expected a non-empty list of states");
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = at("/states", i);
        const json& s = list[i];
        expectObject(s, where, {"name", "clip", "speed", "loop"});
        AnimatorState state;
        state.name = readText(required(s, "name", where), where + "/name");
        // readTransitions() reads this name as "from every state", so a state called that could
        // never be the source of its own transitions.
        if (state.name == kAnyStateName) {
            fail(where + "/name", "'" + kAnyStateName + "' is kept for any-state transitions");
        }
        if (c.findState(state.name) >= 0) {
            fail(where + "/name", "a second state named '" + state.name + "'");
        }
        if (s.contains("clip")) {
            const std::string clip = readText(s.at("clip"), where + "/clip");
            state.clip = c.findClip(clip);
            if (state.clip < 0) {
                fail(where + "/clip", "no clip named '" + clip + "' in /clips");
            }
            // The clip's own setting is only the starting value; "loop" on the state, read further
            // down, overrides it. A looping clip in a state with "loop": false therefore ends up
            // not looping. A state without a clip keeps clip -1 and does not loop unless it says
            // so.
            state.loop = c.clips[static_cast<std::size_t>(state.clip)].loop;
        }
        if (s.contains("speed")) {
            state.speed = readNumber(s.at("speed"), where + "/speed");
            // Zero is accepted; only values below it are refused.
            if (state.speed < 0.0f) {
                fail(where + "/speed", "a state's speed cannot be negative");
            }
        }
        if (s.contains("loop")) {
            state.loop = readFlag(s.at("loop"), where + "/loop");
        }
        c.states.push_back(std::move(state));
    }
    // Gives every state a list, empty or not, because readTransitions() indexes this by state
    // without checking. It has to run after the last state is added.
    c.stateTransitions.resize(c.states.size());
    // Looked up after all states are read, so it may name any of them. When it is left out, the
    // first state in the file is the default.
    if (data.contains("defaultState")) {
        const std::string name = readText(data.at("defaultState"), "/defaultState");
        c.defaultState = c.findState(name);
        if (c.defaultState < 0) {
            fail("/defaultState", "no state named '" + name + "'");
        }
    }
}

// The parameter's type decides which keys are allowed, so the condition kind always suits its
// parameter. For a float, "greater": 0.5 gives Greater with threshold 0.5; for a bool, "is": false
// gives IsFalse; a trigger takes no operator.
TransitionCondition readCondition(const json& v, const AnimatorController& c,
                                  const std::string& where) {
    expectObject(v, where, {"parameter", "greater", "less", "is"});
    const std::string name = readText(required(v, "parameter", where), where + "/parameter");
    TransitionCondition cond;
    cond.parameter = c.findParameter(name);
    if (cond.parameter < 0) {
        fail(where + "/parameter", "no parameter named '" + name + "'");
    }
    const ParameterType type = c.parameters[static_cast<std::size_t>(cond.parameter)].type;
    // Counting catches both a missing operator and two at once: "greater" together with "less"
    // makes 2 and is refused.
    const int operators =
        int(v.contains("greater")) + int(v.contains("less")) + int(v.contains("is"));
    if (type == ParameterType::Trigger) {
        if (operators != 0) {
            fail(where, "'" + name + "' is a trigger: its condition is just {\"parameter\"}");
        }
        cond.kind = ConditionKind::TriggerSet;
    } else if (type == ParameterType::Float) {
        // The count alone is not enough, because a lone "is" also makes 1.
        if (operators != 1 || v.contains("is")) {
            fail(where, "'" + name + "' is a float: give one of \"greater\" or \"less\"");
        }
        const bool greater = v.contains("greater");
        cond.kind = greater ? ConditionKind::Greater : ConditionKind::Less;
        const char* key = greater ? "greater" : "less";
        cond.threshold = readNumber(v.at(key), where + "/" + key);
    } else {
        if (operators != 1 || !v.contains("is")) {
            fail(where, "'" + name + "' is a bool: give \"is\": true or false");
        }
        cond.kind =
            readFlag(v.at("is"), where + "/is") ? ConditionKind::IsTrue : ConditionKind::IsFalse;
    }
    return cond;
}

void readTransitions(const json& data, AnimatorController& c) {
    if (!data.contains("transitions")) {
        return;
    }
    const json& list = data.at("transitions");
    if (!list.is_array()) {
        fail("/transitions", "expected a list of transitions");
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = at("/transitions", i);
        const json& t = list[i];
        expectObject(t, where, {"from", "to", "conditions", "exitTime", "canTransitionToSelf"});
        AnimatorTransition tr;
        const std::string from = readText(required(t, "from", where), where + "/from");
        if (from != kAnyStateName) {
            tr.from = c.findState(from);
            // This check must stay: findState() returns -1 for an unknown name, which is also the
            // value of kAnyState, so a misspelt state would otherwise become a transition from
            // every state.
            if (tr.from < 0) {
                fail(where + "/from", "no state named '" + from + "'");
            }
        }
        const std::string to = readText(required(t, "to", where), where + "/to");
        // All states are known by now, so a transition may lead to one listed later in the file,
        // or back to the state it starts from.
        tr.to = c.findState(to);
        if (tr.to < 0) {
            fail(where + "/to", "no state named '" + to + "'");
        }
        if (t.contains("conditions")) {
            const json& conds = t.at("conditions");
            if (!conds.is_array()) {
                fail(where + "/conditions", "expected a list of conditions");
            }
            for (std::size_t k = 0; k < conds.size(); ++k) {
                tr.conditions.push_back(readCondition(conds[k], c, at(where + "/conditions", k)));
            }
        }
        if (t.contains("exitTime")) {
            // Kept apart from the value because an exit time of 0 is valid and differs from having
            // none.
            tr.hasExitTime = true;
            tr.exitTime = readNumber(t.at("exitTime"), where + "/exitTime");
            if (tr.exitTime < 0.0f || tr.exitTime > 1.0f) {
                fail(where + "/exitTime", "an exit time is a fraction of the clip, 0 to 1");
            }
        }
        if (t.contains("canTransitionToSelf")) {
            // The key itself is refused on an ordinary transition, even when its value is false.
            if (tr.from != AnimatorTransition::kAnyState) {
                fail(where + "/canTransitionToSelf", "only any-state transitions take this");
            }
            tr.canTransitionToSelf =
                readFlag(t.at("canTransitionToSelf"), where + "/canTransitionToSelf");
        }
        // An empty "conditions" list counts as no conditions, so it needs an exit time too.
        if (tr.conditions.empty() && !tr.hasExitTime) {
            // It would be taken on every frame.
            fail(where, "a transition needs conditions or an exit time");
        }
        if (tr.from == AnimatorTransition::kAnyState) {
            c.anyStateTransitions.push_back(std::move(tr));
        } else {
            // The index is read from `tr` before push_back() moves its contents. Appending keeps
            // file order within each list.
            c.stateTransitions[static_cast<std::size_t>(tr.from)].push_back(std::move(tr));
        }
    }
}

} // namespace

// `name` is stored in the controller, while `label` appears only in error messages. `error` is
// written only on failure, so callers should test the returned pointer and not the string.
std::unique_ptr<AnimatorController> ControllerParser::parseText(const std::string& text,
                                                                const std::string& name,
                                                                const std::string& label,
                                                                std::string& error) {
    auto controller = std::make_unique<AnimatorController>();
    controller->name = name;
    try {
        json data;
        // A syntax error is sent through fail() as well, so it reaches the caller in the same form
        // as a fault in the data.
        if (std::string where, what; !parseDataJson(text, data, where, what)) {
            fail(where, what);
        }
        expectObject(data, "", {"parameters", "states", "defaultState", "transitions", "clips"});
        readClips(data, *controller);
        readParameters(data, *controller);
        readStates(data, *controller);
        readTransitions(data, *controller);
    } catch (const AnimationDataError& e) {
        // A typical result is "door.json: /states/1/clip: no clip named 'open' in /clips". The
        // half-filled controller is freed on return, so callers never see a partial one.
        error = label + ": " + e.where + ": " + e.what;
        return nullptr;
    }
    return controller;
}

std::unique_ptr<AnimatorController> ControllerParser::parseFile(const std::filesystem::path& file,
                                                                const std::string& name,
                                                                std::string& error) {
    std::string text;
    // The reader gets the same `error` string, so a file that cannot be read is reported the same
    // way as one with bad data.
    if (!readWholeFileNamed(file, file_limits::kAnimation, text, error)) {
        return nullptr;
    }
    return parseText(text, name, file.string(), error);
}

} // namespace engine
