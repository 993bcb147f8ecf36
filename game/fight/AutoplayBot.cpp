#include "game/fight/AutoplayBot.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ScreenLocator.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/fight/CharacterSounds.h"
#include "game/fight/GameManager.h"
#include "game/shell/PrefKeys.h"

namespace game {

bool AutoplayBot::enabled = false;
bool AutoplayBot::keepPlaying = false;

namespace {

/// How far past the rim the walking finger goes, in half sizes of the joystick: past the rim
/// the stick reads a full push whatever its exact size, and straight sideways it never jumps.
constexpr float kPastTheRim = 1.5f;

bool shown(const engine::Object* o) {
    return o && o->activeInHierarchy() && !o->removalRequested();
}

} // namespace

void AutoplayBot::start() {
    if (!active()) {
        return;
    }
    // A finger of a bot from an earlier fight scene may still be down in the input; lifting
    // a pointer that is not down is ignored, so this only ever clears such a leftover.
    engine::Input& input = engine().input();
    for (int id : {kStickPointer, kBlockPointer, kTapPointer, kSpecialPointer}) {
        input.queue({engine::InputEvent::Type::PointerUp, id, {}, {}});
    }
    engine::logInfo("autoplay: the bot plays the player's side");
}

void AutoplayBot::fixedUpdate() {
    // Counted so that a frame without a physics step does not pass for standing still.
    ++stepsSinceLook_;
}

void AutoplayBot::update() {
    if (!active()) {
        return;
    }
    if (engine().input().focusLost()) {
        // The input let go of every pointer with the focus; so do the fingers.
        for (ScreenFinger* f : {&stick_, &block_, &tap_, &special_}) {
            f->forget();
        }
        pending_ = Pending::None;
    }
    lookAtMotion();
    if (GameManager::gameEnd) {
        afterTheFight();
        return;
    }
    if (!CharacterSounds::gamestarts) {
        tapTutorial();
        return;
    }
    if (GameManager::pause) {
        return; // the computer takes no decisions while paused either
    }
    GameManager* m = manager.get();
    engine::Object* mine = m ? m->player.get() : nullptr;
    engine::Object* theirs = m ? m->ai.get() : nullptr;
    if (!mine || !theirs) {
        return;
    }
    playFight(*mine, *theirs);
}

void AutoplayBot::lookAtMotion() {
    GameManager* m = manager.get();
    engine::Object* mine = m ? m->player.get() : nullptr;
    if (!mine) {
        lookedOnce_ = false;
        return;
    }
    if (stepsSinceLook_ == 0 && lookedOnce_) {
        return; // no physics step since the last look: nothing could have moved
    }
    const float x = mine->worldPosition().x;
    // A fighter whose horizontal velocity is exactly zero does not move at all in a step, so
    // an unchanged position is the sign a player reads as "standing".
    standing_ = lookedOnce_ && x == lastX_;
    lastX_ = x;
    lookedOnce_ = true;
    stepsSinceLook_ = 0;
}

void AutoplayBot::playFight(engine::Object& mine, engine::Object& theirs) {
    // The computer stands on the right, so this is the gap between the two; a computer that
    // ended up on the left gives a negative gap, which counts as close range.
    const float d = gapX(theirs) - gapX(mine);
    if (d >= FightTactics::kWalkInGap) {
        releaseBlock();
        pending_ = Pending::None;
        holdStickRight();
    } else if (d >= FightTactics::kCloseRangeGap) {
        rangedStep();
    } else {
        releaseStick();
        closeRangeStep();
    }
    firePending();
}

void AutoplayBot::rangedStep() {
    rangedClock += engine().time().deltaTime;
    if (rangedClock < FightTactics::kRangedPeriod) {
        return; // between decisions whatever the last one started goes on
    }
    releaseStick();
    ++decisionsSinceClosingIn;
    releaseBlock();
    pending_ = Pending::None;
    engine::Store& store = engine().store();
    const int level = FightTactics::rangedLevel(prefs::get(store, keys::kArcadeOrNormal),
                                                prefs::get(store, keys::kFightNumber));
    if (!FightTactics::decides(level)) {
        return;
    }
    const RangedDecision decision = FightTactics::ranged(view(level), [this] { return rollDie(); });
    apply(decision.move);
    if (decision.restartClock) {
        rangedClock = 0.0f;
    }
}

void AutoplayBot::closeRangeStep() {
    closeRangeClock += engine().time().deltaTime;
    if (closeRangeClock < FightTactics::kCloseRangePeriod) {
        return;
    }
    releaseBlock();
    pending_ = Pending::None;
    engine::Store& store = engine().store();
    const int level = FightTactics::closeRangeLevel(prefs::get(store, keys::kArcadeOrNormal),
                                                    prefs::get(store, keys::kFightNumber));
    if (!FightTactics::decides(level)) {
        return;
    }
    apply(FightTactics::closeRange(view(level), [this] { return rollDie(); }));
    closeRangeClock = 0.0f;
}

void AutoplayBot::apply(TacticMove move) {
    switch (move) {
    case TacticMove::Special: {
        // The special button takes a moving fighter, so it is tapped at once.
        engine::Vec2 centre, half;
        if (specialLit() && locate(specialButton.get(), centre, half)) {
            special_.tap(engine().input(), centre);
        }
        break;
    }
    case TacticMove::Block:
        pending_ = Pending::Block;
        break;
    case TacticMove::Punch:
    case TacticMove::Kick:
        // One attack button: it picks the punch or the kick itself.
        pending_ = Pending::Attack;
        break;
    case TacticMove::CloseIn:
        holdStickRight();
        decisionsSinceClosingIn = 0;
        break;
    case TacticMove::Nothing:
        break;
    }
}

void AutoplayBot::firePending() {
    if (pending_ == Pending::None || !standing_ || stick_.down()) {
        return;
    }
    engine::Vec2 centre, half;
    if (pending_ == Pending::Attack && locate(attackButton.get(), centre, half)) {
        tap_.tap(engine().input(), centre);
    } else if (pending_ == Pending::Block && locate(blockButton.get(), centre, half)) {
        block_.press(engine().input(), centre);
    }
    pending_ = Pending::None;
}

void AutoplayBot::afterTheFight() {
    releaseAll();
    if (!keepPlaying || retried_) {
        return;
    }
    engine::Object* retry = nullptr;
    for (const auto& link : retryButtons) {
        if (shown(link.get())) {
            retry = link.get();
            break;
        }
    }
    if (!retry) {
        endPanelShown_ = 0.0f;
        return;
    }
    endPanelShown_ += engine().time().deltaTime;
    engine::Vec2 centre, half;
    if (endPanelShown_ >= retryDelay && locate(retry, centre, half)) {
        tap_.tap(engine().input(), centre);
        retried_ = true;
    }
}

void AutoplayBot::tapTutorial() {
    sinceTutorialTap_ += engine().time().deltaTime;
    if (sinceTutorialTap_ < tutorialTapInterval) {
        return;
    }
    for (const auto& link : tutorialScreens) {
        engine::Vec2 centre, half;
        if (shown(link.get()) && locate(link.get(), centre, half)) {
            tap_.tap(engine().input(), centre);
            sinceTutorialTap_ = 0.0f;
            return;
        }
    }
}

void AutoplayBot::holdStickRight() {
    if (stick_.down()) {
        return;
    }
    engine::Vec2 centre, half;
    if (!locate(joystick.get(), centre, half)) {
        return;
    }
    // A thumb goes down on the middle of the stick and pushes it over to the right.
    engine::Input& input = engine().input();
    stick_.press(input, centre);
    stick_.moveTo(input, {centre.x + kPastTheRim * half.x, centre.y});
}

void AutoplayBot::releaseStick() {
    stick_.release(engine().input());
}

void AutoplayBot::releaseBlock() {
    block_.release(engine().input());
}

void AutoplayBot::releaseAll() {
    releaseStick();
    releaseBlock();
    pending_ = Pending::None;
}

void AutoplayBot::onDestroy() {
    // The next scene's controls must not inherit a finger that is still down.
    if (active()) {
        releaseAll();
    }
}

float AutoplayBot::gapX(const engine::Object& fighter) const {
    const engine::Object* point =
        referencePoint.empty() ? nullptr : fighter.findChild(referencePoint);
    return (point ? point : &fighter)->worldPosition().x;
}

bool AutoplayBot::locate(const engine::Object* control, engine::Vec2& centre,
                         engine::Vec2& half) const {
    auto* locator = engine().service<engine::ScreenLocator>();
    return shown(control) && locator && locator->locate(*control, centre, half);
}

bool AutoplayBot::specialLit() const {
    const engine::Object* o = specialButton.get();
    const engine::Button* button = o ? o->getComponent<engine::Button>() : nullptr;
    return shown(o) && button && button->interactable;
}

float AutoplayBot::ownHealth() const {
    const engine::Image* bar = healthBar.get();
    return bar ? bar->fillAmount() * 100.0f : 100.0f;
}

TacticView AutoplayBot::view(int level) const {
    TacticView v;
    v.level = level;
    v.specialReady = specialLit();
    v.health = ownHealth();
    v.decisionsSinceClosingIn = decisionsSinceClosingIn;
    return v;
}

int AutoplayBot::rollDie() {
    return roll ? roll(1, 7) : engine().random().range(1, 7);
}

void AutoplayBot::reflect(engine::TypeBuilder<AutoplayBot> t) {
    t.staticField("enabled", &AutoplayBot::enabled)
        .staticField("keepPlaying", &AutoplayBot::keepPlaying)
        .field("playing", &AutoplayBot::playing)
        .field("manager", &AutoplayBot::manager)
        .field("joystick", &AutoplayBot::joystick)
        .field("attackButton", &AutoplayBot::attackButton)
        .field("specialButton", &AutoplayBot::specialButton)
        .field("blockButton", &AutoplayBot::blockButton)
        .field("healthBar", &AutoplayBot::healthBar)
        .field("retryButtons", &AutoplayBot::retryButtons)
        .field("tutorialScreens", &AutoplayBot::tutorialScreens)
        .field("referencePoint", &AutoplayBot::referencePoint)
        .field("retryDelay", &AutoplayBot::retryDelay)
        .field("tutorialTapInterval", &AutoplayBot::tutorialTapInterval)
        .runtimeState("rangedClock", &AutoplayBot::rangedClock)
        .runtimeState("closeRangeClock", &AutoplayBot::closeRangeClock)
        .runtimeState("decisionsSinceClosingIn", &AutoplayBot::decisionsSinceClosingIn);
}

} // namespace game
