#include "game/fight/TutorialManager.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "game/fight/FightUi.h"
#include "game/fight/Sounds.h"
#include "game/shell/PrefKeys.h"

namespace game {

bool TutorialManager::tutorialCompleted = false;

namespace {

/// From one tap to the next screen, and from the last tap to the end: a screen's fade-out has
/// that long to take it off the view.
constexpr float kNextScreenDelay = 0.3f;
constexpr float kFinishDelay = 0.2f;

} // namespace

void TutorialManager::awake() {
    audioS = object().getComponent<engine::AudioSource>();
    hideScreens();
    anim1 = anim2 = anim3 = anim4 = false;

    engine::Store& store = engine().store();
    volume = soundSetting(store);

    // Only the campaign's first fight teaches, and only until the tutorial was once finished.
    if (neverTeaches || prefs::get(store, keys::kArcadeOrNormal) != keys::kArcade ||
        prefs::get(store, keys::kFightNumber) != keys::kFightKeys[0].name) {
        tutorialCompleted = true;
    } else {
        tutorialCompleted =
            prefs::has(store, keys::kTutorial) && prefs::get(store, keys::kTutorial) == 1;
    }
    if (tutorialCompleted) {
        return;
    }

    if (volume == keys::kOn) {
        if (engine::AudioSource* audio = audioS.get()) {
            // The fight music, on the tutorial's own player: the match controller starts its
            // own copy only once the fight has begun.
            audio->setLoop(true);
            Sounds* bank = Sounds::instance.get();
            audio->setClip(bank ? bank->background : nullptr);
            audio->play();
        }
    }
    fightui::setShown(screen1, true);
}

void TutorialManager::update() {
    if (tutorialCompleted || !(engine().input().primaryPointerPressed() || enterPressed())) {
        return;
    }
    // Each new press moves one step on at once, without waiting for the next screen to show:
    // a quick second tap already fades the screen that is about to appear.
    if (!anim1) {
        fadeOut(screen1, "TutorialOneFadeOut");
        anim1 = true;
        world().invoke(*this, "screenTwoEnable", kNextScreenDelay);
    } else if (!anim2) {
        fadeOut(screen2, "TutorialTwoFadeOut");
        anim2 = true;
        world().invoke(*this, "screenThreeEnable", kNextScreenDelay);
    } else if (!anim3) {
        fadeOut(screen3, "TutorialThreeFadeOut");
        anim3 = true;
        world().invoke(*this, "screenFourEnable", kNextScreenDelay);
    } else if (!anim4) {
        fadeOut(screen4, "TutorialFourFadeOut");
        anim4 = true;
        world().invoke(*this, "finishTutorial", kFinishDelay);
    }
}

bool TutorialManager::enterPressed() const {
    // Space, pad A and the fight's other keys press the on-screen controls, which counts as a
    // tap already; Enter presses nothing in a fight, so it is asked for here.
    static const engine::KeyCode enter = engine::Input::code("return");
    static const engine::KeyCode keypadEnter = engine::Input::code("keypad enter");
    const engine::Input& input = engine().input();
    return input.keyPressed(enter) || input.keyPressed(keypadEnter);
}

// Quick taps can end the tutorial before a screen's delayed show comes due (the end follows
// the fourth tap by 0.2 s, a screen its tap by 0.3 s): a finished tutorial shows none of its
// screens again.
void TutorialManager::screenTwoEnable() {
    fightui::setShown(screen2, !tutorialCompleted);
}

void TutorialManager::screenThreeEnable() {
    fightui::setShown(screen3, !tutorialCompleted);
}

void TutorialManager::screenFourEnable() {
    fightui::setShown(screen4, !tutorialCompleted);
}

void TutorialManager::finishTutorial() {
    tutorialCompleted = true;
    if (volume == keys::kOn) {
        if (engine::AudioSource* audio = audioS.get()) {
            audio->stop();
        }
    }
    hideScreens();
    prefs::set(engine().store(), keys::kTutorial, 1);
}

void TutorialManager::hideScreens() {
    fightui::setShown(screen1, false);
    fightui::setShown(screen2, false);
    fightui::setShown(screen3, false);
    fightui::setShown(screen4, false);
}

void TutorialManager::fadeOut(const engine::Link<engine::Object>& screen, const char* trigger) {
    // A screen not shown yet keeps the trigger until it is: it then fades as soon as it shows.
    if (engine::Animator* animator = screen ? screen->getComponent<engine::Animator>() : nullptr) {
        animator->setTrigger(trigger);
    }
}

void TutorialManager::reflect(engine::TypeBuilder<TutorialManager> t) {
    t.field("neverTeaches", &TutorialManager::neverTeaches)
        .field("screen1", &TutorialManager::screen1)
        .field("screen2", &TutorialManager::screen2)
        .field("screen3", &TutorialManager::screen3)
        .field("screen4", &TutorialManager::screen4)
        .field("audioS", &TutorialManager::audioS)
        .field("volume", &TutorialManager::volume)
        .staticField("tutorialCompleted", &TutorialManager::tutorialCompleted)
        .field("anim1", &TutorialManager::anim1)
        .field("anim2", &TutorialManager::anim2)
        .field("anim3", &TutorialManager::anim3)
        .field("anim4", &TutorialManager::anim4)
        .method("screenTwoEnable", &TutorialManager::screenTwoEnable)
        .method("screenThreeEnable", &TutorialManager::screenThreeEnable)
        .method("screenFourEnable", &TutorialManager::screenFourEnable)
        .method("finishTutorial", &TutorialManager::finishTutorial);
}

} // namespace game
