// The render module's entry points: its component types (camera, sprites) and the drawing system
// with the screenshot service.
#pragma once

namespace engine {

class EngineContext;

void registerRenderComponents();
void installRenderSystem(EngineContext& engine);

} // namespace engine
