// A JSON picture of the running game, for bug reports, tools and end-to-end tests: the active
// scene, the device played last and the focused control, every object with its components'
// registered fields, every stored key, and the class-wide fields the game registers.
#pragma once

#include <string>

namespace engine {

class Engine;

/// The dump as indented JSON text.
std::string dumpJson(Engine& engine);
/// Writes the dump to a file; false with a reason on failure.
bool writeDump(Engine& engine, const std::string& file, std::string& error);

} // namespace engine
