// Classes defined for later (TypeRegistry::define) are described the first time they are asked
// for, by every path a caller asks by: the name, a component made in code, the list of all.
#include "engine/core/Reflection.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace engine {
namespace {

struct LateBase : Component {
    static inline int described = 0;
    int power = 3;
    void boost() { power += 1; }
    static void reflect(TypeBuilder<LateBase> t) {
        ++described;
        t.field("power", &LateBase::power).method("boost", &LateBase::boost);
    }
};

struct LateDerived : LateBase {
    static inline int described = 0;
    float reach = 1.5f;
    static void reflect(TypeBuilder<LateDerived> t) {
        ++described;
        // Asking for the base while being described describes the base first.
        t.inherit(*TypeRegistry::instance().find("LateBase"));
        t.field("reach", &LateDerived::reach);
    }
};

struct LateCounter : Component {
    static inline int described = 0;
    static inline int made = 0;
    static void reflect(TypeBuilder<LateCounter> t) {
        ++described;
        t.staticField("made", &LateCounter::made);
    }
};

TEST(TypeRegistryTest, DefinedClassesAreDescribedOnceWhenFirstAskedFor) {
    auto& registry = TypeRegistry::instance();
    registry.define<LateBase>("LateBase");
    registry.define<LateDerived>("LateDerived");
    registry.define<LateCounter>("LateCounter");
    EXPECT_EQ(LateBase::described + LateDerived::described + LateCounter::described, 0);

    // By name, with a base asked for inside the description.
    const ComponentType* derived = registry.find("LateDerived");
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(LateDerived::described, 1);
    EXPECT_EQ(LateBase::described, 1);
    ASSERT_NE(derived->findField("power"), nullptr);
    ASSERT_NE(derived->findField("reach"), nullptr);
    auto made = registry.create("LateDerived");
    ASSERT_NE(dynamic_cast<LateDerived*>(made.get()), nullptr);
    EXPECT_EQ(made->type(), derived);
    EXPECT_TRUE(TypeRegistry::invoke(*made, "boost"));
    EXPECT_EQ(static_cast<LateDerived&>(*made).power, 4);

    // Asked again: the same description, not a second one.
    EXPECT_EQ(registry.find("LateDerived"), derived);
    EXPECT_EQ(registry.find("LateBase"), registry.typeOf(LateBase()));
    EXPECT_EQ(LateDerived::described, 1);
    EXPECT_EQ(LateBase::described, 1);
    EXPECT_EQ(registry.find("LateNever"), nullptr);
}

TEST(TypeRegistryTest, ADefinedClassIsFoundFromAComponentMadeInCodeAndInTheListOfAll) {
    auto& registry = TypeRegistry::instance();
    struct LateInCode : Component {
        static void reflect(TypeBuilder<LateInCode> t) { t.method("noop", &LateInCode::noop); }
        void noop() {}
    };
    registry.define<LateInCode>("LateInCode");
    LateInCode component;
    const ComponentType* type = registry.typeOf(component);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->name, "LateInCode");
    EXPECT_NE(type->findMethod("noop"), nullptr);

    // The list of all (the dump's class fields) holds the classes nobody asked for yet.
    registry.define<LateCounter>("LateCounter");
    const int before = LateCounter::described;
    bool listed = false;
    for (const ComponentType* t : registry.types()) {
        listed = listed || (t->name == "LateCounter" && t->staticFields.size() == 1 &&
                            t->staticFields[0].name == "made");
    }
    EXPECT_TRUE(listed);
    EXPECT_EQ(LateCounter::described, before + 1);
}

} // namespace
} // namespace engine
