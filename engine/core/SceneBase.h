// A scene built on another: a scene file may name a "base" scene and say only how it differs,
// so a mode that plays in the fight scene with a few objects more (two players on one device)
// keeps every later change of that scene without a copy of its three thousand lines:
//
//   {"scene": "VersusFight", "base": "GameScene",
//    "set": {"GameManager": {"components": {"GameManager": {"versus": true}}},
//            "Canvas/AttackButton": {"active": false}},
//    "add": {"Canvas": {"children": [...]}},
//    "objects": [...]}
//
// "set" changes objects of the base, found by their path of names from a root: "active",
// "tag", transform values, and components as {"Type": {fields}} ("Type#2" for the second of
// that type), each field replacing the base's (null for a component takes it off); "add" appends
// "children" and "components" to an object; "objects" are new roots after the base's. "nextScenes"
// and "comment" replace the base's when given. The base may not have a base of its own.
//
// The expansion works on the data as read, before repeats are expanded, so the loader, the
// plan of a scene's files and the pictures decoded ahead all read the same scene.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Assets;

/// Replaces a scene file's data that names a "base" by the whole scene it describes; data
/// without one is left as it is. False with `where` (the place in the file) and `what` set
/// when the base cannot be read or a change names no object of it.
bool expandSceneBase(nlohmann::json& data, const Assets& assets, std::string& where,
                     std::string& what);

} // namespace engine
