/*
 * Runs a button's lists of calls and picks its tint. Overlapping holds are counted: the first runs
 * onPress, the last to end runs onRelease, and any that ends over the button may click. Since a
 * call can destroy the button, runAll's false result passes through releaseOne to stop endHold.
 */
#include "engine/ui/Button.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

Color Button::tint() const {
    if (!interactable) {
        return disabledColor;
    }
    return lit() ? pressedColor : normalColor;
}

void Button::light(float seconds) {
    // A shorter request never cuts a longer one: light(0.2) with 0.5 left keeps 0.5.
    if (seconds > litLeft_) {
        litLeft_ = seconds;
    }
}

void Button::update() {
    if (litLeft_ > 0.0f) {
        litLeft_ -= context().time().deltaTime;
    }
}

bool Button::runAll(std::vector<ButtonAction> actions) {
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
        // Once this expires no member may be touched, so the remaining calls are dropped.
        if (alive.expired()) {
            return false;
        }
    }
    return true;
}

void Button::click() {
    if (interactable) {
        runAll(onClick);
    }
}

bool Button::beginHold() {
    if (!interactable) {
        return false;
    }
    if (++holds_ == 1) {
        runAll(onPress);
    }
    return true;
}

bool Button::releaseOne() {
    // With two holds, the first release goes from 2 to 1 and runs nothing. Interactable is not
    // asked, so a button turned off mid-hold still gets its onRelease.
    if (holds_ > 0 && --holds_ == 0) {
        return runAll(onRelease);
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

bool Button::checkCalls(const Component& c, const Assets& assets, std::string& at,
                        std::string& what) {
    // The cast is unchecked: `c` must be a Button.
    const auto& b = static_cast<const Button&>(c);
    struct Moment {
        const char* name;
        const std::vector<ButtonAction>& calls;
    };
    const Moment moments[] = {
        {"onClick", b.onClick}, {"onPress", b.onPress}, {"onRelease", b.onRelease}};
    for (const Moment& moment : moments) {
        if (!ButtonAction::checkList(moment.name, moment.calls, assets, at, what)) {
            return false;
        }
    }
    return true;
}

} // namespace engine
