// The engine's modules, each with one call that registers its component types and one that
// installs its frame system. Keeping the list in one place means a new module is one line
// here, and nothing depends on static initialisers that a linker may drop.
#pragma once

namespace engine {

class Engine;

void registerRenderComponents();    // engine/render: camera, sprites
void registerPhysicsComponents();   // engine/physics: bodies, colliders
void registerAnimationComponents(); // engine/animation: animators
void registerAudioComponents();     // engine/audio: audio players
void registerUiComponents();        // engine/ui: canvas, rectangles, images, buttons, labels

void installPhysicsSystem(Engine& engine);
void installAnimationSystem(Engine& engine);
void installAudioSystem(Engine& engine);
void installUiSystem(Engine& engine);
void installRenderSystem(Engine& engine);
/// The headless stand-ins of the platform services, recording what they are asked.
void installHeadlessServices(Engine& engine);

/// Installs every module's frame system and the headless services (tests, headless runs).
void installEngineSystems(Engine& engine);

} // namespace engine
