#include "engine/ui/Button.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

Color Button::tint() const {
    if (!interactable) {
        return disabledColor;
    }
    return pressed() ? pressedColor : normalColor;
}

std::vector<ButtonAction> Button::clickActions() const {
    return ButtonAction::zip(onClickTargets, onClickMethods, onClickArgs);
}

std::vector<ButtonAction> Button::pressActions() const {
    return ButtonAction::zip(onPressTargets, onPressMethods, onPressArgs);
}

std::vector<ButtonAction> Button::releaseActions() const {
    return ButtonAction::zip(onReleaseTargets, onReleaseMethods, onReleaseArgs);
}

bool Button::runAll(const std::vector<ButtonAction>& actions) {
    World* w = object().world();
    if (!w || !w->hasEngine()) {
        return true;
    }
    // The list is a copy: a call may change the button's data, or remove the button.
    const std::weak_ptr<char> alive = lifetimeToken();
    const std::string path = object().path();
    EngineContext& engine = w->context();
    for (const ButtonAction& a : actions) {
        a.run(engine, path);
        if (alive.expired()) {
            return false;
        }
    }
    return true;
}

void Button::click() {
    if (interactable) {
        runAll(clickActions());
    }
}

bool Button::beginHold() {
    if (!interactable) {
        return false;
    }
    if (++holds_ == 1) {
        runAll(pressActions());
    }
    return true;
}

bool Button::releaseOne() {
    if (holds_ > 0 && --holds_ == 0) {
        return runAll(releaseActions());
    }
    return true;
}

void Button::endHold(bool over) {
    // The click is checked after the release calls, which may have turned the button off.
    if (releaseOne() && over) {
        click();
    }
}

void Button::abandonHold() {
    releaseOne();
}

} // namespace engine
