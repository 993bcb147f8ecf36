/*
 * Turns presses on the opponent roster into a stored choice. start() prepares what the rest relies
 * on: nothing pressed, the previews collected from the object's children and, in the normal mode,
 * the player's own index in `m`. ActivateFighter() then moves `x`, update() reacts by enabling the
 * play button, and PlayBtn() writes `x` to the store before it asks for the next screen.
 */
#include "game/menus/ChooseOponent.h"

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

void ChooseOponent::start() {
    x = -1;
    // Emptied first so that a second run does not append the children twice. Position i has to
    // match roster index i, so the order of the children matters.
    objects.clear();
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        objects.emplace_back(object().child(i));
    }
    arcadeOrNormal = prefs::get(engine().store(), keys::kArcadeOrNormal);
    if (arcadeOrNormal == keys::kNormal) {
        m = prefs::get(engine().store(), keys::kFighterChoose);
        // The range is tested before indexing, so a stored -1 or an index past the list gives null
        // and ends in the warning.
        engine::Object* button =
            m >= 0 && m < static_cast<int>(buttons.size()) ? buttons[m].get() : nullptr;
        if (button && button->childCount() > 0) {
            button->child(0)->setActive(true);
        } else {
            // A stored fighter this screen has no button for: nothing to mark as taken.
            engine::logWarning("ChooseOponent: no fighter button with a taken marker for "
                               "stored fighter " +
                               std::to_string(m));
        }
    }
    if (nextBtn) {
        nextBtn->interactable = false;
    }
}

void ChooseOponent::update() {
    if (x >= 0 && nextBtn && !nextBtn->interactable) {
        nextBtn->interactable = true;
    }
}

void ChooseOponent::ActivateFighter(int index) {
    if (index == m) {
        return; // the player's own fighter is taken
    }
    if (index < 0 || index >= static_cast<int>(objects.size()) ||
        index >= static_cast<int>(fighterDesc.size())) {
        engine::logWarning("ChooseOponent: no preview or description for fighter " +
                           std::to_string(index) + "; press ignored");
        return;
    }
    // `x` still holds the previous press here and names the preview to hide: after 1, pressing 3
    // hides 1 and shows 3. The first press passes -1, which hides nothing.
    showFighterPreview(objects, fighterDesc, choosefigherimage.get(), x, index);
    x = index;
}

void ChooseOponent::PlayBtn() {
    // Without a press, or outside the normal mode, nothing is stored and no scene loads.
    if (x == -1 || arcadeOrNormal != keys::kNormal) {
        return;
    }
    prefs::set(engine().store(), keys::kFighterOponent, x);
    engine().loadScene(scenes::kChooseBackground);
}

void ChooseOponent::backBtn() {
    engine().loadScene(scenes::kChooseACharacter);
}

void ChooseOponent::reflect(engine::TypeBuilder<ChooseOponent> t) {
    t.field("objects", &ChooseOponent::objects)
        .field("x", &ChooseOponent::x)
        .field("fighterDesc", &ChooseOponent::fighterDesc)
        .field("choosefigherimage", &ChooseOponent::choosefigherimage)
        .field("nextBtn", &ChooseOponent::nextBtn)
        .field("buttons", &ChooseOponent::buttons)
        .field("m", &ChooseOponent::m)
        .field("arcadeOrNormal", &ChooseOponent::arcadeOrNormal)
        .method("ActivateFighter", &ChooseOponent::ActivateFighter)
        .method("PlayBtn", &ChooseOponent::PlayBtn)
        .method("backBtn", &ChooseOponent::backBtn);
}

} // namespace game
