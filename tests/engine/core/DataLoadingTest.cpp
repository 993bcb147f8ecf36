// Scenes and templates from data: values reach fields, variants override their base, and bad
// data fails with one error naming the file and the path inside it.
#include "Probe.h"
#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "engine/runtime/Dump.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <fstream>
#include <nlohmann/json.hpp>

using engine::Object;
using testing_support::Probe;

namespace {

// Runs JSON scenes and templates through a real engine and checks the objects, the dump and the
// error texts that come out. The fixture writes a base template and a variant of it to a temporary
// folder, then builds the engine on that folder. Tests pass scene text straight to the loader, or
// write a further template and register it by hand before using it. Refused input is judged twice:
// by a fragment of the error, and, for bad scenes in the two table-driven tests, by a world that
// still has no root objects.
void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

class DataLoadingTest : public ::testing::Test {
  protected:
    // The order matters: the component type is registered and both template files are on disk
    // before the engine is made from the folder. Templates that a test writes later are announced
    // with addTemplateFile.
    void SetUp() override {
        Probe::registerOnce();
        // The link "/Arm/Fist" starts at the template's own root, so it can only be resolved
        // inside the object tree being built, not against the scene.
        writeFile(dir.path() / "templates" / "Fighter.json", R"({"template": "Fighter", "root": {
            "tag": "Fighter",
            "components": [{"type": "Probe", "label": "base", "value": 1, "other": "/Arm/Fist"}],
            "children": [{"name": "Arm", "position": [1, 0, 0], "children": [{"name": "Fist"}]}]}})");
        // Keys under "set" and "add" are paths below the root, and the empty key is the root
        // itself. Here the root's value goes from 1 to 7, Arm moves from x 1 to x 2, and Arm gains
        // Glove beside the Fist it inherits.
        writeFile(dir.path() / "templates" / "Tolvek.json",
                  R"({"template": "Tolvek", "base": "Fighter",
            "set": {"": {"components": {"Probe": {"value": 7}}}, "Arm": {"position": [2, 0, 0]}},
            "add": {"Arm": {"children": [{"name": "Glove"}]}}})");
        game = testing_support::makeEngine(dir.path());
    }

    // Declared before the engine because members are destroyed in reverse order: the folder
    // outlives the engine that was built on it.
    testing_support::TempFolder dir;
    std::unique_ptr<engine::Engine> game;
};

TEST_F(DataLoadingTest, AVariantOverridesItsBaseAndItsCopiesLinkInsideThemselves) {
    Object* proto = game->assets().prototype("Tolvek");
    ASSERT_NE(proto, nullptr);
    Object& copy = game->world().instantiate(*proto, {0, 0, 0});
    EXPECT_EQ(copy.name(), "Tolvek(Clone)");
    // The tag is written only in Fighter, so it reaches the copy through the variant.
    EXPECT_EQ(copy.tag(), "Fighter");
    auto* probe = copy.getComponent<Probe>();
    EXPECT_EQ(probe->label, "base") << "values the variant leaves alone come from the base";
    EXPECT_EQ(probe->value, 7);
    EXPECT_EQ(copy.findPath("Arm")->localPosition().x, 2.0f);
    EXPECT_NE(copy.findPath("Arm/Glove"), nullptr);
    // Compares addresses, not names: a link left pointing at the prototype's Fist would have the
    // right name and still fail here.
    EXPECT_EQ(probe->other.get(), copy.findPath("Arm/Fist"))
        << "a copy's inner link points into the copy";
    // Building the variant must work on its own tree. If it edited Fighter's in place, Glove would
    // turn up here and in every later Fighter.
    EXPECT_EQ(game->assets().prototype("Fighter")->findPath("Arm/Glove"), nullptr)
        << "the base is untouched by its variant";
}

TEST_F(DataLoadingTest, SceneValuesReachFieldsAndShowInTheDump) {
    // One scene covers both kinds of link, "@Tolvek" for a template and "/P" for an object in the
    // scene, and an empty entry inside a list of links. The object links to itself, so the link
    // has to resolve to something defined in the same text.
    testing_support::loadScene(*game, R"({"scene": "Lab", "objects": [
        {"name": "P", "position": [1, 2, 3], "scale": [-1, 1, 1],
         "components": [{"type": "Probe", "label": "x", "value": 5, "other": "@Tolvek", "others": [null, "/P"]}]}]})");
    game->store().setInt("ArcadeChosen", 1);
    // A static member belongs to no single object, so the dump has to list it under classFields
    // and not among a component's fields.
    Probe::classWideCounter = 3;
    const auto dump = nlohmann::json::parse(engine::dumpJson(*game));
    EXPECT_EQ(dump["scene"], "Lab");
    const auto& object = dump["objects"][0];
    EXPECT_EQ(object["path"], "/P");
    // A mirrored object has a negative scale, and the sign must survive loading and dumping.
    EXPECT_EQ(object["scale"][0], -1.0);
    const auto& fields = object["components"][0]["fields"];
    EXPECT_EQ(fields["value"], 5);
    // Links are dumped in the notation scenes use, and an empty list entry stays as null, so the
    // entries after it keep their positions.
    EXPECT_EQ(fields["other"], "@Tolvek");
    EXPECT_TRUE(fields["others"][0].is_null());
    EXPECT_EQ(fields["others"][1], "/P");
    EXPECT_EQ(dump["store"][0]["key"], "ArcadeChosen");
    EXPECT_EQ(dump["store"][0]["kind"], "int");
    EXPECT_EQ(dump["classFields"]["Probe.classWideCounter"], 3);
}

