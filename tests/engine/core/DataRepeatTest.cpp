// Lists written as a rule over a table: copies per kept row, values and arithmetic from the
// row, entries placed at the row's own index, and bad repeats refused with their place.
#include "engine/core/DataRepeat.h"

#include "engine/core/Assets.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// Expands lists in which one entry stands for many, driven by rows of a JSON table, and compares
// the result with the list written out by hand. The fixture writes a four-row table and opens an
// asset library on its folder; one helper expects an expansion to succeed and returns the data,
// the other expects a refusal and returns its place and reason as one string. The last test sends
// a repeat through the scene loader, to show that expansion happens on that path too.
class DataRepeatTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(folder_.path() / "data");
        // The gaps in the rows are deliberate. Only Bo has "reserve", so a filter on false must
        // also keep rows that lack the field, and only Bo and Cy have "place".
        std::ofstream(folder_.path() / "data" / "crew.json") << R"j({"crew": [
            {"index": 0, "name": "Ada", "side": "Red"},
            {"index": 1, "name": "Bo", "side": "Blue", "reserve": true, "place": 2},
            {"index": 2, "name": "Cy", "side": "Red", "place": 1},
            {"index": 3, "name": "Di", "side": "Blue"}
        ]})j";
        assets_ = std::make_unique<engine::Assets>(folder_.path());
    }

    // Expansion rewrites the parsed data in place. The check is an EXPECT because gtest's ASSERT
    // macros work only in functions returning void; after a failure the caller still gets the data
    // as it was left.
    json expand(const std::string& text) {
        json data = json::parse(text);
        std::string where, what;
        EXPECT_TRUE(engine::expandDataRepeats(data, *assets_, where, what))
            << where << ": " << what;
        return data;
    }

    // Joins place and reason with ": ", so that an expected text can span both, as in
    // "/list/0/item: the table's row has no 'rank'".
    std::string refusal(const std::string& text) {
        json data = json::parse(text);
        std::string where, what;
        EXPECT_FALSE(engine::expandDataRepeats(data, *assets_, where, what)) << text;
        return where + ": " + what;
    }

    testing_support::TempFolder folder_;
    std::unique_ptr<engine::Assets> assets_;
};

// Bo is filtered out, leaving count 3 and positions 0, 1 and 2, while {index} still gives Di the
// table's own 3. The step is min(50, 200 / 2) = 50, so x runs -100, -50, 0; the inner max avoids
// dividing by zero when one row is kept. Position 1 gives row 0 + 1 / 2 = 0.5. Two kept rows are
// Red and one is Blue, so "widest" is 2 for every copy.
TEST_F(DataRepeatTest, CopiesTheItemForEveryKeptRowAmongTheListsOtherEntries) {
    const json out = expand(R"j({"list": ["first",
        {"forEach": "data/crew.json#/crew", "where": {"reserve": false},
         "widest": {"per": "side"},
         "item": {"name": "Seat{name}", "group": {"=": "widest"}, "picture": "{name|lower}_{side}", "argument": "{index}",
                  "x": {"=": "-100 + position * min(50, 200 / max(count - 1, 1))"},
                  "row": {"=": "floor(position / 2) + (position % 2) / 2"}}},
        "last"]})j");
    const json expected = json::parse(R"j({"list": ["first",
        {"name": "SeatAda", "picture": "ada_Red", "argument": "0", "x": -100, "row": 0, "group": 2},
        {"name": "SeatCy", "picture": "cy_Red", "argument": "2", "x": -50, "row": 0.5, "group": 2},
        {"name": "SeatDi", "picture": "di_Blue", "argument": "3", "x": 0, "row": 1, "group": 2},
        "last"]})j");
    // JSON equality ignores key order and compares whole and fractional numbers by value, so a
    // computed -100.0 matches the -100 written above.
    EXPECT_EQ(out, expected) << out.dump();
}

TEST_F(DataRepeatTest, AtPlacesEachCopyAtItsRowsIndexWithGapsLeftEmpty) {
    const json out = expand(R"j({"buttons": [{"forEach": "data/crew.json#/crew",
        "where": {"side": "Blue"}, "at": "index", "item": "/Button{name}"}],
        "deep": {"inner": [[{"forEach": "data/crew.json#/crew", "where": {"reserve": true},
                             "item": "{name}"}]]}})j");
    // Bo has index 1 and Di index 3, so slots 0 and 2 are filled with null and the list ends at
    // the highest index used.
    EXPECT_EQ(out["buttons"], json::parse(R"j([null, "/ButtonBo", null, "/ButtonDi"])j"));
    EXPECT_EQ(out["deep"]["inner"][0], json::parse(R"j(["Bo"])j"))
        << "repeats are found at any depth";
}

