/*
 * Lets the player choose a fighter by previewing it, then moves on to the opponent screen. The
 * position x starts at -1, meaning no choice; an accepted press sets it, and update() answers by
 * enabling the play button. PlayBtn() stores the choice only in a free fight.
 */
#include "game/menus/ChooseCharacter.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menus/FighterPreview.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/SceneNames.h"

namespace game {

void ChooseCharacter::start() {
    x = -1;
    // The list is rebuilt from this object's children, replacing what the field held, so the order
    // of the children in the scene decides which preview an index means.
    objects.clear();
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        objects.emplace_back(object().child(i));
    }
    if (nextBtn) {
        nextBtn->interactable = false;
    }
    // Read once here; PlayBtn() relies on this copy and does not look at the store again.
    arcadeornormal = prefs::get(engine().store(), keys::kArcadeOrNormal);
}

void ChooseCharacter::update() {
    // The play button wakes up in the frame after the first press and stays usable.
    if (x >= 0 && nextBtn && !nextBtn->interactable) {
        nextBtn->interactable = true;
    }
}

void ChooseCharacter::ActivateFighter(int index) {
    // A button bound to an index the lists do not cover would read past them: ignore it.
    if (index < 0 || index >= static_cast<int>(objects.size()) ||
        index >= static_cast<int>(fighterDesc.size())) {
        engine::logWarning("ChooseCharacter: no preview or description for fighter " +
                           std::to_string(index) + "; press ignored");
        return;
    }
    // x must still hold the former position during this call. Pressing 3 first passes -1 and 3;
    // pressing 5 next passes 3 and 5.
    showFighterPreview(objects, fighterDesc, choosefigherimage.get(), x, index);
    x = index;
}

void ChooseCharacter::PlayBtn() {
    // Guards against a call before any accepted press, whatever the state of the button, so -1 is
    // never stored as a fighter.
    if (x == -1) {
        return;
    }
    if (arcadeornormal == keys::kNormal) {
        prefs::set(engine().store(), keys::kFighterChoose, x);
    }
    engine().loadScene(scenes::kChooseOponent);
}

void ChooseCharacter::backBtn() {
    engine().loadScene(scenes::kFirstScene);
}

void ChooseCharacter::reflect(engine::TypeBuilder<ChooseCharacter> t) {
    t.field("objects", &ChooseCharacter::objects)
        .field("x", &ChooseCharacter::x)
        .field("fighterDesc", &ChooseCharacter::fighterDesc)
        .field("choosefigherimage", &ChooseCharacter::choosefigherimage)
        .field("nextBtn", &ChooseCharacter::nextBtn)
        .field("arcadeornormal", &ChooseCharacter::arcadeornormal)
        .method("ActivateFighter", &ChooseCharacter::ActivateFighter)
        .method("PlayBtn", &ChooseCharacter::PlayBtn)
        .method("backBtn", &ChooseCharacter::backBtn);
}

} // namespace game
