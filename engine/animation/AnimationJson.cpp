/*
 * Turns JSON values into plain C++ values for the animation parsers, checking the type of each
 * first. Every helper takes the value's path in the file and reports a mismatch through fail,
 * which throws, so a helper that returns has accepted its input.
 */
#include "engine/animation/AnimationJson.h"

#include "engine/core/DataJson.h"
#include "engine/core/HexColour.h"

namespace engine::animation_json {
void fail(const std::string& where, const std::string& what) {
    throw AnimationDataError{where.empty() ? "/" : where, what};
}

void expectObject(const json& v, const std::string& where,
                  std::initializer_list<const char*> allowed) {
    // Comes before the key loop because items() on an array would offer its indices as keys.
    if (!v.is_object()) {
        fail(where, std::string("expected an object, found ") + v.type_name());
    }
    for (const auto& item : v.items()) {
        bool known = false;
        for (const char* key : allowed) {
            known = known || item.key() == key;
        }
        // Only surplus keys are rejected here; an absent key is caught by required.
        if (!known) {
            fail(where + "/" + item.key(), "unknown key '" + item.key() + "'");
        }
    }
}

const json& required(const json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) {
        fail(where, std::string("missing '") + key + "'");
    }
    // Refers into the object itself, so it is valid only while that object lives unchanged.
    return *it;
}

float readNumber(const json& v, const std::string& where) {
    float out = 0.0f;
    if (std::string why; !readDataFloat(v, out, why)) {
        fail(where, why);
    }
    return out;
}

bool readFlag(const json& v, const std::string& where) {
    // Numbers such as 0 and 1 are refused, not converted.
    if (!v.is_boolean()) {
        fail(where, std::string("expected true or false, found ") + v.type_name());
    }
    return v.get<bool>();
}

std::string readText(const json& v, const std::string& where) {
    if (!v.is_string()) {
        fail(where, std::string("expected a string, found ") + v.type_name());
    }
    return v.get<std::string>();
}

Color readColour(const json& v, const std::string& where) {
    if (v.is_string()) {
        Color c;
        if (!parseHexColour(v.get<std::string>(), c)) {
            fail(where, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        }
        return c;
    }
    if (!v.is_array() || v.size() < 3 || v.size() > 4) {
        fail(where, "expected a colour [r, g, b] or [r, g, b, a] (0..1) or \"#rrggbb\"");
    }
    // Alpha starts at 1, so [1, 0.5, 0] is opaque. Each channel adds its index to the path, so a
    // bad green value is reported under "/1".
    Color c{readNumber(v[0], where + "/0"), readNumber(v[1], where + "/1"),
            readNumber(v[2], where + "/2"), 1.0f};
    if (v.size() == 4) {
        c.a = readNumber(v[3], where + "/3");
    }
    return c;
}

} // namespace engine::animation_json
