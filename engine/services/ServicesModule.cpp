/*
 * Registers headless services under their interface types, so callers that ask for the interface
 * need not know which implementation answers.
 */
#include "engine/services/ServicesModule.h"

#include "engine/core/Assets.h"
#include "engine/core/EngineContext.h"
#include "engine/services/HeadlessAppControl.h"
#include "engine/services/HeadlessGameServices.h"
#include "engine/services/HeadlessNumberFormat.h"
#include "engine/services/HeadlessUrlOpener.h"
#include "engine/services/HeadlessVibration.h"
#include "engine/services/HeadlessVideoPlayer.h"

#include <memory>

namespace engine {

void installHeadlessServices(EngineContext& engine) {
    engine.setService<Vibration>(std::make_shared<HeadlessVibration>());
    engine.setService<UrlOpener>(std::make_shared<HeadlessUrlOpener>());
    engine.setService<AppControl>(std::make_shared<HeadlessAppControl>(engine));
    engine.setService<NumberFormat>(std::make_shared<HeadlessNumberFormat>());
    // The player keeps its own copy of the root, so the engine's assets must be set up before this
    // call, and a root changed later would not reach it.
    engine.setService<VideoPlayer>(std::make_shared<HeadlessVideoPlayer>(engine.assets().root()));
    // The recording stand-in; installLocalGameServices swaps in the real local profile.
    engine.setService<GameServices>(std::make_shared<HeadlessGameServices>());
}

} // namespace engine
