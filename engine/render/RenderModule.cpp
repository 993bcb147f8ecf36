#include "engine/core/Modules.h"

namespace engine {

void registerRenderComponents() {}

} // namespace engine
