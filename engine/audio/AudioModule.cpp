#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Modules.h"

namespace engine {

void registerAudioComponents() {
    AudioSource::reflect(TypeRegistry::instance().add<AudioSource>("AudioSource"));
}

void installAudioSystem(Engine& engine) {
    // Silent until a device backend replaces the mixer; the playing state never depends on it.
    engine.addSystem(std::make_unique<AudioSystem>());
}

} // namespace engine
