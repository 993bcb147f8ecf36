#include "engine/render/RenderModule.h"

#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void registerRenderComponents() {
    auto& registry = TypeRegistry::instance();
    Camera::reflect(registry.add<Camera>("Camera"));
    SpriteRenderer::reflect(registry.add<SpriteRenderer>("SpriteRenderer"));
}

} // namespace engine
