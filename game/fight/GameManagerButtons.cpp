// The on-screen button handlers of the match controller. They act on the player's fighter only
// (a versus fight's second player has buttons of their own, VersusMatch, that ask the same of
// the other fighter),
// through the request flags of its controller, which its next physics step turns into
// animations; and on the pause, quit and end-panel objects of the scene.
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Engine.h"
#include "game/fight/CharacterMovement.h"
#include "game/fight/CharacterSounds.h"
#include "game/fight/FightUi.h"
#include "game/fight/GameManager.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/SceneNames.h"

namespace game {
namespace {

/// The fighter's horizontal velocity; a fighter without a body counts as standing.
float horizontalVelocity(const CharacterMovement& fighter) {
    engine::Rigidbody2D* body = fighter.getRigidBody();
    return body ? body->velocity().x : 0.0f;
}

} // namespace

bool GameManager::fightRuns() const {
    return !pause && CharacterSounds::gamestarts && !gameEnd;
}

void GameManager::FistAttackBtn() {
    attackWith(playerMovement());
}

void GameManager::attackWith(CharacterMovement* fighter) {
    if (!fightRuns() || !fighter || fighter->block) {
        return;
    }
    // Attacks start only from a stand: walking or being pushed refuses them.
    if (horizontalVelocity(*fighter) != 0.0f ||
        fighter->StartFistOrLeg < fighter->AttackFistOrLegTime) {
        return;
    }
    if (engine().random().range(0, 7) < 4) {
        fighter->attackfist = true;
    } else {
        fighter->legattack = true;
    }
    fighter->StartFistOrLeg = 0.0f;
}

void GameManager::SpecialAbilityAttackBtn() {
    specialWith(playerMovement());
}

void GameManager::specialWith(CharacterMovement* fighter) {
    if (!fighter || !fighter->specialready || !fightRuns()) {
        return;
    }
    fighter->launchSpecialAttack();
}

void GameManager::BlockOn() {
    blockOnWith(playerMovement());
}

void GameManager::blockOnWith(CharacterMovement* fighter) {
    // Neither the pause nor the opening holds the block back; only a walking fighter cannot
    // raise it.
    if (!gameEnd && fighter && horizontalVelocity(*fighter) == 0.0f) {
        fighter->block = true;
    }
}

void GameManager::BlockOff() {
    blockOffWith(playerMovement());
}

void GameManager::blockOffWith(CharacterMovement* fighter) {
    if (!gameEnd && fighter) {
        fighter->block = false;
    }
}

void GameManager::pauseplayBtn() {
    if (!pause) {
        pause = true;
        fightui::showPicture(pauseplaybtn, playpause.size() > 0 ? playpause[0] : nullptr);
        if (!fightui::isShown(backButton)) {
            fightui::setShown(backButton, true);
        }
        fightui::setShown(pausetext, true);
        return;
    }
    // The quit question has to be answered before the fight can go on.
    if (fightui::isShown(pauseendpanel)) {
        return;
    }
    pause = false;
    fightui::showPicture(pauseplaybtn, playpause.size() > 1 ? playpause[1] : nullptr);
    fightui::setShown(backButton, false);
    fightui::setShown(pausetext, false);
}

void GameManager::backBtn() {
    if (!fightui::isShown(pauseendpanel)) {
        fightui::setShown(pauseendpanel, true);
    }
}

void GameManager::PauseEndYes() {
    // Nothing is stored: an unfinished campaign fight keeps the time it had.
    engine().loadScene(scenes::kFirstScene);
}

void GameManager::PauseEndNo() {
    fightui::setShown(pauseendpanel, false);
}

void GameManager::RestartBtn() {
    if (completefight) {
        // Everything is read again from the store, so the campaign replays the same fight.
        leaveTo(scenes::kGameScene, ArcadeOrNormal != keys::kNormal);
    }
}

void GameManager::MenuBtn() {
    if (completefight) {
        leaveTo(scenes::kFirstScene, ArcadeOrNormal != keys::kNormal);
    }
}

void GameManager::arcadeMenuBtn() {
    if (completefight) {
        leaveTo(scenes::kArcadeScene, true);
    }
}

void GameManager::leaveTo(const char* scene, bool campaignNotice) {
    fightui::setShown(campaignNotice ? loadingtextarcade : loadingtextnormal, true);
    engine().loadScene(scene);
}

} // namespace game
