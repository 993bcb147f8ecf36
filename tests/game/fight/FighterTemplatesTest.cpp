// The fighter assets as data: every template, scene and animation controller of the built asset
// folder loads, every roster fighter's template carries what the fight code reaches for by
// name, and the animation controller drives parts that exist and calls methods the fighter has.
#include "ArenaFixture.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ControllerParser.h"
#include "engine/animation/EventCheck.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fight/Weapon.h"
#include "game/shell/Roster.h"
#include "support/ShippedRoster.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using arena_fixture::ArenaFixture;

// Most tests here read the templates as data, without spawning a fighter; only the animator test
// puts one in the arena and runs frames.
class FighterTemplates : public ArenaFixture {
  protected:
    engine::Object& prototype(const std::string& name) {
        std::string error;
        engine::Object* proto = eng().assets().prototype(name, &error);
        EXPECT_NE(proto, nullptr) << error;
        return *proto;
    }
};

TEST_F(FighterTemplates, EveryTemplateAndSceneOfTheAssetFolderLoads) {
    // A template is asked for by its file name without folder or extension, however deep in the
    // tree it lies. Files that are not .json are passed over.
    const fs::path assets = testing_support::builtAssets();
    int templates = 0;
    for (const auto& entry : fs::recursive_directory_iterator(assets / "templates")) {
        if (entry.path().extension() == ".json") {
            std::string error;
            EXPECT_NE(eng().assets().prototype(entry.path().stem().string(), &error), nullptr)
                << error;
            ++templates;
        }
    }
    // This is a lower bound of 40, so new templates need no change here, while an empty or
    // half-built folder, where the loop above would have nothing to fail on, is still noticed.
    EXPECT_GE(templates, 1 + 19 + 15 + 5) << "the base fighter, the roster, weapons, effects";
    for (const std::string& scene : eng().assets().sceneNames()) {
        std::string error;
        EXPECT_TRUE(eng().loadSceneNow(scene, &error)) << error;
    }
    int controllers = 0;
    // Unlike the templates, this walk stays in the one folder and does not filter by extension, so
    // whatever is put into "animations" must parse as a controller.
    for (const auto& entry : fs::directory_iterator(assets / "animations")) {
        std::string error;
        EXPECT_NE(
            engine::ControllerParser::parseFile(entry.path(), entry.path().stem().string(), error),
            nullptr)
            << error;
        ++controllers;
    }
    EXPECT_GE(controllers, 2) << "the fighter's and the tutorial's";
}

