/*
 * Watches the match controller every frame and reacts once to each of two moments: the right-hand
 * fighter being there, which may recolour it, and the fight being decided, which fills and opens
 * the end panel. The second player's buttons go straight to the controller, which is handed the
 * right-hand fighter's movement as the one to act. The end panel's buttons leave through leaveTo,
 * which does nothing until showEnd has set shown_.
 */
#include "game/fight/VersusMatch.h"

#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/fight/CharacterMovement.h"
#include "game/fight/FightUi.h"
#include "game/fight/GameManager.h"
#include "game/shell/TintTree.h"

namespace game {

void VersusMatch::update() {
    GameManager* m = manager.get();
    if (!m) {
        return;
    }
    // Waits until the controller has its right-hand fighter; dressed_ then keeps the tint from
    // being applied again on later frames.
    if (!dressed_ && m->ai) {
        dressSecondFighter();
    }
    if (!shown_ && m->completefight) {
        showEnd();
    }
}

void VersusMatch::dressSecondFighter() {
    dressed_ = true;
    GameManager& m = *manager;
    // The same fighter on both sides: the right-hand one wears another colour, so each player
    // can tell which is theirs.
    if (m.player && m.ai && m.player->name() == m.ai->name()) {
        tintTree(*m.ai, sameFighterTint);
        if (m.aiPic) {
            tintTree(*m.aiPic, sameFighterTint);
        }
    }
}

void VersusMatch::showEnd() {
    shown_ = true;
    // Any value other than "ai", even an empty one, counts as a win for the left-hand player.
    const bool secondWon = GameManager::winner == "ai";
    if (engine::Text* label = winnerLabel.get()) {
        const std::size_t at = secondWon ? 1 : 0;
        // With a single entry in winnerTexts and a win on the right, 1 < 1 fails and the label
        // keeps the text it has.
        if (at < winnerTexts.size()) {
            label->text = winnerTexts[at];
        }
    }
    GameManager& m = *manager;
    const engine::Link<engine::Object>& portrait = secondWon ? m.aiPic : m.playerPic;
    if (auto* shown = portrait ? portrait->getComponent<engine::Image>() : nullptr) {
        if (engine::Image* image = winnerPortrait.get()) {
            // Sprite and colour are copied together, so a colour set on the top bar's portrait
            // image shows on the panel too.
            image->sprite = shown->sprite;
            image->color = shown->color;
        }
    }
    fightui::setShown(panel, true);
}

void VersusMatch::SecondAttackBtn() {
    if (GameManager* m = manager.get()) {
        m->attackWith(m->aiMovement());
    }
}

void VersusMatch::SecondSpecialBtn() {
    if (GameManager* m = manager.get()) {
        m->specialWith(m->aiMovement());
    }
}

void VersusMatch::SecondBlockOn() {
    if (GameManager* m = manager.get()) {
        m->blockOnWith(m->aiMovement());
    }
}

void VersusMatch::SecondBlockOff() {
    if (GameManager* m = manager.get()) {
        m->blockOffWith(m->aiMovement());
    }
}

void VersusMatch::RematchBtn() {
    // The same scene again reads the same picks.
    leaveTo(engine().activeSceneName());
}

void VersusMatch::FightersBtn() {
    leaveTo(fightersScene);
}

void VersusMatch::MenuBtn() {
    leaveTo(menuScene);
}

void VersusMatch::leaveTo(const std::string& scene) {
    // An undecided fight or an empty scene name stops here, before the loading notice, so the
    // notice never stays up with no scene on its way.
    if (!shown_ || scene.empty()) {
        return;
    }
    fightui::setShown(loading, true);
    engine().loadScene(scene);
}

void VersusMatch::reflect(engine::TypeBuilder<VersusMatch> t) {
    t.field("manager", &VersusMatch::manager)
        .field("panel", &VersusMatch::panel)
        .field("winnerLabel", &VersusMatch::winnerLabel)
        .field("winnerPortrait", &VersusMatch::winnerPortrait)
        .field("winnerTexts", &VersusMatch::winnerTexts)
        .field("loading", &VersusMatch::loading)
        .field("fightersScene", &VersusMatch::fightersScene)
        .field("menuScene", &VersusMatch::menuScene)
        .field("sameFighterTint", &VersusMatch::sameFighterTint)
        .method("SecondAttackBtn", &VersusMatch::SecondAttackBtn)
        .method("SecondSpecialBtn", &VersusMatch::SecondSpecialBtn)
        .method("SecondBlockOn", &VersusMatch::SecondBlockOn)
        .method("SecondBlockOff", &VersusMatch::SecondBlockOff)
        .method("RematchBtn", &VersusMatch::RematchBtn)
        .method("FightersBtn", &VersusMatch::FightersBtn)
        .method("MenuBtn", &VersusMatch::MenuBtn);
}

} // namespace game
