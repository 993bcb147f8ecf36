#include "engine/ui/UiSystem.h"

#include "engine/core/Component.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {

bool reachable(const Object* o) {
    return o && o->activeInHierarchy() && !o->removalRequested();
}

/// Calls `deliver` on every created component of the object, stopping if a call hides or
/// removes the object. Links throughout: a call may remove components, or load a scene at once
/// and so remove everything.
template <class Deliver> void toEachComponent(const Link<Object>& object, Deliver deliver) {
    std::vector<Link<Component>> targets;
    if (Object* o = object.get()) {
        for (const auto& c : o->components()) {
            targets.emplace_back(c.get());
        }
    }
    for (auto& link : targets) {
        if (!reachable(object.get())) {
            return;
        }
        if (Component* c = link.get(); c && c->created()) {
            deliver(*c);
        }
    }
}

PointerEvent eventOf(const PointerRecord& r) {
    return {r.pointerId, r.position, r.delta};
}

Object* targetAt(EngineContext& engine, Vec2 point) {
    return UiLayout::pointerTargetAt(UiLayout::drawOrder(engine.world(), screenOf(engine)), point);
}

} // namespace

Object* UiSystem::holder(int pointerId) const {
    auto it = holds_.find(pointerId);
    return it == holds_.end() ? nullptr : it->second.target.get();
}

bool UiSystem::holds(const Object& object) const {
    for (const auto& [id, hold] : holds_) {
        if (hold.target.get() == &object) {
            return true;
        }
    }
    return false;
}

void UiSystem::releaseLost(EngineContext& engine, Hold& hold, Released& released) {
    if (!hold.buttonHeld) {
        return;
    }
    hold.buttonHeld = false;
    if (Button* button = hold.button.get()) {
        button->abandonHold();
        return;
    }
    // The button is gone; every finger that held it lets go in the same pass, and its
    // release calls run once, as they would have for the last finger.
    if (released.insert(hold.buttonIdentity).second) {
        for (const ButtonAction& a : hold.releaseCopy) {
            a.run(engine, hold.buttonPath);
        }
    }
}

bool UiSystem::stillHeld(EngineContext& engine, Hold& hold, Released& released) {
    if (reachable(hold.target.get())) {
        return true;
    }
    releaseLost(engine, hold, released);
    hold.target.reset();
    return false;
}

void UiSystem::beginFrame(EngineContext& engine) {
    Released released;
    for (auto it = holds_.begin(); it != holds_.end();) {
        it = stillHeld(engine, it->second, released) ? std::next(it) : holds_.erase(it);
    }
    for (const PointerRecord& record : input_.pointerEvents()) {
        switch (record.type) {
        case InputEvent::Type::PointerDown:
            pointerDown(engine, record);
            break;
        case InputEvent::Type::PointerMove:
            pointerMove(engine, record);
            break;
        case InputEvent::Type::PointerUp:
            pointerUp(engine, record);
            break;
        default:
            break;
        }
    }
    focus_.frame(engine);
}

void UiSystem::pointerDown(EngineContext& engine, const PointerRecord& record) {
    if (holds_.count(record.pointerId)) {
        return;
    }
    const Link<Object> target = targetAt(engine, record.position);
    if (!target) {
        return;
    }
    holds_[record.pointerId].target = target;
    const PointerEvent event = eventOf(record);
    toEachComponent(target, [&](Component& c) { c.onPointerDown(event); });
    Object* object = target.get();
    if (!reachable(object)) {
        return; // the next look at the hold lets go of it
    }
    Button* button = object->getComponent<Button>();
    if (!button) {
        return;
    }
    // Copied before the press calls, which may already change or remove the button.
    std::vector<ButtonAction> releaseCopy = button->onRelease;
    std::string path = object->path();
    const Link<Button> buttonLink = button;
    if (!button->beginHold()) {
        return;
    }
    auto it = holds_.find(record.pointerId);
    if (it == holds_.end() || !buttonLink) {
        return; // a press call loaded another scene
    }
    Hold& hold = it->second;
    hold.button = buttonLink;
    hold.buttonHeld = true;
    hold.buttonIdentity = buttonLink.get();
    hold.releaseCopy = std::move(releaseCopy);
    hold.buttonPath = std::move(path);
}

void UiSystem::pointerMove(EngineContext& engine, const PointerRecord& record) {
    auto it = holds_.find(record.pointerId);
    if (it == holds_.end()) {
        return;
    }
    Released released;
    if (!stillHeld(engine, it->second, released)) {
        holds_.erase(it);
        return;
    }
    const Link<Object> target = it->second.target;
    const PointerEvent event = eventOf(record);
    toEachComponent(target, [&](Component& c) { c.onDrag(event); });
}

void UiSystem::pointerUp(EngineContext& engine, const PointerRecord& record) {
    auto it = holds_.find(record.pointerId);
    if (it == holds_.end()) {
        return;
    }
    Hold hold = it->second;
    holds_.erase(it);
    Released released;
    if (!stillHeld(engine, hold, released)) {
        return;
    }
    const PointerEvent event = eventOf(record);
    toEachComponent(hold.target, [&](Component& c) { c.onPointerUp(event); });
    if (!hold.buttonHeld) {
        return;
    }
    Button* button = hold.button.get();
    if (!button || !reachable(hold.target.get())) {
        releaseLost(engine, hold, released);
        return;
    }
    // A click needs the release over the same button, with nothing covering it there.
    button->endHold(targetAt(engine, record.position) == hold.target.get());
}

void UiSystem::sceneUnloading(EngineContext&) {
    for (auto& [id, hold] : holds_) {
        if (Button* button = hold.button.get()) {
            button->forgetHolds();
        }
    }
    holds_.clear();
    focus_.sceneUnloading();
}

} // namespace engine
