// The order in which the engine drives components: creation, start, frame steps, removal,
// scene loads, delayed calls and routines.
#include "Probe.h"
#include "engine/core/World.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <fstream>

using engine::Object;
using testing_support::journalCount;
using testing_support::journalIndex;
using testing_support::Probe;

namespace {

// Creates the parent folders first, since an ofstream does not make missing directories. The
// stream is a temporary, so the text is flushed and the file closed before the function returns,
// and an engine may read it straight away.
void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Gives each test its own folder and engine. The journal is a static shared by the whole test
// program, so it is emptied per test; otherwise counts and indexes would include entries of
// earlier tests.
class LifecycleTest : public ::testing::Test {
  protected:
    // The order matters: Probe must be registered before scene or template data can name it by its
    // type string, and the files are in place before an engine is made on their folder.
    void SetUp() override {
        Probe::registerOnce();
        Probe::journal().clear();
        writeFile(dir.path() / "templates" / "Spark.json",
                  R"({"template": "Spark", "root": {"components": [{"type": "Probe"}]}})");
        writeFile(
            dir.path() / "scenes" / "Next.json",
            R"({"scene": "Next", "objects": [{"name": "N", "components": [{"type": "Probe"}]}]})");
        game = testing_support::makeEngine(dir.path());
    }

    // Declared before the engine, so it is destroyed after it: members go in reverse order, and
    // the folder still exists while the engine shuts down.
    testing_support::TempFolder dir;
    std::unique_ptr<engine::Engine> game;
};

// A and B are roots and C is a child of B. Several tests rely on this shape: destroying B must
// take C along while A stays.
const char* kThreeProbes = R"({"scene": "Three", "objects": [
    {"name": "A", "components": [{"type": "Probe"}]},
    {"name": "B", "components": [{"type": "Probe"}], "children": [
        {"name": "C", "components": [{"type": "Probe"}]}]}
]})";

TEST_F(LifecycleTest, ATapInASceneFirstFrameReachesItsHandlerOnlyAfterTheStartSteps) {
    // A button over the whole screen whose click calls the probe: the tap is queued before the
    // scene's first frame, as a finger already on the glass when the scene appears.
    testing_support::loadScene(*game, R"({"scene": "Tap", "objects": [
        {"name": "P", "components": [{"type": "Probe"}]},
        {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
         "children": [{"name": "Button", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
            {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "/P", "method": "ping"}]}]}]}]})");
    // The middle of the 1280 by 720 reference resolution. The button's anchors run from 0,0 to
    // 1,1, so it covers this point.
    const engine::Vec2 centre{640.0f, 360.0f};
    // Press and release are both queued before the only frame that runs, so the whole click has to
    // be handled inside that frame.
    game->input().queue({engine::InputEvent::Type::PointerDown, 0, centre, {}});
    game->input().queue({engine::InputEvent::Type::PointerUp, 0, centre, {}});
    game->runFrame();
    ASSERT_EQ(journalCount("ping:P"), 1) << "the tap was delivered in the first frame";
    EXPECT_LT(journalIndex("start:P"), journalIndex("ping:P"));
}

TEST_F(LifecycleTest, EveryComponentIsCreatedBeforeAnyStartsAndStartsBeforeItsFirstFrame) {
    testing_support::loadScene(*game, kThreeProbes);
    // Scene order means A before B, and the parent B before its child C. Comparing the whole
    // journal also shows that no start or frame step ran during the load.
    const std::vector<std::string> created = {"awake:A", "awake:B", "awake:C"};
    ASSERT_EQ(Probe::journal(), created) << "creation runs in scene order during the load";
    game->runFrame();
    const int lastAwake = journalIndex("awake:C");
    // The awake entry of C is the last one written by the load, so a start entry behind it is
    // behind every awake. A missing fixed or update entry has index -1 and fails the comparison,
    // so this also proves that each object got both steps in the first frame.
    for (const char* name : {"A", "B", "C"}) {
        const int start = journalIndex(std::string("start:") + name);
        EXPECT_GT(start, lastAwake);
        EXPECT_LT(start, journalIndex(std::string("fixed:") + name));
        EXPECT_LT(start, journalIndex(std::string("update:") + name));
    }
    EXPECT_EQ(journalCount("start:A"), 1);
    game->runFrames(3);
    EXPECT_EQ(journalCount("start:A"), 1) << "start runs once";
    // One update from the first frame and three from the frames after it.
    EXPECT_EQ(journalCount("update:A"), 4);
}

