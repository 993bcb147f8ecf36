// The first component of a type, remembered per object: it must answer exactly as
// getComponent would, as components come, objects go and another object is asked about.
#include "engine/core/FirstComponent.h"

#include "Probe.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using engine::Object;
using testing_support::Probe;

namespace {

struct Plain final : engine::Component {};

TEST(FirstComponentTest, AnswersAsGetComponentAsComponentsComeAndObjectsGo) {
    engine::World world;
    Object& first = world.createObject("First");
    Object& second = world.createObject("Second");
    first.addComponent<Plain>();
    engine::FirstComponent<Probe> probe;

    EXPECT_EQ(probe.of(nullptr), nullptr);
    EXPECT_EQ(probe.of(&first), nullptr);
    auto& added = first.addComponent<Probe>(); // none until now: found once it is added
    EXPECT_EQ(probe.of(&first), &added);
    first.addComponent<Probe>(); // a later one does not take the first's place
    EXPECT_EQ(probe.of(&first), &added);

    auto& other = second.addComponent<Probe>();
    EXPECT_EQ(probe.of(&second), &other);
    EXPECT_EQ(probe.of(&first), &added);

    world.destroy(first);
    world.processRemovals();
    Object& third = world.createObject("Third");
    EXPECT_EQ(probe.of(&third), third.getComponent<Probe>());
}

TEST(FirstComponentTest, TheWorldListsLiveComponentsByClassInCreationOrder) {
    Probe::registerOnce();
    engine::World world;
    Object& a = world.createObject("A");
    Object& b = world.createObject("B");
    auto& p1 = b.addComponent<Probe>();
    a.addComponent<Plain>();
    auto& p2 = a.addComponent<Probe>();
    const auto* type = engine::TypeRegistry::instance().typeOfClass<Probe>();
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(world.componentsOfType(type), (std::vector<engine::Component*>{&p1, &p2}));
    EXPECT_TRUE(world.componentsOfType(nullptr).empty()) << "unregistered classes are listed";

    world.destroy(b);
    world.processRemovals();
    EXPECT_EQ(world.componentsOfType(type), (std::vector<engine::Component*>{&p2}));
}

} // namespace
