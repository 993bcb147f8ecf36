#include "game/menus/WelcomeBackRoute.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"

namespace game {

void WelcomeBackRoute::awake() {
    if (campaignKey.empty() || welcomeScene.empty() || engine().store().getInt(campaignKey) == 0) {
        return; // a new player, or no campaign: the film plays
    }
    if (video) {
        video->setActive(false);
    }
    engine::logInfo("start: a campaign is under way; opening " + welcomeScene);
    engine().loadScene(welcomeScene);
}

void WelcomeBackRoute::reflect(engine::TypeBuilder<WelcomeBackRoute> t) {
    t.field("campaignKey", &WelcomeBackRoute::campaignKey)
        .field("welcomeScene", &WelcomeBackRoute::welcomeScene)
        .field("video", &WelcomeBackRoute::video);
}

} // namespace game
