// The fighter's combat: attack requests, hit windows, the hit judgement of contacts on its
// body, knock-back, held weapons and the special attack. Per-fighter rules are keyed by the
// fighter object's name, compared exactly.
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/services/Vibration.h"
#include "game/fight/CharacterMovement.h"
#include "game/fight/GameManager.h"
#include "game/fight/HitEvents.h"
#include "game/fight/Sounds.h"
#include "game/shell/GameUtils.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/Roster.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace game {
namespace {

// A weapon hit costs as much as three blows. Knock-out needs health below 0, so from 12 health two
// weapon hits leave 0 and a fighter still standing; any further hit ends the fight.
constexpr float kWeaponDamage = 6.0f;
constexpr float kBlowDamage = 2.0f;
constexpr float kKnockBackImpulse = 5.0f;
// How long a weapon hit keeps `wepattack` raised: judgeWeapon schedules resetWepAttack after this
// delay.
constexpr float kReelSeconds = 0.7f;
constexpr float kProjectileSpeed = 7.0f;
constexpr float kProjectileTorque = 180.0f;
constexpr float kProjectileLifetime = 10.0f;
constexpr float kBlockEffectSeconds = 1.5f;
constexpr float kWeaponEffectSeconds = 1.0f;
constexpr float kMuboEffectSeconds = 0.7f;
constexpr float kBlowEffectSeconds = 0.5f;

// Compares whole strings, case included, so a name with the "(Clone)" suffix and the same name
// without it are two different entries. A rule meant for both must list both.
bool isOneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        if (name == n) {
            return true;
        }
    }
    return false;
}

bool usesOktavanWeapon(const std::string& fighterName) {
    return isOneOf(fighterName, {"Oktavan(Clone)", "Pravolen(Clone)", "Pravolen"});
}

} // namespace

// --- Attacks and hit windows --------------------------------------------------------------

void CharacterMovement::attackfistfunction() {
    // The request is used up together with the trigger, so calling this again before a new request
    // does nothing.
    if (attackfist) {
        setTrigger("FistAttack");
        attackfist = false;
    }
}

void CharacterMovement::attacklegfunction() {
    if (legattack) {
        setTrigger("LegKick");
        legattack = false;
    }
}

// Raises a request flag and touches no collider itself.
void CharacterMovement::enablefistcollider() {
    fistcolider = true;
}

void CharacterMovement::disablefistcollider() {
    // Only the request goes: an open box stays open until a later window runs its clock out.
    fistcolider = false;
}

void CharacterMovement::enablelegcollider() {
    legcolider = true;
}

void CharacterMovement::disablelegcollider() {
    legcolider = false;
}

// Starts the special: plays the animation and empties the charge, so the next special has to build
// up from 0 again. No projectile appears here; `attackwep` stays raised until AttackWepFunction
// throws one and lowers it.
void CharacterMovement::launchSpecialAttack() {
    attackwep = true;
    setTrigger(isOneOf(object().name(), {"Belgar", "Belgar(Clone)"}) ? "BelgarSpeak" : "Throw");
    startspecialattack = 0.0f;
    specialready = false;
}

// --- Hit judgement ------------------------------------------------------------------------

void CharacterMovement::onTriggerEnter(const engine::Contact& contact) {
    engine::Object* other = contact.object;
    if (!other) {
        return;
    }
    // The tag alone decides how a contact is judged. Objects with any other tag cause no hit.
    const std::string& tag = other->tag();
    if (tag == "Weapon") {
        judgeWeapon(*other);
    } else if (tag == "Fist") {
        judgeBlow(*other, true);
    } else if (tag == "Leg") {
        judgeBlow(*other, false);
    }
}

