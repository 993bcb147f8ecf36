// Data, start-up, the frame and physics steps, walking, jumping, landing and the read-outs of
// a fighter. Combat and the computer's decisions live in the two sibling files.
#include "game/fight/CharacterMovement.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "game/fight/CharacterSounds.h"
#include "game/fight/GameManager.h"
#include "game/fight/JoyStick.h"
#include "game/shell/PrefKeys.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace game {
namespace {

/// The closest the player's fighter may walk up to the other fighter.
constexpr float kClosestWalkGap = 3.7f;

} // namespace

// Resets the fight state, then caches the components the other methods work through. The
// template's fist and leg must already be set, because their boxes are looked up only here. A
// missing component leaves its link empty, and the helpers further down test for that before each
// use.
void CharacterMovement::start() {
    block = false;
    wepattack = false;
    fistcolider = false;
    aitrigger = 0;
    // Every fighter enters the fight with its special attack ready.
    specialattack = 10.0f;
    // Equal to the recharge time, so specialtimer() reads 10 / 10 = 1, a full gauge, from the
    // first frame.
    startspecialattack = 10.0f;
    specialready = true;
    // Cleared here and filled again below only in arcade mode. Code that picks a fight number
    // itself must therefore set it after start() has run, or the choice is lost.
    fightNumber.clear();
    volumeoffon = soundSetting(engine().store());
    health = 100.0f;
    rb = object().getComponent<engine::Rigidbody2D>();
    anim = object().getComponent<engine::Animator>();
    faceright = scaleIsNotUnit();
    movementX = 0.0f;
    Jump = false;
    attackwep = false;
    attackfist = false;
    legattack = false;
    fistcollider = fist ? fist->getComponent<engine::BoxCollider2D>() : nullptr;
    legcollider = leg ? leg->getComponent<engine::BoxCollider2D>() : nullptr;
    audioPl = object().getComponent<engine::AudioSource>();
    // The hit boxes are open only during the short windows the animation clips ask for.
    if (fistcollider) {
        fistcollider->disable();
    }
    if (legcollider) {
        legcollider->disable();
    }
    normalOrArcade = prefs::get(engine().store(), keys::kArcadeOrNormal);
    if (normalOrArcade == keys::kArcade) {
        fightNumber = prefs::get(engine().store(), keys::kFightNumber);
    }
    // The comparison is exact and includes the "(Clone)" suffix, so an object under any other name
    // keeps its held weapon as the template shows it.
    if (object().name() == "Fenstrom(Clone)") {
        setShown(FenstromWep, false);
    }
}

// Reads input or lets the computer decide, then feeds the animator. The velocity of a steered
// fighter's walk and jump is set later, in fixedUpdate(), from the movementX and Jump left here,
// whereas the computer's moves set the velocity directly. The special recharge and the hit windows
// come last, outside the `running` test.
void CharacterMovement::update() {
    const float dt = engine().time().deltaTime;
    const bool running =
        !GameManager::gameEnd && !GameManager::pause && CharacterSounds::gamestarts;
    JoyStick* own = ownStick();

    if (steered() && running) {
        // While reeling from a weapon hit the last input stays.
        if (!wepattack) {
            // Without any stick the walk falls back to the input axis, but a jump has no such
            // fallback: Jump then stays false on the ground.
            movementX = own ? own->Horizontal() : engine().input().axis("Horizontal");
        }
        // Jump is rewritten only on the ground. In the air it keeps its value, which is what holds
        // the jump animation until onCollisionEnter() clears it.
        if (OnGround && !block) {
            Jump = own && own->Vertical();
        }
        updateanims();
        // The clock stops once it has reached the cool-down; each attack sets it back to 0.
        if (StartFistOrLeg < AttackFistOrLegTime) {
            StartFistOrLeg += dt;
        }
        // MovementFunction() returns early while blocking, so without this a fighter that raised
        // its block in mid-walk would keep its walking velocity.
        if (block) {
            setVelocity({0.0f, 0.0f});
        }
        lookUpEnemy();
    } else if (isAi() && running) {
        // The computer's own moves never set movementX, so the walk animation follows the body's
        // actual speed instead. It is read before this frame's decision and so shows the velocity
        // the fighter came into the frame with.
        setEveryFrame(EveryFrame::Walk, OnGround ? std::fabs(velocity().x) : 0.0f);
        // Steered never reaches the else branch, since steered() has already claimed it above.
        // That leaves Stand, Block and Walk for the dummy.
        if (computerMoves == ComputerMoves::Decide) {
            AiMovement();
        } else {
            dummyMovement();
        }
        // Set after the decision, so a block raised or dropped in this frame shows at once.
        setEveryFrame(EveryFrame::Block, block);
        // Coming last, a first successful lookup serves the next frame: AiMovement() does nothing
        // while enemyCM is empty.
        lookUpEnemy();
    }

    // Paused or over: both fighters stand still, whichever side they are on.
    if (GameManager::gameEnd || GameManager::pause) {
        movementX = 0.0f;
        setEveryFrame(EveryFrame::Walk, 0.0f);
        setVelocity({0.0f, 0.0f});
    }

    // Only the pause stops the recharge: it also runs before the fight and after it.
    if (!specialready && !GameManager::pause) {
        startspecialattack += dt;
        // The clock stops at the first frame that reaches the limit, so it can end slightly above
        // it, for example at 10.01 of 10, and specialtimer() slightly above 1.
        if (startspecialattack >= specialattack) {
            specialready = true;
        }
    }

    runHitWindow(fistcolider, fiststarttime, fisttotaltime, fistcollider.get());
    runHitWindow(legcolider, legstarttime, legtotaltime, legcollider.get());
}

