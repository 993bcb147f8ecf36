/*
 * Expands repeats in a parsed data tree: a list element with "forEach" is replaced by copies of
 * its "item", one for each table row that passes its filter. Expander walks the tree, loads the
 * tables and picks the rows; instantiate then builds a copy, handing texts to substitute and {"=":
 * ...} objects to Expression, and both look names up through rowValue. Tables are cached for the
 * length of one expandDataRepeats call, and rows are pointers into that cache. A fault anywhere is
 * thrown by fail and caught in expandDataRepeats, which hands back its path and reason.
 */
#include "engine/core/DataRepeat.h"

#include "engine/core/Assets.h"
#include "engine/core/DataJson.h"
#include "engine/core/FileRead.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace engine {
namespace {

using json = nlohmann::json;

/// Thrown inside this file only; the public call turns it into `where` and `what`.
struct RepeatError {
    std::string where;
    std::string what;
};

// Leaves by throwing, so callers need no return after it. An empty path means the root and is
// written "/".
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw RepeatError{where.empty() ? "/" : where, what};
}

/// More copies than any list of the game needs, so a bad table cannot fill the memory.
constexpr std::size_t kMaxCopies = 10000;

/// What one copy may name: the row's values and the copy's place among those kept.
struct Row {
    // Points into a table held by Expander's cache, which has to outlive the row.
    const json* values;
    // Counts from 0 over the kept rows, not over the whole table.
    std::size_t position;
    std::size_t count;
    // 0 when the repeat has no "widest".
    std::size_t widest;
};

json rowValue(const Row& row, const std::string& key, const std::string& where) {
    // The three built-in names are tested first, so they hide table columns of the same name.
    if (key == "position") {
        return row.position;
    }
    if (key == "count") {
        return row.count;
    }
    if (key == "widest") {
        return row.widest;
    }
    const auto it = row.values->find(key);
    if (it == row.values->end()) {
        fail(where, "the table's row has no '" + key + "'");
    }
    return *it;
}

std::string asText(const json& v, const std::string& key, const std::string& where) {
    if (v.is_string()) {
        return v.get<std::string>();
    }
    if (v.is_number_integer() || v.is_number_unsigned()) {
        return std::to_string(v.get<long long>());
    }
    if (v.is_boolean()) {
        return v.get<bool>() ? "true" : "false";
    }
    // Decimals end up here too, as do lists, objects and null: a text placeholder has no rule for
    // how many digits to print.
    fail(where, "'" + key + "' is not a text, a whole number or true/false");
}

/// "{key}" and "{key|lower}" in `text` replaced by the row's values.
std::string substitute(const std::string& text, const Row& row, const std::string& where) {
    // Copies plain stretches and fills placeholders from left to right: "card_{name|lower}" with
    // the name "Ace" gives "card_ace". Every '{' opens a placeholder, so a text cannot hold a
    // literal one; a '}' with no '{' before it is copied as it is.
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        if (open == std::string::npos) {
            out += text.substr(at);
            break;
        }
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos) {
            fail(where, "'{' without '}' in \"" + text + "\"");
        }
        out += text.substr(at, open - at);
        std::string key = text.substr(open + 1, close - open - 1);
        bool lower = false;
        if (const std::size_t bar = key.find('|'); bar != std::string::npos) {
            if (key.substr(bar + 1) != "lower") {
                fail(where, "unknown change '" + key.substr(bar + 1) + "'; only 'lower' is known");
            }
            lower = true;
            key = key.substr(0, bar);
        }
        std::string value = asText(rowValue(row, key, where), key, where);
        if (lower) {
            // The cast to unsigned char matters: std::tolower is undefined for negative values,
            // which the bytes of non-ASCII text have where char is signed.
            for (char& c : value) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
        }
        out += value;
        // Continues after the placeholder in the source text, so braces inside an inserted value
        // are not expanded again.
        at = close + 1;
    }
    return out;
}

/// A small arithmetic over the row's numbers: + - * / %, brackets, floor, min and max.
class Expression {
  public:
    // Keeps references to all three arguments, so the object must not outlive them.
    Expression(const std::string& text, const Row& row, const std::string& where)
        : text_(text), row_(row), where_(where) {}

    // Parses and computes in one pass, by recursive descent: sum calls product, which calls
    // factor, so * / % bind tighter than + and -. With a count of 3, "(position - (count - 1) / 2)
    // * 100" gives -100, 0 and 100, a centred row.
    double evaluate() {
        const double value = sum();
        skipSpace();
        // Text left over means the grammar stopped early: "count 2" fails here with "unexpected
        // '2'".
        if (at_ != text_.size()) {
            error("unexpected '" + text_.substr(at_, 1) + "'");
        }
        if (!std::isfinite(value)) {
            error("the result is not a finite number");
        }
        return value;
    }

