/*
 * Decides, as its scene wakes, whether to let that scene run or to load another at once. One
 * stored integer settles it, and the check registered in reflect holds the configured key to names
 * the preference table knows as integers.
 */
#include "game/menus/WelcomeBackRoute.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "game/shell/PrefTable.h"

namespace game {

void WelcomeBackRoute::awake() {
    if (campaignKey.empty() || welcomeScene.empty() ||
        prefs::get(engine().store(), intKeyNamed(campaignKey)) == 0) {
        return; // a new player, or no campaign: the film plays
    }
    // The link is optional, and the new scene is loaded with or without it.
    if (video) {
        video->setActive(false);
    }
    engine::logInfo("start: a campaign is under way; opening " + welcomeScene);
    engine().loadScene(welcomeScene);
}

void WelcomeBackRoute::reflect(engine::TypeBuilder<WelcomeBackRoute> t) {
    t.field("campaignKey", &WelcomeBackRoute::campaignKey)
        .field("welcomeScene", &WelcomeBackRoute::welcomeScene)
        .field("video", &WelcomeBackRoute::video)
        .check(&WelcomeBackRoute::checkKey);
}

bool WelcomeBackRoute::checkKey(const engine::Component& c, const engine::Assets&, std::string& at,
                                std::string& what) {
    const std::string& key = static_cast<const WelcomeBackRoute&>(c).campaignKey;
    at = "campaignKey";
    // An empty key passes, because awake takes it to mean that there is no campaign.
    return key.empty() || checkPrefName(key, PrefKind::Int, what);
}

} // namespace game
