#include "engine/core/Modules.h"

namespace engine {

void registerUiComponents() {}

void installUiSystem(Engine&) {}

} // namespace engine
