// Reading the game's own data files (voice lines, arenas) after the engine's checks: a value
// that is missing or of the wrong kind throws a DataFault with its JSON path, which the reader
// turns into one error line naming the file.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace game::data {

struct DataFault {
    std::string where; ///< JSON path of the fault ("" is the whole file)
    std::string what;
};

inline void expectObject(const nlohmann::json& v, const std::string& where) {
    if (!v.is_object()) {
        throw DataFault{where, std::string("expected an object, found ") + v.type_name()};
    }
}

/// The value under `key` of an object at `where`, which must be of `kind` (`expected` names it
/// for the error: "a string", "a list").
inline const nlohmann::json& member(const nlohmann::json& object, const char* key,
                                    nlohmann::json::value_t kind, const char* expected,
                                    const std::string& where) {
    expectObject(object, where);
    auto it = object.find(key);
    if (it == object.end()) {
        throw DataFault{where, std::string("missing '") + key + "'"};
    }
    if (it->type() != kind) {
        throw DataFault{where + "/" + key,
                        std::string("expected ") + expected + ", found " + it->type_name()};
    }
    return *it;
}

/// The one-line error of a fault in the file `label`.
inline std::string describe(const std::string& label, const DataFault& fault) {
    return label + ": " + (fault.where.empty() ? "/" : fault.where) + ": " + fault.what;
}

} // namespace game::data