TEST_F(LifecycleTest, ACopyMadeDuringStartStartsBeforeItsFirstFrameAndSeesFieldsSetAfterTheCopy) {
    testing_support::loadScene(*game, R"({"objects": [
        {"name": "Maker", "components": [{"type": "Probe", "spawnInStart": "@Spark"}]}]})");
    // Maker's start step copies the template during this frame and sets the copy's value to 42
    // after the copy call has returned.
    game->runFrame();
    Object* copy = game->world().find("Spark(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->worldPosition(), (engine::Vec3{1, 2, 0}));
    auto* probe = copy->getComponent<Probe>();
    // The copy records its value when it starts. Had its start run inside the copy call, it would
    // have seen the default 0, and had it not started at all, this would still be -1.
    EXPECT_EQ(probe->valueSeenAtStart, 42);
    const int copyStart = journalIndex("start:Spark(Clone)");
    // A missing entry has index -1, so the copy's start must be known to exist before its position
    // is compared with others.
    ASSERT_GE(copyStart, 0);
    EXPECT_LT(journalIndex("awake:Spark(Clone)"), copyStart);
    const int firstFrame = journalIndex("update:Spark(Clone)");
    // The copy may or may not take part in the frame that made it. No entry (-1) is accepted, but
    // an update written before the start is not.
    EXPECT_TRUE(firstFrame == -1 || copyStart < firstFrame);
    const int firstStep = journalIndex("fixed:Spark(Clone)");
    EXPECT_TRUE(firstStep == -1 || copyStart < firstStep);
}

TEST_F(LifecycleTest, HiddenObjectsGetNoCallsUntilShown) {
    testing_support::loadScene(*game, R"({"objects": [
        {"name": "Panel", "active": false, "children": [{"name": "Inner", "components": [{"type": "Probe"}]}]}]})");
    game->runFrames(3);
    EXPECT_TRUE(Probe::journal().empty());
    EXPECT_EQ(game->world().find("Inner"), nullptr) << "finding looks at shown objects only";
    // A path lookup reaches hidden objects, unlike find, so it is the way to get hold of the panel
    // here.
    Object* panel = game->world().findPath("/Panel");
    ASSERT_NE(panel, nullptr);
    // Showing the parent runs the child's awake inside this call, before any frame. The start step
    // waits for the next frame.
    panel->setActive(true);
    EXPECT_EQ(Probe::journal(), std::vector<std::string>{"awake:Inner"})
        << "created when first shown";
    game->runFrame();
    EXPECT_EQ(journalCount("start:Inner"), 1);
    EXPECT_EQ(journalCount("update:Inner"), 1);
    panel->setActive(false);
    game->runFrames(2);
    EXPECT_EQ(journalCount("update:Inner"), 1);
}

/// Frame work of its own, and a class that gets it by inheriting, registered described late.
class Stepper : public engine::Component {
  public:
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixed"); }

  protected:
    // Writes to Probe's journal in the same "step:object" form, so the order can be compared
    // across both classes.
    void note(const std::string& what) { Probe::journal().push_back(what + ":" + object().name()); }
};
// Overrides nothing itself, so its journal entries can only come from the steps inherited from
// Stepper.
class InheritedStepper : public Stepper {
  public:
    static void reflect(engine::TypeBuilder<InheritedStepper>) {}
};
/// No frame work: the frame loops leave it out.
class StillPiece : public engine::Component {};