// Times one hit window. `requested` and `elapsed` are references to the fighter's own fields, so
// the same code serves punch and kick. With a length of 0.1 and frames of 0.04 s, elapsed goes
// 0.04, 0.08, 0.12: the box is enabled on the first frame and disabled on the third, when the
// request is cleared too.
void CharacterMovement::runHitWindow(bool& requested, float& elapsed, float length,
                                     engine::BoxCollider2D* box) {
    if (!requested) {
        return;
    }
    // Time is counted even without a box, so a request on a fighter that lacks one still expires
    // instead of staying set.
    elapsed += engine().time().deltaTime;
    if (box) {
        box->enable();
    }
    if (elapsed >= length) {
        if (box) {
            box->disable();
        }
        requested = false;
        // The next window must start from zero; a leftover time would cut it short.
        elapsed = 0.0f;
    }
}

// Walking comes before the jump on purpose. The take-off keeps the horizontal velocity just set
// and clears OnGround; in the reverse order MovementFunction() would see an airborne fighter,
// return, and leave the jump with the previous step's horizontal speed.
void CharacterMovement::fixedUpdate() {
    if (steered()) {
        MovementFunction();
        JumpFunction();
    }
    // The computer's close-range decision only raises attackfist or legattack, so its requests are
    // carried out here just like the player's. A fighter that is neither "Player" nor "Ai" gets no
    // step at all.
    if (isPlayer() || isAi()) {
        attackfistfunction();
        attacklegfunction();
    }
}

engine::Rigidbody2D* CharacterMovement::getRigidBody() const {
    return rb.get();
}

// Walk takes the size of the input, not the speed, so the legs keep moving while the fighter
// pushes against the closest-gap limit. One Jump flag drives two animator parameters.
void CharacterMovement::updateanims() {
    setEveryFrame(EveryFrame::Walk, OnGround ? std::fabs(movementX) : 0.0f);
    setEveryFrame(EveryFrame::Jumping, Jump);
    setEveryFrame(EveryFrame::Jump, Jump);
    setEveryFrame(EveryFrame::Block, block);
}

// Leaves the velocity untouched in every state that owns it: in the air the take-off speed carries
// on, and during a reel the knock-back does. Without an enemy there is no walking either.
void CharacterMovement::MovementFunction() {
    if (!OnGround || block || wepattack || attackfist || legattack || !steered() || !enemy) {
        return;
    }
    const float vy = velocity().y;
    // The player's fighter stands on the left and faces right; a second player's, on the
    // right, faces left.
    const float towards = isPlayer() ? 1.0f : -1.0f;
    // The product is positive exactly when the input points at the enemy: +1 * 1 for the left
    // fighter, -1 * -1 for the right one.
    if (movementX * towards > 0.0f) {
        // Walking towards the enemy ends at a fixed gap between the reference points.
        CharacterMovement* other = enemy->getComponent<CharacterMovement>();
        engine::Object* theirs = other ? other->positionCheck.get() : nullptr;
        // Multiplying by `towards` makes the gap positive for both sides: with reference points at
        // -2 and 3, the left fighter gets 5 * 1 and the right one -5 * -1. If a reference point is
        // missing the gap is 0, which counts as too close and stops the approach; so does a
        // negative gap, when the fighters have passed each other.
        const float gap =
            theirs && positionCheck
                ? (theirs->worldPosition().x - positionCheck->worldPosition().x) * towards
                : 0.0f;
        // A gap of 3.6 halts the approach and 3.8 allows it. Only the horizontal speed is dropped
        // here.
        if (gap < kClosestWalkGap) {
            setVelocity({0.0f, vy});
        } else {
            setVelocity({speed * movementX, vy});
        }
    } else if (movementX != 0.0f) {
        // Walking away is limited only by the arena walls.
        setVelocity({speed * movementX, vy});
    } else {
        // Letting go on the ground stops the fighter dead, vertically too.
        setVelocity({0.0f, 0.0f});
    }
}

