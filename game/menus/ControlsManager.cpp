/*
 * Runs one wait at a time for a new binding and stores the result. ListenKey() and ListenPad()
 * both enter listen(), which records the action, the column and the frame, and suspends the menu
 * focus. update() then passes the pressed names to bindOwn() or bindVersusKey() until one is
 * taken, the wait is cancelled or a pointer press ends it. Each of these ends goes through
 * stopListening(), which gives the focus back; after a change show() rereads the labels from the
 * store.
 */
#include "game/menus/ControlsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/shell/ControlBindings.h"

namespace game {
namespace {

// listen() suspends the focus and stopListening() resumes it, so a wait has to end there or the
// menu stays without focus. Without a UiSystem this does nothing.
void setFocusSuspended(engine::Engine& e, bool suspended) {
    if (auto* ui = e.system<engine::UiSystem>()) {
        ui->focus().setSuspended(suspended);
    }
}

engine::Text* textOf(engine::Object* o) {
    if (!o) {
        return nullptr;
    }
    if (auto* t = o->getComponent<engine::Text>()) {
        return t;
    }
    // Only the first child is tried. A Text on a later child or deeper down gives null, and the
    // prompt then appears with its wording unchanged.
    return o->childCount() > 0 ? o->child(0)->getComponent<engine::Text>() : nullptr;
}

} // namespace

void ControlsManager::start() {
    stopListening();
    show();
}

void ControlsManager::ListenKey(int action) {
    listen(action, false);
}

void ControlsManager::ListenPad(int action) {
    listen(action, true);
}

void ControlsManager::listen(int action, bool pad) {
    if (action < 0 || action >= ControlBindings::kActionCount) {
        engine::logWarning("ControlsManager: no action at place " + std::to_string(action) +
                           "; press ignored");
        return;
    }
    // A call during a wait moves that wait to the new action, as its state is simply overwritten.
    listening_ = action;
    listeningPad_ = pad;
    // The press that opened the wait (Enter, pad A) is not the key to bind.
    listenedFrom_ = engine().time().frameCount;
    setFocusSuspended(engine(), true);
    if (engine::Object* p = prompt.get()) {
        p->setActive(true);
        if (engine::Text* text = textOf(p)) {
            const std::string name = ControlBindings::info(action).name;
            // With `versus` set, `pad` stands for the second column, player 2's keys, so both
            // wordings ask for a key.
            const char* asks =
                versus ? (pad ? "PLAYER 2: PRESS A KEY FOR " : "PLAYER 1: PRESS A KEY FOR ")
                       : (pad ? "PRESS A PAD BUTTON FOR " : "PRESS A KEY FOR ");
            text->text =
                asks + ControlBindings::displayName(name) + "  (ESCAPE OR PAD B: NO CHANGE)";
        }
    }
}

void ControlsManager::update() {
    // If listen() ran in frame 100, frame 100 is skipped and names are read from frame 101 on.
    if (listening_ < 0 || engine().time().frameCount <= listenedFrom_) {
        return;
    }
    const engine::Input& input = engine().input();
    if (input.primaryPointerPressed()) {
        stopListening(); // a finger or the mouse pressed elsewhere
        return;
    }
    // Names are tried in order. A refused one is passed over and the wait goes on; the first that
    // binds or cancels ends it.
    for (const std::string& name : input.pressedNames()) {
        if (name == "escape" || name == "pad_b") {
            stopListening();
            return;
        }
        if (versus ? bindVersusKey(name) : bindOwn(name)) {
            stopListening();
            show();
            return;
        }
    }
}

bool ControlsManager::bindOwn(const std::string& name) {
    ControlBindings b = ControlBindings::read(engine().store());
    const bool bound = listeningPad_ ? b.bindPad(listening_, name) : b.bindKey(listening_, name);
    // Only the local copy has been changed so far, so a refused name leaves the store as it was.
    if (bound) {
        b.write(engine().store());
    }
    return bound;
}

bool ControlsManager::bindVersusKey(const std::string& name) {
    using Side = ControlBindings::Side;
    // The second column is the right-hand player's keys.
    const Side side = listeningPad_ ? Side::VersusTwo : Side::VersusOne;
    const Side other = listeningPad_ ? Side::VersusOne : Side::VersusTwo;
    const engine::Store& store = engine().store();
    // bindKey() below is called on this side's bindings, so the other side's keys are compared
    // here first.
    for (const std::string& taken : ControlBindings::read(store, other).keys) {
        if (taken == name) {
            return false; // the other player's: one key plays one fighter
        }
    }
    ControlBindings b = ControlBindings::read(store, side);
    if (!b.bindKey(listening_, name)) {
        return false;
    }
    b.write(engine().store(), side);
    return true;
}

void ControlsManager::ResetBtn() {
    stopListening();
    if (versus) {
        using Side = ControlBindings::Side;
        // The batch lives to the end of this block, so the writes of both sides fall inside it.
        const engine::Store::Batch batch(engine().store());
        ControlBindings::defaults(Side::VersusOne).write(engine().store(), Side::VersusOne);
        ControlBindings::defaults(Side::VersusTwo).write(engine().store(), Side::VersusTwo);
    } else {
        ControlBindings::defaults().write(engine().store());
    }
    show();
}

void ControlsManager::stopListening() {
    listening_ = -1;
    setFocusSuspended(engine(), false);
    if (engine::Object* p = prompt.get()) {
        p->setActive(false);
    }
}

void ControlsManager::show() {
    using Side = ControlBindings::Side;
    const engine::Store& store = engine().store();
    const ControlBindings b = ControlBindings::read(store, versus ? Side::VersusOne : Side::Player);
    const ControlBindings two = ControlBindings::read(store, Side::VersusTwo);
    // Missing or empty labels are skipped. With `versus` set, keyLabels[1] shows the left half's
    // key for action 1 and padLabels[1] the right half's key for the same action; otherwise
    // padLabels[1] shows its pad button.
    for (std::size_t i = 0; i < static_cast<std::size_t>(ControlBindings::kActionCount); ++i) {
        if (i < keyLabels.size() && keyLabels[i]) {
            keyLabels[i]->text = ControlBindings::displayName(b.keys[i]);
        }
        if (i < padLabels.size() && padLabels[i]) {
            padLabels[i]->text = ControlBindings::displayName(versus ? two.keys[i] : b.pads[i]);
        }
    }
}

void ControlsManager::reflect(engine::TypeBuilder<ControlsManager> t) {
    t.field("keyLabels", &ControlsManager::keyLabels)
        .field("padLabels", &ControlsManager::padLabels)
        .field("prompt", &ControlsManager::prompt)
        .field("versus", &ControlsManager::versus)
        .method("ListenKey", &ControlsManager::ListenKey)
        .method("ListenPad", &ControlsManager::ListenPad)
        .method("ResetBtn", &ControlsManager::ResetBtn);
}

} // namespace game
