// The controller of one fighter in the fight, the player's or the computer's, told apart by
// `AiOrPlayer`. Its sources are split by concern: CharacterMovement.cpp holds the data,
// start-up, frame and physics steps, walking, jumping, landing and the read-outs;
// CharacterMovementCombat.cpp the attacks, hit boxes, hit judgement, knock-back, held weapons
// and the special attack; CharacterMovementAi.cpp the computer's decisions.
//
// The field names are the ones fighter templates, animation clips and the match controller
// use, so they stay exactly as they are, odd spellings included.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "game/fight/HitEvent.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class AudioSource;
class BoxCollider2D;
class Object;
class Rigidbody2D;
struct AudioClip;
struct Sprite;
} // namespace engine

namespace game {

class JoyStick;
struct TacticView;

class CharacterMovement : public engine::Component {
  public:
    // --- Data, in the order the fighter templates list it -------------------------------

    engine::Link<engine::Rigidbody2D> rb; ///< own physics body (start-up)
    engine::Link<engine::Animator> anim;  ///< own animation controller (start-up)
    float movementX = 0.0f;               ///< player's horizontal input: -1, 0 or +1
    bool fistcolider = false;             ///< a punch window is running
    bool legcolider = false;              ///< a kick window is running
    float speed = 0.0f;                   ///< walking speed, units per second (template)
    bool Jump = false;                    ///< a jump is requested or under way
    float JumpForce = 0.0f;               ///< upward take-off velocity (template)
    bool OnGround = false;                ///< standing on a "ground" collider
    bool faceright = false;               ///< scale differs from (1, 1, 1)
    bool attackwep = false;               ///< special launched, projectile not yet thrown
    engine::Link<engine::Object> hand;    ///< where projectiles appear (template)
    engine::Link<engine::Object> weapon;  ///< projectile template (template)
    std::string AiOrPlayer;               ///< "Player" or "Ai"; anything else is inert
    std::vector<engine::Link<engine::Object>> hiteffect; ///< 0 weapon, 1 punch, 2 kick
    bool attackfist = false;                             ///< punch requested
    engine::Link<engine::Object> fist;                   ///< punch hit box object (template)
    engine::Link<engine::BoxCollider2D> fistcollider;    ///< its box (start-up)
    engine::Link<engine::Object> leg;                    ///< kick hit box object (template)
    engine::Link<engine::BoxCollider2D> legcollider;     ///< its box (start-up)
    bool legattack = false;                              ///< kick requested
    std::string wepname; ///< name of this fighter's own weapons, which never hurt it
    engine::Link<engine::Object> positionCheck;     ///< reference point for every distance
    engine::Link<engine::Object> enemy;             ///< the other fighter (match set-up)
    engine::Link<CharacterMovement> enemyCM;        ///< its controller, looked up when needed
    float AiStarttime = 2.1f;                       ///< ranged decision clock
    float AiAttackTime = 2.1f;                      ///< its period
    float AiStartFistOrLeg = 0.53f;                 ///< close-range decision clock
    float AiAttackFistOrLegTime = 0.53f;            ///< its period
    engine::Link<engine::AudioSource> audioPl;      ///< own audio player (start-up)
    float health = 0.0f;                            ///< 100 at start; may end below 0
    std::string volumeoffon;                        ///< copy of the sound setting
    float specialattack = 0.0f;                     ///< special recharge time, 10 s
    float startspecialattack = 0.0f;                ///< seconds since the last special
    bool specialready = false;                      ///< the special attack is available
    bool block = false;                             ///< blocking
    engine::Link<engine::Object> blockEffect;       ///< shown where a blocked hit lands
    engine::Link<engine::Object> toskvarHitEffect;  ///< effect slot, unused
    engine::Link<engine::Object> salvenneHitEffect; ///< effect slot, unused
    engine::Link<engine::Object> muboEffect;        ///< shown where a "ZorbatunWep(Clone)" hits
    engine::Link<engine::Object> ebboltEffect;      ///< effect slot, unused
    int aitrigger = 0;                              ///< ranged decisions since the last closing in
    bool wepattack = false;                         ///< reeling from a weapon hit
    float fiststarttime = 0.0f;                     ///< elapsed time of the punch window
    float fisttotaltime = 0.1f;                     ///< length of a punch window
    float legstarttime = 0.0f;                      ///< elapsed time of the kick window
    float legtotaltime = 0.1f;                      ///< length of a kick window
    std::string normalOrArcade;                     ///< copy of the stored mode
    std::string fightNumber;                        ///< copy of the stored campaign fight
    float StartFistOrLeg = 0.25f;                   ///< player's attack-button cool-down clock
    float AttackFistOrLegTime = 0.25f;              ///< its length
    engine::Link<engine::Object> GruloWep;          ///< first held weapon object
    engine::Link<engine::Object> FenstromWep;       ///< second held weapon object
    const engine::Sprite* hobrinWepReverse = nullptr; ///< mirrored held-weapon picture
    engine::Link<engine::Object> OktavanWep;          ///< third held weapon object