TEST_F(FighterTemplates, EachRosterFighterCarriesWhatTheFightCodeReachesFor) {
    // The fighters come from the shipped roster, so a new entry is checked without being listed
    // here. An ASSERT that fails ends the whole test, and the fighters after that one are not
    // looked at; an EXPECT lets the loop go on.
    for (const game::RosterEntry& entry : testing_support::shippedRoster().all()) {
        const std::string& name = entry.name;
        SCOPED_TRACE(name);
        engine::Object& fighter = prototype(name);
        auto* cm = fighter.getComponent<game::CharacterMovement>();
        ASSERT_NE(cm, nullptr);
        auto* body = fighter.getComponent<engine::Rigidbody2D>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->fixedRotation());
        EXPECT_EQ(body->bodyType(), "dynamic");
        auto* bodyBox = fighter.getComponent<engine::BoxCollider2D>();
        ASSERT_NE(bodyBox, nullptr);
        EXPECT_FALSE(bodyBox->isTrigger) << "the body is solid: it stands on the floor";

        // The first entry spells out std::pair and so fixes the type of the list; the second can
        // then be bare braces. The tag becomes a const char*, which is why it is wrapped in
        // std::string further down: a plain == would compare addresses instead of text.
        for (auto [link, tag] : {std::pair{cm->fist.get(), "Fist"}, {cm->leg.get(), "Leg"}}) {
            ASSERT_NE(link, nullptr) << tag;
            EXPECT_EQ(link->tag(), tag);
            auto* box = link->getComponent<engine::BoxCollider2D>();
            ASSERT_NE(box, nullptr) << tag;
            EXPECT_TRUE(box->isTrigger) << tag;
            ASSERT_NE(link->parent(), nullptr);
            EXPECT_EQ(link->parent()->name(),
                      std::string(tag) == "Fist" ? "FistFront" : "FootFront")
                << "the hit box moves with the limb that strikes";
        }
        EXPECT_NE(cm->hand.get(), nullptr);
        EXPECT_NE(cm->positionCheck.get(), nullptr);
        // Three is the minimum, but a longer list is checked to its end: an unset entry at any
        // place fails.
        ASSERT_GE(cm->hiteffect.size(), 3u);
        for (const auto& effect : cm->hiteffect) {
            EXPECT_NE(effect.get(), nullptr);
        }
        EXPECT_NE(cm->blockEffect.get(), nullptr);
        EXPECT_NE(cm->muboEffect.get(), nullptr);
        EXPECT_GT(cm->speed, 0.0f);
        EXPECT_GT(cm->JumpForce, 0.0f);

        // Its own weapon must never hurt it: wepname is the name the weapon bears in the fight.
        if (cm->GruloWep) {
            // A held weapon is part of the fighter's own object tree, so it keeps its plain name
            // in the fight and wepname must equal it without any suffix.
            engine::Object& held = *cm->GruloWep;
            EXPECT_EQ(held.name(), name + "Wep");
            EXPECT_EQ(cm->wepname, held.name());
            EXPECT_EQ(held.tag(), "Weapon");
            EXPECT_FALSE(held.activeSelf()) << "hidden until the special attack";
            auto* box = held.getComponent<engine::BoxCollider2D>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isTrigger);
            auto* sprite = held.getComponent<engine::SpriteRenderer>();
            ASSERT_NE(sprite, nullptr);
            ASSERT_NE(sprite->sprite, nullptr);
            EXPECT_EQ(sprite->sprite->name, name + "_held");
            // A fighter has either a held or a thrown weapon, and the other link must stay unset.
            EXPECT_EQ(cm->weapon.get(), nullptr);
        } else {
            // A thrown weapon is a template that gets copied when used, and a copy's name ends in
            // "(Clone)". For a template called "QuazWep", wepname must therefore be
            // "QuazWep(Clone)"; without the suffix the names would not match.
            ASSERT_NE(cm->weapon.get(), nullptr);
            engine::Object& thrown = *cm->weapon;
            EXPECT_EQ(cm->wepname, thrown.name() + "(Clone)");
            EXPECT_EQ(thrown.tag(), "Weapon");
            EXPECT_NE(thrown.getComponent<game::Weapon>(), nullptr);
            auto* flight = thrown.getComponent<engine::Rigidbody2D>();
            ASSERT_NE(flight, nullptr);
            EXPECT_EQ(flight->gravityScale(), 0.0f) << "it flies straight";
            auto* box = thrown.getComponent<engine::BoxCollider2D>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isTrigger);
        }
        // The roster states separately whether a fighter holds its weapon, so the flag and the
        // template have to be changed together.
        EXPECT_EQ(bool(cm->GruloWep), entry.heldWeapon);
        // Comparing the two truths checks both directions: the link missing on Hobrin fails, and
        // so does the link being set on another fighter.
        EXPECT_EQ(cm->hobrinWepReverse != nullptr, name == "Hobrin");

        // Every picture on the fighter is its own.
        int pictures = 0;
        // The tree is walked with an explicit stack, starting at the fighter itself. The order
        // does not matter, as each object is only checked and counted.
        std::vector<const engine::Object*> stack{&fighter};
        while (!stack.empty()) {
            const engine::Object* o = stack.back();
            stack.pop_back();
            if (auto* sprite = o->getComponent<engine::SpriteRenderer>()) {
                ASSERT_NE(sprite->sprite, nullptr) << o->path();
                // Searching backwards from position 0 can only match at the very start, so this is
                // a "begins with" test. For Grenna each sprite name must begin with "Grenna_";
                // finding the prefix gives 0, anything else gives npos.
                EXPECT_EQ(sprite->sprite->name.rfind(name + "_", 0), 0u) << sprite->sprite->name;
                ++pictures;
            }
            for (std::size_t i = 0; i < o->childCount(); ++i) {
                stack.push_back(o->child(i));
            }
        }
        // The count is exact, so a part that lost its picture fails as much as an extra one. The
        // held weapon counts although it is hidden: 14 + 1 = 15.
        EXPECT_EQ(pictures, entry.heldWeapon ? 15 : 14)
            << "the rig's fourteen parts and a held weapon";
    }
}

