// The services module's entry points: the headless stand-ins of the platform services, recording
// what they are asked.
#pragma once

namespace engine {

class EngineContext;

void installHeadlessServices(EngineContext& engine);

} // namespace engine
