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

bool Button::checkCalls(const Component& c, const Assets& assets, std::string& at,
                        std::string& what) {
    const auto& b = static_cast<const Button&>(c);
    struct Calls {
        const char* moment;
        const std::vector<Link<Object>>& targets;
        const std::vector<std::string>& methods;
        const std::vector<std::string>& args;
    };
    const Calls all[] = {{"onClick", b.onClickTargets, b.onClickMethods, b.onClickArgs},
                         {"onPress", b.onPressTargets, b.onPressMethods, b.onPressArgs},
                         {"onRelease", b.onReleaseTargets, b.onReleaseMethods, b.onReleaseArgs}};
    for (const Calls& calls : all) {
        for (std::size_t i = 0; i < calls.methods.size(); ++i) {
            // A call without a target is reported when it is made: templates leave some open.
            const Object* target = i < calls.targets.size() ? calls.targets[i].get() : nullptr;
            if (!target) {
                continue;
            }
            const std::string& method = calls.methods[i];
            const MethodInfo* info = ButtonAction::findMethod(*target, method);
            if (!info) {
                at = std::string(calls.moment) + "Methods/" + std::to_string(i);
                what = "no component of '" + target->path() + "' has a method '" + method +
                       "'; its methods are: " + ButtonAction::methodNames(*target);
                return false;
            }
            const std::string argument = i < calls.args.size() ? calls.args[i] : "";
            std::string wanted;
            if (!ButtonAction::argumentFits(argument, info->arg, assets, wanted)) {
                at = std::string(calls.moment) + "Args/" + std::to_string(i);
                what = "'" + method + "' takes " + wanted + ", not '" + argument + "'";
                return false;
            }
        }
    }
    return true;
}

} // namespace engine