TEST_F(DataLoadingTest, BadDataFailsWithOneErrorNamingTheFileAndThePath) {
    struct Case {
        const char* what;
        const char* scene;
        const char* expected; ///< must appear in the error
    };
    // Paths in the errors count list entries from 0. Two numbers are chosen with care: 1e39 is a
    // valid double but lies above the largest float, about 3.4e38, and 4294967306 is 2^32 + 10,
    // which would pass as a harmless 10 if it were cut to 32 bits.
    const Case cases[] = {
        {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "bad.json: /objects/0/components/0/type: unknown component type 'Nope'"},
        {"unknown field",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": 1}]}]})",
         "bad.json: /objects/0/components/0/speed: component 'Probe' has no field 'speed'"},
        {"type mismatch",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "value": "high"}]}]})",
         "/objects/0/components/0/value: expected a whole number"},
        {"link to nothing", R"({"objects": [{"name": "A", "children": [{"name": "B",
            "components": [{"type": "Probe", "others": ["/A", "/Missing"]}]}]}]})",
         "/objects/0/children/0/components/0/others/1: link to nothing"},
        {"unknown template",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "@Ghost"}]}]})",
         "no template 'Ghost'"},
        {"bad vector", R"({"objects": [{"name": "A", "position": [0, "x"]}]})",
         "/objects/0/position/1: expected a number"},
        {"not JSON", "{objects: ", "bad.json: /: not valid JSON"},
        {"number beyond a float", R"({"objects": [{"name": "A", "position": [1e39, 0]}]})",
         "/objects/0/position/0: the number 1e+39 is beyond the usable range"},
        {"mass beyond what physics can use", R"({"objects": [{"name": "A",
            "components": [{"type": "Rigidbody2D", "mass": 3e7}]}]})",
         "/objects/0/components/0/mass: the number 30000000.0 is beyond the usable range"},
        {"whole number beyond an int",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "value": 4294967306}]}]})",
         "/objects/0/components/0/value: the whole number 4294967306 is beyond"},
        {"repeated key", R"({"objects": [{"name": "A", "tag": "x", "name": "B"}]})",
         "/objects/0/name: the key 'name' appears twice in one object"},
        {"next scenes not a list", R"({"nextScenes": "Lab", "objects": []})",
         "bad.json: /nextScenes: expected a list of scene names, found string"},
        {"a next scene not a name", R"({"nextScenes": [3], "objects": []})",
         "bad.json: /nextScenes/0: expected a scene's name, found number"},
        {"an unknown next scene", R"({"nextScenes": ["Nowhere"], "objects": []})",
         "bad.json: /nextScenes/0: no scene named 'Nowhere'"},
    };
    // The cases share one engine, so an object left behind by one refused scene would also show up
    // in the root count of the cases after it.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(game->loadSceneText(c.scene, "bad.json", &error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(game->world().rootCount(), 0u) << c.what << ": nothing of a bad file is built";
    }
}

