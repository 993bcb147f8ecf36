// The fight's hit announcements: every judged contact is told once, with who was hit and by
// whom, what hit, where, how much it took and whether the block held or it knocked out;
// contacts the judgement ignores are not told, and a listener that is removed hears no more.
#include "FightFixture.h"
#include "game/fight/HitEvents.h"

namespace {

using fight_testing::FightTest;
using game::HitEvent;

/// Writes what it hears into a list of the test's, which outlives it.
class HitRecorder : public engine::Component, public game::HitListener {
  public:
    // The event is copied, so the test can look at it after the announcement is over. The list
    // must be set before the first hit, which listener() sees to.
    void onHit(const HitEvent& hit) override { into->push_back(hit); }
    std::vector<HitEvent>* into = nullptr;
};

class HitEventTest : public FightTest {
  protected:
    void SetUp() override {
        FightTest::SetUp();
        // The fighters stand two units apart, so the contact points used below, at x 0.5 and 1.5,
        // lie between them. The listener is added last, once both have landed.
        makeFighters(0.0f, 2.0f);
        land();
        ear = listener("Ear", heard);
    }
    HitRecorder* listener(const std::string& name, std::vector<HitEvent>& into) {
        auto& recorder = world().createObject(name).addComponent<HitRecorder>();
        recorder.into = &into;
        // The recorder is passed twice, as the component and as the listener. Nothing here takes
        // it off again by hand: destroying its object has to be enough.
        game::HitEvents::listen(recorder, recorder);
        return &recorder;
    }
    // Hands the fighter a contact directly, without the physics step. The touching object has only
    // a name, a tag and a position and belongs to no fighter.
    void touch(engine::Object& fighter, const std::string& name, const std::string& tag,
               engine::Vec3 at) {
        engine::Object& by = world().createObject(name);
        by.setTag(tag);
        by.setLocalPosition(at);
        engine::Contact contact;
        contact.object = &by;
        cm(fighter).onTriggerEnter(contact);
    }
    std::vector<HitEvent> heard;
    HitRecorder* ear = nullptr;
};

TEST_F(HitEventTest, EachJudgedContactIsToldOnceWithWhoWhatWhereAndHowMuch) {
    struct Case {
        const char* what;
        bool onAi;
        const char* source;
        const char* tag;
        bool blocking;
        float healthBefore;
        // expected
        bool told;
        HitEvent::What kind;
        bool blocked;
        float damage;
        bool knockOut;
        const char* spark;
    };
    // The rows with health 0, 5 and -2 mark out the knock-out: it is announced for the blow that
    // fells the fighter, and not again for one already below zero. In the rows that are not told,
    // the expected values after "told" are fillers that are never compared.
    const Case cases[] = {
        {"a punch", true, "Fist", "Fist", false, 100, true, HitEvent::What::Punch, false, 2, false,
         "FistEffect(Clone)"},
        {"a kick", false, "Leg", "Leg", false, 100, true, HitEvent::What::Kick, false, 2, false,
         "KickEffect(Clone)"},
        {"a weapon", true, "Rock", "Weapon", false, 100, true, HitEvent::What::Weapon, false, 6,
         false, "HitEffect(Clone)"},
        {"a blocked kick", true, "Leg", "Leg", true, 100, true, HitEvent::What::Kick, true, 0,
         false, "BlockEffect(Clone)"},
        {"a blocked weapon", false, "Rock", "Weapon", true, 100, true, HitEvent::What::Weapon, true,
         0, false, "BlockEffect(Clone)"},
        {"a knock-out at exactly 0", true, "Fist", "Fist", false, 0, true, HitEvent::What::Punch,
         false, 2, true, "FistEffect(Clone)"},
        {"a weapon knock-out", false, "Rock", "Weapon", false, 5, true, HitEvent::What::Weapon,
         false, 6, true, "HitEffect(Clone)"},
        {"a hit on a fighter already down", true, "Fist", "Fist", false, -2, true,
         HitEvent::What::Punch, false, 2, false, "FistEffect(Clone)"},
        {"its own kind of weapon", true, "FighterWep(Clone)", "Weapon", false, 100, false,
         HitEvent::What::Weapon, false, 0, false, ""},
        {"something else", true, "Crate", "Untagged", false, 100, false, HitEvent::What::Punch,
         false, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Object& hit = c.onAi ? *ai : *player;
        engine::Object& other = c.onAi ? *player : *ai;
        // All rows share the same two fighters, so health, block and the list are set anew before
        // each contact; otherwise one row's damage would carry into the next.
        cm(hit).health = c.healthBefore;
        cm(hit).block = c.blocking;
        heard.clear();
        const engine::Vec3 at{c.onAi ? 1.5f : 0.5f, 1.25f, 0.0f};
        touch(hit, c.source, c.tag, at);
        if (!c.told) {
            EXPECT_TRUE(heard.empty());
            continue;
        }
        // This must stop the test on failure, because the next line reads the first entry.
        ASSERT_EQ(heard.size(), 1u);
        const HitEvent& e = heard[0];
        EXPECT_EQ(e.fighter, &cm(hit));
        // The touching object has no link to a fighter, so the one named as the striker can only
        // be the opponent of the one hit.
        EXPECT_EQ(e.by, &cm(other));
        EXPECT_EQ(e.what, c.kind);
        EXPECT_EQ(e.source, c.source);
        // Exact comparison works because 0.5, 1.25 and 1.5 have exact float values.
        EXPECT_EQ(e.at.x, at.x);
        EXPECT_EQ(e.at.y, at.y);
        EXPECT_EQ(e.blocked, c.blocked);
        EXPECT_EQ(e.damage, c.damage);
        EXPECT_EQ(e.healthAfter, cm(hit).health) << "told after the damage was taken";
        EXPECT_EQ(e.knockOut, c.knockOut);
        ASSERT_TRUE(e.spark);
        EXPECT_EQ(e.spark->name(), c.spark);
        cm(hit).block = false;
    }
}

TEST_F(HitEventTest, ARemovedListenerHearsNoMoreAndTheOthersGoOnHearing) {
    std::vector<HitEvent> second;
    listener("Second", second);
    touch(*ai, "Fist", "Fist", {1.5f, 1.25f, 0.0f});
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(second.size(), 1u);
    world().destroy(ear->object());
    // The frame lets the destruction take effect before the next contact. The lists are not
    // cleared in between, so the first stays at 1 while the second goes from 1 to 2.
    eng->runFrame();
    touch(*ai, "Fist", "Fist", {1.5f, 1.25f, 0.0f});
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(second.size(), 2u);
}

} // namespace
