/*
 * Builds the state modules share and numbers the interfaces whose slots index the system and
 * service tables.
 */
#include "engine/core/EngineContext.h"

#include "engine/core/Assets.h"

namespace engine {

std::size_t EngineContext::nextInterfaceSlot() {
    static std::size_t taken = 0;
    return taken++;
}

// The parameter is moved from first, so later members read `config_`, which must stay declared
// before them.
EngineContext::EngineContext(EngineConfig config, Engine& engine)
    : config_(std::move(config)), engine_(engine), random_(config_.seed),
      assets_(std::make_unique<Assets>(config_.assetDir)), world_(std::make_unique<World>(this)) {}

// Defined here because deleting `assets_` needs the complete Assets type.
EngineContext::~EngineContext() = default;

bool EngineContext::assetPresent(const std::filesystem::path&) const {
    return true;
}

EngineSystem& EngineContext::addSystem(std::unique_ptr<EngineSystem> system) {
    systems_.push_back(std::move(system));
    return *systems_.back();
}

} // namespace engine
