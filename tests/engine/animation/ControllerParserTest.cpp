/*
 * Feeds controller JSON straight to the parser, without an engine or files, and checks both
 * outcomes. Good text must yield a controller whose names have been resolved to indices and whose
 * transitions are sorted by source. Bad text must yield null and an error that starts with the
 * file path and then gives the JSON path of the offending value. Both tests go through one helper
 * that supplies a fixed path, so the expected error prefix is known.
 */
#include "engine/animation/ControllerParser.h"

#include "tests/engine/animation/AnimationTestSupport.h"

#include <gtest/gtest.h>

namespace {

using engine::ControllerParser;

// Registers the probe component first, because curves may name a component and its fields, and the
// cases with AnimProbe curves need that type to be known to get as far as the field or key check.
// Returns null on failure, with the reason in `error`.
std::unique_ptr<engine::AnimatorController> parse(const std::string& text, std::string& error) {
    animation_testing::AnimProbe::registerOnce();
    return ControllerParser::parseText(text, "t", "animations/t.json", error);
}

TEST(ControllerParser, ReadsStatesTransitionsAndClips) {
    std::string error;
    auto c = parse(R"json({
        "parameters": [{"name": "Walk", "type": "float", "default": 0.5},
                       {"name": "Block", "type": "bool", "default": true},
                       {"name": "Hit", "type": "trigger"}],
        "defaultState": "Walk",
        "states": [{"name": "Idle", "clip": "idle"},
                   {"name": "Walk", "clip": "idle", "speed": 2, "loop": false}],
        "transitions": [
            {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walk", "less": 0.1}]},
            {"from": "any state", "to": "Idle", "conditions": [{"parameter": "Hit"}], "exitTime": 0.5}],
        "clips": {"idle": {"length": 2, "loop": true,
            "events": [{"time": 1.5, "method": "b"}, {"time": 0.5, "method": "a"}]}}})json",
                   error);
    ASSERT_TRUE(c) << error;
    // The default state is stored as an index into the states: "Walk" is the second entry, so 1.
    EXPECT_EQ(c->defaultState, 1);
    EXPECT_EQ(c->parameters[0].defaultFloat, 0.5f);
    EXPECT_TRUE(c->parameters[1].defaultBool);
    EXPECT_TRUE(c->states[0].loop);  // from the clip
    EXPECT_FALSE(c->states[1].loop); // the state's own choice wins
    EXPECT_EQ(c->states[1].speed, 2.0f);
    // Transitions from "any state" are kept in a list of their own, while the rest are grouped by
    // the index of their source state. Walk's transition is therefore found under
    // stateTransitions[1]. The sizes are asserted first, since indexing an empty list would crash
    // the test run.
    ASSERT_EQ(c->anyStateTransitions.size(), 1u);
    EXPECT_TRUE(c->anyStateTransitions[0].hasExitTime);
    ASSERT_EQ(c->stateTransitions[1].size(), 1u);
    EXPECT_EQ(c->stateTransitions[1][0].conditions[0].kind, engine::ConditionKind::Less);
    EXPECT_EQ(c->clips[0].events[0].method, "a"); // events sorted by time
}

// Each case breaks one rule in an otherwise small document, so the path in the error can be traced
// by hand. With keys [[0.5, 1], [0.2, 2]] the second key goes back in time: key index 1, element 0
// for its time, giving "/keys/1/0". An error about a key's value points at element 1 instead, as
// with the two-number colour at "/keys/0/1".
TEST(ControllerParser, BadDataNamesTheFileAndTheJsonPath) {
    struct Case {
        const char* text;
        // Text that must appear somewhere in the error: the JSON path, in some cases with the
        // start of the message. Paths count array entries from 0.
        const char* where;
    };
    const std::string states = R"("states": [{"name": "Idle"}])";
    const Case cases[] = {
        {"{\"states\": [", "/states: not valid JSON"},
        {"{}", "/: missing 'states'"},
        {R"({"states": [{"name": "Idle", "clip": "nope"}]})", "/states/0/clip"},
        {R"({"states": [{"name": "Idle", "speeed": 2}]})", "/states/0/speeed: unknown key"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "/states/1/name"},
        {R"({"defaultState": "B", "states": [{"name": "A"}]})", "/defaultState"},
        {R"({"parameters": [{"name": "P", "type": "int"}], "states": [{"name": "A"}]})",
         "/parameters/0/type"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
            "conditions": [{"parameter": "Nope"}]}]})",
         "/transitions/0/conditions/0/parameter"},
        {R"({"parameters": [{"name": "W", "type": "float"}], "states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "W", "is": true}]}]})",
         "/transitions/0/conditions/0: 'W' is a float"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "/transitions/0: a transition needs conditions or an exit time"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "exitTime": 1.5}]})",
         "/transitions/0/exitTime"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "exitTime": 1,
            "canTransitionToSelf": true}]})",
         "/transitions/0/canTransitionToSelf"},
        {R"({"states": [{"name": "A"}], "clips": {"c": {"length": 0}}})", "/clips/c/length"},
        {R"({"states": [{"name": "A"}], "clips": {"c": {"length": 1, "curves": [
            {"property": "rotation.y", "keys": [[0, 1]]}]}}})",
         "/clips/c/curves/0/property"},
        {R"({"states": [{"name": "A"}], "clips": {"c": {"length": 1, "curves": [
            {"property": "rotation.z", "keys": [[0.5, 1], [0.2, 2]]}]}}})",
         "/clips/c/curves/0/keys/1/0: keys must be in time order"},
        {R"({"states": [{"name": "A"}], "clips": {"c": {"length": 1, "curves": [
            {"property": "shown", "keys": [[0, 1]]}]}}})",
         "/clips/c/curves/0/keys/0/1: expected true or false"},
        {R"({"states": [{"name": "A"}], "clips": {"c": {"length": 1, "curves": [
            {"component": "AnimProbe", "field": "tint", "keys": [[0, [1, 2]]]}]}}})",
         "/clips/c/curves/0/keys/0/1: expected a colour"},
        {R"({"states": [{"name": "A"}], "clips": {"c": {"length": 1, "curves": [
            {"component": "AnimProbe", "field": "triggerInUpdate", "keys": [[0, "x"]]}]}}})",
         "/clips/c/curves/0/field: AnimProbe.triggerInUpdate is a string field"},
        {R"({"states": [{"name": "A"}], "clips": {"c": {"length": 1, "events": [
            {"time": 2, "method": "m"}]}}})",
         "/clips/c/events/0/time"},
        {R"({"states": [{"name": "A"}], "clips": {"c": {"length": 1, "events": [
            {"time": 0, "method": "m", "int": 1, "string": "s"}]}}})",
         "/clips/c/events/0: an event takes at most one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh string for each case, so that a message left by an earlier one cannot satisfy
        // the checks.
        std::string error;
        EXPECT_FALSE(parse(c.text, error));
        // Searching backwards from position 0 can match only at the start, which makes this a
        // "starts with" test. The path and message that follow are looked for anywhere in the
        // text.
        EXPECT_EQ(error.rfind("animations/t.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
    }
}

} // namespace