void CharacterMovement::JumpFunction() {
    // Jump stays set until landing, so the jump animation holds for the whole flight.
    if (OnGround && Jump) {
        setVelocity({velocity().x, JumpForce});
        // Cleared at once rather than by the physics, so the next step cannot launch a second time
        // while Jump is still set.
        OnGround = false;
    }
}

// Landing is recognised by the "ground" tag alone; touching the other fighter or a wall does not
// end a jump.
void CharacterMovement::onCollisionEnter(const engine::Contact& contact) {
    if (!contact.object || contact.object->tag() != "ground") {
        return;
    }
    // The end of a collision changes nothing: only a take-off clears OnGround.
    Jump = false;
    OnGround = true;
    // A landing during a weapon reel leaves the stick as it is; only a fighter in control of
    // itself has it reset.
    if (steered() && !wepattack) {
        if (JoyStick* own = ownStick()) {
            own->OnGroundReset();
        }
    }
}

// A fighter's own stick wins over the shared one. The result can be null, so callers must test it.
JoyStick* CharacterMovement::ownStick() const {
    return stick ? stick.get() : JoyStick::instance.get();
}

// Compares exactly, without tolerance: a mirrored x of -1 counts as not unit, and so does a
// uniform 1.2.
bool CharacterMovement::scaleIsNotUnit() const {
    const engine::Vec3 s = object().localScale();
    return !(s.x == 1.0f && s.y == 1.0f && s.z == 1.0f);
}

// Repeated each running frame until it succeeds, because the enemy may be assigned after start-up.
// Once found, the controller is kept, so code that gives the fighter a different enemy has to
// renew enemyCM as well.
void CharacterMovement::lookUpEnemy() {
    if (!enemyCM && enemy) {
        enemyCM = enemy->getComponent<CharacterMovement>();
    }
}

// A fighter without a body reads as standing still, so callers need no test of their own.
engine::Vec2 CharacterMovement::velocity() const {
    return rb ? rb->velocity() : engine::Vec2{};
}

void CharacterMovement::setVelocity(engine::Vec2 v) {
    if (rb) {
        rb->setVelocity(v);
    }
}

void CharacterMovement::setFloat(const char* name, float value) {
    if (anim) {
        anim->setFloat(name, value);
    }
}

void CharacterMovement::setBool(const char* name, bool value) {
    if (anim) {
        anim->setBool(name, value);
    }
}

// Looks up each parameter's number once and reuses it. An id of -2 means not asked yet; a lookup
// that finds nothing stores -1, which is not -2, so a missing parameter is not searched for again
// every frame.
void CharacterMovement::setEveryFrame(EveryFrame which, float value) {
    engine::Animator* animator = anim.get();
    if (!animator) {
        return;
    }
    // The numbers belong to one animator. When the link points to another, all four are forgotten
    // and looked up afresh on their next use.
    if (animatorOfIds_.get() != animator) {
        animatorOfIds_ = animator;
        std::fill(std::begin(everyFrameIds_), std::end(everyFrameIds_), -2);
    }
    struct Parameter {
        const char* name;
        engine::ParameterType type;
    };
    // Indexed by EveryFrame, so the order must match the enum: Block is 3 and picks the fourth
    // entry. A new parameter needs an entry here, an enumerator in the same position and a larger
    // everyFrameIds_.
    static constexpr Parameter kParameters[] = {{"Walk", engine::ParameterType::Float},
                                                {"Jumping", engine::ParameterType::Bool},
                                                {"Jump", engine::ParameterType::Bool},
                                                {"Block", engine::ParameterType::Bool}};
    const auto index = static_cast<std::size_t>(which);
    int& id = everyFrameIds_[index];
    if (id == -2) {
        id = animator->parameterId(kParameters[index].name, kParameters[index].type);
    }
    if (kParameters[index].type == engine::ParameterType::Float) {
        animator->setFloat(id, value);
    } else {
        // Flags arrive as floats, true as 1 and false as 0, and are turned back into a bool here.
        animator->setBool(id, value != 0.0f);
    }
}

void CharacterMovement::setTrigger(const char* name) {
    if (anim) {
        anim->setTrigger(name);
    }
}

