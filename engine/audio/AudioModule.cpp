#include "engine/core/Modules.h"

namespace engine {

void registerAudioComponents() {}

void installAudioSystem(Engine&) {}

} // namespace engine
