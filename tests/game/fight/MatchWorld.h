// A headless game on the built assets for the match tests: the real fight scene "GameScene",
// with the screens it hands over to (the main menu and the campaign map) replaced by empty
// stand-ins, so a test sees which one was asked for. Scripts press the on-screen controls
// through the same pointer routing a finger takes; fights are ended by a real weapon hit.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ScreenLocator.h"
#include "engine/core/ScreenRect.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/ScriptRunner.h"
#include "engine/storage/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/fight/CharacterMovement.h"
#include "game/fight/CharacterSounds.h"
#include "game/fight/GameManager.h"
#include "game/fight/HealthManager.h"
#include "game/fight/TutorialManager.h"
#include "game/shell/PrefKeys.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace match_testing {

class MatchWorld {
  public:
    explicit MatchWorld(const std::filesystem::path& assets = testing_support::builtAssets(),
                        std::uint64_t seed = 1) {
        game::registerGameComponents();
        game = testing_support::makeEngine(assets, seed);
        for (const char* scene : {"FirstScene", "ArcadeScene"}) {
            const auto file = dir.path() / (std::string(scene) + ".json");
            std::ofstream(file) << R"({"scene": ")" << scene << R"(", "objects": []})";
            game->assets().addSceneFile(scene, file);
        }
        runner = std::make_unique<engine::ScriptRunner>(*game);
    }

    engine::Engine& e() { return *game; }
    engine::Store& store() { return game->store(); }

    // --- What the menus store before the fight ---------------------------------------------

    void sound(bool on) { store().setString("SoundOFFON", on ? "ON" : "OFF"); }
    void freeFight(int fighter, int opponent, int background) {
        store().setString("ArcadeOrNormal", "Normal");
        store().setInt("FighterChoose", fighter);
        store().setInt("FighterOponent", opponent);
        store().setInt("Background", background);
    }
    void campaignFight(const std::string& party, const std::string& fight, int fighter,
                       int opponent) {
        store().setString("ArcadeOrNormal", "Arcade");
        store().setString("Party", party);
        store().setString("FightNumber", fight);
        store().setInt("ArcadeFighterChoose", fighter);
        store().setInt("ArcadeOponent", opponent);
    }

    /// Loads the fight scene (or the versus fight's, which is built on it) now and runs its
    /// first frame (the start steps).
    void open(const std::string& scene = "GameScene") {
        std::string error;
        ASSERT_TRUE(game->loadSceneNow(scene, &error)) << error;
        game->runFrames(1);
    }

    // --- Driving it ----------------------------------------------------------------------------

    /// Runs script lines, failing the test at the first line that fails.
    void run(const std::string& script) {
        std::string error;
        ASSERT_TRUE(runner->runText(script, "test script", error)) << error;
    }
    /// Taps a shown UI object and runs the frame that delivers the tap.
    void tap(const std::string& object) { run("tap " + object + "\nframes 1\n"); }
    void frames(int n) { game->runFrames(n); }

    /// Runs frames until `done` holds (checked after each frame); the frames it took, or -1
    /// if it did not happen within `limit`.
    int runUntil(const std::function<bool()>& done, int limit = 1200) {
        for (int i = 1; i <= limit; ++i) {
            game->runFrames(1);
            if (done()) {
                return i;
            }
        }
        return -1;
    }
    /// A free fight between roster fighters 3 and 7 with the sound off, run until it has begun.
    void freeFightUnderWay() {
        freeFight(3, 7, 0);
        sound(false);
        open();
        waitForFight();
    }
    /// Writes a picture of the screen to BB_LAYOUT_SHOTS/`name` when that variable names a
    /// folder, so a person can look at what a test saw.
    void keepPicture(const std::string& name) {
        if (const char* folder = std::getenv("BB_LAYOUT_SHOTS")) {
            std::string error;
            auto* shooter = game->service<engine::Screenshotter>();
            ASSERT_TRUE(shooter && shooter->screenshot(std::string(folder) + "/" + name, error))
                << error;
        }
    }
    /// Runs until the fight has begun.
    void waitForFight() {
        ASSERT_GT(runUntil([] { return game::CharacterSounds::gamestarts; }), 0)
            << "the fight never began";
    }