void CharacterMovement::judgeWeapon(engine::Object& weaponObject) {
    if (!isPlayer() && !isAi()) {
        return;
    }
    // A fighter is never hurt by a weapon of its own kind, which also lets a projectile leave
    // its thrower's hand. In a versus fight of one fighter against itself a weapon of its kind
    // may be the other player's: that one hurts like any other, or neither player's special
    // would ever land.
    if (weaponObject.name() == wepname && (!versusMirror() || ownWeapon(weaponObject))) {
        return;
    }
    // Position, name and health are noted before anything changes. The report goes out after the
    // weapon has been given up for removal and health has been lowered, and announceHit works out
    // the damage from the old health.
    const engine::Vec3 at = weaponObject.worldPosition();
    const std::string source = weaponObject.name();
    const float healthBefore = health;
    // The held weapons stay on their fighter through any hit; every other weapon goes.
    const bool removable = !Roster::of(engine().assets()).isHeldWeapon(weaponObject.name());
    // A held block costs no health and gives no knock-back, but a removable weapon is still used
    // up, so it cannot go on to hit again. The report then carries a damage of 0.
    if (block) {
        if (removable) {
            world().destroy(weaponObject);
        }
        engine::Object* spark = showBlock(at);
        announceHit(HitEvent::What::Weapon, source, at, spark, true, healthBefore);
        return;
    }
    setTrigger("Hit");
    if (removable) {
        world().destroy(weaponObject);
    }
    engine::Object* spark = nullptr;
    // One weapon brings its own effect; the others share entry 0 of `hiteffect`. Entries 1 and 2
    // belong to punches and kicks in judgeBlow, so the order of that list matters.
    if (weaponObject.name() == "ZorbatunWep(Clone)") {
        spark = showEffect(muboEffect, at, kMuboEffectSeconds);
    } else if (!hiteffect.empty()) {
        spark = showEffect(hiteffect[0], at, kWeaponEffectSeconds);
    }
    if (Sounds* bank = Sounds::instance.get()) {
        playBankClip(bank->broke);
    }
    if (isPlayer()) {
        vibrateIfOn();
    }
    // Health is lowered here rather than through takeDamage, because a knock-out must also leave
    // before the knock-back and the scheduled reset. From 6 health the fighter lands on 0 and
    // reels; from 5 it lands on -1 and dies.
    health -= kWeaponDamage;
    if (health < 0.0f) {
        setVelocity({0.0f, 0.0f});
        GameManager::gameEnd = true;
        setTrigger("Die");
        announceHit(HitEvent::What::Weapon, source, at, spark, false, healthBefore);
        return;
    }
    // Knock-back pushes each fighter away from the other; the computer stands on the right.
    if (isAi() && rb) {
        // The body has to be dynamic before the impulse below, since a kinematic body does not
        // answer to impulses.
        rb->setKinematic(false);
    }
    wepattack = true;
    // Motion is cleared first, so the push has the same strength whether the fighter was walking
    // into the weapon or away from it.
    setVelocity({0.0f, 0.0f});
    if (rb) {
        rb->addImpulse({isAi() ? kKnockBackImpulse : -kKnockBackImpulse, 0.0f});
    }
    // Not cancelled by a later hit: the first reset ends the reel of both.
    world().invoke(*this, "resetWepAttack", kReelSeconds);
    announceHit(HitEvent::What::Weapon, source, at, spark, false, healthBefore);
}

// True when two different fighters with the same `wepname` face each other and at least one of
// them is steered. Only then does a weapon's name fail to tell whose it is, and judgeWeapon has to
// ask ownWeapon.
bool CharacterMovement::versusMirror() const {
    const CharacterMovement* other = enemy ? enemy->getComponent<CharacterMovement>() : nullptr;
    // Both sides are checked because the steered fighter may be this one or its enemy, and both
    // must reach the same answer.
    const bool versus = computerMoves == ComputerMoves::Steered ||
                        (other && other->computerMoves == ComputerMoves::Steered);
    return versus && other && other != this && other->wepname == wepname;
}

// Decides by object identity, never by name, as in a mirror fight both sides' weapons are named
// alike. A projectile is found in `thrown_`, a held weapon by climbing its parents up to this
// fighter.
bool CharacterMovement::ownWeapon(const engine::Object& weaponObject) const {
    for (const engine::Link<engine::Object>& t : thrown_) {
        if (t.get() == &weaponObject) {
            return true;
        }
    }
    for (const engine::Object* o = &weaponObject; o; o = o->parent()) {
        if (o == &object()) {
            return true; // held
        }
    }
    return false;
}

