/*
 * Handles the main menu's buttons and the timed lock message. start() sets the first state of the
 * menu and caches whether a campaign is under way, which decides where ArcadeBtn() leads. The ways
 * into a mode write that mode to the store, where later screens read it back. When the free fight
 * is locked, OneVsOneBTN() only raises `onevsoneenabletext`; update() then shows the message,
 * counts its time and hides it again. Opening the exit panel closes the leaderboard panel, and the
 * other way round.
 */
#include "game/menus/FirstSceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/services/AppControl.h"
#include "engine/storage/Store.h"
#include "engine/ui/Button.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/SceneNames.h"

namespace game {
namespace {

void show(const engine::Link<engine::Object>& o, bool shown) {
    if (o) {
        o->setActive(shown);
    }
}

// An empty link counts as not shown, so callers need no check of their own.
bool shown(const engine::Link<engine::Object>& o) {
    return o && o->activeSelf();
}

} // namespace

void FirstSceneManager::start() {
    show(loadingText, false);
    show(leaderbord, true);
    // Without an AppControl service the exit button is left as it is, and YesExitBtn() can then
    // only log an error.
    if (auto* app = engine().service<engine::AppControl>(); app && !app->canQuit()) {
        show(exitbutton, false);
    }
    onevsoneenabletext = false;
    engine::Store& store = engine().store();
    // A missing key and a stored 0 both mean that no campaign is under way. The value is read once
    // here, so a later change in the store counts only from the next start().
    arcadeChosenBool =
        prefs::has(store, keys::kArcadeChosen) && prefs::get(store, keys::kArcadeChosen) != 0;
}

void FirstSceneManager::update() {
    if (!onevsoneenabletext) {
        return;
    }
    show(onevsonetext, true);
    starttextenable += engine().time().deltaTime;
    // With a limit of 5 seconds and frames of 0.5 seconds, the tenth update reaches 5.0 and ends
    // the message. The timer goes back to 0 so that the next message gets its full time.
    if (starttextenable >= textenabletime) {
        onevsoneenabletext = false;
        starttextenable = 0.0f;
        show(onevsonetext, false);
        if (onevsonebutton) {
            onevsonebutton->interactable = true;
        }
    }
}

void FirstSceneManager::ArcadeBtn() {
    if (onevsoneenabletext) {
        // The message goes at once; the one-on-one button stays disabled until the menu is
        // loaded again.
        onevsoneenabletext = false;
        show(onevsonetext, false);
    }
    // Nothing is stored on this path. chosenParty() writes the mode once a party is picked, so
    // closing the panel leaves the store unchanged.
    if (!arcadeChosenBool) {
        show(chooseParty, true);
        return;
    }
    engine::Store& store = engine().store();
    const engine::Store::Batch batch(store);
    prefs::set(store, keys::kArcadeOrNormal, keys::kArcade);
    // The load takes effect at the end of the frame, so the write below still reaches the map.
    engine().loadScene(scenes::kArcadeScene);
    prefs::set(store, keys::kFirstCampaignScreen, 0);
    show(loadingText, true);
}

// Stores the mode, the cleared first-screen mark and the party, then loads the fighter choice. It
// does not set kArcadeChosen; IntroScene::IntroButton() does. Until that value is stored, a return
// to the menu still leads ArcadeBtn() to the party panel.
void FirstSceneManager::chosenParty(std::string party) {
    engine::Store& store = engine().store();
    const engine::Store::Batch batch(store);
    prefs::set(store, keys::kArcadeOrNormal, keys::kArcade);
    prefs::set(store, keys::kFirstCampaignScreen, 0);
    prefs::set(store, keys::kParty, party);
    engine().loadScene(scenes::kChooseCampaignFighter);
    // On a slow link the fighter choice's pictures take a while: the notice and its bar say
    // the tap was taken, where the party panel alone would look dead.
    show(loadingText, true);
}

void FirstSceneManager::closeChoosePartyPanel() {
    show(chooseParty, false);
}

void FirstSceneManager::OneVsOneBTN() {
    engine::Store& store = engine().store();
    // The lock is checked on each press instead of being cached in start(). The mode has to be
    // stored for the screens that follow: ChooseOponent::PlayBtn() does nothing unless it is
    // kNormal.
    if (freeFightOpen(store)) {
        prefs::set(store, keys::kArcadeOrNormal, keys::kNormal);
        engine().loadScene(scenes::kChooseACharacter);
        return;
    }
    // Disabled while the message is up, so that the button cannot be pressed again meanwhile;
    // update() enables it when the time has run out.
    if (onevsonebutton) {
        onevsonebutton->interactable = false;
    }
    onevsoneenabletext = true;
}

void FirstSceneManager::exitBtn() {
    if (shown(leaderAchivPanel)) {
        show(leaderAchivPanel, false);
    }
    if (!shown(exitpanel)) {
        show(exitpanel, true);
    }
}

void FirstSceneManager::YesExitBtn() {
    if (auto* app = engine().service<engine::AppControl>()) {
        app->quit();
    } else {
        // The exit panel is not closed here, so it stays up after this error until NoExitBtn() or
        // openLeaderAchivPanel() hides it.
        engine::logError("main menu: no application control installed; cannot quit");
    }
}

void FirstSceneManager::NoExitBtn() {
    if (shown(exitpanel)) {
        show(exitpanel, false);
    }
}

void FirstSceneManager::AboutUsBtn() {
    engine().loadScene(scenes::kAboutUs);
}

void FirstSceneManager::SettingsBtn() {
    engine().loadScene(scenes::kSettings);
}

void FirstSceneManager::openLeaderAchivPanel() {
    if (shown(exitpanel)) {
        show(exitpanel, false);
    }
    show(leaderAchivPanel, true);
}

void FirstSceneManager::closeLeaderAchivPanel() {
    show(leaderAchivPanel, false);
}

void FirstSceneManager::reflect(engine::TypeBuilder<FirstSceneManager> t) {
    // `starttextenable` is registered as runtime state because it is the running timer's progress;
    // `textenabletime` is the limit it is compared with.
    t.field("exitpanel", &FirstSceneManager::exitpanel)
        .field("exitbutton", &FirstSceneManager::exitbutton)
        .field("onevsonebutton", &FirstSceneManager::onevsonebutton)
        .field("onevsonetext", &FirstSceneManager::onevsonetext)
        .field("leaderAchivPanel", &FirstSceneManager::leaderAchivPanel)
        .field("chooseParty", &FirstSceneManager::chooseParty)
        .field("onevsoneenabletext", &FirstSceneManager::onevsoneenabletext)
        .field("textenabletime", &FirstSceneManager::textenabletime)
        .runtimeState("starttextenable", &FirstSceneManager::starttextenable)
        .field("leaderbord", &FirstSceneManager::leaderbord)
        .field("loadingText", &FirstSceneManager::loadingText)
        .field("arcadeChosenBool", &FirstSceneManager::arcadeChosenBool)
        .method("ArcadeBtn", &FirstSceneManager::ArcadeBtn)
        .method("chosenParty", &FirstSceneManager::chosenParty)
        .method("closeChoosePartyPanel", &FirstSceneManager::closeChoosePartyPanel)
        .method("OneVsOneBTN", &FirstSceneManager::OneVsOneBTN)
        .method("exitBtn", &FirstSceneManager::exitBtn)
        .method("YesExitBtn", &FirstSceneManager::YesExitBtn)
        .method("NoExitBtn", &FirstSceneManager::NoExitBtn)
        .method("AboutUsBtn", &FirstSceneManager::AboutUsBtn)
        .method("SettingsBtn", &FirstSceneManager::SettingsBtn)
        .method("openLeaderAchivPanel", &FirstSceneManager::openLeaderAchivPanel)
        .method("closeLeaderAchivPanel", &FirstSceneManager::closeLeaderAchivPanel);
}

} // namespace game
