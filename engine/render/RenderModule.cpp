/*
 * Adds the camera and sprite component types to the shared type registry under the names "Camera"
 * and "SpriteRenderer".
 */
#include "engine/render/RenderModule.h"

#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void registerRenderComponents() {
    auto& registry = TypeRegistry::instance();
    registry.define<Camera>("Camera");
    registry.define<SpriteRenderer>("SpriteRenderer");
}

} // namespace engine
