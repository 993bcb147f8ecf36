/*
 * Runs one player's fighter choice; which decides the key the pick is stored under. start()
 * gathers the previews from the object's children and, for the second player, reads the first
 * player's pick into taken_. ActivateFighter() records a valid press in x_, after which update()
 * enables the next button and PlayBtn() stores x_ and loads the next scene. Until the first valid
 * press x_ is -1, which keeps both of them from acting.
 */
#include "game/menus/VersusFighterPick.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menus/FighterPreview.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/TintTree.h"

namespace game {

void VersusFighterPick::start() {
    x_ = -1;
    previews_.clear();
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        previews_.emplace_back(object().child(i));
    }
    if (nextBtn) {
        nextBtn->interactable = false;
    }
    if (engine::Object* note = sameFighterNote.get()) {
        note->setActive(false);
    }
    // On the first player's screen -1 matches no valid press, so the note stays hidden there.
    taken_ = which == 2 ? prefs::get(engine().store(), keys::kVersusFighterOne) : -1;
    // The first player's fighter shows in the second player's colour here, as it will fight.
    if (taken_ >= 0 && taken_ < static_cast<int>(previews_.size()) && previews_[taken_]) {
        tintTree(*previews_[taken_], sameFighterTint);
    }
}

void VersusFighterPick::update() {
    if (x_ >= 0 && nextBtn && !nextBtn->interactable) {
        nextBtn->interactable = true;
    }
}

void VersusFighterPick::ActivateFighter(int index) {
    // An index needs both a preview and a card: with 5 previews and 4 cards, a press on 4 is
    // ignored and the earlier pick stands.
    if (index < 0 || index >= static_cast<int>(previews_.size()) ||
        index >= static_cast<int>(fighterDesc.size())) {
        engine::logWarning("VersusFighterPick: no preview or description for fighter " +
                           std::to_string(index) + "; press ignored");
        return;
    }
    // The call is given the previous pick, -1 on the first press, so x_ may change only after it.
    showFighterPreview(previews_, fighterDesc, choosefigherimage.get(), x_, index);
    x_ = index;
    if (engine::Object* note = sameFighterNote.get()) {
        // Set on each accepted press, so moving on to another fighter hides the note again.
        note->setActive(index == taken_);
    }
}

void VersusFighterPick::PlayBtn() {
    // Keeps -1 out of the store even when no next button is linked to block the press.
    if (x_ < 0) {
        return;
    }
    prefs::set(engine().store(), which == 2 ? keys::kVersusFighterTwo : keys::kVersusFighterOne,
               x_);
    engine().loadScene(nextScene);
}

void VersusFighterPick::backBtn() {
    engine().loadScene(backScene);
}

void VersusFighterPick::reflect(engine::TypeBuilder<VersusFighterPick> t) {
    t.field("which", &VersusFighterPick::which)
        .field("fighterDesc", &VersusFighterPick::fighterDesc)
        .field("choosefigherimage", &VersusFighterPick::choosefigherimage)
        .field("nextBtn", &VersusFighterPick::nextBtn)
        .field("sameFighterNote", &VersusFighterPick::sameFighterNote)
        .field("sameFighterTint", &VersusFighterPick::sameFighterTint)
        .field("nextScene", &VersusFighterPick::nextScene)
        .field("backScene", &VersusFighterPick::backScene)
        .method("ActivateFighter", &VersusFighterPick::ActivateFighter)
        .method("PlayBtn", &VersusFighterPick::PlayBtn)
        .method("backBtn", &VersusFighterPick::backBtn);
}

} // namespace game
