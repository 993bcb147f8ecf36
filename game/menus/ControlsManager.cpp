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
    listening_ = action;
    listeningPad_ = pad;
    // The press that opened the wait (Enter, pad A) is not the key to bind.
    listenedFrom_ = engine().time().frameCount;
    setFocusSuspended(engine(), true);
    if (engine::Object* p = prompt.get()) {
        p->setActive(true);
        if (engine::Text* text = textOf(p)) {
            const std::string name = ControlBindings::info(action).name;
            text->text = std::string(pad ? "PRESS A PAD BUTTON FOR " : "PRESS A KEY FOR ") +
                         ControlBindings::displayName(name) + "  (ESCAPE OR PAD B: NO CHANGE)";
        }
    }
}

void ControlsManager::update() {
    if (listening_ < 0 || engine().time().frameCount <= listenedFrom_) {
        return;
    }
    const engine::Input& input = engine().input();
    if (input.primaryPointerPressed()) {
        stopListening(); // a finger or the mouse pressed elsewhere
        return;
    }
    for (const std::string& name : input.pressedNames()) {
        if (name == "escape" || name == "pad_b") {
            stopListening();
            return;
        }
        ControlBindings b = ControlBindings::read(engine().store());
        const bool bound =
            listeningPad_ ? b.bindPad(listening_, name) : b.bindKey(listening_, name);
        if (bound) {
            b.write(engine().store());
            stopListening();
            show();
            return;
        }
    }
}

void ControlsManager::ResetBtn() {
    stopListening();
    ControlBindings::defaults().write(engine().store());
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
    const ControlBindings b = ControlBindings::read(engine().store());
    for (std::size_t i = 0; i < static_cast<std::size_t>(ControlBindings::kActionCount); ++i) {
        if (i < keyLabels.size() && keyLabels[i]) {
            keyLabels[i]->text = ControlBindings::displayName(b.keys[i]);
        }
        if (i < padLabels.size() && padLabels[i]) {
            padLabels[i]->text = ControlBindings::displayName(b.pads[i]);
        }
    }
}

void ControlsManager::reflect(engine::TypeBuilder<ControlsManager> t) {
    t.field("keyLabels", &ControlsManager::keyLabels)
        .field("padLabels", &ControlsManager::padLabels)
        .field("prompt", &ControlsManager::prompt)
        .method("ListenKey", &ControlsManager::ListenKey)
        .method("ListenPad", &ControlsManager::ListenPad)
        .method("ResetBtn", &ControlsManager::ResetBtn);
}

} // namespace game