// Binds the names used by templates and animation clips to the members, so renaming a string
// breaks whatever refers to it. Clocks, counters and health go through runtimeState. The roll
// function, computerMoves, fightNumberHeld, the dummy's clock and the stick are not registered and
// have to be set from code. The two choices of AiOrPlayer must stay spelled as isPlayer() and
// isAi() compare them.
void CharacterMovement::reflect(engine::TypeBuilder<CharacterMovement> t) {
    t.field("rb", &CharacterMovement::rb)
        .field("anim", &CharacterMovement::anim)
        .field("movementX", &CharacterMovement::movementX)
        .field("fistcolider", &CharacterMovement::fistcolider)
        .field("legcolider", &CharacterMovement::legcolider)
        .field("speed", &CharacterMovement::speed)
        .field("Jump", &CharacterMovement::Jump)
        .field("JumpForce", &CharacterMovement::JumpForce)
        .field("OnGround", &CharacterMovement::OnGround)
        .field("faceright", &CharacterMovement::faceright)
        .field("attackwep", &CharacterMovement::attackwep)
        .field("hand", &CharacterMovement::hand)
        .field("weapon", &CharacterMovement::weapon)
        .choice("AiOrPlayer", &CharacterMovement::AiOrPlayer, {"Player", "Ai"})
        .field("hiteffect", &CharacterMovement::hiteffect)
        .field("attackfist", &CharacterMovement::attackfist)
        .field("fist", &CharacterMovement::fist)
        .field("fistcollider", &CharacterMovement::fistcollider)
        .field("leg", &CharacterMovement::leg)
        .field("legcollider", &CharacterMovement::legcollider)
        .field("legattack", &CharacterMovement::legattack)
        .field("wepname", &CharacterMovement::wepname)
        .field("positionCheck", &CharacterMovement::positionCheck)
        .field("enemy", &CharacterMovement::enemy)
        .field("enemyCM", &CharacterMovement::enemyCM)
        .runtimeState("AiStarttime", &CharacterMovement::AiStarttime)
        .field("AiAttackTime", &CharacterMovement::AiAttackTime)
        .runtimeState("AiStartFistOrLeg", &CharacterMovement::AiStartFistOrLeg)
        .field("AiAttackFistOrLegTime", &CharacterMovement::AiAttackFistOrLegTime)
        .field("audioPl", &CharacterMovement::audioPl)
        .runtimeState("health", &CharacterMovement::health)
        .field("volumeoffon", &CharacterMovement::volumeoffon)
        .field("specialattack", &CharacterMovement::specialattack)
        .runtimeState("startspecialattack", &CharacterMovement::startspecialattack)
        .field("specialready", &CharacterMovement::specialready)
        .field("block", &CharacterMovement::block)
        .field("blockEffect", &CharacterMovement::blockEffect)
        .field("toskvarHitEffect", &CharacterMovement::toskvarHitEffect)
        .field("salvenneHitEffect", &CharacterMovement::salvenneHitEffect)
        .field("muboEffect", &CharacterMovement::muboEffect)
        .field("ebboltEffect", &CharacterMovement::ebboltEffect)
        .runtimeState("aitrigger", &CharacterMovement::aitrigger)
        .field("wepattack", &CharacterMovement::wepattack)
        .runtimeState("fiststarttime", &CharacterMovement::fiststarttime)
        .field("fisttotaltime", &CharacterMovement::fisttotaltime)
        .runtimeState("legstarttime", &CharacterMovement::legstarttime)
        .field("legtotaltime", &CharacterMovement::legtotaltime)
        .field("normalOrArcade", &CharacterMovement::normalOrArcade)
        .field("fightNumber", &CharacterMovement::fightNumber)
        .runtimeState("StartFistOrLeg", &CharacterMovement::StartFistOrLeg)
        .field("AttackFistOrLegTime", &CharacterMovement::AttackFistOrLegTime)
        .field("GruloWep", &CharacterMovement::GruloWep)
        .field("FenstromWep", &CharacterMovement::FenstromWep)
        .field("hobrinWepReverse", &CharacterMovement::hobrinWepReverse)
        .field("OktavanWep", &CharacterMovement::OktavanWep)
        // Animation events and delayed calls reach these by name.
        .method("enablefistcollider", &CharacterMovement::enablefistcollider)
        .method("disablefistcollider", &CharacterMovement::disablefistcollider)
        .method("enablelegcollider", &CharacterMovement::enablelegcollider)
        .method("disablelegcollider", &CharacterMovement::disablelegcollider)
        .method("AttackWepFunction", &CharacterMovement::AttackWepFunction)
        .method("enableGruloWep", &CharacterMovement::enableGruloWep)
        .method("disableGruloWep", &CharacterMovement::disableGruloWep)
        .method("enableFenstromWep", &CharacterMovement::enableFenstromWep)
        .method("disableFenstromWep", &CharacterMovement::disableFenstromWep)
        .method("enableOktavanWep", &CharacterMovement::enableOktavanWep)
        .method("disableOktavanWep", &CharacterMovement::disableOktavanWep)
        .method("PlayAudio", &CharacterMovement::PlayAudio)
        .method("resetWepAttack", &CharacterMovement::resetWepAttack);
}

} // namespace game
