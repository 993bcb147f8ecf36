#include "engine/core/Modules.h"

namespace engine {

void installHeadlessServices(Engine&) {}

} // namespace engine
