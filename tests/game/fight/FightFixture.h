// A small fight arena for the fighter tests: fighter templates (a plain one and variants named
// after the fighters with rules of their own), projectiles, effects, a fighter animation
// controller, a floor, a sound bank and the joystick, all written into a temporary asset folder.
// Fighters are made the way the match controller makes them: copies of a template, the
// player's mirrored, linked to each other before their start step.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Engine.h"
#include "engine/services/HeadlessVibration.h"
#include "engine/storage/Store.h"
#include "engine/ui/RectTransform.h"
#include "game/GameComponents.h"
#include "game/fight/CharacterMovement.h"
#include "game/fight/CharacterSounds.h"
#include "game/fight/GameManager.h"
#include "game/fight/JoyStick.h"
#include "game/fight/Sounds.h"
#include "game/fight/TutorialManager.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fight_testing {

inline void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Every parameter and trigger the fighter code sets. The attack triggers lead to short clips
// whose events open the hit windows and throw the projectile, as the real fighters' clips do;
// the reaction triggers ("Hit", "LowKick", "Die", "BelgarSpeak") have no transition, so they
// stay set and a test can see that they were fired.
inline const char* kController = R"({
  "parameters": [
    {"name": "Walk", "type": "float"}, {"name": "Jumping", "type": "bool"},
    {"name": "Jump", "type": "bool"}, {"name": "Block", "type": "bool"},
    {"name": "FistAttack", "type": "trigger"}, {"name": "LegKick", "type": "trigger"},
    {"name": "Hit", "type": "trigger"}, {"name": "LowKick", "type": "trigger"},
    {"name": "Die", "type": "trigger"}, {"name": "Throw", "type": "trigger"},
    {"name": "BelgarSpeak", "type": "trigger"}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle"}, {"name": "Punch", "clip": "punch"}, {"name": "Kick", "clip": "kick"},
    {"name": "Throw", "clip": "throw"}
  ],
  "transitions": [
    {"from": "Idle", "to": "Punch", "conditions": [{"parameter": "FistAttack"}]},
    {"from": "Idle", "to": "Kick", "conditions": [{"parameter": "LegKick"}]},
    {"from": "Idle", "to": "Throw", "conditions": [{"parameter": "Throw"}]},
    {"from": "Punch", "to": "Idle", "exitTime": 1},
    {"from": "Kick", "to": "Idle", "exitTime": 1},
    {"from": "Throw", "to": "Idle", "exitTime": 1}
  ],
  "clips": {
    "punch": {"length": 0.3, "events": [{"time": 0.05, "method": "enablefistcollider"}]},
    "kick": {"length": 0.3, "events": [{"time": 0.05, "method": "enablelegcollider"}]},
    "throw": {"length": 0.3, "events": [{"time": 0.1, "method": "AttackWepFunction"}]}
  }
})";

// A fighter 1 x 2 units. Its art faces left, so the hit boxes and the hand sit at negative x;
// the player's fighter is mirrored and so reaches to the right. The punch box reaches 1.7
// units in front of the fighter's centre, the kick box as far, lower down.
inline const char* kFighter = R"J({"template": "Fighter", "root": {
  "tag": "Fighter",
  "components": [
    {"type": "Rigidbody2D", "mass": 1, "fixedRotation": true},
    {"type": "BoxCollider2D", "size": [1, 2], "friction": 0},
    {"type": "AudioSource"},
    {"type": "Animator", "controller": "fighter_test"},
    {"type": "CharacterMovement", "speed": 4, "JumpForce": 6,
     "hand": "Hand", "weapon": "@FighterWep", "wepname": "FighterWep(Clone)",
     "hiteffect": ["@HitEffect", "@FistEffect", "@KickEffect"],
     "fist": "Fist", "leg": "Leg", "positionCheck": "PositionCheck",
     "blockEffect": "@BlockEffect", "muboEffect": "@MuboEffect",
     "GruloWep": "HeldWep", "FenstromWep": "FenstromWep", "OktavanWep": "OktavanWep",
     "hobrinWepReverse": "held_weapon_mirrored"}
  ],
  "children": [
    {"name": "Fist", "tag": "Fist", "position": [-1.2, 0.3],
     "components": [{"type": "BoxCollider2D", "size": [1, 0.4], "isTrigger": true}]},
    {"name": "Leg", "tag": "Leg", "position": [-1.2, -0.6],
     "components": [{"type": "BoxCollider2D", "size": [1, 0.4], "isTrigger": true}]},
    {"name": "PositionCheck"},
    {"name": "Hand", "position": [-0.8, 0.3]},
    {"name": "HeldWep", "tag": "Weapon", "active": false, "position": [-1.2, 0.3],
     "scale": [-1, 1, 1],
     "components": [{"type": "SpriteRenderer", "sprite": "held_weapon"},
                    {"type": "BoxCollider2D", "size": [1, 0.3], "isTrigger": true}]},
    {"name": "FenstromWep", "tag": "Weapon", "position": [-1.2, 0.3]},
    {"name": "OktavanWep", "tag": "Weapon", "active": false, "position": [-1.2, 0.3]}
  ]
}})J";