    /// The dice of the computer's decisions: a whole number in [min, max). Empty uses the
    /// engine's generator; tests put their own rolls here.
    std::function<int(int, int)> roll;

    /// How the computer's side moves: by its own decisions, as one of the practice dummy's
    /// fixed behaviours, or steered by a second player with a stick and buttons of their own,
    /// by the player's rules (`Steered`, a versus fight). Campaign and free fights keep `Decide`.
    enum class ComputerMoves { Decide, Stand, Block, Walk, Steered };
    ComputerMoves computerMoves = ComputerMoves::Decide;
    /// The practice room chose the campaign fight whose decisions the computer takes, so the
    /// stored one is not read again.
    bool fightNumberHeld = false;
    /// The walking dummy's clock: it turns about every `kDummyWalkTurn` seconds.
    float dummyWalkClock = 0.0f;
    /// The stick a steered fighter reads; empty, the fight's one stick (`JoyStick::instance`).
    engine::Link<JoyStick> stick;

    // --- Engine calls ---------------------------------------------------------------------

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Contact& contact) override;
    /// The hit judgement: the receiving fighter decides what a touching hit box or weapon
    /// costs it.
    void onTriggerEnter(const engine::Contact& contact) override;

    // --- Movement and read-outs -----------------------------------------------------------

    /// Health as a fraction of 100; negative once a final hit went below zero.
    float healthpercent() const { return health / 100.0f; }
    /// Special recharge: 0 right after a special, 1 or more once it is ready again.
    float specialtimer() const { return startspecialattack / specialattack; }
    engine::Rigidbody2D* getRigidBody() const;
    /// Writes the player's animation parameters.
    void updateanims();
    /// The player's walking step (physics step).
    void MovementFunction();
    /// The player's take-off step (physics step).
    void JumpFunction();

    // --- Combat ---------------------------------------------------------------------------

    /// Turns a punch request into the "FistAttack" animation.
    void attackfistfunction();
    /// Turns a kick request into the "LegKick" animation.
    void attacklegfunction();
    /// Animation events that open and end the hit windows.
    void enablefistcollider();
    void disablefistcollider();
    void enablelegcollider();
    void disablelegcollider();
    /// Animation event at the special attack's throw frame.
    void AttackWepFunction();
    /// Animation events that show and hide the held weapons.
    void enableGruloWep();
    void disableGruloWep();
    void enableFenstromWep();
    void disableFenstromWep();
    void enableOktavanWep();
    void disableOktavanWep();
    /// Animation event: plays a clip on the fighter's own player, whatever the sound setting.
    void PlayAudio(const engine::AudioClip* clip);
    /// Ends the reel of a weapon hit (called by name 0.7 s after the hit).
    void resetWepAttack();
    /// Launches the special attack: the same four steps for the player's special button and
    /// for the computer. The caller checks `specialready` first.
    void launchSpecialAttack();

    // --- Computer opponent ----------------------------------------------------------------