// Judges a punch or kick. Unlike a weapon, the hit box is not removed and the fighter is not
// pushed back; the loss of health goes through takeDamage.
void CharacterMovement::judgeBlow(engine::Object& hitBox, bool isFist) {
    const engine::Vec3 at = hitBox.worldPosition();
    const HitEvent::What what = isFist ? HitEvent::What::Punch : HitEvent::What::Kick;
    const float healthBefore = health;
    if (block) {
        engine::Object* spark = showBlock(at);
        announceHit(what, hitBox.name(), at, spark, true, healthBefore);
        return;
    }
    setTrigger(isFist ? "Hit" : "LowKick");
    // Entry 1 of `hiteffect` is for punches, entry 2 for kicks. A shorter list is allowed: with
    // two entries a kick simply shows no effect, and the report carries a null spark.
    const std::size_t effect = isFist ? 1 : 2;
    engine::Object* spark = nullptr;
    if (effect < hiteffect.size()) {
        spark = showEffect(hiteffect[effect], at, kBlowEffectSeconds);
    }
    if (Sounds* bank = Sounds::instance.get()) {
        // The pick is checked against the list's size, so a bank with fewer clips leaves some
        // blows silent: with two clips, a pick of 2 plays nothing.
        const int pick = engine().random().range(0, 3);
        if (pick < static_cast<int>(bank->punch.size())) {
            playBankClip(bank->punch[static_cast<std::size_t>(pick)]);
        }
    }
    if (isPlayer()) {
        vibrateIfOn();
    }
    takeDamage(kBlowDamage);
    announceHit(what, hitBox.name(), at, spark, false, healthBefore);
}

// Shared by weapons and blows: plays the sound, shows the spark and puts the animator into its
// block pose. Returns the spark for the hit report, or null when no block effect is set.
engine::Object* CharacterMovement::showBlock(engine::Vec3 at) {
    if (Sounds* bank = Sounds::instance.get()) {
        playBankClip(bank->block);
    }
    engine::Object* spark = showEffect(blockEffect, at, kBlockEffectSeconds);
    // A reaction still waiting from a blow that landed before the block went up would play
    // its reel now, over the block that just held: the blocker shows its block instead.
    if (anim) {
        anim->resetTrigger("Hit");
        anim->resetTrigger("LowKick");
    }
    setBool("Block", true);
    return spark;
}

// Call this after the health change, with the health from before it: damage and knock-out are both
// read from the difference.
void CharacterMovement::announceHit(HitEvent::What what, const std::string& source, engine::Vec3 at,
                                    engine::Object* spark, bool blocked, float healthBefore) {
    HitEvent hit;
    hit.fighter = this;
    // The attacker is taken from the `enemy` link, not from the object that made contact, and is
    // null when there is no enemy.
    hit.by = enemy ? enemy->getComponent<CharacterMovement>() : nullptr;
    hit.what = what;
    hit.source = source;
    hit.at = at;
    hit.spark = spark;
    hit.blocked = blocked;
    hit.damage = healthBefore - health;
    hit.healthAfter = health;
    // True only for the hit that crosses below 0. Going from 1 to -1 is a knock-out; a further
    // blow from -1 to -3 is not, so one fall is not announced twice.
    hit.knockOut = healthBefore >= 0.0f && health < 0.0f;
    HitEvents::announce(hit);
}

void CharacterMovement::takeDamage(float amount) {
    health -= amount;
    // At exactly 0 the fighter still stands; only below 0 is it knocked out.
    if (health < 0.0f) {
        // The fighter is stopped first, so it does not slide on while it falls. `gameEnd` is
        // shared by the whole fight, not kept per fighter.
        setVelocity({0.0f, 0.0f});
        GameManager::gameEnd = true;
        setTrigger("Die");
    }
}

// Ends the reel and stops what is left of the knock-back slide. judgeWeapon schedules it by its
// name as text, so a rename has to change that string too.
void CharacterMovement::resetWepAttack() {
    wepattack = false;
    setVelocity({0.0f, 0.0f});
}

// --- Special attack -----------------------------------------------------------------------