  private:
    [[noreturn]] void error(const std::string& why) const {
        fail(where_, why + " in \"" + text_ + "\"");
    }

    void skipSpace() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) {
            ++at_;
        }
    }

    // Skips spaces even when the character does not match, so after a failed take `at_` stands on
    // the next real character.
    bool take(char c) {
        skipSpace();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    // Looping instead of recursing on the right side makes equal operators group from the left: 10
    // - 4 - 3 is 3, not 9.
    double sum() {
        double value = product();
        for (;;) {
            if (take('+')) {
                value += product();
            } else if (take('-')) {
                value -= product();
            } else {
                return value;
            }
        }
    }

    double product() {
        double value = factor();
        for (;;) {
            if (take('*')) {
                value *= factor();
            } else if (take('/')) {
                value /= divisor();
            } else if (take('%')) {
                // fmod keeps the sign of the left side: -7 % 3 is -1, not 2.
                value = std::fmod(value, divisor());
            } else {
                return value;
            }
        }
    }

    double divisor() {
        const double value = factor();
        // Tested before the operation, so the message names the cause; otherwise the result would
        // be an infinity or NaN. Also covers %, and -0.0 compares equal to 0.0.
        if (value == 0.0) {
            error("division by zero");
        }
        return value;
    }

    double factor() {
        // A minus sign applies to the factor right after it, so -2 + 5 is 3.
        if (take('-')) {
            return -factor();
        }
        if (take('(')) {
            const double value = sum();
            if (!take(')')) {
                error("missing ')'");
            }
            return value;
        }
        skipSpace();
        const std::size_t start = at_;
        if (at_ < text_.size() &&
            (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.')) {
            while (at_ < text_.size() &&
                   (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.')) {
                ++at_;
            }
            return std::stod(text_.substr(start, at_ - start));
        }
        while (at_ < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_')) {
            ++at_;
        }
        const std::string name = text_.substr(start, at_ - start);
        if (name.empty()) {
            error(at_ < text_.size() ? "unexpected '" + text_.substr(at_, 1) + "'"
                                     : "the expression ends too soon");
        }
        // Function names are taken before the row is asked, so a column called floor, min or max
        // cannot be used in an expression. For a grid four wide, floor(position / 4) is the line
        // and position % 4 the column: position 5 gives 1 and 1.
        if (name == "floor") {
            if (!take('(')) {
                error("missing '(' after floor");
            }
            const double value = sum();
            if (!take(')')) {
                error("missing ')' after floor");
            }
            return std::floor(value);
        }
        if (name == "min" || name == "max") {
            if (!take('(')) {
                error("missing '(' after " + name);
            }
            const double a = sum();
            if (!take(',')) {
                error("missing ',' in " + name);
            }
            const double b = sum();
            if (!take(')')) {
                error("missing ')' after " + name);
            }
            return name == "min" ? std::min(a, b) : std::max(a, b);
        }
        const json value = rowValue(row_, name, where_);
        if (!value.is_number()) {
            error("'" + name + "' is not a number");
        }
        return value.get<double>();
    }

    const std::string& text_;
    const Row& row_;
    const std::string& where_;
    std::size_t at_ = 0;
};

/// A whole result is written as a whole number, so integer fields take it as before.
json number(double value) {
    // 6 / 2 becomes the integer 3, which readDataInt accepts, while 2.5 stays a decimal. The bound
    // lies just under 2^53, where doubles still hold every whole number exactly and the cast to
    // long long cannot overflow.
    const double whole = std::round(value);
    if (whole == value && std::fabs(whole) < 9.0e15) {
        return static_cast<long long>(whole);
    }
    return value;
}

/// The copy of `item` for one row.
json instantiate(const json& item, const Row& row, const std::string& where) {
    if (item.is_string()) {
        return substitute(item.get_ref<const std::string&>(), row, where);
    }
    if (item.is_array()) {
        json out = json::array();
        for (std::size_t i = 0; i < item.size(); ++i) {
            out.push_back(instantiate(item[i], row, where + "/" + std::to_string(i)));
        }
        return out;
    }
    if (item.is_object()) {
        // An object whose single member is "=" is replaced as a whole by its result; with further
        // members beside it, "=" is copied like any other key.
        if (item.size() == 1 && item.contains("=")) {
            const json& text = item["="];
            if (!text.is_string()) {
                fail(where + "/=", "expected an arithmetic expression as text");
            }
            // The temporary path lives until the end of this full expression, which is long enough
            // for evaluate() to use the reference to it.
            return number(
                Expression(text.get_ref<const std::string&>(), row, where + "/=").evaluate());
        }
        json out = json::object();
        for (const auto& [key, value] : item.items()) {
            // Keys are copied unchanged; placeholders are filled in values alone.
            out[key] = instantiate(value, row, where + "/" + key);
        }
        return out;
    }
    return item;
}

// walk asks this about list elements, so an object with "forEach" that is the root or a member's
// value is not expanded itself.
bool isRepeat(const json& v) {
    return v.is_object() && v.contains("forEach");
}

/// A row is kept when it has every "where" value; a row without the key counts as false.
bool kept(const json& row, const json& where) {
    for (const auto& [key, wanted] : where.items()) {
        const auto it = row.find(key);
        // Thus {"hidden": false} keeps both the rows that say false and those without the key. An
        // empty filter keeps every row.
        const json& value = it == row.end() ? json(false) : *it;
        if (value != wanted) {
            return false;
        }
    }
    return true;
}

class Expander {
  public:
    explicit Expander(const Assets& assets) : assets_(assets) {}

    // Edits `v` in place. `where` is the path in the data as written, before any expansion.
    void walk(json& v, const std::string& where) {
        if (v.is_object()) {
            for (auto& [key, value] : v.items()) {
                walk(value, where + "/" + key);
            }
            return;
        }
        if (!v.is_array()) {
            return;
        }
        bool any = false;
        for (const json& e : v) {
            any = any || isRepeat(e);
        }
        if (!any) {
            for (std::size_t i = 0; i < v.size(); ++i) {
                walk(v[i], where + "/" + std::to_string(i));
            }
            return;
        }
        // A repeat can turn into no element or many, so the list is built anew; the other elements
        // are moved across in their old order.
        json out = json::array();
        for (std::size_t i = 0; i < v.size(); ++i) {
            // Uses the index in the source list, so a fault in a later element is reported where
            // the author of the data finds it, whatever number of copies came before.
            const std::string at = where + "/" + std::to_string(i);
            if (isRepeat(v[i])) {
                for (json& copy : expand(v[i], at)) {
                    // A copy may hold lists with repeats of their own. Their texts were already
                    // filled from the outer row, so an inner "forEach" can name a table through an
                    // outer value, and inner placeholders are looked up in the outer row.
                    walk(copy, at);
                    out.push_back(std::move(copy));
                }
            } else {
                walk(v[i], at);
                out.push_back(std::move(v[i]));
            }
        }
        v = std::move(out);
    }

  private:
    std::vector<json> expand(const json& repeat, const std::string& where) {
        for (const auto& [key, value] : repeat.items()) {
            // Refusing unknown names catches a misspelt "where", which would otherwise keep every
            // row without a word.
            if (key != "forEach" && key != "where" && key != "at" && key != "item" &&
                key != "widest" && key != "comment") {
                fail(where + "/" + key,
                     "unknown repeat property '" + key +
                         "'; the properties are forEach, where, at, widest, item");
            }
        }
        if (!repeat.contains("item")) {
            fail(where, "a repeat needs an \"item\" to copy");
        }
        const json& rows = table(repeat["forEach"], where + "/forEach");
        const json filter = repeat.contains("where") ? repeat["where"] : json::object();
        if (!filter.is_object()) {
            fail(where + "/where", "expected {\"key\": value, ...}");
        }
        std::string atKey;
        if (repeat.contains("at")) {
            if (!repeat["at"].is_string()) {
                fail(where + "/at", "expected the name of a row's whole-number value");
            }
            atKey = repeat["at"].get<std::string>();
        }
        // The rows are chosen in full before the first copy is made, because each copy may ask for
        // the final count.
        std::vector<const json*> chosen;
        for (const json& row : rows) {
            if (!row.is_object()) {
                fail(where + "/forEach", "every row of the table must be an object");
            }
            // A row without a place has no copy in a list of places.
            if (kept(row, filter) && (atKey.empty() || row.contains(atKey))) {
                chosen.push_back(&row);
            }
        }
        std::vector<json> copies;
        const std::size_t widest =
            repeat.contains("widest") ? widestGroup(rows, repeat["widest"], where + "/widest") : 0;
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            const Row row{chosen[i], i, chosen.size(), widest};
            json copy = instantiate(repeat["item"], row, where + "/item");
            if (atKey.empty()) {
                copies.push_back(std::move(copy));
                continue;
            }
            const json slot = rowValue(row, atKey, where + "/at");
            // Checked before the resize below, so a huge slot in a table cannot force a huge list.
            if (!slot.is_number_integer() || slot.get<long long>() < 0 ||
                slot.get<long long>() >= static_cast<long long>(kMaxCopies)) {
                fail(where + "/at", "'" + atKey + "' is not a whole number from 0 to " +
                                        std::to_string(kMaxCopies - 1));
            }
            const auto place = static_cast<std::size_t>(slot.get<long long>());
            if (place >= copies.size()) {
                // Slots may come in any order and leave gaps, which stay null: slots 3, 0 and 1
                // give four elements, with null at index 2.
                copies.resize(place + 1, json(nullptr));
            } else if (!copies[place].is_null()) {
                fail(where + "/at", "two rows have the " + atKey + " " + std::to_string(place));
            }
            copies[place] = std::move(copy);
        }
        // Concerns repeats without "at": the highest slot, 9999, makes a list of exactly 10000.
        if (copies.size() > kMaxCopies) {
            fail(where, "more than " + std::to_string(kMaxCopies) + " copies");
        }
        return copies;
    }

    /// "widest": {"where": {...}, "per": key}: the most rows that `where` keeps with one value
    /// of `per`, so rows of different groups (a party's portraits) can share one spacing.
    static std::size_t widestGroup(const json& rows, const json& spec, const std::string& where) {
        if (!spec.is_object() || !spec.contains("per") || !spec["per"].is_string() ||
            (spec.contains("where") && !spec["where"].is_object())) {
            fail(where, "expected {\"where\": {\"key\": value, ...}, \"per\": \"key\"}");
        }
        const json filter = spec.contains("where") ? spec["where"] : json::object();
        const std::string per = spec["per"].get<std::string>();
        // Works on the whole table with its own filter, apart from the rows chosen for copying.
        // Rows with the `per` values 1, 1, 1, 2, 2 give 3; if no row is kept the result is 0.
        std::map<std::string, std::size_t> sizes;
        std::size_t widest = 0;
        for (const json& row : rows) {
            if (row.is_object() && kept(row, filter)) {
                const auto it = row.find(per);
                // dump() keeps the number 1 and the text "1" in separate groups. Rows without the
                // key share the group "", which no dumped value can equal.
                widest = std::max(widest, ++sizes[it == row.end() ? "" : it->dump()]);
            }
        }
        return widest;
    }

    /// The rows named by "file.json#/pointer", read once per expansion.
    const json& table(const json& name, const std::string& where) {
        if (!name.is_string()) {
            fail(where, "expected \"data/file.json#/list\"");
        }
        const std::string& text = name.get_ref<const std::string&>();
        // "data/roster.json#/heroes" splits into the file data/roster.json and the JSON pointer
        // /heroes. Without a '#' the pointer is empty and the file's root must itself be the list.
        const std::size_t hash = text.find('#');
        const std::string file = text.substr(0, hash);
        const std::string pointer = hash == std::string::npos ? "" : text.substr(hash + 1);
        // Tables are the asset folder's own files: nothing outside it is read.
        if (file.empty() || file[0] == '/' || file.find("..") != std::string::npos) {
            // Joining an absolute path to the asset root would drop the root, and ".." could climb
            // out of it. Any name with two dots in a row is refused.
            fail(where, "expected a file inside the asset folder, found \"" + file + "\"");
        }
        auto cached = files_.find(file);
        if (cached == files_.end()) {
            std::string text;
            if (std::string why;
                !readWholeFile(assets_.dataFile(file), file_limits::kData, text, why)) {
                fail(where, "cannot read the table " + file + ": " + why);
            }
            json data;
            if (std::string at, what; !parseDataJson(text, data, at, what)) {
                // `where` stays the path of the repeat; the path inside the table file goes into
                // the message.
                fail(where, file + ": " + at + ": " + what);
            }
            // Nodes of a std::map do not move, so references returned earlier stay valid as more
            // tables are added. The table is kept as parsed: repeats inside it are not expanded.
            cached = files_.emplace(file, std::move(data)).first;
        }
        const json* rows = &cached->second;
        if (!pointer.empty()) {
            // A malformed pointer and one that leads nowhere both throw a json exception, which
            // the public call does not catch, so it is turned into a RepeatError here.
            try {
                rows = &cached->second.at(json::json_pointer(pointer));
            } catch (const json::exception&) {
                fail(where, file + " has no list at " + pointer);
            }
        }
        if (!rows->is_array()) {
            fail(where, file + (pointer.empty() ? "" : " at " + pointer) + " is not a list");
        }
        return *rows;
    }

    const Assets& assets_;
    std::map<std::string, json> files_;
};

} // namespace

// Data without repeats comes through unchanged. On false, `data` may be partly expanded with
// elements already moved out, so its contents are usable only after true.
bool expandDataRepeats(json& data, const Assets& assets, std::string& where, std::string& what) {
    try {
        Expander(assets).walk(data, "");
    } catch (const RepeatError& e) {
        where = e.where;
        what = e.what;
        return false;
    }
    return true;
}

} // namespace engine
