// The per-fighter special-attack rules, keyed by the fighter object's exact name.
#include "FightFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "support/LogCapture.h"

namespace {

using fight_testing::FightTest;

// Plays a fighter's special attack under different object names and checks what each name gives
// it: the trigger set at launch, a thrown projectile or a held weapon, and which of its three
// weapon children may be shown. The fighter under test is the computer's in most places, because
// that one stays unmirrored and faces left; the Hobrin tests also make it the player's to cover
// the mirrored side. The animation events' methods are called by hand, so the results do not
// depend on clip timing.
class FighterNamesTest : public FightTest {
  protected:
    /// A fighter of `templateName` as the computer's, named `objectName` if given (a fighter
    /// placed in a scene under its template's own name carries no "(Clone)").
    engine::Object& fighter(const std::string& templateName, const std::string& objectName = "") {
        // The start steps run inside makeFighters, before the renaming below. A rule applied at
        // start-up therefore sees the copy's own name, and only rules that read the name later see
        // `objectName`.
        makeFighters(-6.0f, 6.0f, "Fighter", templateName);
        if (!objectName.empty()) {
            ai->setName(objectName);
        }
        return *ai;
    }
    // A fighter without this weapon child counts as not showing it, so callers need no null check
    // of their own.
    static bool shown(engine::Object* held) { return held && held->activeSelf(); }
};

TEST_F(FighterNamesTest, EachNameGetsItsOwnSpecialAttack) {
    struct Case {
        const char* templateName;
        const char* objectName; // empty: the copy's own name
        const char* launchTrigger;
        bool throws;
        bool gruloShown, fenstromToggles, oktavanShown;
    };
    // The rows pin exact matching. "belgar(Clone)" differs only in case and falls back to "Throw",
    // while "Oktavan" without "(Clone)" loses its held weapon although "Belgar" and "Pravolen"
    // keep their rules under both spellings.
    const Case cases[] = {
        {"Fighter", "", "Throw", true, false, false, false},
        {"Ilvessa", "", "Throw", false, true, false, false},
        {"Hobrin", "", "Throw", false, true, false, false},
        {"Fighter", "Yarlo(Clone)", "Throw", false, true, false, false},
        {"Fighter", "Cordwin(Clone)", "Throw", false, true, false, false},
        {"Belgar", "", "BelgarSpeak", true, false, false, false},
        {"Belgar", "Belgar", "BelgarSpeak", true, false, false, false},
        {"Belgar", "belgar(Clone)", "Throw", true, false, false, false},
        {"Drimmel", "", "Throw", true, false, true, false},
        {"Oktavan", "", "Throw", true, false, false, true},
        {"Pravolen", "", "Throw", true, false, false, true},
        {"Pravolen", "Pravolen", "Throw", true, false, false, true},
        {"Oktavan", "Oktavan", "Throw", true, false, false, false},
        {"Fenstrom", "", "Throw", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templateName) + " as '" + c.objectName + "'");
        fight_testing::resetFlags();
        engine::Object& f = fighter(c.templateName, c.objectName);
        auto& m = cm(f);
        engine::Animator& a = animator(f);

        m.launchSpecialAttack();
        EXPECT_TRUE(a.isTriggerSet(c.launchTrigger));
        // Triggers without a transition stay set, so the other launch trigger is checked too: a
        // rule that fired both would otherwise pass.
        EXPECT_FALSE(
            a.isTriggerSet(std::string(c.launchTrigger) == "Throw" ? "BelgarSpeak" : "Throw"));
        a.resetTrigger(c.launchTrigger);
        // No frame has run since the launch, so the throw clip has not reached its event. This
        // call stands in for it.
        m.AttackWepFunction();
        EXPECT_EQ(world().find(m.weapon->name() + "(Clone)") != nullptr, c.throws);
        EXPECT_EQ(m.attackwep, !c.throws) << "a held-weapon fighter keeps the request";
        EXPECT_EQ(playing(f) != nullptr, c.throws) << "and makes no special sound";

        m.enableGruloWep();
        EXPECT_EQ(shown(m.GruloWep.get()), c.gruloShown);
        m.disableGruloWep();
        EXPECT_FALSE(shown(m.GruloWep.get()));

        // The second held weapon starts shown in these templates.
        ASSERT_TRUE(m.FenstromWep);
        // Drimmel starts with true, is hidden by disable and shown again by enable. For the other
        // names that start with true, neither call changes anything. Fenstrom starts with false,
        // and even enable leaves it hidden.
        const bool startsShown = m.FenstromWep->activeSelf();
        m.disableFenstromWep();
        EXPECT_EQ(m.FenstromWep->activeSelf(), startsShown && !c.fenstromToggles);
        m.enableFenstromWep();
        EXPECT_EQ(m.FenstromWep->activeSelf(), startsShown || c.fenstromToggles);

        m.enableOktavanWep();
        EXPECT_EQ(shown(m.OktavanWep.get()), c.oktavanShown);
        m.disableOktavanWep();
        EXPECT_FALSE(shown(m.OktavanWep.get()));

        world().destroy(*player);
        world().destroy(f);
        // Held weapons carry the "Weapon" tag too but have a parent, so this picks out the thrown
        // projectiles. One left behind would make the next row's search by name succeed for a
        // fighter that throws nothing.
        for (engine::Object* o : world().allObjects()) {
            if (o->tag() == "Weapon" && !o->parent()) {
                world().destroy(*o);
            }
        }
        eng->runFrame();
    }
}