    /// A real weapon hit on a fighter, from a projectile of another fighter placed on its
    /// body: the next physics step judges it. With `healthBefore` below 6 it knocks it out.
    void hitWithWeapon(game::CharacterMovement& target, float healthBefore) {
        target.health = healthBefore;
        // A raised block would take the hit: the judgement comes in the next physics step,
        // before the computer's next decision.
        target.block = false;
        // Any thrower's projectile but the target's own kind, which would pass through it.
        const char* projectile = target.wepname == "StavroWep(Clone)" ? "MurnessaWep" : "StavroWep";
        std::string error;
        engine::Object* proto = game->assets().prototype(projectile, &error);
        ASSERT_NE(proto, nullptr) << error;
        engine::Vec3 at = target.object().worldPosition();
        at.y += 2.0f;
        game->world().instantiate(*proto, at);
    }

    // --- Looking at it -------------------------------------------------------------------------

    game::GameManager& match() const { return *component<game::GameManager>("GameManager"); }
    game::CharacterMovement& player() const {
        return *match().player->getComponent<game::CharacterMovement>();
    }
    game::CharacterMovement& ai() const {
        return *match().ai->getComponent<game::CharacterMovement>();
    }
    engine::AudioSource& voice() const { return *component<engine::AudioSource>("Voices"); }
    engine::AudioSource& musicPlayer() const {
        return *component<engine::AudioSource>("GameManager");
    }
    /// The clip an audio player is playing now, or "".
    static std::string playing(const engine::AudioSource& source) {
        return source.isPlaying() && source.clip ? source.clip->name : std::string();
    }
    std::string voiceLine() const { return playing(voice()); }

    /// The first object of that name (or path), shown or hidden, or null.
    engine::Object* named(const std::string& name) const {
        if (!name.empty() && name[0] == '/') {
            return game->world().findPath(name);
        }
        for (engine::Object* o : game->world().allObjects()) {
            if (o->name() == name) {
                return o;
            }
        }
        return nullptr;
    }
    bool shown(const std::string& name) const {
        engine::Object* o = named(name);
        return o && o->activeInHierarchy();
    }
    template <class T> T* component(const std::string& name) const {
        engine::Object* o = named(name);
        return o ? o->getComponent<T>() : nullptr;
    }
    /// The picture on an object's image, or on its sprite for a world object; "" for none.
    std::string picture(const std::string& name) const {
        const engine::Sprite* sprite = nullptr;
        if (auto* image = component<engine::Image>(name)) {
            sprite = image->sprite;
        } else if (auto* renderer = component<engine::SpriteRenderer>(name)) {
            sprite = renderer->sprite;
        }
        return sprite ? sprite->name : std::string();
    }
    std::string label(const std::string& name) const {
        auto* text = component<engine::Text>(name);
        return text ? text->text : std::string("<no label>");
    }
    float fill(const std::string& name) const {
        auto* image = component<engine::Image>(name);
        return image ? image->fillAmount() : -1.0f;
    }
    std::string animState(const game::CharacterMovement& fighter) const {
        return fighter.anim ? fighter.anim->currentState() : std::string();
    }
    /// Everything drawn of a world object and its children, on the screen: the union of its
    /// shown pictures (empty when none is shown).
    engine::ScreenRect drawnRect(engine::Object& root) const {
        engine::Camera* camera = engine::Camera::main(game->world());
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        std::vector<engine::Object*> open{&root};
        while (camera && !open.empty()) {
            engine::Object* o = open.back();
            open.pop_back();
            if (!o->activeInHierarchy()) {
                continue;
            }
            for (std::size_t i = 0; i < o->childCount(); ++i) {
                open.push_back(o->child(i));
            }
            auto* sprite = o->getComponent<engine::SpriteRenderer>();
            if (!sprite || !sprite->sprite || sprite->color.a <= 0.0f) {
                continue;
            }
            const engine::LocalBounds b = sprite->localBounds();
            const engine::Placement place = o->placement();
            for (engine::Vec2 corner :
                 {engine::Vec2{b.left, b.bottom}, engine::Vec2{b.right, b.bottom},
                  engine::Vec2{b.left, b.top}, engine::Vec2{b.right, b.top}}) {
                const engine::Vec2 world = place.apply(corner);
                const engine::Vec2 px = camera->worldToScreen({world.x, world.y, 0.0f});
                left = std::min(left, px.x);
                right = std::max(right, px.x);
                top = std::min(top, px.y);
                bottom = std::max(bottom, px.y);
            }
        }
        return right < left ? engine::ScreenRect{}
                            : engine::ScreenRect{left, top, right - left, bottom - top};
    }
    static bool overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    }

    /// Log lines so far that contain `text`.
    int logged(const std::string& text) const { return log.count(text); }

    testing_support::TempFolder dir;
    std::unique_ptr<engine::Engine> game;
    std::unique_ptr<engine::ScriptRunner> runner;
    testing_support::LogCapture log;
};

} // namespace match_testing
