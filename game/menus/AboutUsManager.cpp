/*
 * Answers the about screen's buttons. termsBtn and rateButton each take their address from the
 * GPGSIds configuration at the press and hand it to open, which passes it to the engine's
 * UrlOpener service; BackToMenu loads the first scene.
 */
#include "game/menus/AboutUsManager.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/services/UrlOpener.h"
#include "game/services/GPGSIds.h"
#include "game/shell/SceneNames.h"

namespace game {

// The second argument only words the log: "store page" gives "about: no store page address
// configured". An empty address returns before the opener is looked up.
void AboutUsManager::open(const std::string& address, const char* what) {
    if (address.empty()) {
        // The configuration was refused when it was read (and logged then).
        engine::logWarning(std::string("about: no ") + what + " address configured");
        return;
    }
    if (auto* opener = engine().service<engine::UrlOpener>()) {
        opener->open(address);
    } else {
        engine::logWarning("about: no address opener installed");
    }
}

void AboutUsManager::BackToMenu() {
    engine().loadScene(scenes::kFirstScene);
}

void AboutUsManager::termsBtn() {
    open(GPGSIds::of(engine()).termsAndConditions, "terms-and-conditions");
}

void AboutUsManager::rateButton() {
    open(GPGSIds::of(engine()).storePage, "store page");
}

void AboutUsManager::reflect(engine::TypeBuilder<AboutUsManager> t) {
    t.method("BackToMenu", &AboutUsManager::BackToMenu)
        .method("termsBtn", &AboutUsManager::termsBtn)
        .method("rateButton", &AboutUsManager::rateButton);
}

} // namespace game
