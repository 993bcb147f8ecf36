#include "engine/core/Modules.h"

namespace engine {

void registerRenderComponents() {}

void install : System(Engine&) {}

} // namespace engine