// Mixes Probe, Stepper and a class that only inherits its steps, then hides, shows, adds and
// removes objects between frames. The order must follow creation, not class.
TEST_F(LifecycleTest, FrameStepsRunInCreationOrderWhicheverClassesHaveThem) {
    auto& registry = engine::TypeRegistry::instance();
    registry.add<Stepper>("Stepper");
    registry.define<InheritedStepper>("InheritedStepper");
    registry.add<StillPiece>("StillPiece");
    // The registry notes per type whether it has frame steps. A class that overrides neither must
    // have both flags off.
    EXPECT_FALSE(registry.find("StillPiece")->steps.update);
    EXPECT_FALSE(registry.find("StillPiece")->steps.fixedUpdate);

    engine::World& world = game->world();
    // Made as a scene would make them, one class after another, and one unregistered class.
    const auto make = [&world](const std::string& name, const std::string& type) {
        // Creates the main component through the registry by its type name, as scene data does,
        // and puts a StillPiece behind it, so components without steps lie between those that have
        // them.
        Object& o = world.createObject(name);
        o.addComponent(engine::TypeRegistry::instance().create(type));
        o.addComponent<StillPiece>();
        return &o;
    };
    make("A", "InheritedStepper");
    make("B", "Probe");
    Object* c = make("C", "Stepper");
    world.createObject("D").addComponent<Stepper>();
    make("E", "InheritedStepper");
    // Gets the first frame out of the way. The journal is cleared after it, so the expected list
    // covers just the two frames that follow.
    game->runFrame();
    Probe::journal().clear();

    // C is hidden for the first recorded frame, which is why that frame's entries go from B
    // straight to D.
    c->setActive(false);
    // B still gets its fixed and update steps in the coming frame. Its destroy entry follows E's
    // update, the last step of that frame.
    world.destroy(*world.find("B"));
    game->runFrame(); // B's removal takes effect at this frame's end
    c->setActive(true);
    world.createObject("F").addComponent<Stepper>();
    // A runs one more full frame too. It leaves no destroy entry because Stepper does not override
    // onDestroy.
    world.destroy(*world.find("A"));
    game->runFrame();
    // In the second frame C is back between A and D: being hidden and shown again does not move it
    // behind objects created later.
    const std::vector<std::string> expected{
        "fixed:A", "fixed:B", "fixed:D", "fixed:E", "update:A", "update:B", "update:D", "update:E",
        "destroy:B",
        // C is shown again, F starts before its first step, A goes at this frame's end.
        "fixed:A", "fixed:C", "fixed:D", "fixed:E", "fixed:F", "update:A", "update:C", "update:D",
        "update:E", "update:F"};
    std::vector<std::string> steps;
    for (const std::string& entry : Probe::journal()) {
        // rfind with position 0 matches only at the beginning of the entry, so this is a prefix
        // test that leaves out creation and start entries.
        if (entry.rfind("awake", 0) != 0 && entry.rfind("start", 0) != 0) {
            steps.push_back(entry);
        }
    }
    EXPECT_EQ(steps, expected);
}

/// Requests a scene load and then writes to the store, in one handler.
class SceneSwitcher : public engine::Component {
  public:
    // All three lines run before the requested load takes effect, so the write has to survive the
    // scene change and the name read last is that of the scene still active.
    void update() override {
        engine().loadScene("Next");
        engine().store().setString("written-after-request", "yes");
        seenScene = engine().activeSceneName();
    }
    std::string seenScene;
    static void reflect(engine::TypeBuilder<SceneSwitcher> t) {
        t.field("seenScene", &SceneSwitcher::seenScene);
    }
};

