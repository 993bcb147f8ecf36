// A scene built on another: the base's objects with the changes, additions and new roots the
// variant names, a component taken off by null, and every change that names nothing of the
// base (or a base that cannot be one) refused with its place.
#include "engine/core/SceneBase.h"

#include "engine/core/Assets.h"
#include "support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// Writes a small base scene and a variant of it to a temporary folder and expands further
// variants, given as text, against them.
class SceneBaseTest : public ::testing::Test {
  protected:
    // Root has two A components with a B between them, so a change must pick the right A by its
    // number. Child's A has a second field, y, to show that fields a change does not name are
    // kept.
    void SetUp() override {
        std::filesystem::create_directories(folder_.path() / "scenes");
        std::ofstream(folder_.path() / "scenes" / "Base.json") << R"j({
            "scene": "Base", "nextScenes": ["Base"], "objects": [
            {"name": "Root", "components": [{"type": "A", "x": 1}, {"type": "B"}, {"type": "A", "x": 3}],
             "children": [{"name": "Child", "components": [{"type": "A", "x": 2, "y": 4}]}]},
            {"name": "Second"}]})j";
        // This scene has a base of its own and serves as the one that must be refused when named
        // as a base.
        std::ofstream(folder_.path() / "scenes" / "Variant.json")
            << R"j({"scene": "Variant", "base": "Base", "objects": []})j";
        assets_ = std::make_unique<engine::Assets>(folder_.path());
    }

    // The expansion changes the parsed data in place. If it fails, the place and reason are
    // printed with the test failure.
    json expand(const std::string& text) {
        json data = json::parse(text);
        std::string where, what;
        EXPECT_TRUE(engine::expandSceneBase(data, *assets_, where, what)) << where << ": " << what;
        return data;
    }

    // Joins place and reason as "place: reason", the form in which the expected texts below are
    // written.
    std::string refusal(const std::string& text) {
        json data = json::parse(text);
        std::string where, what;
        EXPECT_FALSE(engine::expandSceneBase(data, *assets_, where, what)) << text;
        return where + ": " + what;
    }

    // Declared before the assets, so the folder is removed only after they are destroyed.
    testing_support::TempFolder folder_;
    std::unique_ptr<engine::Assets> assets_;
};

TEST_F(SceneBaseTest, TheBaseWithTheVariantsChangesAdditionsAndNewRoots) {
    // Plain "A" means the first component of that type and "A#2" the second, counted among the A
    // components and not by position in the list: it is the third entry, whose x goes from 3 to 7.
    // A null takes B off.
    const json out = expand(R"j({"scene": "Mode", "base": "Base", "nextScenes": ["Other"],
        "set": {"Root/Child": {"active": false, "components": {"A": {"x": 5}}},
                "Root": {"components": {"B": null, "A#2": {"x": 7}}}},
        "add": {"Root": {"children": [{"name": "New"}], "components": [{"type": "C"}]}},
        "objects": [{"name": "Third"}]})j");
    // Additions come after what the base has: C after Root's components, New after Child, Third
    // after Second. The variant's own nextScenes replaces the base's list, and the keys base, set
    // and add are gone from the result.
    const json expected = json::parse(R"j({"scene": "Mode", "nextScenes": ["Other"], "objects": [
        {"name": "Root", "components": [{"type": "A", "x": 1}, {"type": "A", "x": 7}, {"type": "C"}],
         "children": [{"name": "Child", "active": false, "components": [{"type": "A", "x": 5, "y": 4}]},
                      {"name": "New"}]},
        {"name": "Second"}, {"name": "Third"}]})j");
    EXPECT_EQ(out, expected) << out.dump(1);

    // Without a base the data is left as it is.
    const json plain = json::parse(R"j({"scene": "P", "objects": [{"name": "X"}]})j");
    EXPECT_EQ(expand(plain.dump()), plain);
}

TEST_F(SceneBaseTest, AChangeThatNamesNothingOfTheBaseIsRefusedWithItsPlace) {
    struct Case {
        const char* variant;
        const char* says;
    };
    // Each case has a single mistake, and the expected text begins with the path of the offending
    // key, down to the component field where there is one.
    for (const Case& c : {
             Case{R"({"base": "Nowhere", "objects": []})", "/base: no scene named 'Nowhere'"},
             Case{R"({"base": "Variant", "objects": []})",
                  "/base: the scene 'Variant' is built on another scene itself"},
             Case{R"({"base": 3})", "/base: expected the name of the scene"},
             Case{R"({"base": "Base", "set": {"Root/Nobody": {}}})",
                  "/set/Root/Nobody: no object at this path in the base"},
             Case{R"({"base": "Base", "set": {"Second": {"components": {"A": {"x": 1}}}}})",
                  "/set/Second/components/A: the object has no such component"},
             Case{R"({"base": "Base", "set": {"Root": {"name": "Renamed"}}})",
                  "/set/Root/name: a change keeps an object's name and children"},
             Case{R"({"base": "Base", "set": {"Root": {"components": {"A": {"type": "B"}}}}})",
                  "/set/Root/components/A/type: a change cannot swap a component's type"},
             Case{R"({"base": "Base", "add": {"Root": {"tag": "x"}}})",
                  "/add/Root/tag: only \"children\" and \"components\" lists can be added"},
             Case{R"({"base": "Base", "remove": {}})", "/remove: unknown scene property 'remove'"},
         }) {
        // A substring match, so the message may say more than the expected part. The second call
        // to refusal runs only when the check fails, to print the message.
        EXPECT_NE(refusal(c.variant).find(c.says), std::string::npos)
            << c.variant << " said: " << refusal(c.variant);
    }
}

} // namespace