    /// The computer's step, every frame while the fight runs.
    void AiMovement();
    /// One frame of a practice dummy's fixed behaviour (stand, block or walk to and fro).
    void dummyMovement();
    /// The ranged step.
    void AiThrow();
    /// The close-range step.
    void AiFistOrLegAttack();
    /// The ranged decision at a difficulty level 0..2.
    void aiThrowDifficulty(int difficulty);
    /// The close-range decision at a difficulty level 0..2.
    void aiLegOrFistDifficulty(int difficulty);

    static void reflect(engine::TypeBuilder<CharacterMovement> t);

  private:
    bool isPlayer() const { return AiOrPlayer == "Player"; }
    bool isAi() const { return AiOrPlayer == "Ai"; }
    /// Steered by a player's hands: the player's fighter, or the computer's side in a versus
    /// fight. Both walk, jump and attack by the same rules.
    bool steered() const {
        return isPlayer() || (isAi() && computerMoves == ComputerMoves::Steered);
    }
    JoyStick* ownStick() const;
    /// Whether the object's scale is anything but exactly (1, 1, 1).
    bool scaleIsNotUnit() const;
    void lookUpEnemy();
    void runHitWindow(bool& requested, float& elapsed, float length, engine::BoxCollider2D* box);

    engine::Vec2 velocity() const;
    void setVelocity(engine::Vec2 v);
    void setFloat(const char* name, float value);
    void setBool(const char* name, bool value);
    void setTrigger(const char* name);
    /// The animator parameters set every frame, set by their numbers on the animator (a flag
    /// as 0 or 1).
    enum class EveryFrame { Walk, Jumping, Jump, Block };
    void setEveryFrame(EveryFrame which, float value);

    // Combat helpers.
    void judgeWeapon(engine::Object& weaponObject);
    /// Whether a weapon of this fighter's kind is this fighter's own: one it threw, or one it
    /// holds. Only a versus fight of one fighter against itself has another fighter's weapon
    /// of the same kind, which must hurt as any other would.
    bool ownWeapon(const engine::Object& weaponObject) const;
    /// A versus fight of one fighter against itself: the other player's weapons are of this
    /// fighter's kind.
    bool versusMirror() const;
    void judgeBlow(engine::Object& hitBox, bool isFist);
    void takeDamage(float amount);
    /// A blow or weapon that the raised block stopped: its sound and effect, and the block
    /// pose rather than any reel. Gives the spark shown, if any.
    engine::Object* showBlock(engine::Vec3 at);
    /// Tells the hit's listeners what was judged (HitEvents): `healthBefore` is the health
    /// the contact found, so a knock-out is told once.
    void announceHit(HitEvent::What what, const std::string& source, engine::Vec3 at,
                     engine::Object* spark, bool blocked, float healthBefore);
    /// Plays a clip of the sound bank once, if the sound is on.
    void playBankClip(const engine::AudioClip* clip);
    /// A copy of an effect template at a position, removed after `seconds`; null without one.
    engine::Object* showEffect(const engine::Link<engine::Object>& effect, engine::Vec3 at,
                               float seconds);
    void vibrateIfOn();
    void setShown(const engine::Link<engine::Object>& object, bool shown);

    // Computer helpers.
    int rollDie(int minInclusive, int maxExclusive);
    /// Difficulty levels of the two decision kinds; -1 when the campaign fight is unknown.
    int rangedLevel() const;
    int closeRangeLevel() const;
    /// What the computer's fighter shows a decision of difficulty `level`.
    TacticView tacticView(int level) const;
    void closeIn();

    /// The projectiles this fighter threw that are still flying.
    std::vector<engine::Link<engine::Object>> thrown_;

    /// The numbers of the `EveryFrame` parameters on `animatorOfIds_`, each looked up when
    /// first set (-2 before; -1 when the controller has none such).
    engine::Link<engine::Animator> animatorOfIds_;
    int everyFrameIds_[4] = {-2, -2, -2, -2};
};

} // namespace game