TEST_F(FighterTemplates, TheControllerDrivesPartsThatExistAndCallsMethodsTheFighterHas) {
    std::ifstream in(testing_support::builtAssets() / "animations" / "fighter.json");
    ASSERT_TRUE(in);
    // The last two arguments make a syntax error throw, which fails the test, and let the file
    // contain comments.
    const nlohmann::json controller = nlohmann::json::parse(in, nullptr, true, true);
    // Many curves move the same part, so a set keeps one lookup per path and fighter. A curve
    // without a "path" goes in as the empty string.
    std::set<std::string> paths;
    for (const auto& [clip, data] : controller["clips"].items()) {
        for (const auto& curve : data["curves"]) {
            paths.insert(curve.value("path", ""));
        }
    }
    // The load check sees the base template's components; every variant is checked here.
    const auto checked = engine::controllerForCheck(eng().assets(), "fighter");
    ASSERT_NE(checked, nullptr);
    for (const game::RosterEntry& entry : testing_support::shippedRoster().all()) {
        engine::Object& fighter = prototype(entry.name);
        for (const std::string& path : paths) {
            EXPECT_NE(fighter.findPath(path), nullptr) << entry.name << " has no " << path;
        }
        // An empty string means that each event found its method; otherwise the returned text
        // appears in the failure message.
        EXPECT_EQ(engine::firstUnreachableEvent(*checked,
                                                engine::controllerFile(eng().assets(), "fighter"),
                                                fighter, eng().assets()),
                  "")
            << entry.name;
    }
    // The parameters the fighter code sets, with the kinds it sets them as.
    std::map<std::string, std::string> kinds;
    for (const auto& p : controller["parameters"]) {
        // Looking up a name the controller lacks gives an empty string, so a missing parameter
        // fails the comparisons below instead of throwing. Parameters beyond those listed are not
        // objected to.
        kinds[p["name"].get<std::string>()] = p["type"].get<std::string>();
    }
    EXPECT_EQ(kinds["Walk"], "float");
    for (const char* name : {"Jumping", "Jump", "Block"}) {
        EXPECT_EQ(kinds[name], "bool") << name;
    }
    for (const char* name :
         {"FistAttack", "LegKick", "Hit", "LowKick", "Die", "Throw", "BelgarSpeak"}) {
        EXPECT_EQ(kinds[name], "trigger") << name;
    }
}

TEST_F(FighterTemplates, TheFighterAnimatorFollowsItsParameters) {
    struct Step {
        const char* action; ///< "trigger X", "bool X 1|0", "float X v"
        int frames;
        const char* state; ///< expected afterwards
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // The steps of a case run in order on one animator, so each starts from the state the last one
    // left. An empty action sends nothing and only lets time pass: the punch is still playing
    // after 2 frames and is back in "idle" after 20 more.
    const Case cases[] = {
        {"a punch plays once and returns to the guard",
         {{"trigger FistAttack", 2, "punch"}, {"", 20, "idle"}}},
        {"walking loops while Walk is up",
         {{"float Walk 1", 60, "walk"}, {"float Walk 0", 2, "idle"}}},
        {"a block holds while Block is set",
         {{"bool Block 1", 90, "block"}, {"bool Block 0", 2, "idle"}}},
        {"a jump holds until landing", {{"bool Jump 1", 90, "jump"}, {"bool Jump 0", 2, "idle"}}},
        {"a hit interrupts an attack", {{"trigger LegKick", 3, "kick"}, {"trigger Hit", 2, "hit"}}},
        {"a knocked-out fighter stays down",
         {{"trigger Die", 60, "die"},
          {"trigger Hit", 30, "die"},
          {"trigger FistAttack", 30, "die"}}},
        {"the special throw", {{"trigger Throw", 2, "throw"}, {"", 40, "idle"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh arena and fighter, as the knock-out case ends in "die" and would
        // leave the next one no way to begin in "idle".
        restart();
        game::CharacterMovement& fighter = spawn("Grenna", false, 0.0f);
        eng().runFrames(2);
        auto* anim = fighter.object().getComponent<engine::Animator>();
        ASSERT_EQ(anim->currentState(), "idle");
        for (const Step& s : c.steps) {
            // "bool Block 1" splits into the kind "bool", the name "Block" and the value 1. A
            // trigger has no third word, so value stays 0 and is not used; an empty action leaves
            // kind empty and takes none of the branches.
            std::istringstream words(s.action);
            std::string kind, name;
            float value = 0;
            words >> kind >> name >> value;
            if (kind == "trigger") {
                anim->setTrigger(name);
            } else if (kind == "bool") {
                anim->setBool(name, value != 0);
            } else if (kind == "float") {
                anim->setFloat(name, value);
            }
            // The state is read only after the frames have run, so the counts in the table are
            // part of what is expected.
            eng().runFrames(s.frames);
            EXPECT_EQ(anim->currentState(), s.state) << s.action;
        }
    }
}

} // namespace