TEST_F(LifecycleTest, ASceneLoadTakesEffectAtFrameEndAndSeesWritesMadeAfterTheRequest) {
    SceneSwitcher::reflect(engine::TypeRegistry::instance().add<SceneSwitcher>("SceneSwitcher"));
    testing_support::loadScene(*game, R"({"scene": "First", "objects": [
        {"name": "S", "components": [{"type": "SceneSwitcher"}, {"type": "Probe"}]}]})");
    Object* s = game->world().find("S");
    // A link rather than a plain pointer, because the load destroys the component and only a link
    // can be tested afterwards.
    engine::Link<SceneSwitcher> switcher = s->getComponent<SceneSwitcher>();
    game->runFrame();
    EXPECT_EQ(game->activeSceneName(), "Next");
    EXPECT_FALSE(switcher) << "the old scene's objects are gone";
    // The Probe is listed after the SceneSwitcher on the same object, so its update comes after
    // the request and would be missing if the load cut the frame short.
    EXPECT_EQ(journalCount("update:S"), 1) << "the frame in which the load was requested ran fully";
    EXPECT_EQ(journalCount("destroy:S"), 1);
    EXPECT_EQ(game->store().getString("written-after-request"), "yes");
    // The new scene's object is created as part of the load at the frame's end, without a further
    // frame.
    EXPECT_EQ(journalCount("awake:N"), 1);
}

TEST_F(LifecycleTest, RemovalTakesEffectAtFrameEndOrAfterADelayAndTakesTheChildren) {
    testing_support::loadScene(*game, kThreeProbes);
    game->runFrame();
    // Links are used because the objects are gone by the time they are checked. C is never
    // destroyed directly, only through B.
    engine::Link<Object> b = game->world().find("B");
    engine::Link<Object> c = game->world().find("C");
    game->world().destroy(*b);
    EXPECT_TRUE(b) << "still there until the frame ends";
    EXPECT_TRUE(b->removalRequested());
    game->runFrame();
    EXPECT_FALSE(b);
    EXPECT_FALSE(c) << "children go with their parent";
    EXPECT_EQ(journalCount("destroy:C"), 1);

    engine::Link<Object> a = game->world().find("A");
    game->world().destroy(*a, 0.5f);
    // Headless frames last 1/60 s, so half a second is 30 frames. After 29 (about 0.483 s) the
    // object must remain; two more make 31 (about 0.517 s). Staying a frame away from 30 on both
    // sides keeps rounding out of the result.
    game->runFrames(29);
    EXPECT_TRUE(a);
    game->runFrames(2);
    EXPECT_FALSE(a) << "removed once half a second of game time has passed";
}

TEST_F(LifecycleTest, RemovingAnObjectWithANeverShownChildLeavesNoLiveComponentBehind) {
    testing_support::loadScene(*game, R"({"objects": [
        {"name": "Fighter", "components": [{"type": "Probe"}], "children": [
            {"name": "HeldWeapon", "active": false, "components": [{"type": "Probe"}]}]}]})");
    game->runFrame();
    // The count already includes the Probe on the hidden HeldWeapon, although its awake never ran.
    // This is why two components, not one, must be gone afterwards.
    const std::size_t before = game->world().components().size();
    game->world().destroy(*game->world().find("Fighter"));
    game->runFrame();
    EXPECT_EQ(game->world().components().size(), before - 2);
    EXPECT_EQ(journalCount("destroy:HeldWeapon"), 0) << "never created, so no removal step";
    game->runFrames(2); // under the sanitizer build a stale entry would be a use after free
}