void CharacterMovement::AttackWepFunction() {
    const std::string& name = object().name();
    // Fighters with a held weapon throw nothing; theirs is shown and hidden by the enable and
    // disable methods further down. They leave before the sound as well.
    if (Roster::of(engine().assets()).isHeldWeaponFighter(name)) {
        return;
    }
    // A scale other than unit means facing right. Both the flight direction and the turn below
    // depend on this, so it is refreshed before the throw.
    faceright = scaleIsNotUnit();
    if (attackwep && weapon) {
        const engine::Vec3 from = hand ? hand->worldPosition() : object().worldPosition();
        engine::Object& thrown = world().instantiate(*weapon, from);
        // Links to projectiles that are already gone are dropped before the new one is added, so
        // the list does not grow with every throw. The new entry is what lets ownWeapon recognise
        // this projectile later.
        thrown_.erase(std::remove_if(thrown_.begin(), thrown_.end(),
                                     [](const engine::Link<engine::Object>& t) { return !t; }),
                      thrown_.end());
        thrown_.emplace_back(&thrown);
        auto* body = thrown.getComponent<engine::Rigidbody2D>();
        if (body) {
            body->setVelocity({faceright ? kProjectileSpeed : -kProjectileSpeed, 0.0f});
        }
        if (name != "Zorbatun(Clone)") {
            if (body) {
                body->addTorque(kProjectileTorque);
            }
        } else {
            // This one flies point first: turned to the flight instead of spinning.
            const engine::Vec3 own = object().localRotation();
            thrown.setLocalRotation({own.x, faceright ? 0.0f : 180.0f, own.z});
        }
        // A projectile that hits nothing still goes after this time; a hit may remove it sooner.
        world().destroy(thrown, kProjectileLifetime);
        // Lowered only after a real throw, so one launch gives one projectile even if this method
        // is called again.
        attackwep = false;
    }
    if (Sounds* bank = Sounds::instance.get()) {
        playBankClip(isPlayer() ? bank->specialme : bank->specialai);
    }
}

// --- Held weapons -------------------------------------------------------------------------

void CharacterMovement::enableGruloWep() {
    const std::string& name = object().name();
    if (!Roster::of(engine().assets()).isHeldWeaponFighter(name)) {
        return;
    }
    // An unscaled fighter faces left, the same test that sets `faceright` for throws. The picture
    // is swapped before the weapon is shown, so it does not appear the wrong way round first.
    if (name == "Hobrin(Clone)" && !scaleIsNotUnit()) {
        // Facing left, this weapon needs its mirrored picture.
        engine::logInfo("Vleze");
        if (GruloWep) {
            if (auto* sprite = GruloWep->getComponent<engine::SpriteRenderer>()) {
                sprite->sprite = hobrinWepReverse;
            }
            GruloWep->setLocalScale({1.0f, 1.0f, 1.0f});
        }
    }
    setShown(GruloWep, true);
}

// Uses the same roster test as enableGruloWep, so whoever can show the weapon can also hide it.
// Calls for other fighters do nothing.
void CharacterMovement::disableGruloWep() {
    if (Roster::of(engine().assets()).isHeldWeaponFighter(object().name())) {
        setShown(GruloWep, false);
    }
}

void CharacterMovement::enableFenstromWep() {
    if (object().name() == "Drimmel(Clone)") {
        setShown(FenstromWep, true);
    }
}

void CharacterMovement::disableFenstromWep() {
    if (object().name() == "Drimmel(Clone)") {
        setShown(FenstromWep, false);
    }
}

void CharacterMovement::enableOktavanWep() {
    // Showing and hiding share one list of names; a fighter added there gets both.
    if (usesOktavanWeapon(object().name())) {
        setShown(OktavanWep, true);
    }
}

void CharacterMovement::disableOktavanWep() {
    if (usesOktavanWeapon(object().name())) {
        setShown(OktavanWep, false);
    }
}

// --- Sound, effects, vibration --------------------------------------------------------------

void CharacterMovement::PlayAudio(const engine::AudioClip* clip) {
    // Does not look at `volumeoffon` here; playBankClip is the one that does.
    GameUtils::playSound(clip, audioPl.get());
}

void CharacterMovement::playBankClip(const engine::AudioClip* clip) {
    if (volumeoffon == keys::kOn) {
        GameUtils::playSound(clip, audioPl.get());
    }
}

// The copy removes itself after `seconds`, so the returned pointer is good only for that long. It
// is null when no effect is set, and callers pass that on as a hit without a spark.
engine::Object* CharacterMovement::showEffect(const engine::Link<engine::Object>& effect,
                                              engine::Vec3 at, float seconds) {
    if (!effect) {
        return nullptr;
    }
    engine::Object& shown = world().instantiate(*effect, at);
    world().destroy(shown, seconds);
    return &shown;
}

void CharacterMovement::vibrateIfOn() {
    // Read from the store at each hit, so a changed setting counts from the next one.
    if (readSwitch(engine().store(), keys::kVibrate) != Switch::On) {
        return;
    }
    if (auto* motor = engine().service<engine::Vibration>()) {
        motor->vibrate();
    }
}

// An empty link is skipped, so a fighter without this weapon needs no check of its own.
void CharacterMovement::setShown(const engine::Link<engine::Object>& object, bool shown) {
    if (object) {
        object->setActive(shown);
    }
}

} // namespace game
