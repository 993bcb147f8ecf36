// Hits that land, and only look: the same seeded fight, played with the same presses once with
// every effect and once with "ReduceMotion", ends in the same dump (health, positions, clock,
// stored values, every component of the fight) apart from the presentation itself. The
// effects do show: the camera shakes harder for a weapon than for a punch, the fighter hit
// flashes, the trail drains behind the health bar, the sparks burst, and a knock-out pushes
// the camera in under a banner.
#include "game/fight/HitFeedback.h"

#include "MatchWorld.h"
#include "engine/core/ScreenLocator.h"
#include "engine/render/Camera.h"
#include "game/shell/PlayerOptions.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

using match_testing::MatchWorld;
using nlohmann::json;

/// The fight: walk in, trade blows for a while, then a weapon knocks the opponent out.
const char* const kFight = R"(drag JoyStick 1 0
wait 1.2
release JoyStick
frames 2
tap AttackButton
wait 0.4
tap AttackButton
wait 0.4
press BlockButton
wait 1.0
release BlockButton
tap AttackButton
wait 0.4
tap AttackButton
wait 0.6
)";

json playFight(bool reduceMotion, const std::string& file) {
    MatchWorld w;
    w.store().setInt(game::keys::kReduceMotion.name, reduceMotion ? 1 : 0);
    w.freeFightUnderWay();
    w.run(kFight);
    w.hitWithWeapon(w.ai(), 4.0f);
    w.frames(90);
    const std::string out = (w.dir.path() / file).string();
    w.run("dump " + out + "\n");
    json dump = json::parse(std::ifstream(out));
    json& store = dump["store"];
    for (auto it = store.begin(); it != store.end(); ++it) {
        if ((*it)["key"] == game::keys::kReduceMotion.name) {
            store.erase(it);
            break;
        }
    }
    return dump;
}

/// Takes out what the effects are allowed to change: the camera, sprite tints, the sparks'
/// pose, the health trails and the banner, and the effects' own state.
void dropPresentation(json& dump) {
    json kept = json::array();
    for (json& object : dump["objects"]) {
        const std::string path = object["path"];
        if (path == "/Main Camera" || path == "/HitFeedback" ||
            path.find("/Trail") != std::string::npos || path.rfind("/Canvas/KnockOut", 0) == 0 ||
            path.find("Effect(Clone)") != std::string::npos) {
            continue;
        }
        for (json& component : object["components"]) {
            if (component["type"] == "SpriteRenderer") {
                component["fields"].erase("color");
            }
        }
        kept.push_back(object);
    }
    dump["objects"] = kept;
}

TEST(HitFeedbackTest, TheEffectsLeaveTheFightExactlyAsWithReduceMotion) {
    json moving = playFight(false, "moving.json");
    json still = playFight(true, "still.json");
    ASSERT_EQ(moving["classFields"]["GameManager.gameEnd"], true) << "the fight was decided";
    // The effects did act in the moving run, so the comparison below compares something.
    EXPECT_NE(moving["objects"][0], still["objects"][0]) << "the camera pushed in";
    dropPresentation(moving);
    dropPresentation(still);
    EXPECT_EQ(moving, still);
}

/// The camera's largest distance from where it stands in the frames after a hit.
float largestShake(MatchWorld& w, engine::Camera& camera, engine::Vec3 home, int frames) {
    float largest = 0.0f;
    for (int i = 0; i < frames; ++i) {
        w.frames(1);
        const engine::Vec3 at = camera.object().localPosition();
        largest = std::max(largest, std::hypot(at.x - home.x, at.y - home.y));
    }
    return largest;
}

