/*
 * Turns a data file's text into a JSON tree and its numbers into values the engine can use,
 * refusing bad input with a reason instead of an exception. parseDataJson reads the text twice:
 * json::sax_parse first sends its events to DataChecker, which keeps just the open levels and a
 * running cost, and json::parse builds the tree once that pass has succeeded. A check that returns
 * false stops the first pass and leaves the path and reason in the checker. The two number readers
 * test single values of such a tree and share no state with the parser.
 */
#include "engine/core/DataJson.h"

#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace engine {
namespace {

using json = nlohmann::json;

/// Walks the text once before the tree is built, keeping only the path to the current value,
/// so a file that nests a million levels is refused without building (or tearing down) any of
/// it, and a repeated key is named with its path.
class DataChecker : public nlohmann::json_sax<json> {
  public:
    explicit DataChecker(std::size_t treeBudget) : cost_(treeBudget) {}

    std::string where;
    std::string what;

    // value() runs before the charge so that a refusal already names this element's index. A
    // scalar costs 16 bytes, or 32 in a list; {"a":1} adds up to 80 for the object, 97 for the key
    // and 16 for the number, 193 in all.
    bool null() override { return value() && charged(cost_.value(inList())); }
    bool boolean(bool) override { return null(); }
    bool number_integer(number_integer_t) override { return null(); }
    bool number_unsigned(number_unsigned_t) override { return null(); }
    bool number_float(number_float_t, const string_t&) override { return null(); }
    bool string(string_t& text) override {
        return value() && charged(cost_.string(inList(), text.size()));
    }
    bool binary(binary_t&) override { return null(); }

    bool start_object(std::size_t) override { return open(true); }
    bool key(string_t& name) override {
        Level& level = levels_.back();
        // Stored before the duplicate test, because path() ends with this key and has to name the
        // repeated one.
        level.key = name;
        if (!level.keys.insert(name).second) {
            where = path();
            what = "the key '" + name + "' appears twice in one object";
            return false;
        }
        return charged(cost_.key(name.size()));
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception&) override {
        where = path();
        what = "not valid JSON (at byte " + std::to_string(position) + ")";
        return false;
    }

  private:
    struct Level {
        bool isObject = false;
        std::string key;      ///< objects: the key of the current member
        std::size_t next = 0; ///< lists: the index the next element gets
        std::set<std::string> keys;
    };

    /// A value begins: in a list it takes the next index.
    bool value() {
        if (!levels_.empty() && !levels_.back().isObject) {
            ++levels_.back().next;
        }
        return true;
    }

    bool inList() const { return !levels_.empty() && !levels_.back().isObject; }

    bool charged(bool withinBudget) {
        if (!withinBudget) {
            where = path();
            what = "would take more than " + std::to_string(kMaxDataTreeBytes >> 10) +
                   " KiB in memory once read";
        }
        return withinBudget;
    }

    bool open(bool isObject) {
        const bool listed = inList();
        value();
        if (!charged(cost_.container(listed))) {
            return false;
        }
        // Tested before the push, so 64 open levels pass and the 65th is refused.
        if (static_cast<int>(levels_.size()) >= kMaxDataDepth) {
            where = path();
            what = "nested deeper than " + std::to_string(kMaxDataDepth) + " levels";
            return false;
        }
        levels_.push_back({});
        levels_.back().isObject = isObject;
        return true;
    }

    bool close() {
        levels_.pop_back();
        return true;
    }

    std::string path() const {
        std::string out;
        for (const Level& level : levels_) {
            if (level.isObject) {
                out += "/" + level.key;
            } else if (level.next > 0) {
                // value() has already moved `next` past the current element, hence the minus one:
                // inside the fourth element of "objects", `next` is 4 and the path reads
                // /objects/3.
                out += "/" + std::to_string(level.next - 1);
            }
        }
        return out;
    }

    std::vector<Level> levels_;
    JsonTreeCost cost_;
};

} // namespace

// A text as long as the whole limit leaves a budget of 0, so its first value is already refused.
// `out` is not written unless the first pass succeeds.
bool parseDataJson(const std::string& text, json& out, std::string& where, std::string& what) {
    // The text itself stays in memory while its tree is built: both count against the budget.
    DataChecker checker(text.size() < kMaxDataTreeBytes ? kMaxDataTreeBytes - text.size() : 0);
    if (!json::sax_parse(text, &checker, json::input_format_t::json, /*strict=*/true,
                         /*ignore_comments=*/true)) {
        where = checker.where.empty() ? "/" : checker.where;
        what = checker.what.empty() ? "not valid JSON" : checker.what;
        return false;
    }
    out = json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (out.is_discarded()) {
        where = "/";
        what = "not valid JSON";
        return false;
    }
    return true;
}

bool readDataFloat(const json& v, float& out, std::string& why) {
    if (!v.is_number()) {
        why = std::string("expected a number, found ") + v.type_name();
        return false;
    }
    const double d = v.get<double>();
    // NaN compares false with everything, so the range test alone would let it through.
    if (!std::isfinite(d) || std::fabs(d) > kMaxDataNumber) {
        why = "the number " + v.dump() + " is beyond the usable range (±1e6)";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool readDataInt(const json& v, int& out, std::string& why) {
    // A number written 3.0 is stored as a float and is refused here, although its value is whole.
    if (!v.is_number_integer()) {
        why = std::string("expected a whole number, found ") + v.type_name();
        return false;
    }
    // Unsigned values are compared as unsigned: 18446744073709551615 read as a signed 64-bit
    // number would become -1 and pass for an int.
    if (v.is_number_unsigned()
            ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)
            : (v.get<std::int64_t>() < INT_MIN || v.get<std::int64_t>() > INT_MAX)) {
        why = "the whole number " + v.dump() + " is beyond the usable range";
        return false;
    }
    out = static_cast<int>(v.get<std::int64_t>());
    return true;
}

} // namespace engine