TEST_F(LifecycleTest, LinksGoEmptyOnRemovalIncludingClassWideOnesAcrossASceneLoad) {
    testing_support::loadScene(*game, R"({"objects": [
        {"name": "Holder", "components": [{"type": "Probe", "other": "/Target", "others": ["/Target", "/Holder"]}]},
        {"name": "Target", "components": [{"type": "Probe"}]}]})");
    auto* holder = game->world().find("Holder")->getComponent<Probe>();
    // The lines below go through this link, so the test stops here if the path in the scene data
    // was not resolved.
    ASSERT_TRUE(holder->other);
    EXPECT_EQ(holder->other->name(), "Target");
    // This link is a static that belongs to no object, so it has to be emptied when its target
    // goes, not when some holder goes.
    Probe::classWideLink() = holder->other.get();
    engine::Link<Probe> targetProbe = holder->other->getComponent<Probe>();
    game->world().destroy(*holder->other);
    game->runFrame();
    EXPECT_FALSE(holder->other);
    // The list keeps its order and size: the entry for Target becomes empty in place, and the one
    // for Holder stays valid.
    EXPECT_FALSE(holder->others[0]);
    EXPECT_TRUE(holder->others[1]);
    EXPECT_FALSE(targetProbe) << "links to the removed object's components are empty too";
    EXPECT_FALSE(Probe::classWideLink());

    // From the load on, the plain holder pointer is no longer valid, so only the link is tested.
    Probe::classWideLink() = game->world().find("Holder");
    ASSERT_TRUE(game->loadSceneNow("Next"));
    EXPECT_FALSE(Probe::classWideLink())
        << "a class-wide link outlives the scene but not its target";
}

TEST_F(LifecycleTest, DelayedCallsFireOnceAndAreDroppedOnRemoval) {
    testing_support::loadScene(*game, kThreeProbes);
    game->runFrame();
    auto* a = game->world().find("A")->getComponent<Probe>();
    auto* c = game->world().find("C")->getComponent<Probe>();
    // At 1/60 s per frame a delay of 0.1 s is 6 frames. After 5 nothing may have fired; after 7
    // both calls on A have. C's call is due at the same time, but C goes with B at the end of the
    // first frame.
    game->world().invoke(*a, "ping", 0.1f);
    game->world().invoke(*a, "pingWith", 0.1f, 5);
    game->world().invoke(*c, "ping", 0.1f);
    game->world().destroy(*game->world().find("B"));
    game->runFrames(5);
    EXPECT_EQ(a->calls, 0) << "not before its time";
    game->runFrames(2);
    // ping adds 1 and pingWith adds its argument 5, so 6 shows that both fired and that the
    // argument arrived.
    EXPECT_EQ(a->calls, 6);
    game->runFrames(30);
    EXPECT_EQ(a->calls, 6) << "fires once";
    // Checked through the journal, since the pointer to C's component is no longer valid.
    EXPECT_EQ(journalCount("ping:C"), 0) << "dropped with the removed object";
}

TEST_F(LifecycleTest, RoutinesResumeAtFrameEndsWithTheirStepVisible) {
    testing_support::loadScene(*game, kThreeProbes);
    game->runFrame();
    auto* a = game->world().find("A")->getComponent<Probe>();
    std::vector<std::string> seen;
    auto routine = game->world().startRoutine(*a, [&seen](engine::Routine& r) {
        // The function is entered from the top at each resume, so step holds the place to go on
        // from. Returning true keeps the routine alive and false finishes it.
        switch (r.step) {
        case 0:
            seen.push_back("first");
            r.step = 1;
            r.waitSeconds(0.25f);
            return true;
        case 1:
            seen.push_back("after wait");
            r.step = 2;
            return true;
        default:
            seen.push_back("done");
            return false;
        }
    });
    // Starting a routine does not run any of it: the first part waits for the end of the next
    // frame.
    EXPECT_EQ(routine->step, 0);
    game->runFrame();
    EXPECT_EQ(routine->step, 1);
    EXPECT_EQ(Probe::journal().back(), "update:C") << "resumed after the frame steps";
    // 14 frames are about 0.233 s and the two after them make 16, about 0.267 s, so the 0.25 s
    // wait ends in between.
    game->runFrames(14);
    EXPECT_EQ(routine->step, 1) << "still waiting: 14 frames are less than 0.25 s";
    game->runFrames(2);
    EXPECT_EQ(routine->step, 2);
    game->runFrame();
    EXPECT_TRUE(routine->finished());
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "after wait", "done"}));

    // This routine returns true each time and would never finish by itself, so only the removal of
    // its owner can end it.
    auto orphan = game->world().startRoutine(*game->world().find("C")->getComponent<Probe>(),
                                             [](engine::Routine&) { return true; });
    game->world().destroy(*game->world().find("B"));
    game->runFrames(2);
    EXPECT_TRUE(orphan->finished()) << "dropped when its owner's object is removed";
}

