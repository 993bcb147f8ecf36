#include "engine/audio/AudioModule.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineContext.h"

namespace engine {

void registerAudioComponents() {
    TypeRegistry::instance().define<AudioSource>("AudioSource");
}

void installAudioSystem(EngineContext& engine) {
    // Silent until a device backend replaces the mixer; the playing state never depends on it.
    engine.addSystem(std::make_unique<AudioSystem>());
}

} // namespace engine