TEST_F(DataLoadingTest, SizesThatWouldExhaustTheStackOrTheMemoryFailWithAClearError) {
    // Ten thousand nested children once overflowed the stack.
    std::string deep = R"({"objects": [)";
    // Each pass opens an object and its children list, and the next loop closes both. The text is
    // valid JSON, so depth is the only thing to refuse.
    for (int i = 0; i < 10000; ++i) {
        deep += R"({"name": "n", "children": [)";
    }
    for (int i = 0; i < 10000; ++i) {
        deep += "]}";
    }
    deep += "]}";
    // A crowd is its root plus 200 children, 201 objects. Sixty of them make 12,060, over the
    // limit of 10,000, although the scene itself lists only 60 entries: the limit has to count
    // what templates bring in.
    std::string crowdChildren;
    for (int i = 0; i < 200; ++i) {
        crowdChildren += std::string(i ? "," : "") + R"({"name": "c"})";
    }
    writeFile(dir.path() / "templates" / "Crowd.json",
              R"({"template": "Crowd", "root": {"children": [)" + crowdChildren + "]}}");
    game->assets().addTemplateFile("Crowd", dir.path() / "templates" / "Crowd.json");
    std::string crowds;
    for (int i = 0; i < 60; ++i) {
        crowds += std::string(i ? "," : "") + R"({"template": "Crowd"})";
    }
    std::string components;
    // 65 is one more than the 64 components allowed, so this tests the exact edge.
    for (int i = 0; i < 65; ++i) {
        components += std::string(i ? "," : "") + R"({"type": "Probe"})";
    }
    // Within the size limit, but its tree would take about sixteen times the text.
    std::string zeros = "0";
    // Gives 100,000 values in 199,999 characters, about 195 KiB of text. Even at 16 bytes a value
    // the tree needs 1,600,000 bytes, more than the 1,048,576 of 1024 KiB.
    for (int i = 1; i < 100000; ++i) {
        zeros += ",0";
    }
    const struct {
        std::string scene;
        const char* expected;
    } cases[] = {
        {deep, "nested deeper than 64 levels"},
        {R"({"objects": [], "zeros": [)" + zeros + "]}",
         "would take more than 1024 KiB in memory once read"},
        {R"({"objects": [)" + crowds + "]}", "more than 10000 objects in one file"},
        {R"({"objects": [{"name": "A", "components": [)" + components + "]}]}",
         "/objects/0/components: more than 64 components on one object"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(game->loadSceneText(c.scene, "big.json", &error)) << c.expected;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(game->world().rootCount(), 0u);
    }
}

TEST_F(DataLoadingTest, PlayStateShowsInTheDumpButIsNeitherReadFromDataNorCopied) {
    testing_support::loadScene(*game, R"({"scene": "Lab", "objects": [
        {"name": "P", "components": [{"type": "Probe", "value": 5}]}]})");
    Object& original = *game->world().find("P");
    // Changed on the live object, as play would do, so the dump has a value to show that no data
    // file supplied.
    original.getComponent<Probe>()->hits = 3;
    const auto dump = nlohmann::json::parse(engine::dumpJson(*game));
    EXPECT_EQ(dump["objects"][0]["components"][0]["fields"]["hits"], 3);

    // Copies a live scene object instead of a template, which is the case where play state could
    // leak: the original holds 3 hits at this moment.
    auto* copy = game->world().instantiate(original, {0, 0, 0}).getComponent<Probe>();
    EXPECT_EQ(copy->value, 5) << "scene data is copied";
    EXPECT_EQ(copy->hits, 0) << "the copy counts from the start";

    std::string error;
    EXPECT_FALSE(game->loadSceneText(R"({"objects": [{"name": "A",
        "components": [{"type": "Probe", "hits": 2}]}]})",
                                     "bad.json", &error));
    EXPECT_NE(error.find("bad.json: /objects/0/components/0/hits: 'hits' of 'Probe' is kept by "
                         "the game while it runs; data cannot set it"),
              std::string::npos)
        << error;
    // The same ban reached through a variant's "set". The root's empty key is why the expected
    // path has two slashes in a row, "/set//components".
    writeFile(dir.path() / "templates" / "Cheat.json", R"({"template": "Cheat", "base": "Fighter",
        "set": {"": {"components": {"Probe": {"hits": 9}}}}})");
    game->assets().addTemplateFile("Cheat", dir.path() / "templates" / "Cheat.json");
    // Registering the file reports nothing here; the refusal arrives when the prototype is asked
    // for, as null plus the error text.
    EXPECT_EQ(game->assets().prototype("Cheat", &error), nullptr) << "a variant cannot set it";
    EXPECT_NE(error.find("Cheat.json: /set//components/Probe/hits: 'hits' of 'Probe'"),
              std::string::npos)
        << error;
}

TEST_F(DataLoadingTest, ABadTemplateNamesItsOwnFile) {
    writeFile(
        dir.path() / "templates" / "Broken.json",
        R"({"template": "Broken", "root": {"components": [{"type": "Probe", "value": 1.5}]}})");
    game->assets().addTemplateFile("Broken", dir.path() / "templates" / "Broken.json");
    std::string error;
    // The scene is passed as s.json, yet the error must name Broken.json and a path inside it,
    // since that is where the 1.5 has to be corrected. A fraction in a whole-number field is
    // refused, not rounded.
    EXPECT_FALSE(game->loadSceneText(R"({"objects": [{"name": "A", "template": "Broken"}]})",
                                     "s.json", &error));
    EXPECT_NE(error.find("Broken.json: /root/components/0/value: expected a whole number"),
              std::string::npos)
        << error;
}

} // namespace
