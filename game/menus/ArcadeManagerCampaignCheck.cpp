// The campaign check run on every visit: a completed campaign reports its achievements, keeps
// the record total and offers the complete panel and the restart control; a campaign under
// way offers play, starts the map music and shows the campaign screen due at this stage.
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "engine/ui/Image.h"
#include "game/menus/ArcadeManager.h"
#include "game/menus/IntroScene.h"
#include "game/services/GPGSIds.h"
#include "game/services/PlayServices.h"
#include "game/shell/GameUtils.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/Roster.h"

#include <climits>
#include <cmath>

namespace game {
namespace {

void show(const engine::Link<engine::Object>& object, bool shown) {
    if (object) {
        object->setActive(shown);
    }
}

/// Whether the campaign screen under `key` is still to be shown: anything but 1 counts.
bool screenPending(const engine::Store& store, IntKey key) {
    return !prefs::has(store, key) || prefs::get(store, key) != 1;
}

/// Seconds to whole milliseconds, truncated toward zero; totals no 32-bit score can hold
/// are posted as the largest one.
int milliseconds(float seconds) {
    const float ms = seconds * 1000.0f;
    if (!(ms > static_cast<float>(INT_MIN))) {
        return ms < 0.0f ? INT_MIN : 0;
    }
    if (ms >= static_cast<float>(INT_MAX)) {
        return INT_MAX;
    }
    return static_cast<int>(ms);
}

} // namespace

void ArcadeManager::CheckCampaignProgress() {
    if (fightnumber == keys::kComplete) {
        completedCampaign();
    } else {
        campaignUnderWay();
    }
}

void ArcadeManager::completedCampaign() {
    PlayServices::unlockPresident();
    PlayServices::unlockCampaignAchivement(party);
    PlayServices::unlockCharacterAchivement(
        portraitName(FighterChosen ? FighterChosen->sprite : nullptr));

    engine::Store& store = engine().store();
    const float total = TotalTime();
    // A longer total replaces a shorter one, never the reverse: the record is the first
    // completion's time until a slower one comes along.
    if (!prefs::has(store, keys::kBestScore) || total > prefs::get(store, keys::kBestScore)) {
        prefs::set(store, keys::kBestScore, total);
        postRecord(total);
    }

    if (completeCampaignPanel) {
        const bool acknowledged = prefs::has(store, keys::kCampaignComplete) &&
                                  prefs::get(store, keys::kCampaignComplete) == 1;
        const bool armed = !prefs::has(store, keys::kCampaignComplete) ||
                           prefs::get(store, keys::kCampaignComplete) == 0;
        if (armed || acknowledged) {
            completeCampaignPanel->sprite =
                pictureAt(finishCampaignSprites, democratic() ? 0 : 1, "finishCampaignSprites");
            completeCampaignPanel->object().setActive(armed);
        }
    }
    if (soundOn()) {
        // One music at a time: the campaign-won music is what a finished campaign's map plays
        // on every road, so it takes over from the intro music kept from the launch screen.
        if (IntroScene* intro = IntroScene::instance.get()) {
            intro->endMusic();
        }
        GameUtils::playSoundBackGround(win, audio());
    }
    show(playbtn, false);
    show(restartbtn, true);
}

void ArcadeManager::postRecord(float total) {
    const GPGSIds& ids = GPGSIds::of(engine());
    PlayServices::putscore(democratic() ? ids.leaderboard_leaderboard_for_democratic
                                        : ids.leaderboard_leaderboard_for_republican,
                           milliseconds(total));
}

void ArcadeManager::campaignUnderWay() {
    show(playbtn, true);
    show(restartbtn, false);
    engine::Store& store = engine().store();
    // Entered from the intro screen, whose music plays on: the map starts none of its own.
    if (soundOn() && prefs::get(store, keys::kFirstCampaignScreen) == 0) {
        GameUtils::playSoundBackGround(normal, audio());
    }
    if (fightnumber == keys::kFightKeys[0].name && setFirstScreen()) {
        showScreen(firstScreen.get(), 0, keys::kScreenKeys[0].name);
    } else if (fightnumber == keys::kFightKeys[4].name && setSecondScreen()) {
        showScreen(secondScreen.get(), 1, keys::kScreenKeys[1].name);
        PlayServices::unlockHouseOfRepresentative();
    } else if (fightnumber == keys::kFightKeys[8].name && setThirdScreen()) {
        showScreen(thirdScreen.get(), 2, keys::kScreenKeys[2].name);
        PlayServices::unlockSenate();
    }
}

void ArcadeManager::showScreen(engine::Image* screen, std::size_t picture, const char* name) {
    if (screen) {
        screen->sprite = pictureAt(democratic() ? democraticScreens : republicanScreens, picture,
                                   democratic() ? "democraticScreens" : "republicanScreens");
        screen->object().setActive(true);
    }
    activeScreen = name;
}

bool ArcadeManager::setFirstScreen() const {
    return screenPending(engine().store(), keys::kScreenKeys[0]);
}

bool ArcadeManager::setSecondScreen() const {
    return screenPending(engine().store(), keys::kScreenKeys[1]);
}

bool ArcadeManager::setThirdScreen() const {
    return screenPending(engine().store(), keys::kScreenKeys[2]);
}

void ArcadeManager::onClickedScreenButton() {
    if (activeScreen.empty()) {
        return;
    }
    engine::Image* screens[] = {firstScreen.get(), secondScreen.get(), thirdScreen.get()};
    for (std::size_t i = 0; i < 3; ++i) {
        if (activeScreen != keys::kScreenKeys[i].name) {
            continue;
        }
        prefs::set(engine().store(), keys::kScreenKeys[i], 1);
        if (screens[i]) {
            screens[i]->object().setActive(false);
        }
    }
}

} // namespace game
