#include "engine/ui/FocusNavigator.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusAdjustable.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace engine {
namespace {

/// A held arrow moves once, then again after this long, then at the repeat pace.
constexpr float kRepeatDelay = 0.4f;
constexpr float kRepeatEvery = 0.12f;

std::vector<KeyCode> codes(std::initializer_list<const char*> names) {
    std::vector<KeyCode> out;
    for (const char* name : names) {
        out.push_back(Input::code(name));
    }
    return out;
}

bool usable(const Object* o) {
    return o && o->activeInHierarchy() && !o->removalRequested();
}

/// The scopes in the UI's draw order, as UiLayout lays it out: canvases by sorting order (scene
/// order among equals, a nested canvas a run of its own), depth-first within a canvas. Only
/// the top-most is kept, and no rectangle is worked out, so a frame can afford it.
class TopScope {
  public:
    FocusScope* find(const World& world) {
        for (std::size_t i = 0; i < world.rootCount(); ++i) {
            visit(*world.root(i), nullptr);
        }
        return best_;
    }

  private:
    struct Place {
        int sortingOrder = 0;
        int run = 0;
        int index = 0;
    };

    void visit(Object& o, const Place* run) {
        if (!usable(&o)) {
            return;
        }
        Place here;
        const Place* current = run;
        if (const auto* canvas = o.getComponent<Canvas>()) {
            here = {canvas->sortingOrder, runs_++, 0};
            current = &here;
        }
        if (current) {
            const Place at{current->sortingOrder, current->run, index_++};
            if (auto* scope = o.getComponent<FocusScope>(); scope && above(at)) {
                best_ = scope;
                bestAt_ = at;
            }
        }
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            visit(*o.child(i), current);
        }
    }

    bool above(const Place& at) const {
        if (!best_) {
            return true;
        }
        if (at.sortingOrder != bestAt_.sortingOrder) {
            return at.sortingOrder > bestAt_.sortingOrder;
        }
        return at.run != bestAt_.run ? at.run > bestAt_.run : at.index > bestAt_.index;
    }

    FocusScope* best_ = nullptr;
    Place bestAt_;
    int runs_ = 0;
    int index_ = 0;
};

struct Candidate {
    Object* object = nullptr;
    ScreenRect rect;
};

/// The focusable controls of a scope, with their screen rectangles, in draw order.
std::vector<Candidate> candidates(EngineContext& engine, const FocusScope& scope) {
    std::vector<Candidate> out;
    for (const UiElement& e : UiLayout::drawOrder(engine.world(), screenOf(engine))) {
        if (FocusNavigator::takesFocus(*e.object) && FocusNavigator::scopeOf(*e.object) == &scope) {
            out.push_back({e.object, e.rect});
        }
    }
    return out;
}

/// The gap between two ranges, 0 where they overlap.
float gap(float a0, float a1, float b0, float b1) {
    return std::max(0.0f, std::max(a0, b0) - std::min(a1, b1));
}

/// The best control in a direction from `from`: the nearest ahead, where one off to the side
/// counts as further; but one in line with it (overlapping it across the move) goes first
/// unless the other is less than half as far ahead. Null when none lies ahead.
Object* nearestAhead(const std::vector<Candidate>& all, const ScreenRect& from,
                     FocusNavigator::Move move) {
    const Vec2 c = from.centre();
    const bool vertical = move == FocusNavigator::Move::Up || move == FocusNavigator::Move::Down;
    Object* inLine = nullptr;
    Object* any = nullptr;
    float inLineScore = std::numeric_limits<float>::max();
    float anyScore = std::numeric_limits<float>::max();
    float inLineAlong = 0.0f;
    float anyAlong = 0.0f;
    for (const Candidate& k : all) {
        const Vec2 d = k.rect.centre() - c;
        const float along = move == FocusNavigator::Move::Up     ? -d.y
                            : move == FocusNavigator::Move::Down ? d.y
                            : move == FocusNavigator::Move::Left ? -d.x
                                                                 : d.x;
        if (along < 1.0f) {
            continue;
        }
        const float across =
            vertical ? gap(from.x, from.x + from.width, k.rect.x, k.rect.x + k.rect.width)
                     : gap(from.y, from.y + from.height, k.rect.y, k.rect.y + k.rect.height);
        const float offCentre = std::fabs(vertical ? d.x : d.y);
        const float score = along + 2.0f * across + 0.25f * offCentre;
        if (across <= 0.0f && score < inLineScore) {
            inLineScore = score;
            inLineAlong = along;
            inLine = k.object;
        }
        if (score < anyScore) {
            anyScore = score;
            anyAlong = along;
            any = k.object;
        }
    }
    return inLine && inLineAlong <= 2.0f * anyAlong ? inLine : any;
}

