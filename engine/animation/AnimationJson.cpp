#include "engine/animation/AnimationJson.h"

namespace engine::animation_json {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

void fail(const std::string& where, const std::string& what) {
    throw AnimationDataError{where.empty() ? "/" : where, what};
}

void expectObject(const json& v, const std::string& where,
                  std::initializer_list<const char*> allowed) {
    if (!v.is_object()) {
        fail(where, std::string("expected an object, found ") + v.type_name());
    }
    for (const auto& item : v.items()) {
        bool known = false;
        for (const char* key : allowed) {
            known = known || item.key() == key;
        }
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
    return *it;
}

float readNumber(const json& v, const std::string& where) {
    if (!v.is_number()) {
        fail(where, std::string("expected a number, found ") + v.type_name());
    }
    return v.get<float>();
}

bool readFlag(const json& v, const std::string& where) {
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
        const std::string s = v.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
            fail(where, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        }
        float parts[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            const int hi = hexDigit(s[1 + i * 2]);
            const int lo = hexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0) {
                fail(where, "bad hex digit in colour");
            }
            parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return {parts[0], parts[1], parts[2], parts[3]};
    }
    if (!v.is_array() || v.size() < 3 || v.size() > 4) {
        fail(where, "expected a colour [r, g, b] or [r, g, b, a] (0..1) or \"#rrggbb\"");
    }
    Color c{readNumber(v[0], where + "/0"), readNumber(v[1], where + "/1"),
            readNumber(v[2], where + "/2"), 1.0f};
    if (v.size() == 4) {
        c.a = readNumber(v[3], where + "/3");
    }
    return c;
}

} // namespace engine::animation_json
