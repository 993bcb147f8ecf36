// The audio module's entry points: its component type (audio players) and its frame system, silent
// until a device backend gives it a mixer.
#pragma once

namespace engine {

class EngineContext;

void registerAudioComponents();
void installAudioSystem(EngineContext& engine);

} // namespace engine