TEST_F(FighterNamesTest, FenstromHidesItsSecondWeaponAtStartUp) {
    engine::Object& f = fighter("Fenstrom");
    EXPECT_FALSE(cm(f).FenstromWep->activeSelf());
    EXPECT_TRUE(cm(*player).FenstromWep->activeSelf()) << "others keep it as the template has it";
}

TEST_F(FighterNamesTest, HobrinFacingLeftGetsTheMirroredWeaponPicture) {
    testing_support::LogCapture log;
    engine::Object& f = fighter("Hobrin");
    auto& m = cm(f);
    engine::Object& held = *m.GruloWep;
    EXPECT_EQ(held.name(), "HobrinWep");
    m.enableGruloWep();
    EXPECT_EQ(log.count("Vleze"), 1);
    EXPECT_EQ(held.getComponent<engine::SpriteRenderer>()->sprite->name, "held_weapon_mirrored");
    // The template gives the held weapon an x scale of -1. Facing left, the mirrored picture
    // replaces that flip, so the scale becomes 1.
    EXPECT_EQ(held.localScale(), (engine::Vec3{1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(held.activeSelf());

    // Facing right (mirrored) it keeps its own picture.
    fight_testing::resetFlags();
    makeFighters(-6.0f, 6.0f, "Hobrin", "Fighter");
    auto& right = cm(*player);
    right.enableGruloWep();
    // The capture still holds the first fighter's message, so a count of 1 means that this call
    // logged nothing.
    EXPECT_EQ(log.count("Vleze"), 1);
    EXPECT_EQ(right.GruloWep->getComponent<engine::SpriteRenderer>()->sprite->name, "held_weapon");
    EXPECT_EQ(right.GruloWep->localScale().x, -1.0f);
    EXPECT_TRUE(right.GruloWep->activeSelf());
}

// The mirrored weapon box is centred 1.2 to the right and is 1 wide, so it spans x 0.7 to 1.7. The
// computer's body spans 1.5 to 2.5, which leaves an overlap of 0.2.
TEST_F(FighterNamesTest, AShownHeldWeaponHurtsTheOtherFighterThroughARealContact) {
    // Hobrin as the player, close enough for its weapon to reach the computer.
    makeFighters(0.0f, 2.0f, "Hobrin", "Fighter");
    land();
    cm(*player).enableGruloWep();
    eng->runFrames(2);
    // One contact costs 6 of the 100 health, and the second frame of overlap must not cost it
    // again.
    EXPECT_EQ(cm(*ai).health, 94.0f);
    EXPECT_TRUE(cm(*player).GruloWep) << "a held weapon survives its hits";
    EXPECT_EQ(cm(*player).health, 100.0f) << "never on its own fighter";
}

} // namespace