TEST(HitFeedbackTest, AWeaponShakesHarderThanABlowAndTheHitFighterFlashes) {
    MatchWorld w;
    w.freeFightUnderWay();
    engine::Camera& camera = *engine::Camera::main(w.e().world());
    const engine::Vec3 home = camera.object().localPosition();
    auto torso = [&w] {
        return w.ai().object().findChild("Torso")->getComponent<engine::SpriteRenderer>()->color;
    };
    const engine::Color before = torso();

    w.ai().health = 50.0f; // a drop that no hit announced: nothing shakes or flashes
    w.frames(1);
    EXPECT_EQ(torso(), before);
    EXPECT_NEAR(camera.object().localPosition().x, home.x, 1e-6f);
    w.frames(59); // the bar catches up
    // A punch as the engine reports its contact, judged by the computer's fighter.
    engine::Object& fist = w.e().world().createObject("Fist");
    fist.setTag("Fist");
    fist.setLocalPosition(w.ai().object().worldPosition());
    engine::Contact contact;
    contact.object = &fist;
    w.ai().onTriggerEnter(contact);
    ASSERT_EQ(w.ai().health, 48.0f);
    w.frames(1);
    EXPECT_LT(torso().g, before.g) << "flashing";
    const float blow = largestShake(w, camera, home, 30);
    EXPECT_EQ(torso(), before) << "the flash ends and gives the colours back";
    EXPECT_NEAR(camera.object().localPosition().x, home.x, 1e-6f) << "the shake settles";

    w.hitWithWeapon(w.ai(), 40.0f);
    const float weapon = largestShake(w, camera, home, 30);
    EXPECT_GT(blow, 0.0f);
    EXPECT_GT(weapon, 1.5f * blow);

    // The trail still shows the lost part right after the hit, then drains down to the bar.
    const float bar = w.fill("/Canvas/AiHealth/Fill");
    EXPECT_NEAR(bar, 0.34f, 0.011f);
    EXPECT_GT(w.fill("/Canvas/AiHealth/Trail"), bar + 0.02f);
    w.frames(120);
    EXPECT_FLOAT_EQ(w.fill("/Canvas/AiHealth/Trail"), w.fill("/Canvas/AiHealth/Fill"));
}

TEST(HitFeedbackTest, AKnockOutPushesTheCameraInUnderABannerUnlessMotionIsReduced) {
    for (bool reduce : {false, true}) {
        MatchWorld w;
        w.store().setInt(game::keys::kReduceMotion.name, reduce ? 1 : 0);
        w.freeFightUnderWay();
        engine::Camera& camera = *engine::Camera::main(w.e().world());
        const float halfHeight = camera.halfHeight;
        w.hitWithWeapon(w.ai(), 4.0f);
        w.frames(60);
        ASSERT_TRUE(game::GameManager::gameEnd);
        EXPECT_TRUE(w.shown("KnockOut"));
        if (reduce) {
            EXPECT_FLOAT_EQ(camera.halfHeight, halfHeight);
            EXPECT_FLOAT_EQ(w.named("KnockOut")->localScale().x, 1.0f);
        } else {
            EXPECT_LT(camera.halfHeight, 0.9f * halfHeight);
        }
        w.keepPicture(reduce ? "knockout_still.png" : "knockout.png");
    }
}

TEST(HitFeedbackTest, SparksBurstOutAndStayStillWithReduceMotion) {
    for (bool reduce : {false, true}) {
        MatchWorld w;
        w.store().setInt(game::keys::kReduceMotion.name, reduce ? 1 : 0);
        w.freeFightUnderWay();
        w.hitWithWeapon(w.ai(), 40.0f);
        w.frames(2);
        engine::Object* spark = w.named("HitWeaponEffect(Clone)");
        ASSERT_NE(spark, nullptr);
        const float scaleEarly = spark->localScale().x;
        engine::Object* shard = spark->findChild("Shard1");
        const float shardEarly = shard->localPosition().x;
        w.frames(4);
        if (!reduce) {
            w.keepPicture("spark.png");
        }
        w.frames(4);
        if (reduce) {
            EXPECT_FLOAT_EQ(spark->localScale().x, 1.0f);
            EXPECT_FALSE(shard->activeSelf());
        } else {
            EXPECT_GT(spark->localScale().x, scaleEarly) << "the burst grows";
            EXPECT_GT(std::fabs(shard->localPosition().x), std::fabs(shardEarly)) << "shards fly";
        }
    }
}

} // namespace