/// Reading order: the control nearest the top-left corner, rows first.
Object* firstInReadingOrder(const std::vector<Candidate>& all) {
    Object* best = nullptr;
    Vec2 at{};
    for (const Candidate& k : all) {
        const Vec2 c = k.rect.centre();
        if (!best || c.y < at.y - 1.0f || (std::fabs(c.y - at.y) <= 1.0f && c.x < at.x)) {
            best = k.object;
            at = c;
        }
    }
    return best;
}

} // namespace

FocusNavigator::FocusNavigator(const Input& input) : input_(input), keys_(defaultKeys()) {}

Object* FocusNavigator::focused() const {
    return shown_ ? focus_.get() : nullptr;
}

Object* FocusNavigator::hovered() const {
    return shown_ ? nullptr : hover_.get();
}

FocusNavigator::Keys FocusNavigator::defaultKeys() {
    return {codes({"up", "w", "pad_dpup", "pad_stickup"}),
            codes({"down", "s", "pad_dpdown", "pad_stickdown"}),
            codes({"left", "a", "pad_dpleft", "pad_stickleft"}),
            codes({"right", "d", "pad_dpright", "pad_stickright"}),
            codes({"return", "keypad enter", "space", "pad_a"}),
            codes({"escape", "backspace", "pad_b"})};
}

bool FocusNavigator::takesFocus(const Object& object) {
    if (!usable(&object)) {
        return false;
    }
    for (const auto& c : object.components()) {
        if (const auto* button = dynamic_cast<const Button*>(c.get())) {
            if (button->interactable && button->focusable &&
                (!button->onClick.empty() || !button->onPress.empty())) {
                return true;
            }
        } else if (dynamic_cast<const FocusAdjustable*>(c.get())) {
            return true;
        }
    }
    return false;
}

FocusScope* FocusNavigator::scopeOf(const Object& object) {
    for (const Object* o = &object; o; o = o->parent()) {
        if (auto* scope = o->getComponent<FocusScope>()) {
            return scope;
        }
    }
    return nullptr;
}

FocusScope* FocusNavigator::activeScope(EngineContext& engine) {
    return TopScope().find(engine.world());
}

bool FocusNavigator::anyPressed(const std::vector<KeyCode>& keys) const {
    for (KeyCode k : keys) {
        if (input_.keyPressed(k)) {
            return true;
        }
    }
    return false;
}

bool FocusNavigator::anyHeld(const std::vector<KeyCode>& keys) const {
    for (KeyCode k : keys) {
        if (input_.keyHeld(k)) {
            return true;
        }
    }
    return false;
}

FocusNavigator::Move FocusNavigator::pressedMove(float dt) {
    const std::pair<Move, const std::vector<KeyCode>*> moves[] = {{Move::Up, &keys_.up},
                                                                  {Move::Down, &keys_.down},
                                                                  {Move::Left, &keys_.left},
                                                                  {Move::Right, &keys_.right}};
    for (const auto& [m, keys] : moves) {
        if (anyPressed(*keys)) {
            held_ = m;
            repeatIn_ = kRepeatDelay;
            return m;
        }
    }
    if (held_ == Move::None) {
        return Move::None;
    }
    for (const auto& [m, keys] : moves) {
        if (m == held_ && !anyHeld(*keys)) {
            held_ = Move::None;
            return Move::None;
        }
    }
    repeatIn_ -= dt;
    if (repeatIn_ > 0.0f) {
        return Move::None;
    }
    repeatIn_ += kRepeatEvery;
    return held_;
}