TEST_F(LifecycleTest, CopiesAreNamedAfterTheOriginalAndSurvivorsOutliveSceneLoads) {
    testing_support::loadScene(*game, kThreeProbes);
    Object& copy = game->world().instantiate(*game->world().find("B"), {5, 0, 0});
    EXPECT_EQ(copy.name(), "B(Clone)");
    ASSERT_NE(copy.findChild("C"), nullptr) << "children are copied with their own names";
    // Neither B nor C has an offset in the scene data, so the child ends up exactly where the copy
    // was placed.
    EXPECT_EQ(copy.findChild("C")->worldPosition().x, 5.0f);
    // One entry comes from the scene load and one from the copy. No frame has run, so the second
    // was written during the copy call.
    EXPECT_EQ(journalCount("awake:C"), 2) << "the copy's creation ran inside the copy call";

    Object& keeper = game->world().createObject("Music");
    keeper.addComponent<Probe>();
    game->world().keepAcrossLoads(keeper);
    // The link tells whether the object survived without touching memory that a failed keep would
    // have freed.
    engine::Link<Object> kept = &keeper;
    ASSERT_TRUE(game->loadSceneNow("Next"));
    EXPECT_TRUE(kept);
    EXPECT_NE(game->world().find("Music"), nullptr);
    EXPECT_EQ(game->world().find("A"), nullptr);
    EXPECT_EQ(journalCount("destroy:Music"), 0);
}

TEST_F(LifecycleTest, TheFrameTimeIsFixedHeadlessAndCappedOtherwise) {
    game->runFrames(60);
    // 60 frames of 1/60 s add up to one second. The tolerance leaves room for rounding in the sum.
    EXPECT_NEAR(game->time().elapsed, 1.0, 1e-4);
    EXPECT_FLOAT_EQ(game->time().deltaTime, 1.0f / 60.0f);

    engine::EngineConfig windowed;
    windowed.headless = false;
    engine::Engine real(windowed);
    // Without headless mode the time passed in is used, but limited: 3 s becomes 0.1 s, so a stall
    // does not turn into one huge step.
    real.runFrame(3.0f); // a stall of three seconds
    EXPECT_FLOAT_EQ(real.time().deltaTime, 0.1f);
}

TEST(RandomTest, ARangeIsHalfOpenAndASeedRepeatsItsSequence) {
    engine::Random a(7), b(7), c(8);
    std::vector<int> hits(5, 0);
    bool differs = false;
    for (int i = 0; i < 5000; ++i) {
        const int v = a.range(0, 5);
        // These two checks stop the test before v is used as an index into the five counters.
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        ++hits[v];
        // b has the same seed as a and is drawn once per draw of a, so the two stay in step.
        EXPECT_EQ(v, b.range(0, 5));
        // One difference is enough. Once it is found, the short circuit stops drawing from c.
        differs = differs || v != c.range(0, 5);
    }
    EXPECT_TRUE(differs);
    for (int h : hits) {
        // 5000 draws over 5 values give 1000 each on average. The spread expected by chance is
        // about 28, so 150 is a wide margin.
        EXPECT_NEAR(h, 1000, 150);
    }
    EXPECT_EQ(a.range(3, 3), 3) << "an empty range gives its lower end";
}

} // namespace
