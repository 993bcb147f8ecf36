// The ui module's entry points: its component types (canvas, rectangles, images, buttons, labels)
// and the system that routes pointers and draws the canvases.
#pragma once

namespace engine {

class EngineContext;
class Input;

void registerUiComponents();
/// The UI reads the frame's pointer events from `input`.
void installUiSystem(EngineContext& engine, const Input& input);

} // namespace engine