TEST_F(DataRepeatTest, BadRepeatsAreRefusedWithTheirPlace) {
    // Each item is the inside of a repeat, without its braces, and an empty expected text marks
    // the one repeat that must succeed. In the division case all four rows are kept, so count - 4
    // is 0.
    const struct {
        const char* item;
        const char* expected;
    } cases[] = {
        {R"j("forEach": "data/crew.json#/crew", "item": "{rank}")j",
         "/list/0/item: the table's row has no 'rank'"},
        {R"j("forEach": "data/crew.json#/crew", "item": "{name|upper}")j", "only 'lower' is known"},
        {R"j("forEach": "data/crew.json#/crew", "item": "{name")j", "'{' without '}'"},
        {R"j("forEach": "data/crew.json#/crew", "item": {"=": "index / (count - 4)"})j",
         "/list/0/item/=: division by zero"},
        {R"j("forEach": "data/crew.json#/crew", "item": {"=": "name + 1"})j",
         "'name' is not a number"},
        {R"j("forEach": "data/crew.json#/crew", "item": {"=": "(1 + 2"})j", "missing ')'"},
        {R"j("forEach": "data/crew.json#/crew", "at": "side", "item": 1)j",
         "'side' is not a whole number"},
        {R"j("forEach": "data/crew.json#/crew", "at": "position", "item": 1, "where": {"side": "Red"})j",
         ""},
        {R"j("forEach": "data/none.json#/crew", "item": 1)j",
         "/list/0/forEach: cannot read the table data/none.json"},
        {R"j("forEach": "../crew.json", "item": 1)j", "a file inside the asset folder"},
        {R"j("forEach": "data/crew.json#/nobody", "item": 1)j", "has no list at /nobody"},
        {R"j("forEach": "data/crew.json#/crew/0", "item": 1)j", "is not a list"},
        {R"j("forEach": "data/crew.json#/crew")j", "needs an \"item\""},
        {R"j("forEach": "data/crew.json#/crew", "item": 1, "widest": {"where": 1, "per": "side"})j",
         "/list/0/widest: expected"},
        {R"j("forEach": "data/crew.json#/crew", "item": 1, "sort": "name")j",
         "unknown repeat property 'sort'"},
    };
    for (const auto& c : cases) {
        // The fragment becomes the first entry of "list", which is why the expected places begin
        // with /list/0.
        const std::string text = std::string(R"j({"list": [{)j") + c.item + "}]}";
        if (std::string(c.expected).empty()) {
            expand(text); // positions are whole numbers, one per copy: a valid "at"
            continue;
        }
        const std::string error = refusal(text);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.item << "\n" << error;
    }
    // Ada and Di have no "place" and drop out. Bo then has position 0 and goes to slot 2, Cy has
    // position 1 and goes to slot 1, and slot 0 stays null.
    EXPECT_EQ(expand(R"j({"list": [{"forEach": "data/crew.json#/crew", "at": "place",
                                    "item": "{name}{position}"}]})j")["list"],
              json::parse(R"j([null, "Cy1", "Bo0"])j"))
        << "rows without the value are left out, before positions are counted";
    // With no "#" part the whole file is the list. Both rows claim slot 1, and this must be
    // refused, as otherwise one copy would silently replace the other.
    std::ofstream(folder_.path() / "data" / "twice.json") << R"j([{"i": 1}, {"i": 1}])j";
    EXPECT_NE(refusal(R"j({"list": [{"forEach": "data/twice.json", "at": "i", "item": 1}]})j")
                  .find("two rows have the i 1"),
              std::string::npos);
}

TEST_F(DataRepeatTest, ASceneBuiltFromARepeatIsTheSceneWrittenOut) {
    // The loader expands before it builds, so a list field and the objects it links to can
    // both come from the table.
    auto e = testing_support::makeEngine(folder_.path());
    testing_support::loadScene(*e, R"j({"scene": "S", "objects": [
        {"forEach": "data/crew.json#/crew", "item": {"name": "Seat{name}", "position": [{"=": "index * 2"}, 0]}}
    ]})j");
    for (const char* name : {"SeatAda", "SeatBo", "SeatCy", "SeatDi"}) {
        // Stops the test at a missing seat, so the lookup of SeatDi below never dereferences null.
        ASSERT_NE(e->world().find(name), nullptr) << name;
    }
    // Di's index is 3, and 3 * 2 = 6: arithmetic also works on a single number inside a vector.
    EXPECT_FLOAT_EQ(e->world().find("SeatDi")->transform().position.x, 6.0f);
    std::string error;
    EXPECT_FALSE(e->loadSceneText(
        R"j({"scene": "S", "objects": [{"forEach": "data/crew.json#/crew", "item": {"name": "{nick}"}}]})j",
        "bad.json", &error));
    // The place is given in the scene as it was written, inside the repeat's "item", and not as an
    // entry of the expanded list, which its author never sees.
    EXPECT_NE(error.find("bad.json: /objects/0/item/name: the table's row has no 'nick'"),
              std::string::npos)
        << error;
}

} // namespace