void FocusNavigator::trackHover(EngineContext& engine) {
    const auto& at = input_.hoverMoved();
    if (!at) {
        if (!usable(hover_.get())) {
            hover_.reset();
        }
        return;
    }
    Object* target =
        UiLayout::pointerTargetAt(UiLayout::drawOrder(engine.world(), screenOf(engine)), *at);
    const Button* button = target ? target->getComponent<Button>() : nullptr;
    hover_ = button && button->interactable ? target : nullptr;
}

void FocusNavigator::frame(EngineContext& engine) {
    if (input_.handOnScreen()) {
        shown_ = false;
        held_ = Move::None;
    }
    trackHover(engine);
    if (suspended_) {
        held_ = Move::None;
        return;
    }

    const Move m = pressedMove(engine.time().deltaTime);
    const bool confirm = anyPressed(keys_.confirm);
    const bool back = anyPressed(keys_.back);
    const bool acted = m != Move::None || confirm || back;
    if (!acted && !shown_) {
        return; // the touch and mouse player's frame: nothing more to look at
    }
    const bool wasShown = shown_;
    shown_ = true;

    FocusScope* scope = activeScope(engine);
    settle(engine, scope, acted);
    if (!scope) {
        return;
    }
    if (back) {
        scope->goBack(); // may load a scene at once: nothing of the scope is used after
        return;
    }
    if (m != Move::None && wasShown) {
        move(engine, *scope, m);
    }
    if (confirm) {
        if (Object* control = focus_.get()) {
            press(*control);
        }
    }
    // What the press opened or closed (a panel, a picked fighter) shows its focus at once.
    settle(engine, activeScope(engine), true);
}

void FocusNavigator::settle(EngineContext& engine, FocusScope* scope, bool search) {
    const bool sameScope = settledIn_.get() == scope;
    settledIn_ = scope;
    if (!scope) {
        focus_.reset();
        return;
    }
    Object* current = focus_.get();
    if (current && takesFocus(*current) && scopeOf(*current) == scope) {
        scope->remembered = current;
        return;
    }
    Object* next = nullptr;
    for (Object* wanted : {scope->remembered.get(), scope->first.get()}) {
        if (!next && wanted && takesFocus(*wanted) && scopeOf(*wanted) == scope) {
            next = wanted;
        }
    }
    // Laying the screen out is the dear part: in a scope that had nothing to focus (a fight
    // running), look again only when a key asks or the scope changes.
    if (!next && (search || !sameScope || current)) {
        next = firstInReadingOrder(candidates(engine, *scope));
    }
    focus_ = next;
    scope->remembered = next;
}

void FocusNavigator::move(EngineContext& engine, FocusScope& scope, Move m) {
    Object* current = focus_.get();
    if (!current) {
        return;
    }
    if (m == Move::Left || m == Move::Right) {
        for (const auto& c : current->components()) {
            if (auto* adjustable = dynamic_cast<FocusAdjustable*>(c.get())) {
                if (adjustable->focusStep(m == Move::Left ? -1 : 1)) {
                    return;
                }
            }
        }
    }
    const std::vector<Candidate> all = candidates(engine, scope);
    for (const Candidate& k : all) {
        if (k.object == current) {
            if (Object* next = nearestAhead(all, k.rect, m)) {
                focus_ = next;
                scope.remembered = next;
            }
            return;
        }
    }
}

void FocusNavigator::press(Object& control) {
    const Link<Object> self = &control;
    Button* button = control.getComponent<Button>();
    if (!button) {
        return;
    }
    const Link<Object> next = button->focusNext;
    // A tap: the press calls, the release calls, then the click, as a finger's would run.
    const Link<Button> alive = button;
    if (!button->beginHold()) {
        return;
    }
    if (Button* b = alive.get()) {
        b->endHold(true);
    }
    if (next && self) {
        focus_ = next;
    }
}

void FocusNavigator::sceneUnloading() {
    focus_.reset();
    hover_.reset();
    settledIn_.reset();
    held_ = Move::None;
    suspended_ = false;
}

} // namespace engine