inline std::string variant(const std::string& name, const std::string& changes) {
    return R"({"template": ")" + name + R"(", "base": "Fighter", "set": {)" + changes + "}}";
}

inline std::string projectile(const std::string& name) {
    return R"({"template": ")" + name + R"(", "root": {"tag": "Weapon", "components": [
        {"type": "Rigidbody2D", "gravityScale": 0},
        {"type": "BoxCollider2D", "size": [0.6, 0.3], "isTrigger": true},
        {"type": "Weapon"}]}})";
}

inline const char* kArena = R"({"scene": "Arena", "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "halfHeight": 5}]},
  {"name": "Floor", "tag": "ground", "position": [0, -0.5],
   "components": [{"type": "BoxCollider2D", "size": [200, 1], "friction": 0}]},
  {"name": "SoundBank", "components": [{"type": "Sounds",
   "punch": ["punch_a", "punch_b", "punch_c"], "broke": "broke", "block": "blocked",
   "specialme": "special_me", "specialai": "special_ai"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Stick", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
       "anchoredPosition": [300, 300], "sizeDelta": [300, 300]},
      {"type": "Image"}, {"type": "JoyStick"}],
     "children": [{"name": "Knob", "components": [
      {"type": "RectTransform", "sizeDelta": [120, 120]},
      {"type": "Image", "raycastTarget": false}]}]}]}
]})";

/// Writes every fixture file into `root`.
inline void writeArena(const std::filesystem::path& root) {
    writeFile(root / "animations" / "fighter_test.json", kController);
    const auto templates = root / "templates";
    writeFile(templates / "Fighter.json", kFighter);
    // Name rules: each variant only renames its weapons the way its rule expects.
    writeFile(templates / "Zorbatun.json",
              variant("Zorbatun", R"J("": {"components": {"CharacterMovement":
                  {"weapon": "@ZorbatunWep", "wepname": "ZorbatunWep(Clone)"}}})J"));
    writeFile(templates / "Hobrin.json", variant("Hobrin", R"("HeldWep": {"name": "HobrinWep"})"));
    writeFile(templates / "Ilvessa.json",
              variant("Ilvessa", R"("HeldWep": {"name": "IlvessaWep"})"));
    for (const char* name : {"Belgar", "Drimmel", "Oktavan", "Fenstrom", "Pravolen"}) {
        writeFile(templates / (std::string(name) + ".json"), variant(name, ""));
    }
    writeFile(templates / "FighterWep.json", projectile("FighterWep"));
    writeFile(templates / "ZorbatunWep.json", projectile("ZorbatunWep"));
    for (const char* name :
         {"HitEffect", "FistEffect", "KickEffect", "BlockEffect", "MuboEffect"}) {
        writeFile(templates / (std::string(name) + ".json"),
                  R"({"template": ")" + std::string(name) + R"(", "root": {}})");
    }
    writeFile(root / "scenes" / "Arena.json", kArena);
}

/// Resets the class-wide flags, as the fight's own start-up does at the start of every fight.
inline void resetFlags() {
    game::GameManager::gameEnd = false;
    game::GameManager::pause = false;
    game::GameManager::winner = "none";
    game::CharacterSounds::gamestarts = false;
    game::CharacterSounds::showpop = false;
    game::TutorialManager::tutorialCompleted = false;
}

/// Rolls handed out in order, for the computer's dice; running out fails the test.
class RiggedDice {
  public:
    void push(std::initializer_list<int> rolls) { rolls_.insert(rolls_.end(), rolls); }
    int next(int minInclusive, int maxExclusive) {
        EXPECT_EQ(minInclusive, 1);
        EXPECT_EQ(maxExclusive, 7) << "the die is 1..6";
        if (rolls_.empty()) {
            ADD_FAILURE() << "more rolls than expected";
            return 1;
        }
        const int r = rolls_.front();
        rolls_.pop_front();
        return r;
    }
    std::size_t left() const { return rolls_.size(); }
    void clear() { rolls_.clear(); }
    void attach(game::CharacterMovement& fighter) {
        fighter.roll = [this](int a, int b) { return next(a, b); };
    }

  private:
    std::deque<int> rolls_;
};

class FightTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        game::registerGameComponents();
        resetFlags();
        writeArena(dir.path());
        // The fight knows its held-weapon fighters from the roster the game ships.
        std::filesystem::create_directories(dir.path() / "data");
        std::filesystem::copy_file(testing_support::builtAssets() / "data" / "roster.json",
                                   dir.path() / "data" / "roster.json",
                                   std::filesystem::copy_options::overwrite_existing);
        eng = testing_support::makeEngine(dir.path());
        addClip("punch_a");
        addClip("punch_b");
        addClip("punch_c");
        addClip("broke");
        addClip("blocked");
        addClip("special_me");
        addClip("special_ai");
        addClip("swish");
        addSprite("held_weapon");
        addSprite("held_weapon_mirrored");
        std::string error;
        ASSERT_TRUE(eng->loadSceneNow("Arena", &error)) << error;
        eng->runFrame(); // the scene's start steps
    }
    void TearDown() override { resetFlags(); }

    const engine::AudioClip& addClip(const std::string& name) {
        engine::AudioClip c;
        c.name = name;
        c.sampleRate = 1000;
        c.channels = 1;
        c.frames = 2000; // two seconds
        return eng->assets().addClip(c);
    }
    void addSprite(const std::string& name) {
        engine::Sprite s;
        s.name = name;
        s.width = 10;
        s.height = 10;
        eng->assets().addSprite(s);
    }

    engine::World& world() { return eng->world(); }
    engine::Object& make(const std::string& templateName, engine::Vec3 at) {
        engine::Object* proto = eng->assets().prototype(templateName);
        if (!proto) {
            throw std::runtime_error("no template " + templateName);
        }
        return world().instantiate(*proto, at);
    }
    static game::CharacterMovement& cm(engine::Object& o) {
        return *o.getComponent<game::CharacterMovement>();
    }
    static engine::Rigidbody2D& body(engine::Object& o) {
        return *o.getComponent<engine::Rigidbody2D>();
    }
    static engine::Animator& animator(engine::Object& o) {
        return *o.getComponent<engine::Animator>();
    }

    /// Makes both fighters as the match set-up does: the player's at `playerX`, mirrored so it
    /// faces right, the computer's at `aiX`, linked to each other, standing just above the
    /// floor. Runs one frame so that their start steps run.
    void makeFighters(float playerX, float aiX, const std::string& playerTemplate = "Fighter",
                      const std::string& aiTemplate = "Fighter") {
        player = &make(playerTemplate, {playerX, 1.02f, 0.0f});
        player->setLocalScale({-1.0f, 1.0f, 1.0f});
        ai = &make(aiTemplate, {aiX, 1.02f, 0.0f});
        cm(*player).AiOrPlayer = "Player";
        cm(*player).enemy = ai;
        cm(*ai).AiOrPlayer = "Ai";
        cm(*ai).enemy = player;
        eng->runFrame();
    }
    /// Runs frames until both fighters stand on the floor.
    void land() {
        for (int i = 0; i < 120 && !(cm(*player).OnGround && cm(*ai).OnGround); ++i) {
            eng->runFrame();
        }
        ASSERT_TRUE(cm(*player).OnGround && cm(*ai).OnGround) << "the fighters never landed";
    }
    void runSeconds(float seconds) {
        eng->runFrames(static_cast<int>(std::lround(seconds / kFrame)));
    }
    int countNamed(const std::string& name) {
        int n = 0;
        for (engine::Object* o : world().allObjects()) {
            if (o->name() == name && !o->removalRequested()) {
                ++n;
            }
        }
        return n;
    }
    engine::HeadlessVibration& vibration() {
        return *static_cast<engine::HeadlessVibration*>(eng->service<engine::Vibration>());
    }
    game::Sounds& bank() { return *game::Sounds::instance.get(); }
    static const engine::AudioClip* playing(engine::Object& fighter) {
        auto* audio = fighter.getComponent<engine::AudioSource>();
        return audio && audio->isPlaying() ? audio->clip : nullptr;
    }
    /// Opens a punch (or kick) window by the animation event, as the clip does, and runs
    /// until the window has closed again.
    void blow(engine::Object& attacker, bool fist = true) {
        engine::TypeRegistry::invoke(cm(attacker),
                                     fist ? "enablefistcollider" : "enablelegcollider");
        for (int i = 0; i < 30 && (cm(attacker).fistcolider || cm(attacker).legcolider); ++i) {
            eng->runFrame();
        }
        eng->runFrame();
    }

    // --- The joystick, driven through real pointer events -----------------------------------

    game::JoyStick& stick() { return *game::JoyStick::instance.get(); }
    engine::ScreenRect stickRect() {
        return stick().object().getComponent<engine::RectTransform>()->screenRect();
    }
    /// The screen point `reach` background radii from the stick's centre, `degrees` clockwise
    /// from straight up.
    engine::Vec2 stickPoint(float degrees, float reach) {
        const engine::ScreenRect r = stickRect();
        const float a = degrees * engine::kDegreesToRadians;
        // Whole right angles exactly, so "straight up" has no sideways part at all.
        auto exact = [](float v) { return std::fabs(v) < 1e-6f ? 0.0f : v; };
        return {r.centre().x + exact(std::sin(a)) * reach * r.width * 0.5f,
                r.centre().y - exact(std::cos(a)) * reach * r.height * 0.5f};
    }
    void pointer(engine::InputEvent::Type type, engine::Vec2 at) {
        engine::InputEvent e;
        e.type = type;
        e.pointerId = 1;
        e.position = at;
        eng->input().queue(e);
        eng->runFrame();
    }
    void press(engine::Vec2 at) { pointer(engine::InputEvent::Type::PointerDown, at); }
    void drag(engine::Vec2 at) { pointer(engine::InputEvent::Type::PointerMove, at); }
    void release(engine::Vec2 at) { pointer(engine::InputEvent::Type::PointerUp, at); }

    testing_support::TempFolder dir;
    std::unique_ptr<engine::Engine> eng;
    engine::Object* player = nullptr;
    engine::Object* ai = nullptr;
};

} // namespace fight_testing
