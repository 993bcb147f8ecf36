/*
 * Links a component that lives in one scene to reporting calls that can be made from anywhere.
 * Starting the component leaves a session object in the world, and the static operations go from
 * it to the engine and on to the platform. The unlock calls pass through reportAchievement or
 * straight to reportAchievementOf, which finds the id and sends it. A component must therefore
 * have started before a report can get through. Scores need a signed-in player, while achievements
 * are sent on without that test.
 */
#include "game/services/PlayServices.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/services/GameServices.h"
#include "game/services/GPGSIds.h"
#include "game/shell/Roster.h"

#include <functional>
#include <utility>
#include <vector>

namespace game {
namespace {

// The service's answers are never looked at; one shared callback per operation.
void signInDone(bool) {}
void scoreDone(bool) {}
void progressDone(bool) {}

// Accepts null, so the result of sessionEngine can be passed in unchecked.
engine::GameServices* platformOf(engine::Engine* engine) {
    return engine ? engine->service<engine::GameServices>() : nullptr;
}

} // namespace

engine::Link<engine::Object> PlayServices::session;

engine::Engine* PlayServices::sessionEngine() {
    engine::Object* o = session.get();
    // Each link of the chain is tested in turn, since the object may be gone, or its world may
    // have no engine; any gap gives null.
    return o && o->world() && o->world()->hasEngine() ? &o->world()->engine() : nullptr;
}

engine::GameServices* PlayServices::platform() const {
    return engine().service<engine::GameServices>();
}

void PlayServices::start() {
    // The session object belongs to this run's world; a world of another engine (tests run
    // several) or a world that has gone gets a new one.
    if (!session || session->world() != &world()) {
        engine::Object& holder = world().createObject("GameServiceSession");
        // Without this the holder would go with the scene that made it, and reports from later
        // scenes would find no engine.
        world().keepAcrossLoads(holder);
        session = &holder;
    }
    engine::GameServices* services = platform();
    if (!services) {
        engine::logError("game service: no platform installed; sign-in skipped");
        return;
    }
    // The platform is configured and activated before signin asks it about the player.
    services->initialize(engine::GameServices::buildDefaultConfig());
    services->activate();
    signin();
}

void PlayServices::signin() {
    engine::GameServices* services = platform();
    // When the component starts again with the player still signed in, no second request is sent.
    if (!services || services->isSignedIn()) {
        return;
    }
    services->signIn(signInDone);
}

void PlayServices::showleaderboard() {
    engine::GameServices* services = platform();
    if (services && services->isSignedIn()) {
        services->showLeaderboards();
    }
}

void PlayServices::showAchievements() {
    engine::GameServices* services = platform();
    if (services && services->isSignedIn()) {
        services->showAchievements();
    }
}

void PlayServices::putscore(const std::string& id, int score) {
    engine::GameServices* services = platformOf(sessionEngine());
    if (!services || !services->isSignedIn()) {
        return; // signed out: the score is not kept for later
    }
    services->reportScore(id, static_cast<std::int64_t>(score), scoreDone);
}

void PlayServices::reportAchievement(const std::string& name, GPGSIds::Member constant) {
    // The picked pointer is the address of a field, so it is never null here; a constant without a
    // value shows up as an empty id instead.
    reportAchievementOf(name, [constant](const GPGSIds& ids) { return &(ids.*constant); });
}

void PlayServices::reportAchievementOf(
    const std::string& name, const std::function<const std::string*(const GPGSIds&)>& idOf) {
    engine::Engine* engine = sessionEngine();
    engine::GameServices* services = platformOf(engine);
    if (!services) {
        engine::logWarning("game service: " + name +
                           " not reported: no PlayServices has started in this run");
        return;
    }
    // A platform was found, so the engine cannot be null here. The identifiers are looked up only
    // now, so without a platform their file is not read on this path.
    const std::string* id = idOf(GPGSIds::of(*engine));
    if (!id) {
        return; // the fighter has no achievement
    }
    if (id->empty()) {
        engine::logWarning("game service: " + name + " not reported: its id is not configured");
        return;
    }
    // Progress is a percentage, so 100.0 reports the achievement as complete in one step.
    services->reportProgress(*id, 100.0, progressDone);
}

void PlayServices::unlockCampaignAchivement(const std::string& party) {
    // The match is exact, so "democratic" in lower case takes the other branch.
    if (party == kDemocratic) {
        reportAchievement("achievement_democrat_president",
                          &GPGSIds::achievement_democrat_president);
    } else {
        reportAchievement("achievement_republican_president",
                          &GPGSIds::achievement_republican_president);
    }
}

void PlayServices::unlockHouseOfRepresentative() {
    reportAchievement("achievement_house_of_representatives",
                      &GPGSIds::achievement_house_of_representatives);
}

void PlayServices::unlockSenate() {
    reportAchievement("achievement_senate", &GPGSIds::achievement_senate);
}

void PlayServices::unlockPresident() {
    reportAchievement("achievement_president", &GPGSIds::achievement_president);
}

// The lambda holds the name by reference, which is sound because reportAchievementOf calls it
// before returning and does not store it.
void PlayServices::unlockCharacterAchivement(const std::string& fighter) {
    // The table is the roster's: each fighter with an achievement place has one, by its exact
    // name (data/gpgsids.json follows data/roster.json).
    reportAchievementOf("the achievement of " + fighter,
                        [&fighter](const GPGSIds& ids) { return ids.fighterAchievement(fighter); });
}

void PlayServices::reflect(engine::TypeBuilder<PlayServices> t) {
    t.method("showleaderboard", &PlayServices::showleaderboard)
        .method("showAchievements", &PlayServices::showAchievements);
}

} // namespace game
