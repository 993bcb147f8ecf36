// Small helpers the match components share for the scene objects they drive: showing and
// hiding linked objects, putting a picture on an object, and reading a list at a stored index
// without ever reading past it.
#pragma once

#include "engine/core/Link.h"

#include <cstddef>
#include <string>

namespace engine {
class Object;
struct Sprite;
} // namespace engine

namespace game::fightui {

/// Shows or hides a linked object; nothing when the link is empty.
void setShown(const engine::Link<engine::Object>& object, bool shown);

/// Whether a linked object is shown (its own flag); false when the link is empty.
bool isShown(const engine::Link<engine::Object>& object);

/// Puts a picture on the object's UI image, or on its sprite when it is a world object (the
/// arena is drawn in the world so the fighters stand on its floor band).
void showPicture(const engine::Link<engine::Object>& object, const engine::Sprite* picture);

/// `index` if it lies inside a list of `size` entries, else 0 with one log line naming `what`
/// (a stored index the selection screens never write, from an old or edited store). -1 when
/// the list is empty, so the caller shows nothing.
int listIndex(int index, std::size_t size, const std::string& what);

} // namespace game::fightui
